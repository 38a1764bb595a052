/*
 * Draws and measures UTF-8 text with glyphs cut from one image. Draw hands the text to the
 * alignment object, or without one to DrawLine, which decodes it and advances a pen by what
 * DrawChar returns for each glyph. Drawing and measuring both pick glyphs through GetDrawnGlyph,
 * so a missing character takes the room of its mark in both. The font owns its image and its
 * alignment object.
 */
#include "vorn/gfx/font/font.h"

#include <algorithm>
#include <cstdio>

#include "vorn/gfx/font/fontalign.h"
#include "vorn/gfx/gfx.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/string/utf8.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

namespace {

const int NO_BREAK_SPACE = 0xA0;
const int REPLACEMENT_CHARACTER = 0xFFFD;
const CRect< int > NO_GLYPH;

bool IsEmptyGlyph(const CRect< int >& r)
{
	// Both sides must be 0: a glyph with no width but some height still counts as present.
	return r.w == 0 && r.h == 0;
}

// Characters that are no text to see: the C0 controls and delete, which
// texts hold as line ends and tabs. The C1 controls are no part of any
// text the game writes: met in outside text, they show as marks.
bool IsControl(int code)
{
	return ( code >= 0 && code < 0x20 ) || code == 0x7F;
}

// Compares by code alone, so that lower_bound can search the pairs for a plain number.
bool CodeBefore(const std::pair< int, CRect< int > >& glyph, int code)
{
	return glyph.first < code;
}

} // end of anonymous namespace

CFont::CFont() :
	myImage( nullptr ),
	myAlignment( nullptr ),
	myLineHeight( 0 ),
	myLetterSpacing( 0 ),
	mySpaceWidth( 0 ),
	myScale( 1.0f ),
	myJitter( false ),
	myJitterSeed( RandomInt( 1000, 100000 ) ),
	myLastSeedTime( 0 ),
	mySeedInterval( 175 ),
	myCursor( -1 ),
	mySingleLine( false )
{
}

// Delegating first gives every field a value, so the early return leaves a usable font: it has its
// image, but no glyph widths and a space width of 0.
CFont::CFont(const std::string& widthFile, const std::string& imageFile) : CFont()
{
	myImage = Gfx::LoadImage( imageFile, Gfx::ColorKey() );
	myLineHeight = 16;
	myName = widthFile;
	SetAlignment( FONT_ALIGN_LEFT );

	FILE* file = readablefile::Open( widthFile );
	if( file == nullptr )
		return;
	for( int code = 0; code < 256; ++code )
	{
		// Past the end of the file the end marker counts as byte 255.
		const int byte = std::fgetc( file ) & 0xFF;
		// Code 65 lies in column 1 of row 4, so its cell starts at (16, 64); a byte of 9 makes it
		// 10 wide. Even a byte of 0 leaves a width of 1.
		myGlyphs[ code ] = CRect< int >( 16 * ( code % 16 ), 16 * ( code / 16 ), byte + 1, 16 );
	}
	std::fclose( file );
	mySpaceWidth = myGlyphs[ static_cast< int >( ' ' ) ].w;
}

CFont::~CFont()
{
	if( myImage )
		Gfx::FreeImage( myImage );
	delete myAlignment;
}

CFont* CFont::Clone() const
{
	CFont* copy = new CFont;
	if( myImage )
		copy->myImage = Gfx::NewBuffer( myImage );
	std::copy( myGlyphs, myGlyphs + TABLE_CODES, copy->myGlyphs );
	copy->myFarGlyphs = myFarGlyphs;
	// An alignment object belongs to one font, which deletes it, so the copy gets a new one of the
	// same type.
	if( myAlignment )
		copy->myAlignment = CreateFontAlign( myAlignment->GetType() );
	copy->myLineHeight = myLineHeight;
	copy->myLetterSpacing = myLetterSpacing;
	copy->mySpaceWidth = mySpaceWidth;
	copy->myScale = myScale;
	copy->myJitter = myJitter;
	copy->mySeedInterval = mySeedInterval;
	copy->mySingleLine = mySingleLine;
	copy->myCursor = myCursor;
	copy->myName = myName;
	return copy;
}

// The start point matters only without an alignment; otherwise the rectangle alone places the
// text.
CFont::Point CFont::Draw(IPixel* target, const std::string& text, const CRect< int >& rect, const Point& start)
{
	if( myAlignment )
		return myAlignment->Draw( *this, target, text, rect );
	return DrawLine( target, text, start.x, start.y );
}

CFont::Point CFont::Draw(IPixel* target, const std::string& text, const CRect< int >& rect)
{
	return Draw( target, text, rect, Point( rect.x, rect.y ) );
}

CFont::Point CFont::DrawLine(IPixel* target, const std::string& text, int x, int y)
{
	if( text.empty() )
		return Point( 0, 0 );

	int advance = 0;
	for( std::size_t pos = 0; pos < text.size(); )
	{
		const int code = utf8::Next( text, pos );
		// A tab is a fixed advance, not a jump to a tab stop. The product is truncated once: a
		// space width of 5 at scale 1.5 gives 30, while four single spaces give 4 * 7 = 28.
		if( code == '\t' )
			advance += static_cast< int >( mySpaceWidth * myScale * 4 );
		else if( code == '\n' )
		{
			advance = 0;
			y += static_cast< int >( myScale * myLineHeight );
		}
		else if( IsSpace( code ) )
			advance += static_cast< int >( mySpaceWidth * myScale );
		else
			advance += DrawChar( target, code, x + advance, y );
	}
	return Point( x + advance, y );
}

CFont::Point CFont::DrawLine(IPixel* target, const std::string& text)
{
	return DrawLine( target, text, 0, 0 );
}

void CFont::SetAlignment(int type)
{
	// The new alignment object knows nothing of the font's settings, so the single-line flag and
	// the cursor are handed over again.
	delete myAlignment;
	myAlignment = CreateFontAlign( type );
	if( myAlignment )
	{
		myAlignment->SetSingleLine( mySingleLine );
		myAlignment->SetCursor( myCursor );
	}
}

IFontAlign* CFont::GetAlignment() const
{
	return myAlignment;
}

// For a = 1000, b = 14 and the range -2 to 2: a xor b is 998, q is -2, 1000 rem 42 is 34, 34 rem 5
// is 4, and the result is 2. With a and b not negative the result stays within lo to hi. A b of 0
// is replaced because 3b is a divisor.
int CFont::JitterHash(int a, int b, int lo, int hi)
{
	if( b == 0 )
		b = 65;
	// In 64 bits, so that no operand overflows whatever x and y are.
	const long long bb = b;
	const long long q = static_cast< long long >( bb / -7.0 );
	const long long v = ( static_cast< long long >( a ^ b ) - q ) % ( 3 * bb );
	return lo + static_cast< int >( v % ( hi - lo + 1 ) );
}

void CFont::TurnImage(float degrees)
{
	// The returned surface is not kept; drawing goes on with myImage, so only a turn made on that
	// object shows. The callers check that there is an image.
	IPixel* turned = myImage->Rotate( degrees );
	if( turned && turned != myImage )
		Gfx::FreeImage( turned );
}

// With a line height of 16 at scale 1 and y = 100, a glyph 10 high is drawn from 106, and one 20
// high from 100. Jitter moves only the drawn picture, never the returned advance, so the layout
// stays steady.
int CFont::DrawChar(IPixel* target, int code, int x, int y)
{
	const CRect< int >& r = GetDrawnGlyph( code );
	if( IsEmptyGlyph( r ) )
		return 0;

	const int ws = static_cast< int >( r.w * myScale );
	const int hs = static_cast< int >( r.h * myScale );
	// Glyphs stand on the line's base; taller ones start at the top.
	int top = std::max( y + static_cast< int >( ( myLineHeight - r.h ) * myScale ), y );

	int drawX = x;
	int turn = 0;
	if( myJitter )
	{
		const unsigned int now = CGlobalAppTimer::GetSingleton()->GetTime();
		// The unsigned difference stays right even when the clock wraps around.
		if( now - myLastSeedTime > mySeedInterval )
		{
			myLastSeedTime = now;
			myJitterSeed = RandomInt( 1000, 100000 );
		}
		// Code and position enter the hash, so equal letters in different places can move
		// differently, while a glyph redrawn in place holds still until the seed changes.
		drawX += JitterHash( myJitterSeed, code + x, -2, 2 );
		top += JitterHash( myJitterSeed + 33, code + y + 57, -2, 2 );
		turn = JitterHash( myJitterSeed + 731, code + x + y + 413, -15, 15 );
		if( myImage )
			TurnImage( static_cast< float >( turn ) );
	}

	if( myImage && !myImage->IsEmpty() && target )
		myImage->BlitTo( target, r, CRect< int >( drawX, top, ws, hs ) );
	// Turns the shared image back for the next glyph; without jitter the angle is 0.
	if( myImage )
		TurnImage( static_cast< float >( -turn ) );

	// A glyph 10 wide with spacing 1, at font scale 1 and image scale 0.5, advances 5.5, rounded
	// to 6.
	return static_cast< int >( ( static_cast< int >( myLetterSpacing * myScale ) + ws ) * GetImageScaleX() + 0.5f );
}

int CFont::GetTextWidth(const std::string& text)
{
	return GetTextWidth( text, 0, text.size() );
}

int CFont::GetTextWidth(const std::string& text, std::size_t from, std::size_t to) const
{
	int sum = 0;
	to = std::min( to, text.size() );
	for( std::size_t pos = from; pos < to; )
		sum += GetCharacterWidth( utf8::Next( text, pos ) );
	// Scaling the sum rounds only once: three characters of width 5 at image scale 0.5 give 8,
	// where rounding each would give 9.
	return ScaleTextWidth( sum );
}

int CFont::GetCharacterWidth(int code) const
{
	if( IsSpace( code ) )
		return static_cast< int >( mySpaceWidth * myScale );
	const CRect< int >& r = GetDrawnGlyph( code );
	if( !IsEmptyGlyph( r ) )
		return static_cast< int >( r.w * myScale + myLetterSpacing );
	return 0;
}

bool CFont::IsSpace(int code) const
{
	// HasGlyph looks at the font's own glyph, not the mark, so a missing no-break space becomes a
	// gap instead of a mark.
	return code == ' ' || ( code == NO_BREAK_SPACE && !HasGlyph( NO_BREAK_SPACE ) );
}

CRect< int > CFont::GetGlyphRect(int code) const
{
	if( code >= 0 && code < TABLE_CODES )
		return myGlyphs[ code ];
	// Negative codes also end here and find nothing, as SetGlyphRect stores code points only.
	const CRect< int >* far = FindFarGlyph( code );
	return far ? *far : NO_GLYPH;
}

void CFont::SetGlyphRect(int code, const CRect< int >& rect)
{
	if( !utf8::IsCodePoint( code ) )
		return;
	if( code < TABLE_CODES )
	{
		myGlyphs[ code ] = rect;
		return;
	}
	// Inserting at the lower bound keeps the list sorted with one entry per code, which the binary
	// search in FindFarGlyph relies on. An insertion can invalidate references that GetDrawnGlyph
	// returned earlier.
	const auto found = std::lower_bound( myFarGlyphs.begin(), myFarGlyphs.end(), code, CodeBefore );
	if( found != myFarGlyphs.end() && found->first == code )
		found->second = rect;
	else
		myFarGlyphs.insert( found, std::make_pair( code, rect ) );
}

bool CFont::HasGlyph(int code) const
{
	return !IsEmptyGlyph( GetGlyphRect( code ) );
}

CRect< int > CFont::GetMissingGlyphRect() const
{
	return GetDrawnGlyph( REPLACEMENT_CHARACTER );
}

const CRect< int >* CFont::FindFarGlyph(int code) const
{
	const auto found = std::lower_bound( myFarGlyphs.begin(), myFarGlyphs.end(), code, CodeBefore );
	return found != myFarGlyphs.end() && found->first == code ? &found->second : nullptr;
}

const CRect< int >& CFont::GetDrawnGlyph(int code) const
{
	if( code >= 0 && code < TABLE_CODES )
	{
		// A control character returns its slot even when empty, and so never reaches the mark
		// below.
		if( !IsEmptyGlyph( myGlyphs[ code ] ) || IsControl( code ) )
			return myGlyphs[ code ];
	}
	else if( const CRect< int >* far = FindFarGlyph( code ) )
	{
		if( !IsEmptyGlyph( *far ) )
			return *far;
	}
	const CRect< int >* mark = FindFarGlyph( REPLACEMENT_CHARACTER );
	// The "?" glyph may itself be empty; DrawChar then draws nothing and advances by 0.
	return mark && !IsEmptyGlyph( *mark ) ? *mark : myGlyphs[ static_cast< int >( '?' ) ];
}

float CFont::GetImageScaleX() const
{
	return myImage ? myImage->GetScale().x : 1.0f;
}

void CFont::SetImage(IPixel* image)
{
	// Without this check, setting the same image again would free it and keep the dangling
	// pointer.
	if( image == myImage )
		return;
	if( myImage )
		Gfx::FreeImage( myImage );
	myImage = image;
}

void CFont::SetScale(float s)
{
	// The scale is kept even without an image, since glyph sizes are computed from it; a scale of
	// 1 draws the image at 0.5.
	myScale = s;
	if( myImage )
		myImage->SetScale( s * 0.5f, s * 0.5f );
}

int CFont::GetLineHeight() const
{
	const float scale = myImage ? myImage->GetScale().y : 1.0f;
	// A line height of 15 at image scale 0.5 gives 7.5, rounded to 8.
	return static_cast< int >( myLineHeight * scale + 0.5f );
}

void CFont::SetSingleLine(bool singleLine)
{
	// Kept in the font as well, so that SetAlignment can pass it to a later alignment object.
	mySingleLine = singleLine;
	if( myAlignment )
		myAlignment->SetSingleLine( singleLine );
}

void CFont::SetCursor(int cursor)
{
	if( myAlignment )
		myAlignment->SetCursor( cursor );
	myCursor = cursor;
}

CFont::Point CFont::GetCursorPosition(int cursor, const std::string& text, const CRect< int >& rect)
{
	if( myAlignment == nullptr )
		return Point( 0, 0 );
	// Asking for a position also moves the font's cursor there, and it stays moved after the call.
	if( cursor != myCursor )
		SetCursor( cursor );
	return myAlignment->GetCursorPosition( *this, text, rect );
}

int CFont::GetCharacterAt(const Point& point, const std::string& text, const CRect< int >& rect)
{
	// Without an alignment the answer is 0, the same as for index 0.
	if( myAlignment == nullptr )
		return 0;
	return myAlignment->GetCharacterAt( point, *this, text, rect );
}

} // end of namespace vorn
