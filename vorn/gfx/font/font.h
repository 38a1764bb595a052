#ifndef VORN_GFX_FONT_FONT_H
#define VORN_GFX_FONT_FONT_H

#include <string>

#include "vorn/gfx/rect.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {

class IFontAlign;
class IPixel;

// Text in a bitmap font: one image holding every glyph and, per character
// code, the rectangle of its glyph in that image. A font lays out text
// inside a rectangle through its alignment strategy. With jitter on, every
// glyph is drawn a little shifted and turned, with offsets that hold for
// the seed interval and then jump, which makes text look hand-drawn.
//
// A null target lays out and measures without drawing.
class CFont
{
public:
	typedef math::CVector2< int > Point;

	CFont();
	// A font of 16 x 16 cells of 16 pixels, each glyph as wide as its byte
	// in the width file plus one.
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
	// The horizontal advance of the character.
	virtual int DrawChar(IPixel* target, char c, int x, int y);
	// Tabs and newlines count as 0 here.
	virtual int GetTextWidth(const std::string& text);
	// GetTextWidth of a run of characters is the sum of their widths
	// here, drawn at the image's scale.
	int GetCharacterWidth(char c) const;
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

	// The code is taken modulo 256.
	CRect< int > GetGlyphRect(int code) const { return myGlyphs[ code & 0xFF ]; }
	void SetGlyphRect(int code, const CRect< int >& rect) { myGlyphs[ code & 0xFF ] = rect; }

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

	float GetImageScaleX() const;
	// Turns the image by degrees, freeing a new surface should the back end
	// answer one.
	void TurnImage(float degrees);

	IPixel* myImage;
	CRect< int > myGlyphs[ 256 ];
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
