#include "quillo_full/brushfile.h"

#include "vorn/gfx/brush/brush.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

const char* const DEFAULT_BRUSH_FILE = "data/gfx/quillo_brush.xml";

bool LoadBrushFromFile( vorn::CBrush& brush, const std::string& file )
{
	return vorn::LoadObjectFromXmlFile( brush, file, "Brush" );
}

} // end of namespace quillo
