#ifndef VORN_GFX_FONT_FONT_H
#define VORN_GFX_FONT_FONT_H

#include <string>
#include <utility>
#include <vector>

#include "vorn/gfx/rect.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {

class IFontAlign;
class IPixel;

// Text in a bitmap font: one image holding every glyph and, per code point,
// the rectangle of its glyph in that image. Texts are UTF-8 (see
// vorn/utils/string/utf8.h). A character the font holds no glyph for is
// drawn as the font's missing-glyph mark (the glyph of U+FFFD, or else of
// "?"), one mark per character and per byte that begins no character, so
// that no letter of a name vanishes without a trace; only the C0 control
// characters and delete take no room where the font has no glyph for them.
// A font lays out text inside a rectangle through its alignment strategy.
// With jitter on, every glyph is drawn a little shifted and turned, with
// offsets that hold for the seed interval and then jump, which makes text
// look hand-drawn.
//
// A null target lays out and measures without drawing.
class CFont
{
public:
	typedef math::CVector2< int > Point;

	CFont();
	// A font of 16 x 16 cells of 16 pixels for the code points 0 to 255,
	// each glyph as wide as its byte in the width file plus one.
	CFont(const std::string& widthFile, const std::string& imageFile);
	virtual ~CFont();

	// A new font with a copy of everything but the jitter seed, over a new
	// surface made from this font's image.
	virtual CFont* Clone() const;

	virtual Point Draw(IPixel* target, const std::string& text, const CRect< int >& rect, const Point& start);
	virtual Point Draw(IPixel* target, const std::string& text, const CRect< int >& rect);
	// One run: newlines restart at x one line lower. An empty text answers
	// (0, 0).
	virtual Point DrawLine(IPixel* target, const std::string& text, int x, int y);
	virtual Point DrawLine(IPixel* target, const std::string& text);
	// 0 left, 1 center, 2 right, 3 justify; any other type leaves none.
	virtual void SetAlignment(int type);
	virtual IFontAlign* GetAlignment() const;
	// The horizontal advance of the character (a code point, or
	// utf8::NO_CODE_POINT for a byte that begins none).
	virtual int DrawChar(IPixel* target, int code, int x, int y);
	// Tabs and newlines count as 0 here.
	virtual int GetTextWidth(const std::string& text);
	// The width of the bytes [from, to) of the text, which begin and end
	// characters.
	int GetTextWidth(const std::string& text, std::size_t from, std::size_t to) const;
	// GetTextWidth of a run of characters is the sum of their widths
	// here, drawn at the image's scale.
	int GetCharacterWidth(int code) const;
	int ScaleTextWidth(int sum) const { return static_cast< int >( sum * GetImageScaleX() + 0.5f ); }

	// Takes ownership; the old image is freed.
	void SetImage(IPixel* image);
	IPixel* GetImage() const { return myImage; }

	// The image's drawing scale becomes half of s.
	void SetScale(float s);
	float GetScale() const { return myScale; }

	// The line height scaled by the image's vertical drawing scale.
	int GetLineHeight() const;
	int GetRawLineHeight() const { return myLineHeight; }
	void SetLineHeight(int height) { myLineHeight = height; }
	int GetLetterSpacing() const { return myLetterSpacing; }
	void SetLetterSpacing(int spacing) { myLetterSpacing = spacing; }
	int GetSpaceWidth() const { return mySpaceWidth; }
	void SetSpaceWidth(int width) { mySpaceWidth = width; }

	void SetSingleLine(bool singleLine);
	bool GetSingleLine() const { return mySingleLine; }
	void SetCursor(int cursor);
	int GetCursor() const { return myCursor; }
	Point GetCursorPosition(int cursor, const std::string& text, const CRect< int >& rect);
	int GetCharacterAt(const Point& point, const std::string& text, const CRect< int >& rect);

	// The font's own glyph of the code point; empty (0 x 0) when it has
	// none. A number that is no code point is given no glyph.
	CRect< int > GetGlyphRect(int code) const;
	void SetGlyphRect(int code, const CRect< int >& rect);
	bool HasGlyph(int code) const;
	// The mark drawn for a character without a glyph.
	CRect< int > GetMissingGlyphRect() const;
	// The glyph a character is drawn with: its own, the missing-glyph mark,
	// or none (empty) for a control character.
	const CRect< int >& GetDrawnGlyph(int code) const;

	void SetJitter(bool jitter) { myJitter = jitter; }
	bool GetJitter() const { return myJitter; }
	int GetJitterSeed() const { return myJitterSeed; }
	void SetSeedInterval(unsigned int interval) { mySeedInterval = interval; }
	unsigned int GetSeedInterval() const { return mySeedInterval; }

	const std::string& GetName() const { return myName; }
	void SetName(const std::string& name) { myName = name; }

	// The glyph offset hash: lo + ((a xor b) - b / -7) rem 3b rem (hi - lo + 1).
	static int JitterHash(int a, int b, int lo, int hi);

private:
	CFont(const CFont&) = delete;
	CFont& operator=(const CFont&) = delete;

	// The code points below this have a slot of their own in a table; the
	// few past it are looked up in a sorted list.
	enum { TABLE_CODES = 0x180 };

	float GetImageScaleX() const;
	// Whether the character is drawn as the space: the space itself, and
	// the no-break space of a font without a glyph for it.
	bool IsSpace(int code) const;
	// The glyph of a code point past the table; null when it has none.
	const CRect< int >* FindFarGlyph(int code) const;
	// Turns the image by degrees, freeing a new surface should the back end
	// answer one.
	void TurnImage(float degrees);

	IPixel* myImage;
	CRect< int > myGlyphs[ TABLE_CODES ];
	std::vector< std::pair< int, CRect< int > > > myFarGlyphs;
	IFontAlign* myAlignment;
	int myLineHeight;
	int myLetterSpacing;
	int mySpaceWidth;
	float myScale;
	bool myJitter;
	int myJitterSeed;
	unsigned int myLastSeedTime;
	unsigned int mySeedInterval;
	int myCursor;
	bool mySingleLine;
	std::string myName;
};

} // end of namespace vorn

#endif
