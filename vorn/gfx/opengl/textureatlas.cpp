#include "vorn/gfx/opengl/textureatlas.h"

#include <algorithm>

#include "vorn/gfx/opengl/texture.h"

namespace vorn {

namespace {

// Every place keeps this many transparent texels on each side.
const int BORDER = 1;
// Shelves are made in steps of this many rows, so that pictures of about
// the same height share them.
const int SHELF_STEP = 8;

int RoundUp(int value, int step) { return ( value + step - 1 ) / step * step; }

} // namespace

// One texture cut into shelves; a shelf holds its places' spans in the
// order they lie, left to right.
class COpenGLTextureAtlas::CPage
{
public:
	struct CSpan
	{
		int x;
		int w;
	};
	struct CShelf
	{
		int y;
		int h;
		std::vector< CSpan > spans;
	};

	explicit CPage(COpenGLTexture* texture) : myTexture( texture ) {}
	~CPage()
	{
		if( myTexture )
			COpenGLTextureReleaser()( myTexture );
	}

	COpenGLTexture* GetTexture() const { return myTexture; }
	int GetSurfaceCount() const { return mySurfaces; }

	// A cell of w x h (border included), or false where the page has no room.
	bool Take(int w, int h, CRect< int >& cell)
	{
		const int rows = RoundUp( h, SHELF_STEP );
		// A shelf of about this height first, then any empty shelf high
		// enough, then a new shelf below the others.
		for( int pass = 0; pass < 2; ++pass )
		{
			for( CShelf& shelf : myShelves )
			{
				if( shelf.h < h )
					continue;
				if( pass == 0 && shelf.h > rows + rows / 2 )
					continue;
				if( pass == 1 && !shelf.spans.empty() )
					continue;
				if( TakeOnShelf( shelf, w, cell ) )
					return true;
			}
		}
		if( myBottom + rows > myTexture->height || w > myTexture->width )
			return false;
		myShelves.push_back( CShelf{ myBottom, rows, {} } );
		myBottom += rows;
		return TakeOnShelf( myShelves.back(), w, cell );
	}

	void Give(const CRect< int >& cell)
	{
		--mySurfaces;
		// The next surface there starts blank, as new surfaces do.
		if( CTexturePixelCache* cache = myTexture->cache )
		{
			for( int y = cell.y; y < cell.y + cell.h; ++y )
			{
				CImageBuffer::word_type* row = &cache->pixels.Ref( cell.x, y );
				std::fill( row, row + cell.w, 0 );
			}
			cache->AddDirtyRect( cell );
		}
		for( CShelf& shelf : myShelves )
		{
			if( shelf.y != cell.y )
				continue;
			const auto span = std::find_if( shelf.spans.begin(), shelf.spans.end(), [ &cell ]( const CSpan& s ) { return s.x == cell.x; } );
			if( span != shelf.spans.end() )
				shelf.spans.erase( span );
			break;
		}
		// Empty shelves at the bottom give their rows back.
		while( !myShelves.empty() && myShelves.back().spans.empty() )
		{
			myBottom = myShelves.back().y;
			myShelves.pop_back();
		}
	}

private:
	bool TakeOnShelf(CShelf& shelf, int w, CRect< int >& cell)
	{
		int x = 0;
		auto at = shelf.spans.begin();
		for( ; at != shelf.spans.end(); ++at )
		{
			if( at->x - x >= w )
				break;
			x = at->x + at->w;
		}
		if( at == shelf.spans.end() && myTexture->width - x < w )
			return false;
		shelf.spans.insert( at, CSpan{ x, w } );
		cell = CRect< int >( x, shelf.y, w, shelf.h );
		++mySurfaces;
		return true;
	}

	COpenGLTexture* myTexture;
	std::vector< CShelf > myShelves;
	int myBottom = 0;
	int mySurfaces = 0;
};

COpenGLTextureAtlas::COpenGLTextureAtlas() {}

COpenGLTextureAtlas::~COpenGLTextureAtlas()
{
	// At the process's end the driver may be gone: pages still in use are
	// left to it.
	for( std::unique_ptr< CPage >& page : myPages )
		(void)page.release();
}

CPixelOpenGL* COpenGLTextureAtlas::NewSurface(int w, int h)
{
	if( w <= 0 || h <= 0 || w > LARGEST_SIDE || h > LARGEST_SIDE )
		return nullptr;
	const int cellW = w + 2 * BORDER, cellH = h + 2 * BORDER;
	CRect< int > cell;
	CPage* page = nullptr;
	for( const std::unique_ptr< CPage >& candidate : myPages )
		if( candidate->Take( cellW, cellH, cell ) )
		{
			page = candidate.get();
			break;
		}
	if( page == nullptr )
	{
		COpenGLTexture* texture = OpenGL_NewTexture( PAGE_SIDE, PAGE_SIDE );
		if( texture == nullptr )
			return nullptr;
		myPages.emplace_back( new CPage( texture ) );
		page = myPages.back().get();
		if( !page->Take( cellW, cellH, cell ) )
			return nullptr;
	}
	// The cell is only as high as the place needs: the shelf's rows below
	// it stay blank.
	const CRect< int > place( cell.x + BORDER, cell.y + BORDER, w, h );
	return new CAtlasSurface( this, page, page->GetTexture(), place );
}

int COpenGLTextureAtlas::GetSurfaceCount() const
{
	int count = 0;
	for( const std::unique_ptr< CPage >& page : myPages )
		count += page->GetSurfaceCount();
	return count;
}

void COpenGLTextureAtlas::Give(CPage* page, const CRect< int >& place)
{
	page->Give( CRect< int >( place.x - BORDER, place.y - BORDER, place.w + 2 * BORDER, place.h + 2 * BORDER ) );
	if( page->GetSurfaceCount() > 0 )
		return;
	const auto at = std::find_if( myPages.begin(), myPages.end(), [ page ]( const std::unique_ptr< CPage >& p ) { return p.get() == page; } );
	if( at != myPages.end() )
		myPages.erase( at );
}

COpenGLTextureAtlas& GetTextureAtlas()
{
	static COpenGLTextureAtlas atlas;
	return atlas;
}

//.............................................................................

CAtlasSurface::CAtlasSurface(COpenGLTextureAtlas* atlas, COpenGLTextureAtlas::CPage* page, COpenGLTexture* texture, const CRect< int >& place)
	: CPixelOpenGL( texture )
	, myAtlas( atlas )
	, myPage( page )
	, myPlace( place )
{
	myRect = myFullRect = place;
}

CAtlasSurface::~CAtlasSurface()
{
	// The page is the atlas's: the surface only gives its place back.
	myTexture = nullptr;
	myAtlas->Give( myPage, myPlace );
}

CPixelData CAtlasSurface::GetPixelData() const
{
	const CTexturePixelCache* cache = myTexture ? myTexture->cache : nullptr;
	if( cache == nullptr )
		return CPixelData();
	CPixelData data( myPlace.w, myPlace.h );
	for( int y = 0; y < myPlace.h; ++y )
		for( int x = 0; x < myPlace.w; ++x )
			data.Set( x, y, UnpackColor( cache->pixels.At( myPlace.x + x, myPlace.y + y ) ) );
	return data;
}

void CAtlasSurface::SetPixelData(const CPixelData* data)
{
	if( myTexture == nullptr || data == nullptr || myTexture->cache == nullptr )
		return;
	CTexturePixelCache* cache = myTexture->cache;
	const int width = std::min( data->GetWidth(), myPlace.w );
	const int height = std::min( data->GetHeight(), myPlace.h );
	for( int y = 0; y < height; ++y )
		for( int x = 0; x < width; ++x )
			cache->pixels.Ref( myPlace.x + x, myPlace.y + y ) = PackColor( data->At( x, y ) );
	cache->AddDirtyRect( myPlace );
}

CImageBuffer* CAtlasSurface::GetPixelBuffer(bool markAllChanged)
{
	// The page's buffer: readers find the place at GetRectX, GetRectY.
	if( myTexture == nullptr || myTexture->cache == nullptr )
		return nullptr;
	if( markAllChanged )
		myTexture->cache->AddDirtyRect( myPlace );
	return &myTexture->cache->pixels;
}

} // end of namespace vorn
