#ifndef VORN_GFX_FONT_FONTLOADER_H
#define VORN_GFX_FONT_FONTLOADER_H

#include <string>

namespace vorn {

class CFont;

// Fills a font with a glyph image and glyph rectangles. Loaders are
// short-lived: their constructor loads at once and they keep no state.
class IFontLoader
{
public:
	virtual ~IFontLoader() {}

	virtual std::string GetName() const = 0;
	virtual void Load(CFont* font, const std::string& file) = 0;
};

} // end of namespace vorn

#endif
