#include "vorn/gfx/font/fontalign.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "vorn/gfx/font/font.h"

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
	return font.GetTextWidth( text.substr( static_cast< std::size_t >( from ), static_cast< std::size_t >( to - from ) ) );
}

// Which of the two ends of a character a point lies nearer to: the index
// before the character or the one after it.
int NearerEnd(int pointX, int left, int right, int indexBefore)
{
	return pointX - left < right - pointX ? indexBefore : indexBefore + 1;
}

// A word wider than the rectangle stops every following line the same way:
// the rest of the height is used up at once instead of line by line, which
// for a tall rectangle and low lines would take millions of rounds per draw.
// Lines without height never fill the rectangle and end at once.
int SkipBlockedLines(int y, int used, int lineHeight, int height)
{
	if( lineHeight < 1 || used >= height )
		return y;
	const long long lines = ( static_cast< long long >( height ) - used + lineHeight - 1 ) / lineHeight;
	const long long end = y + lines * lineHeight;
	return end > INT_MAX ? INT_MAX : static_cast< int >( end );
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
			break;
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
		if( n > 0 )
		{
			// One buffer for every line and every draw.
			myLine.assign( text, static_cast< std::size_t >( offset ), static_cast< std::size_t >( n ) );
			font.DrawLine( target, myLine, LineX( rect ), y );
		}
		y += lineHeight;
		used += lineHeight;
		offset += n;
		if( n == 0 )
		{
			y = SkipBlockedLines( y, used, lineHeight, rect.h );
			break;
		}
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
		// A word wider than the rectangle: nothing from it on is drawn.
		if( n == 0 )
			break;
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
		const int n = BreakLine( font, text, rect, offset );
		if( n == 0 )
			return false;
		offset += n;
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
	const int length = Length( text );
	int pos = Clamp( myFirstVisible, 0, length - 1 );
	const int c = Clamp( myCursor, 0, length - 1 );
	const int step = c < pos ? -4 : 4;
	if( step > 0 )
	{
		// Forward the measured text only shrinks: one running sum instead
		// of a measure per step, which a long pasted text would make slow.
		int sum = 0;
		for( int i = pos; i < c; ++i )
			sum += font.GetCharacterWidth( text[ static_cast< std::size_t >( i ) ] );
		while( pos < length )
		{
			if( c >= pos && font.ScaleTextWidth( sum ) < rect.w )
				break;
			for( int i = pos; i < std::min( pos + step, c ); ++i )
				sum -= font.GetCharacterWidth( text[ static_cast< std::size_t >( i ) ] );
			pos += step;
		}
	}
	else
	{
		while( pos >= 0 && pos < length )
		{
			if( c >= pos && WidthOf( font, text, pos, c ) < rect.w )
				break;
			pos += step;
		}
	}
	myFirstVisible = Clamp( pos, 0, length - 1 );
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
		const bool inView = myFirstVisible >= 0 && myFirstVisible <= std::min( length, myCursor ) - 1 &&
							WidthOf( font, text, myFirstVisible, myCursor ) < rect.w;
		if( !inView )
			Scroll( font, text, rect );

		int shown = length - myFirstVisible;
		for( int n = 1; myFirstVisible + n + 1 < length; ++n )
		{
			if( WidthOf( font, text, myFirstVisible, myFirstVisible + n + 1 ) > rect.w )
			{
				shown = n;
				break;
			}
		}
		font.DrawLine( target, text.substr( static_cast< std::size_t >( myFirstVisible ), static_cast< std::size_t >( shown ) ), rect.x, rect.y );
	}
	else
	{
		// Without a cursor the end of the text stays in view: the longest
		// tail narrower than the rectangle. The tail's width is kept as a
		// running sum, so that a long text costs one pass and not one
		// measure per character.
		int sum = 0;
		for( char c : text )
			sum += font.GetCharacterWidth( c );
		for( int k = 0; k < length; ++k )
		{
			if( font.ScaleTextWidth( sum ) < rect.w )
			{
				font.DrawLine( target, text.substr( static_cast< std::size_t >( k ) ), rect.x, rect.y );
				break;
			}
			sum -= font.GetCharacterWidth( text[ static_cast< std::size_t >( k ) ] );
		}
	}
	return Point( rect.x, rect.y );
}

IFontAlign::Point CFontAlignLeft::GetCursorPosition(CFont& font, const std::string& text, const CRect< int >& rect)
{
	const int length = Length( text );
	if( IsSingleLine( text ) )
	{
		const int s = Clamp( myFirstVisible, 0, length );
		const int e = Clamp( myCursor, s, length );
		return Point( rect.x + WidthOf( font, text, s, e ), rect.y );
	}

	const int cursor = Clamp( myCursor, 0, length );
	const int lineHeight = font.GetLineHeight();
	int y = rect.y;
	int offset = 0;
	while( offset < length )
	{
		const int n = BreakLine( font, text, rect, offset );
		if( offset <= cursor && cursor <= offset + n )
			return Point( rect.x + WidthOf( font, text, offset, cursor ), y );
		y += lineHeight;
		// A word wider than the rectangle: nothing after it is laid out.
		if( n == 0 )
			break;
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
		const int s = Clamp( myFirstVisible, 0, length - 1 );
		if( s + 1 >= length )
			return length;
		for( int n = 1; s + n < length; ++n )
		{
			const int left = rect.x + WidthOf( font, text, s, s + n - 1 );
			const int right = rect.x + WidthOf( font, text, s, s + n );
			if( left <= point.x && point.x <= right )
				return NearerEnd( point.x, left, right, s + n - 1 );
		}
		return length;
	}

	const int lineHeight = font.GetLineHeight();
	int y = rect.y;
	int offset = 0;
	while( offset < length )
	{
		const int n = BreakLine( font, text, rect, offset );
		if( y <= point.y && point.y <= y + lineHeight )
		{
			for( int i = 1; i < n; ++i )
			{
				const int right = rect.x + WidthOf( font, text, offset, offset + i );
				if( right >= point.x )
					return NearerEnd( point.x, rect.x + WidthOf( font, text, offset, offset + i - 1 ), right, offset + i - 1 );
			}
			return offset + n;
		}
		if( n == 0 )
			break;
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
		if( n > 0 )
		{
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
		}
		y += lineHeight;
		used += lineHeight;
		offset += n;
		if( n == 0 )
		{
			y = SkipBlockedLines( y, used, lineHeight, rect.h );
			break;
		}
	}
	return Point( static_cast< int >( pen + 0.5f ), y );
}

} // end of namespace vorn
