#ifndef QUILLO_BRUSHFILE_H
#define QUILLO_BRUSHFILE_H

#include <string>

namespace vorn {
class CBrush;
}

namespace quillo {

// The brush every drawing is drawn with unless it names another.
extern const char* const DEFAULT_BRUSH_FILE;

// Reads the brush from the root element ("Brush") of the file. A file that
// cannot be read leaves the brush as it was (the XML layer logs it) and
// answers false.
bool LoadBrushFromFile( vorn::CBrush& brush, const std::string& file );

} // end of namespace quillo

#endif
