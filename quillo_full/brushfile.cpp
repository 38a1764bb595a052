#include "quillo_full/brushfile.h"

#include <map>

#include "vorn/gfx/brush/brush.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

const char* const DEFAULT_BRUSH_FILE = "data/gfx/quillo_brush.xml";

namespace {

// Every drawing of a level names its brush file, and most name the same
// one: each file is read once and its pictures shared by every brush made
// from it (a copy of a brush shares its pictures), which also lets their
// turned copies be made once for all of them.
std::map< std::string, vorn::CBrush >& BrushCache()
{
	static std::map< std::string, vorn::CBrush > cache;
	return cache;
}

// Only a brush whose every picture could be read is kept; one read while
// pictures could not be loaded is read again next time.
bool IsWhole( const vorn::CBrush& brush )
{
	if( brush.IsEmpty() )
		return false;
	for( const vorn::CBrush::ImagePtr& image : brush.GetImages() )
		if( !image.IsValid() || image->GetSource() == nullptr )
			return false;
	return true;
}

} // end of anonymous namespace

bool LoadBrushFromFile( vorn::CBrush& brush, const std::string& file )
{
	std::map< std::string, vorn::CBrush >::const_iterator cached = BrushCache().find( file );
	if( cached == BrushCache().end() )
	{
		vorn::CBrush read;
		if( !vorn::LoadObjectFromXmlFile( read, file, "Brush" ) )
			return false;
		if( !IsWhole( read ) )
		{
			read.SetColor( brush.GetColor() );
			brush = read;
			return true;
		}
		cached = BrushCache().emplace( file, read ).first;
	}
	// Reading a brush file never changes the brush's colour.
	const vorn::CColor< unsigned char > color = brush.GetColor();
	brush = cached->second;
	brush.SetColor( color );
	return true;
}

void ClearBrushCache()
{
	BrushCache().clear();
}

} // end of namespace quillo
