#ifndef QUILLO_BRUSHFILE_H
#define QUILLO_BRUSHFILE_H

#include <string>

namespace vorn {
class CBrush;
}

namespace quillo {

// The brush every drawing is drawn with unless it names another.
extern const char* const DEFAULT_BRUSH_FILE;

// The brush of the file (its root element "Brush"), in the brush's colour.
// A file that cannot be read leaves the brush as it was (the XML layer logs
// it) and answers false. Each file is read once, one that cannot be read
// too; later loads share the pictures read then. Only a brush whose
// pictures could not all be loaded is read again at the next load.
bool LoadBrushFromFile( vorn::CBrush& brush, const std::string& file );

// Forgets the brushes read so far, so that the next load reads the files
// again (for tests that make up brush pictures of their own).
void ClearBrushCache();

} // end of namespace quillo

#endif
