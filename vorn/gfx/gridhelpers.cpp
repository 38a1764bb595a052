/*
 * Rearranges images made of equal cells by blitting them, cell by cell, onto a new surface from
 * NewBuffer. The column search reads alpha only and also tells the packing step which part of a
 * cell to move. The copying helpers answer nullptr on failure, not the null surface, and the
 * caller releases their result with FreeImage.
 */
#include "vorn/gfx/gfx.h"

namespace vorn {
namespace Gfx {

namespace {

// The grid helpers only read their source; BlitTo is not const because it
// is also the back ends' drawing call.
IPixel* Source(const IPixel* image)
{
	return const_cast< IPixel* >( image );
}

// Pixels outside the image count as transparent.
int AlphaAt(const CPixelData& data, int x, int y)
{
	if( x < 0 || y < 0 || x >= data.GetWidth() || y >= data.GetHeight() )
		return 0;
	return data.AtClamped( x, y ).a;
}

// Spans the first to the last column whose alpha sum exceeds the threshold, blank columns between
// them included. With content in columns 18 and 21 the result has x 18 and width 4; y and height
// are the area's own.
CRect< int > ContentColumns(const CPixelData& data, const CRect< int >& area, int threshold)
{
	int first = -1;
	int last = -1;
	for( int x = area.x; x < area.x + area.w; ++x )
	{
		int sum = 0;
		for( int y = area.y; y < area.y + area.h; ++y )
		{
			sum += AlphaAt( data, x, y );
			if( sum > threshold )
			{
				if( first < 0 )
					first = x;
				last = x;
				break;
			}
		}
	}

	// Width 0 tells the caller that no column passed.
	if( first < 0 )
		return CRect< int >( 0, 0, 0, 0 );
	return CRect< int >( first, area.y, last - first + 1, area.h );
}

} // end of anonymous namespace

IPixel* RespaceGrid(const IPixel* image, CRect< int > cell, CRect< int > spacing)
{
	if( image == nullptr || cell.w <= 0 || cell.h <= 0 || spacing.w < 0 || spacing.h < 0 )
		return nullptr;

	// Only whole cells count: an image 100 wide with cells of 16 gives 6 columns, and the last 4
	// pixels are not copied.
	const int columns = image->GetWidth() / cell.w;
	const int rows = image->GetHeight() / cell.h;
	IPixel* result = NewBuffer( columns * spacing.w, rows * spacing.h );
	if( result == nullptr || result->IsNull() )
		return nullptr;

	for( int row = 0; row < rows; ++row )
	{
		for( int column = 0; column < columns; ++column )
		{
			const CRect< int > src( column * cell.w, row * cell.h, cell.w, cell.h );
			// The cell keeps its size and only its position changes: with cells of 16 and spacing
			// 20, column 2 moves from x 32 to x 40.
			const CRect< int > dst( column * spacing.w, row * spacing.h, cell.w, cell.h );
			Source( image )->BlitTo( result, src, dst );
		}
	}
	return result;
}

CRect< int > FindContentColumns(const IPixel* image, CRect< int > area, int threshold)
{
	if( image == nullptr )
		return CRect< int >( 0, 0, 0, 0 );
	return ContentColumns( image->GetPixelData(), area, threshold );
}

IPixel* PackGridCells(const IPixel* image, CRect< int > cell, int margin)
{
	if( image == nullptr || cell.w <= 0 || cell.h <= 0 )
		return nullptr;

	IPixel* result = NewBuffer( image->GetWidth(), image->GetHeight() );
	if( result == nullptr || result->IsNull() )
		return nullptr;

	const CPixelData data = image->GetPixelData();
	const int columns = image->GetWidth() / cell.w;
	const int rows = image->GetHeight() / cell.h;
	for( int row = 0; row < rows; ++row )
	{
		for( int column = 0; column < columns; ++column )
		{
			const CRect< int > area( column * cell.w, row * cell.h, cell.w, cell.h );
			// With threshold 0, one pixel of alpha 1 is enough to make a column content.
			const CRect< int > content = ContentColumns( data, area, 0 );
			if( content.w <= 0 )
				continue;

			int width = content.w;
			// Cuts content on the right so that it stays inside its cell: with cell 16, margin 2
			// and content 15, width becomes 14.
			if( content.w + margin > cell.w )
				width = cell.w - margin;
			if( width <= 0 )
				continue;

			const CRect< int > src( content.x, area.y, width, cell.h );
			const CRect< int > dst( area.x + margin, area.y, width, cell.h );
			Source( image )->BlitTo( result, src, dst );
		}
	}
	return result;
}

} // end of namespace Gfx
} // end of namespace vorn
