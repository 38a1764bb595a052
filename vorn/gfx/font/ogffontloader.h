#ifndef VORN_GFX_FONT_OGFFONTLOADER_H
#define VORN_GFX_FONT_OGFFONTLOADER_H

#include "vorn/gfx/font/fontloader.h"

namespace vorn {

// Reads an OGF font description: one line of fields separated by ";",
//   OGF;columns;rows;cell width;cell height;count;colour;characters;widths;image
// where the characters are UTF-8 and counted in characters (a byte that
// begins none is read as its Latin-1 letter), the widths hold two decimal
// digits per character, in 64ths of a cell, and the colour tints the glyphs
// (0xAABBGGRR, "r,g,b" or three digits in eighths). A file that does not hold all of this is logged and
// leaves the font as it was, apart from its name.
class COgfFontLoader : public IFontLoader
{
public:
	COgfFontLoader() {}
	COgfFontLoader(CFont* font, const std::string& file) { Load( font, file ); }

	std::string GetName() const override { return "ogf"; }
	void Load(CFont* font, const std::string& file) override;
};

} // end of namespace vorn

#endif
