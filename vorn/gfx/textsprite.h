#ifndef VORN_GFX_TEXTSPRITE_H
#define VORN_GFX_TEXTSPRITE_H

#include <string>

#include "vorn/gfx/sprite.h"

namespace vorn {

class CFont;
class ITextSpriteStrategy;

// Alignment names in sprite files: "left", "center", "right", "justify".
// Any other value is written as "unknown"; any other name reads as left.
std::string FontAlignmentToName(int type);
int FontAlignmentFromName(const std::string& name);

// Shows a text with a bitmap font inside a text rectangle, optionally over a
// backdrop sprite that lies one depth step behind it. Labels, captions and
// text inputs are text sprites. FontRect and FontStartPosition are relative
// to the sprite's position.
class CTextSprite : public CSprite
{
public:
	typedef math::CVector2< int > Point;

	CTextSprite();
	// Each takes ownership of the font and the backdrop.
	explicit CTextSprite(CFont* font);
	CTextSprite(CFont* font, int width, int height);
	CTextSprite(CFont* font, int width, int height, CSprite* backdrop);
	~CTextSprite() override;

	int GetType() const override { return SPRITE_TYPE_TEXT; }
	// True while there is no font.
	bool HasNoImage() const override;
	void Serialize(CXmlSerializer& xml) override;
	void SetZ(int z) override;
	bool DrawRect(CSprite* target, const CRect< int >& area) override;
	bool Draw(CSprite* target) override;
	void Resize(int w, int h) override;
	void SetScale(float sx, float sy) override;
	void SetAlpha(int alpha) override;
	void MoveTo(int x, int y) override;
	void PlayAnimation(const std::string& name) override;
	void SetText(const std::string& text) override;
	std::string GetText() const override { return myText; }
	void SetUseCamera(bool useCamera) override;
	// The backdrop is a sprite of the layer of its own: it comes and goes
	// with the text.
	void SetInLayer(bool inLayer) override;

	// Editing requests outside the text are refused silently. Positions
	// and counts are bytes of the UTF-8 text; the last character is
	// erased whole, whatever its length.
	virtual int GetTextLength() const { return static_cast< int >( myText.size() ); }
	// Valid until the text changes.
	virtual const char* GetTextData() const { return myText.c_str(); }
	virtual void InsertText(int position, const std::string& text);
	virtual void AppendText(const std::string& text);
	virtual void EraseText(int position, int count);
	virtual void EraseLastCharacter();
	virtual CFont* GetFont() const { return myFont; }
	// Takes ownership; the font before is deleted.
	virtual void SetFont(CFont* font);
	virtual CSprite* GetBackdrop() const { return myBackdrop; }
	// Takes ownership; the backdrop before is deleted. Null only removes it.
	virtual void SetBackdrop(CSprite* backdrop);
	virtual void Relayout();

	// For text inputs.
	void SetCursorPosition(int index);
	Point GetCursorPosition(int index);
	int GetCharacterAt(const Point& point);
	// Where the text shows, relative to the sprite's corner; empty without
	// a font or a text.
	CRect< int > GetTextBounds();
	// Whether the text, laid out as this sprite lays out its own, would
	// show whole; true without a font, which shows nothing. With a height,
	// in a text rectangle of that height instead of its own.
	bool ShowsWhole(const std::string& text);
	bool ShowsWhole(const std::string& text, int height);
	// The height of a text rectangle as wide as this sprite's that shows
	// the whole text: its lines, one line height each; 0 for an empty text
	// and without a layout, which never breaks a line.
	int GetHeightToShowWhole(const std::string& text);
	// The height of one line of the font; 0 without a font.
	int GetLineHeight() const;

	const CRect< int >& GetFontRect() const { return myFontRect; }
	void SetFontRect(const CRect< int >& rect) { myFontRect = rect; }
	const Point& GetFontStartPosition() const { return myFontStartPosition; }
	void SetFontStartPosition(const Point& point) { myFontStartPosition = point; }
	// Where the last drawing or measuring of the text ended.
	const Point& GetEndPosition() const { return myEndPosition; }
	void SetHackAnimation(int hack) { myHackAnimation = hack; }
	ITextSpriteStrategy* GetStrategy() const { return myStrategy; }

protected:
	// The rectangle is already the size drawn; the scale is the font's.
	math::CVector2< float > GetDrawnSize() const override
	{
		return math::CVector2< float >( static_cast< float >( myRect.w ), static_cast< float >( myRect.h ) );
	}

private:
	CRect< int > TextRect() const;
	Point StartPoint() const;
	void DrawText(CSprite* target);

	ITextSpriteStrategy* myStrategy;
	Point myFontStartPosition;
	Point myEndPosition;
	CRect< int > myFontRect;
	CSprite* myBackdrop;
	CFont* myFont;
	std::string myText;
	int myHackAnimation;
};

} // end of namespace vorn

#endif
