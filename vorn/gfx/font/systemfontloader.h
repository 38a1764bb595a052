#ifndef VORN_GFX_FONT_SYSTEMFONTLOADER_H
#define VORN_GFX_FONT_SYSTEMFONTLOADER_H

#include <string>
#include <vector>

#include "vorn/gfx/font/fontloader.h"

namespace vorn {

// The built-in font of 8 x 15 pixel cells, so that text shows before or
// without any data files. Its glyph strip is compiled in as run-length
// text, with the characters of its cells from left to right.
class CSystemFontLoader : public IFontLoader
{
public:
	enum
	{
		STRIP_HEIGHT = 15,
		CELL_WIDTH = 8,
		STRIP_LEFT = 6
	};

	CSystemFontLoader() {}
	// The file name is not used.
	CSystemFontLoader(CFont* font, const std::string& file) { Load( font, file ); }

	std::string GetName() const override { return "system"; }
	void Load(CFont* font, const std::string& file) override;

	// The run lengths of a run-length text: every character adds its code
	// minus 32 to the current run, and every character but '~' ends it.
	static std::vector< int > DecodeRuns(const std::string& text);

	// The compiled-in run-length text of the strip, its width and the
	// characters of its cells (UTF-8).
	static const std::string& GetStripText();
	static int GetStripWidth();
	static const std::string& GetCharacters();
};

} // end of namespace vorn

#endif
