#include "vorn/gfx/font/fontalign.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "vorn/gfx/font/font.h"
#include "vorn/utils/string/utf8.h"

namespace vorn {

namespace {

int Clamp(int value, int lo, int hi)
{
	return std::max( lo, std::min( value, hi ) );
}

int Length(const std::string& text)
{
	return static_cast< int >( text.size() );
}

// The width of text[from, to), empty when the range is.
int WidthOf(CFont& font, const std::string& text, int from, int to)
{
	if( to <= from )
		return 0;
	return font.GetTextWidth( text, static_cast< std::size_t >( from ), static_cast< std::size_t >( to ) );
}

// Which of the two ends of a character a point lies nearer to: the index
// before the character or the one after it.
int NearerEnd(int pointX, int left, int right, int indexBefore, int indexAfter)
{
	return pointX - left < right - pointX ? indexBefore : indexAfter;
}

// Indices into a text are bytes; the layout moves them by characters and
// only ever stands at the start of one.
int StartOf(const std::string& text, int index)
{
	return static_cast< int >( utf8::StartOf( text, static_cast< std::size_t >( std::max( index, 0 ) ) ) );
}

int NextIndex(const std::string& text, int index)
{
	std::size_t pos = static_cast< std::size_t >( index );
	if( pos < text.size() )
		utf8::Next( text, pos );
	return static_cast< int >( pos );
}

int PreviousIndex(const std::string& text, int index)
{
	return static_cast< int >( utf8::Previous( text, static_cast< std::size_t >( index ) ) );
}

// The character at the index and its width; the index moves past it.
int NextWidth(CFont& font, const std::string& text, int& index)
{
	std::size_t pos = static_cast< std::size_t >( index );
	const int width = font.GetCharacterWidth( utf8::Next( text, pos ) );
	index = static_cast< int >( pos );
	return width;
}

// Where x falls among the characters of the text from first on that end
// before end: the nearer end of the character under it, and end past them
// all.
int CharacterUnder(CFont& font, const std::string& text, int x, int left, int first, int end)
{
	for( int before = first; before < end; )
	{
		const int after = NextIndex( text, before );
		if( after >= end )
			break;
		const int l = left + WidthOf( font, text, first, before );
		const int r = left + WidthOf( font, text, first, after );
		if( l <= x && x <= r )
			return NearerEnd( x, l, r, before, after );
		before = after;
	}
	return end;
}

// The end of the part of the word [from, to) that fits into the width, one
// character at least; width is set to that part's width. A path or a name
// of several parts breaks after its last slash or hyphen that fits, where
// it has one; else after the last character that fits.
int BreakWord(CFont& font, const std::string& text, int maxWidth, int from, int to, int& width)
{
	int end = NextIndex( text, from );
	width = WidthOf( font, text, from, end );
	int joint = -1;
	for( int next = NextIndex( text, end ); end < to; next = NextIndex( text, end ) )
	{
		const char before = text[ static_cast< std::size_t >( end - 1 ) ];
		if( before == '/' || before == '-' )
			joint = end;
		const int wider = WidthOf( font, text, from, next );
		if( wider > maxWidth )
		{
			if( joint > from )
			{
				width = WidthOf( font, text, from, joint );
				return joint;
			}
			break;
		}
		width = wider;
		end = next;
	}
	return end;
}

// The text itself when it holds no tab, so that drawing copies nothing;
// otherwise the expanded text, kept in expanded.
const std::string& TabsExpanded(const std::string& text, std::string& expanded)
{
	if( text.find( '\t' ) == std::string::npos )
		return text;
	expanded = ExpandTabs( text );
	return expanded;
}

} // end of anonymous namespace

std::string ExpandTabs(const std::string& text)
{
	if( text.find( '\t' ) == std::string::npos )
		return text;
	std::string expanded;
	expanded.reserve( text.size() + 8 );
	for( char c : text )
	{
		if( c == '\t' )
			expanded += "    ";
		else
			expanded += c;
	}
	return expanded;
}

IFontAlign* CreateFontAlign(int type)
{
	switch( type )
	{
	case FONT_ALIGN_LEFT:
		return new CFontAlignLeft;
	case FONT_ALIGN_CENTER:
		return new CFontAlignCenter;
	case FONT_ALIGN_RIGHT:
		return new CFontAlignRight;
	case FONT_ALIGN_JUSTIFY:
		return new CFontAlignJustify;
	default:
		return nullptr;
	}
}

//=============================================================================

int IFontAlign::BreakLine(CFont& font, const std::string& text, const CRect< int >& rect, int start)
{
	myLineWidth = 0;
	myParagraphEnd = false;
	const int length = Length( text );
	int w = 0;
	std::size_t newline = text.find( '\n', static_cast< std::size_t >( start ) );
	const int end = newline == std::string::npos ? length : static_cast< int >( newline );

	int off = start;
	while( true )
	{
		std::size_t separator = text.find_first_of( " \n", static_cast< std::size_t >( off ) );
		const int p = separator == std::string::npos ? length : static_cast< int >( separator );
		const int b = w + WidthOf( font, text, off, p );
		if( b > rect.w )
		{
			// A word wider than a whole line is broken between two of its
			// characters, so that neither it nor what follows it is lost;
			// each line takes one character at least, so that every line
			// moves on.
			if( off == start )
				off = BreakWord( font, text, rect.w, off, p, w );
			break;
		}
		w = b;
		if( p < length && text[ static_cast< std::size_t >( p ) ] == ' ' )
			w += font.GetSpaceWidth();
		off = p + 1;
		if( off < end )
			continue;
		myParagraphEnd = true;
		off = std::min( off, length );
		break;
	}
	myLineWidth = w;
	return off - start;
}

IFontAlign::Point IFontAlign::DrawLines(CFont& font, IPixel* target, const std::string& original, const CRect< int >& rect)
{
	std::string expanded;
	const std::string& text = TabsExpanded( original, expanded );
	const int length = Length( text );
	const int lineHeight = font.GetLineHeight();
	int y = rect.y;
	int used = 0;
	int offset = 0;
	while( used < rect.h && offset < length )
	{
		const int n = BreakLine( font, text, rect, offset );
		// One buffer for every line and every draw.
		myLine.assign( text, static_cast< std::size_t >( offset ), static_cast< std::size_t >( n ) );
		font.DrawLine( target, myLine, LineX( rect ), y );
		y += lineHeight;
		used += lineHeight;
		offset += n;
	}
	return Point( rect.x, y );
}

CRect< int > IFontAlign::MeasureText(CFont& font, const std::string& original, const CRect< int >& rect)
{
	std::string expanded;
	const std::string& text = TabsExpanded( original, expanded );
	const int length = Length( text );
	const int lineHeight = font.GetLineHeight();
	int left = INT_MAX;
	int right = INT_MIN;
	int bottom = rect.y;
	int y = rect.y;
	int offset = 0;
	while( y - rect.y < rect.h && offset < length )
	{
		const int n = BreakLine( font, text, rect, offset );
		const int x = LineX( rect );
		const int trailing = text[ static_cast< std::size_t >( offset + n - 1 ) ] == ' ' ? font.GetSpaceWidth() : 0;
		left = std::min( left, x );
		right = std::max( right, x + DrawnLineWidth( rect, trailing ) );
		y += lineHeight;
		bottom = y;
		offset += n;
	}
	if( left > right )
		return CRect< int >( rect.x, rect.y, 0, 0 );
	return CRect< int >( left, rect.y, right - left, bottom - rect.y );
}

bool IFontAlign::ShowsWhole(CFont& font, const std::string& original, const CRect< int >& rect)
{
	std::string expanded;
	const std::string& text = TabsExpanded( original, expanded );
	const int length = Length( text );
	const int lineHeight = font.GetLineHeight();
	int offset = 0;
	for( int y = rect.y; offset < length; y += lineHeight )
	{
		if( y - rect.y + lineHeight > rect.h )
			return false;
		offset += BreakLine( font, text, rect, offset );
	}
	return true;
}

//=============================================================================

bool CFontAlignLeft::IsSingleLine(const std::string& text) const
{
	return mySingleLine || text.find( ' ' ) == std::string::npos;
}

void CFontAlignLeft::Scroll(CFont& font, const std::string& text, const CRect< int >& rect)
{
	// The text moves by four characters at a time.
	const int STEP = 4;
	const int length = Length( text );
	int pos = StartOf( text, Clamp( myFirstVisible, 0, length - 1 ) );
	const int c = StartOf( text, Clamp( myCursor, 0, length - 1 ) );
	if( c >= pos )
	{
		// Forward the measured text only shrinks: one running sum instead
		// of a measure per step, which a long pasted text would make slow.
		int sum = 0;
		for( int i = pos; i < c; )
			sum += NextWidth( font, text, i );
		while( pos < length )
		{
			if( c >= pos && font.ScaleTextWidth( sum ) < rect.w )
				break;
			for( int k = 0; k < STEP && pos < length; ++k )
			{
				const bool beforeCursor = pos < c;
				const int width = NextWidth( font, text, pos );
				if( beforeCursor )
					sum -= width;
			}
		}
	}
	else
	{
		while( !( c >= pos && WidthOf( font, text, pos, c ) < rect.w ) && pos > 0 )
		{
			for( int k = 0; k < STEP; ++k )
				pos = PreviousIndex( text, pos );
		}
	}
	myFirstVisible = StartOf( text, Clamp( pos, 0, length - 1 ) );
}

IFontAlign::Point CFontAlignLeft::Draw(CFont& font, IPixel* target, const std::string& original, const CRect< int >& rect)
{
	std::string expanded;
	const std::string& text = TabsExpanded( original, expanded );
	if( text.empty() )
		return Point( rect.x, rect.y );
	if( !IsSingleLine( text ) )
		return DrawLines( font, target, text, rect );

	const int length = Length( text );
	if( font.GetTextWidth( text ) < rect.w )
	{
		font.DrawLine( target, text, rect.x, rect.y );
		myFirstVisible = 0;
	}
	else if( myCursor >= 0 && myCursor <= length )
	{
		// A text changed under the layout may have left either inside a
		// character.
		const int cursor = StartOf( text, myCursor );
		if( myFirstVisible >= 0 )
			myFirstVisible = StartOf( text, myFirstVisible );
		const bool inView = myFirstVisible >= 0 && myFirstVisible <= std::min( length, cursor ) - 1 &&
							WidthOf( font, text, myFirstVisible, cursor ) < rect.w;
		if( !inView )
			Scroll( font, text, rect );

		// The characters from the first visible one on, up to the first
		// that no longer fits, unless only the last would not.
		int shownEnd = length;
		int end = NextIndex( text, myFirstVisible );
		while( end < length )
		{
			const int next = NextIndex( text, end );
			if( next >= length )
				break;
			if( WidthOf( font, text, myFirstVisible, next ) > rect.w )
			{
				shownEnd = end;
				break;
			}
			end = next;
		}
		font.DrawLine( target, text.substr( static_cast< std::size_t >( myFirstVisible ), static_cast< std::size_t >( shownEnd - myFirstVisible ) ), rect.x, rect.y );
	}
	else
	{
		// Without a cursor the end of the text stays in view: the longest
		// tail narrower than the rectangle. The tail's width is kept as a
		// running sum, so that a long text costs one pass and not one
		// measure per character.
		int sum = 0;
		for( int i = 0; i < length; )
			sum += NextWidth( font, text, i );
		for( int k = 0; k < length; )
		{
			if( font.ScaleTextWidth( sum ) < rect.w )
			{
				font.DrawLine( target, text.substr( static_cast< std::size_t >( k ) ), rect.x, rect.y );
				break;
			}
			sum -= NextWidth( font, text, k );
		}
	}
	return Point( rect.x, rect.y );
}

IFontAlign::Point CFontAlignLeft::GetCursorPosition(CFont& font, const std::string& text, const CRect< int >& rect)
{
	const int length = Length( text );
	if( IsSingleLine( text ) )
	{
		const int s = StartOf( text, Clamp( myFirstVisible, 0, length ) );
		const int e = StartOf( text, Clamp( myCursor, s, length ) );
		return Point( rect.x + WidthOf( font, text, s, e ), rect.y );
	}

	const int cursor = StartOf( text, Clamp( myCursor, 0, length ) );
	const int lineHeight = font.GetLineHeight();
	int y = rect.y;
	int offset = 0;
	while( offset < length )
	{
		const int n = BreakLine( font, text, rect, offset );
		if( offset <= cursor && cursor <= offset + n )
			return Point( rect.x + WidthOf( font, text, offset, cursor ), y );
		y += lineHeight;
		offset += n;
	}
	return Point( rect.x, y );
}

CRect< int > CFontAlignLeft::MeasureText(CFont& font, const std::string& original, const CRect< int >& rect)
{
	if( original.empty() )
		return CRect< int >( rect.x, rect.y, 0, 0 );
	if( !IsSingleLine( original ) )
		return IFontAlign::MeasureText( font, original, rect );
	// A single line shows at most the rectangle's width of itself.
	const int width = std::min( font.GetTextWidth( ExpandTabs( original ) ), rect.w );
	return CRect< int >( rect.x, rect.y, std::max( 0, width ), font.GetLineHeight() );
}

int CFontAlignLeft::GetCharacterAt(const Point& point, CFont& font, const std::string& text, const CRect< int >& rect)
{
	if( point.x < rect.x || point.y < rect.y || point.x > rect.x + rect.w || point.y > rect.y + rect.h )
		return 0;

	const int length = Length( text );
	if( IsSingleLine( text ) )
	{
		const int s = StartOf( text, Clamp( myFirstVisible, 0, length - 1 ) );
		return CharacterUnder( font, text, point.x, rect.x, s, length );
	}

	const int lineHeight = font.GetLineHeight();
	int y = rect.y;
	int offset = 0;
	while( offset < length )
	{
		const int n = BreakLine( font, text, rect, offset );
		if( y <= point.y && point.y <= y + lineHeight )
		{
			for( int before = offset; before < offset + n; )
			{
				const int after = NextIndex( text, before );
				if( after >= offset + n )
					break;
				const int right = rect.x + WidthOf( font, text, offset, after );
				if( right >= point.x )
					return NearerEnd( point.x, rect.x + WidthOf( font, text, offset, before ), right, before, after );
				before = after;
			}
			return offset + n;
		}
		y += lineHeight;
		offset += n;
	}
	return length;
}

//=============================================================================

IFontAlign::Point CFontAlignCenter::Draw(CFont& font, IPixel* target, const std::string& text, const CRect< int >& rect)
{
	return DrawLines( font, target, text, rect );
}

int CFontAlignCenter::LineX(const CRect< int >& rect) const
{
	return rect.x + ( rect.w - myLineWidth - 1 ) / 2;
}

IFontAlign::Point CFontAlignRight::Draw(CFont& font, IPixel* target, const std::string& text, const CRect< int >& rect)
{
	return DrawLines( font, target, text, rect );
}

int CFontAlignRight::LineX(const CRect< int >& rect) const
{
	return rect.x + rect.w - myLineWidth;
}

//=============================================================================

IFontAlign::Point CFontAlignJustify::Draw(CFont& font, IPixel* target, const std::string& original, const CRect< int >& rect)
{
	std::string expanded;
	const std::string& text = TabsExpanded( original, expanded );
	if( text.empty() )
		return Point( rect.x, rect.y );

	const int length = Length( text );
	const int lineHeight = font.GetLineHeight();
	const int spaceWidth = font.GetSpaceWidth();
	int y = rect.y;
	int used = 0;
	int offset = 0;
	float pen = static_cast< float >( rect.x );
	while( used < rect.h && offset < length )
	{
		const int n = BreakLine( font, text, rect, offset );
		std::string line = text.substr( static_cast< std::size_t >( offset ), static_cast< std::size_t >( n ) );
		if( myParagraphEnd )
		{
			font.DrawLine( target, line, rect.x, y );
		}
		else
		{
			int width = myLineWidth;
			if( line.back() == ' ' )
			{
				line.pop_back();
				width -= spaceWidth;
			}
			const int gaps = line.size() > 1 ? static_cast< int >( std::count( line.begin() + 1, line.end(), ' ' ) ) : 0;
			const float extra = gaps > 0 ? static_cast< float >( rect.w - width ) / gaps : 0.0f;

			pen = static_cast< float >( rect.x );
			std::size_t wordStart = 0;
			while( wordStart <= line.size() )
			{
				std::size_t wordEnd = line.find( ' ', wordStart );
				if( wordEnd == std::string::npos )
					wordEnd = line.size();
				const int startX = static_cast< int >( pen + 0.5f );
				int drawn = 0;
				if( wordEnd > wordStart )
					drawn = font.DrawLine( target, line.substr( wordStart, wordEnd - wordStart ), startX, y ).x - startX;
				pen += static_cast< float >( drawn + spaceWidth ) + extra;
				wordStart = wordEnd + 1;
			}
		}
		y += lineHeight;
		used += lineHeight;
		offset += n;
	}
	return Point( static_cast< int >( pen + 0.5f ), y );
}

} // end of namespace vorn
