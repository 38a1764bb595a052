#ifndef VORN_GFX_FONT_FONTALIGN_H
#define VORN_GFX_FONT_FONTALIGN_H

#include <string>

#include "vorn/gfx/rect.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {

class CFont;
class IPixel;

enum
{
	FONT_ALIGN_LEFT = 0,
	FONT_ALIGN_CENTER = 1,
	FONT_ALIGN_RIGHT = 2,
	FONT_ALIGN_JUSTIFY = 3
};

// How a font lays out text inside a rectangle: lines broken at spaces to fit
// the width, placed by the strategy, until the height is used up. Tabs are
// drawn as four spaces.
class IFontAlign
{
public:
	typedef math::CVector2< int > Point;

	IFontAlign() : myLineWidth( 0 ), myParagraphEnd( false ) {}
	virtual ~IFontAlign() {}

	virtual Point Draw(CFont& font, IPixel* target, const std::string& text, const CRect< int >& rect) = 0;
	virtual int GetType() const = 0;
	virtual void SetSingleLine(bool singleLine) {}
	virtual void SetCursor(int cursor) {}
	virtual Point GetCursorPosition(CFont& font, const std::string& text, const CRect< int >& rect) { return Point( 0, 0 ); }
	virtual int GetCharacterAt(const Point& point, CFont& font, const std::string& text, const CRect< int >& rect) { return 0; }
	// The rectangle the laid-out text covers, one line height per line;
	// empty (0 x 0 at the rectangle's corner) for an empty text.
	virtual CRect< int > MeasureText(CFont& font, const std::string& text, const CRect< int >& rect);
	// Whether the whole text is laid out in the rectangle: no line below its
	// height.
	bool ShowsWhole(CFont& font, const std::string& text, const CRect< int >& rect);

	// The number of bytes of the line that starts at start, separator
	// included: at least one character while any is left, for a word wider
	// than the rectangle is broken between its characters. Sets the line's
	// width and whether it ends a paragraph.
	virtual int BreakLine(CFont& font, const std::string& text, const CRect< int >& rect, int start);

	int GetLineWidth() const { return myLineWidth; }
	bool GetParagraphEnd() const { return myParagraphEnd; }

protected:
	// The common multi-line layout, tabs expanded; LineX places each line.
	// An empty text draws nothing and ends at the rectangle's top left.
	Point DrawLines(CFont& font, IPixel* target, const std::string& text, const CRect< int >& rect);
	virtual int LineX(const CRect< int >& rect) const { return rect.x; }
	// The width the last broken line takes when drawn, without the space
	// after its last word (trailing wide).
	virtual int DrawnLineWidth(const CRect< int >& /*rect*/, int trailing) const { return myLineWidth - trailing; }

	int myLineWidth;
	bool myParagraphEnd;
	std::string myLine;
};

// Left aligned; also the single-line layout of text inputs, which scrolls a
// too-long text so that the cursor stays in view.
class CFontAlignLeft : public IFontAlign
{
public:
	CFontAlignLeft() : mySingleLine( false ), myCursor( -1 ), myFirstVisible( -1 ) {}

	Point Draw(CFont& font, IPixel* target, const std::string& text, const CRect< int >& rect) override;
	int GetType() const override { return FONT_ALIGN_LEFT; }
	void SetSingleLine(bool singleLine) override { mySingleLine = singleLine; }
	void SetCursor(int cursor) override { myCursor = cursor; }
	Point GetCursorPosition(CFont& font, const std::string& text, const CRect< int >& rect) override;
	int GetCharacterAt(const Point& point, CFont& font, const std::string& text, const CRect< int >& rect) override;
	CRect< int > MeasureText(CFont& font, const std::string& text, const CRect< int >& rect) override;

	int GetFirstVisible() const { return myFirstVisible; }

private:
	bool IsSingleLine(const std::string& text) const;
	void Scroll(CFont& font, const std::string& text, const CRect< int >& rect);

	bool mySingleLine;
	int myCursor;
	int myFirstVisible;
};

class CFontAlignCenter : public IFontAlign
{
public:
	Point Draw(CFont& font, IPixel* target, const std::string& text, const CRect< int >& rect) override;
	int GetType() const override { return FONT_ALIGN_CENTER; }

protected:
	int LineX(const CRect< int >& rect) const override;
};

class CFontAlignRight : public IFontAlign
{
public:
	Point Draw(CFont& font, IPixel* target, const std::string& text, const CRect< int >& rect) override;
	int GetType() const override { return FONT_ALIGN_RIGHT; }

protected:
	int LineX(const CRect< int >& rect) const override;
};

// Lines that do not end a paragraph are stretched to the full width by
// widening the gaps between words.
class CFontAlignJustify : public IFontAlign
{
public:
	Point Draw(CFont& font, IPixel* target, const std::string& text, const CRect< int >& rect) override;
	int GetType() const override { return FONT_ALIGN_JUSTIFY; }

protected:
	int DrawnLineWidth(const CRect< int >& rect, int trailing) const override { return myParagraphEnd ? myLineWidth - trailing : rect.w; }
};

// A new strategy of type 0 to 3, null for any other type.
IFontAlign* CreateFontAlign(int type);

// Tabs become four spaces, as every strategy draws them.
std::string ExpandTabs(const std::string& text);

} // end of namespace vorn

#endif
