/*
 * Implements a sprite that owns a font, an optional backdrop and a string, and paints the string
 * with the font at each draw. Draw and DrawRect both go through DrawText, which hands the font a
 * text rectangle and a start point, shifted to the sprite's position and kept within limits.
 * Changes of position, depth, alpha, camera use and size are passed on to the backdrop so that it
 * stays in step. The editing methods mark the sprite dirty and then call Relayout, a hook that is
 * empty here. Serialize writes the settings, or reads them and rebuilds font and backdrop.
 */
#include "vorn/gfx/textsprite.h"

#include <algorithm>
#include <cstdint>

#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/fontalign.h"
#include "vorn/gfx/font/ogffontloader.h"
#include "vorn/gfx/font/systemfontloader.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/gfx/textspritestrategy.h"
#include "vorn/utils/localization/localization.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/string/utf8.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

// The name that stands for the built-in font in sprite files.
const char* const BUILT_IN_FONT = "nothing";

// Back ends may answer a changed copy instead of changing the surface; the
// font keeps its own surface, so such a copy is let go at once.
void SetSurfaceAlpha(IPixel* surface, int alpha)
{
	IPixel* result = surface->SetAlpha( alpha );
	if( result != nullptr && result != surface && !result->IsNull() )
		Gfx::FreeImage( result );
}

CSprite* MakeTextSprite()
{
	return new CTextSprite;
}

struct CTextSpriteRegistration
{
	// Constructing the static object declared below registers the text kind, so no other code has
	// to call for it.
	CTextSpriteRegistration() { CSpriteFactory::GetSingleton()->RegisterSpriteKind( SPRITE_TYPE_TEXT, &MakeTextSprite ); }
} ourTextSpriteRegistration;

} // end of anonymous namespace

std::string FontAlignmentToName(int type)
{
	switch( type )
	{
	case FONT_ALIGN_LEFT: return "left";
	case FONT_ALIGN_CENTER: return "center";
	case FONT_ALIGN_RIGHT: return "right";
	case FONT_ALIGN_JUSTIFY: return "justify";
	default: return "unknown";
	}
}

int FontAlignmentFromName(const std::string& name)
{
	// Names are matched through FontAlignmentToName, so both directions share one table. The loop
	// finds only types numbered from FONT_ALIGN_LEFT to FONT_ALIGN_JUSTIFY; a new one must lie in
	// that range.
	for( int type = FONT_ALIGN_LEFT; type <= FONT_ALIGN_JUSTIFY; ++type )
	{
		if( FontAlignmentToName( type ) == name )
			return type;
	}
	return FONT_ALIGN_LEFT;
}

//=============================================================================

CTextSprite::CTextSprite() :
	CSprite(),
	myStrategy( new CTextSpriteStrategyImmediateMode ),
	myFontStartPosition( 0, 0 ),
	myEndPosition( 0, 0 ),
	myFontRect( 0, 0, 0, 0 ),
	myBackdrop( nullptr ),
	myFont( nullptr ),
	myHackAnimation( 0 )
{
}

CTextSprite::CTextSprite(CFont* font) :
	CTextSprite()
{
	myFont = font;
}

CTextSprite::CTextSprite(CFont* font, int width, int height) :
	CTextSprite( font )
{
	myFontRect = CRect< int >( 0, 0, width, height );
	SetImage( myStrategy->CreateImage( width, height ) );
	// The null surface has no size; the sprite is as large as its text area.
	myRect.w = width;
	myRect.h = height;
}

CTextSprite::CTextSprite(CFont* font, int width, int height, CSprite* backdrop) :
	CTextSprite( font, width, height )
{
	// The backdrop takes only the size here; its position follows with the next MoveTo or Resize.
	myBackdrop = backdrop;
	if( myBackdrop )
		myBackdrop->Resize( width, height );
	Relayout();
}

CTextSprite::~CTextSprite()
{
	delete myStrategy;
	delete myFont;
	delete myBackdrop;
}

bool CTextSprite::HasNoImage() const
{
	return myFont == nullptr || CSprite::HasNoImage();
}

namespace {

// Offsets and sizes read from files may be anything. The font lays text out
// by adding such numbers up, so the text rectangle and start point stay
// within a range far beyond any screen where those sums cannot overflow.
const std::int64_t LAYOUT_LIMIT = 1 << 24;

// Clamps to 16777216 either way, so 20000000 becomes 16777216 and -20000000 becomes -16777216.
int Limited(std::int64_t value)
{
	return static_cast< int >( value > LAYOUT_LIMIT ? LAYOUT_LIMIT : ( value < -LAYOUT_LIMIT ? -LAYOUT_LIMIT : value ) );
}

// One operand is widened to 64 bits before the addition, so even 2147483647 + 1 is summed
// correctly and then clamped, where an int sum would overflow.
int LimitedSum(int a, int b)
{
	return Limited( static_cast< std::int64_t >( a ) + b );
}

} // end of anonymous namespace

// Moves the stored rectangle, which is relative to the sprite, to the sprite's position: a sprite
// at x 100 with a text rectangle at x 10 gives 110. The font calls for drawing, measuring and
// cursor lookup take this result, so they agree on the layout.
CRect< int > CTextSprite::TextRect() const
{
	return CRect< int >( LimitedSum( GetX(), myFontRect.x ), LimitedSum( GetY(), myFontRect.y ), Limited( myFontRect.w ), Limited( myFontRect.h ) );
}

CTextSprite::Point CTextSprite::StartPoint() const
{
	return Point( LimitedSum( GetX(), myFontStartPosition.x ), LimitedSum( GetY(), myFontStartPosition.y ) );
}

void CTextSprite::DrawText(CSprite* target)
{
	if( myFont == nullptr || myFont->GetImage() == nullptr )
		return;
	IPixel* targetImage = GetImageOf( target );
	if( targetImage == nullptr )
		return;
	// The font's surface carries the sprite's alpha only during this draw. It goes back to 255
	// afterwards, so that a later use of the surface does not inherit the fading.
	SetSurfaceAlpha( myFont->GetImage(), myAlpha );
	myEndPosition = myFont->Draw( targetImage, myText, TextRect(), StartPoint() );
	SetSurfaceAlpha( myFont->GetImage(), 255 );
}

bool CTextSprite::Draw(CSprite* target)
{
	DrawText( target );
	return true;
}

// The area plays no part: a partial redraw paints the whole text, just as Draw does.
bool CTextSprite::DrawRect(CSprite* target, const CRect< int >& area)
{
	DrawText( target );
	return true;
}

void CTextSprite::SetZ(int z)
{
	CSprite::SetZ( z );
	// A larger z lies further back, so text at depth 10 has its backdrop at 11.
	if( myBackdrop )
		myBackdrop->SetZ( z + 1 );
}

void CTextSprite::SetAlpha(int alpha)
{
	CSprite::SetAlpha( alpha );
	if( myBackdrop )
		myBackdrop->SetAlpha( alpha );
}

void CTextSprite::MoveTo(int x, int y)
{
	CSprite::MoveTo( x, y );
	if( myBackdrop )
		myBackdrop->MoveTo( x, y );
}

void CTextSprite::SetInLayer(bool inLayer)
{
	CSprite::SetInLayer( inLayer );
	if( myBackdrop )
		myBackdrop->SetInLayer( inLayer );
}

void CTextSprite::SetUseCamera(bool useCamera)
{
	CSprite::SetUseCamera( useCamera );
	// The text is painted from the font's own surface, so that surface needs the camera setting as
	// well as the sprite.
	if( myFont && myFont->GetImage() )
		myFont->GetImage()->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( useCamera ) );
	if( myBackdrop )
		myBackdrop->SetUseCamera( useCamera );
}

void CTextSprite::PlayAnimation(const std::string& name)
{
	// Value 1 ties the font's jitter to the mouse animations; value 2, handled in Serialize, turns
	// jitter on at loading. The backdrop gets the animation name in either case.
	if( myHackAnimation == 1 && myFont )
	{
		if( name == "mouse_over" )
			myFont->SetJitter( true );
		else if( name == "mouse_out" )
			myFont->SetJitter( false );
	}
	if( myBackdrop )
		myBackdrop->PlayAnimation( name );
}

// Each side of the text rectangle follows the sprite only if it matched the old size. A 200 by 50
// sprite with a 200 by 30 text rectangle, resized to 300 by 80, ends with a text rectangle of 300
// by 30.
void CTextSprite::Resize(int w, int h)
{
	if( w == myRect.w && h == myRect.h )
		return;

	MakeDirty();
	if( myBackdrop )
	{
		myBackdrop->MoveTo( GetX(), GetY() );
		myBackdrop->Resize( w, h );
	}
	// A text rectangle that filled the sprite keeps filling it.
	if( myFontRect.w == myRect.w )
		myFontRect.w = w;
	if( myFontRect.h == myRect.h )
		myFontRect.h = h;
	// The old size may be overwritten only now, since the comparisons above depend on it.
	myRect.w = w;
	myRect.h = h;
	Relayout();
}

void CTextSprite::SetScale(float sx, float sy)
{
	myScaleX = sx;
	myScaleY = sy;
	// The factors multiply the current size, so a width of 100 with a factor of 1.5 becomes 150.
	// Resize carries the new size to the backdrop and the text rectangle; the font takes the
	// horizontal factor alone.
	Resize( math::TruncateToInt( sx * static_cast< float >( myRect.w ) ), math::TruncateToInt( sy * static_cast< float >( myRect.h ) ) );
	if( myFont )
		myFont->SetScale( sx );
}

void CTextSprite::SetText(const std::string& text)
{
	if( text == myText )
		return;
	MakeDirty();
	myText = text;
	Relayout();
}

void CTextSprite::InsertText(int position, const std::string& text)
{
	// A position equal to the length is allowed and appends. Anything beyond it would make
	// std::string::insert throw.
	if( text.empty() || position < 0 || position > GetTextLength() )
		return;
	MakeDirty();
	myText.insert( static_cast< std::string::size_type >( position ), text );
	Relayout();
}

void CTextSprite::AppendText(const std::string& text)
{
	if( text.empty() )
		return;
	MakeDirty();
	myText += text;
	Relayout();
}

void CTextSprite::EraseText(int position, int count)
{
	// A count that runs past the end erases up to the end: position 3 and count 10 turn "hello"
	// into "hel". A position equal to the length erases nothing.
	if( position < 0 || position > GetTextLength() || count < 1 )
		return;
	MakeDirty();
	myText.erase( static_cast< std::string::size_type >( position ), static_cast< std::string::size_type >( count ) );
	Relayout();
}

void CTextSprite::EraseLastCharacter()
{
	if( myText.empty() )
		return;
	MakeDirty();
	// Erases from the start of the last character to the end, so a two-byte character goes as a
	// unit and no broken UTF-8 remains.
	myText.erase( utf8::Previous( myText, myText.size() ) );
	Relayout();
}

void CTextSprite::SetFont(CFont* font)
{
	// Setting the same font again must stop here, or the delete below would destroy the font about
	// to be kept.
	if( font == myFont )
		return;
	MakeDirty();
	delete myFont;
	myFont = font;
	Relayout();
}

void CTextSprite::SetBackdrop(CSprite* backdrop)
{
	// As in SetFont, the same pointer must not reach the delete. A new backdrop is given the
	// sprite's size.
	if( backdrop == myBackdrop )
		return;
	MakeDirty();
	delete myBackdrop;
	myBackdrop = backdrop;
	if( myBackdrop )
		myBackdrop->Resize( myRect.w, myRect.h );
	Relayout();
}

// The methods that change text, font, backdrop or size call this last, so an override sees the
// finished state. Called from the constructor, this version runs even for a derived class.
void CTextSprite::Relayout()
{
	// The immediate-mode strategy lays the text out at every draw.
}

void CTextSprite::SetCursorPosition(int index)
{
	if( myFont == nullptr )
		return;
	myFont->SetCursor( index );
	// With no target nothing is painted; the call is made for the end position it returns.
	myEndPosition = myFont->Draw( nullptr, myText, TextRect(), StartPoint() );
}

CTextSprite::Point CTextSprite::GetCursorPosition(int index)
{
	if( myFont == nullptr )
		return Point( GetX(), GetY() );
	return myFont->GetCursorPosition( index, myText, TextRect() );
}

int CTextSprite::GetCharacterAt(const Point& point)
{
	if( myFont == nullptr )
		return 0;
	return myFont->GetCharacterAt( point, myText, TextRect() );
}

bool CTextSprite::ShowsWhole(const std::string& text)
{
	return ShowsWhole( text, myFontRect.h );
}

bool CTextSprite::ShowsWhole(const std::string& text, int height)
{
	// Without a layout the text is one run that is never cut.
	if( myFont == nullptr || myFont->GetAlignment() == nullptr )
		return true;
	CRect< int > rect = TextRect();
	// Only the height is replaced; position and width stay those of the sprite's own text
	// rectangle.
	rect.h = Limited( height );
	return myFont->GetAlignment()->ShowsWhole( *myFont, text, rect );
}

int CTextSprite::GetHeightToShowWhole(const std::string& text)
{
	if( myFont == nullptr || myFont->GetAlignment() == nullptr || text.empty() )
		return 0;
	CRect< int > rect = TextRect();
	// The height is raised to the layout limit so that the width alone decides how the text breaks
	// into lines.
	rect.h = static_cast< int >( LAYOUT_LIMIT );
	return myFont->GetAlignment()->MeasureText( *myFont, text, rect ).h;
}

int CTextSprite::GetLineHeight() const
{
	return myFont ? myFont->GetLineHeight() : 0;
}

CRect< int > CTextSprite::GetTextBounds()
{
	if( myFont == nullptr || myText.empty() )
		return CRect< int >();
	CRect< int > bounds;
	if( myFont->GetAlignment() )
		bounds = myFont->GetAlignment()->MeasureText( *myFont, myText, TextRect() );
	else
	{
		// Without a layout the text is one run from the start position,
		// each newline a line lower.
		const Point start = StartPoint();
		int widest = 0;
		std::size_t from = 0;
		// The test is <= so that an empty run after a final newline is visited too: "ab\n" is
		// taken as "ab" and "", matching the two lines counted below.
		while( from <= myText.size() )
		{
			std::size_t to = myText.find( '\n', from );
			if( to == std::string::npos )
				to = myText.size();
			widest = std::max( widest, myFont->GetTextWidth( myText.substr( from, to - from ) ) );
			from = to + 1;
		}
		const int lines = static_cast< int >( std::count( myText.begin(), myText.end(), '\n' ) ) + 1;
		// The scaled line height is cut to a whole number before it is multiplied: 15 at scale 1.5
		// gives 22, so three lines are 66 high and not 67.
		bounds = CRect< int >( start.x, start.y, widest, lines * static_cast< int >( myFont->GetScale() * myFont->GetRawLineHeight() ) );
	}
	// Both branches work at the sprite's position, which is taken off again here to make the
	// result relative to its corner.
	bounds.x -= GetX();
	bounds.y -= GetY();
	return bounds;
}

// Writing ends at the early return; the rest is reading. Reading replaces font and backdrop, and a
// stored width of 200 ends as 199 through the Resize at the end.
void CTextSprite::Serialize(CXmlSerializer& xml)
{
	CSprite::Serialize( xml );

	if( xml.IsWriting() )
	{
		WriteIntPointElement( xml, "FontStartPosition", myFontStartPosition.x, myFontStartPosition.y );
		WriteRectElement( xml, "FontRect", myFontRect );
		xml.WriteChildValue( myText, "Text" );
		xml.WriteChildValue( myHackAnimation, "HackAnimation" );
		if( myBackdrop )
			xml.WriteChildValue( myBackdrop->GetName(), "BackdropFile" );
		if( myFont )
		{
			xml.WriteChildValue( myFont->GetName(), "FontFile" );
			// The built-in font has no alignment, and a reader sets none
			// for it.
			if( myFont->GetAlignment() )
				xml.WriteChildValue( FontAlignmentToName( myFont->GetAlignment()->GetType() ), "FontAlignment" );
		}
		return;
	}

	ReadIntPointElement( xml, "FontStartPosition", myFontStartPosition.x, myFontStartPosition.y );
	ReadRectElement( xml, "FontRect", myFontRect );
	std::string text = myText;
	xml.ReadChildValue( text, "Text" );
	xml.ReadChildValue( myHackAnimation, "HackAnimation" );
	std::string backdropFile;
	std::string fontFile;
	std::string alignment = "left";
	xml.ReadChildValue( backdropFile, "BackdropFile" );
	xml.ReadChildValue( fontFile, "FontFile" );
	xml.ReadChildValue( alignment, "FontAlignment" );

	// The pointers are cleared as well as deleted, because an empty file name below creates no
	// replacement and they would be left dangling.
	delete myBackdrop;
	myBackdrop = nullptr;
	delete myFont;
	myFont = nullptr;

	// The backdrop has to be loaded before the closing Resize, which gives it the sprite's
	// position and size.
	if( !backdropFile.empty() )
		myBackdrop = CSpriteFactory::GetSingleton()->LoadSprite( backdropFile );

	if( !fontFile.empty() )
	{
		myFont = new CFont;
		if( fontFile != BUILT_IN_FONT )
		{
			COgfFontLoader( myFont, fontFile );
			myFont->SetAlignment( FontAlignmentFromName( alignment ) );
		}
		else
		{
			CSystemFontLoader( myFont, fontFile );
			// So that the sprite is written back with the built-in font.
			if( myFont->GetName().empty() )
				myFont->SetName( BUILT_IN_FONT );
		}
	}

	if( myHackAnimation == 2 && myFont )
		myFont->SetJitter( true );
	// From here on myText holds the localization's answer for the stored string, not the string as
	// read.
	myText = CLocalization::GetSingleton()->GetString( text );
	// A sprite read from a file ends one pixel narrower than its sprite
	// part gave it; stored files are laid out for that.
	Resize( myRect.w > INT32_MIN ? myRect.w - 1 : myRect.w, myRect.h );
	Relayout();
}

} // end of namespace vorn
