#include "quillo_full/brushfile.h"

#include <map>
#include <set>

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

// A file that is no brush is not read again either: a shared level may name
// one in each of its thousand drawings.
std::set< std::string >& UnreadableFiles()
{
	static std::set< std::string > files;
	return files;
}

// Only a brush whose every picture could be read is kept; one read while
// pictures could not be loaded is read again next time. A brush naming no
// picture is kept as it is: reading it again would give no more.
bool IsWhole( const vorn::CBrush& brush )
{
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
		if( UnreadableFiles().count( file ) != 0 )
			return false;
		vorn::CBrush read;
		if( !vorn::LoadObjectFromXmlFile( read, file, "Brush" ) )
		{
			UnreadableFiles().insert( file );
			return false;
		}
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
	UnreadableFiles().clear();
}

} // end of namespace quillo
