/*
 * Puts a drawable surface over a texture record that other surfaces may share. Whole pictures and
 * brush strokes go into the record's main-memory copy, which is made on demand and marked with
 * dirty rectangles; cleaning goes there too once the copy exists, and straight into the locked
 * texture until then. A blit branches on its destination: the screen gets a quad, another surface
 * a texture copy. Scaling, turning and alpha touch no pixels; they store values that the screen
 * blit reads later. A record can outlive its texture, so the methods test the two separately.
 */
#include "vorn/gfx/d3d/pixeld3d.h"

#include <algorithm>

#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/d3d/d3dtexture.h"
#include "vorn/gfx/d3d/pixelscreend3d.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/gfx/surfacerules.h"
#include "vorn/log.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {

using namespace d3d9;

namespace {

// The two ids must stay consecutive, because SetProperty subtracts the first to get the array
// index: 131 - 130 = 1.
enum
{
	PROPERTY_FIRST_OF_PAIR = 130,
	PROPERTY_SECOND_OF_PAIR = 131
};

// One counter for all surfaces together, so that the first PutPixel logs its notice and the calls
// after it do not flood the log.
int putPixelCalls = 0;

void NotImplemented(const char* what) { CLog::GetSingleton()->Error() << what << " : not implemented!" << std::endl; }

// The record's copy in main memory, made (from the texture) when missing;
// a record whose texture is gone gets an empty copy, uploaded when the
// texture is back.
CD3DDrawingHelper* HelperOf(CD3DTexture* record)
{
	if( record->myHelper == nullptr && record->myTexture == nullptr )
		record->myHelper = new CD3DDrawingHelper( record->myWidth, record->myHeight );
	return D3D_CreateDrawingHelper( record );
}

} // namespace

CPixelD3D::CPixelD3D()
	: CPixelD3D( nullptr, "" )
{
}

CPixelD3D::CPixelD3D(CD3DTexture* record)
	: CPixelD3D( record, "" )
{
}

CPixelD3D::CPixelD3D(CD3DTexture* record, const std::string& name)
	: CTextureSurface( name )
	, myRecord( record )
	, myPropertyPair( nullptr )
{
	// A surface without a record keeps the rectangles its base class gave it and is counted
	// nowhere.
	if( record )
	{
		myRect = myFullRect = CRect< int >( 0, 0, record->myWidth, record->myHeight );
		++record->mySurfaces;
	}
}

CPixelD3D::~CPixelD3D()
{
	// The count taken in the constructor goes back while the record is still held; after
	// D3D_FreeTexture the pointer must not be used here.
	if( myRecord )
		--myRecord->mySurfaces;
	D3D_FreeTexture( myRecord );
	delete[] myPropertyPair;
}

bool CPixelD3D::IsEmpty() const { return !HasTexture(); }

// The record may be there while its texture is gone, as between the release and the recreation
// around a device reset, so one test is not enough.
bool CPixelD3D::HasTexture() const { return myRecord != nullptr && myRecord->myTexture != nullptr; }

void CPixelD3D::PutPixel(int x, int y, const CColor< unsigned char >& color)
{
	if( putPixelCalls++ == 0 )
		NotImplemented( "CPixelD3D::PutPixel()" );
	// The last column and row are never written.
	if( !HasTexture() || x < 0 || y < 0 || x > myRect.w - 2 || y > myRect.h - 2 )
		return;
	// Right and bottom edges are exclusive: x 5, y 7 locks { 5, 7, 6, 8 }, a single texel. The
	// locked pointer starts at that texel, which is why row 0 is written below and not row y.
	const RECT rect = { x, y, x + 1, y + 1 };
	D3DLOCKED_RECT locked;
	if( FAILED( myRecord->myTexture->LockRect( 0, &locked, &rect, 0 ) ) )
		return;
	*D3D_LockedRow( locked, 0 ) = D3D_ColorWordToTexel( color.Get32() );
	myRecord->myTexture->UnlockRect( 0 );
}

CColor< unsigned char > CPixelD3D::GetPixel(int, int) const
{
	NotImplemented( "CPixelD3D::GetPixel()" );
	return CColor< unsigned char >( 0, 0, 0, 0 );
}

void CPixelD3D::Clean(const CRect< int >& rect)
{
	if( !HasTexture() )
		return;
	const CRect< int > area = CleanArea( rect, myRecord->myWidth, myRecord->myHeight );
	if( area.w <= 0 || area.h <= 0 )
		return;

	// With a main-memory copy present the zeros go there and the area is marked for upload.
	// Clearing the texture alone would leave the old picture in the copy, and a later upload could
	// bring it back.
	if( CD3DDrawingHelper* helper = myRecord->myHelper )
	{
		const CRect< int > inBuffer = D3D_CutTo( area, helper->myBuffer.width, helper->myBuffer.height );
		for( int y = inBuffer.y; y < inBuffer.y + inBuffer.h; ++y )
			std::fill_n( &helper->myBuffer.Ref( inBuffer.x, y ), inBuffer.w, 0u );
		helper->AddDirtyRect( area );
		return;
	}
	const RECT locked_area = { area.x, area.y, area.x + area.w, area.y + area.h };
	D3DLOCKED_RECT locked;
	if( FAILED( myRecord->myTexture->LockRect( 0, &locked, &locked_area, 0 ) ) )
	{
		CLog::GetSingleton()->Error() << "CPixelD3D::Clean() - LockRect failed" << std::endl;
		return;
	}
	// Rows count from the top of the locked area, not of the texture. Each is looked up on its own
	// because the rows of a locked texture need not lie back to back.
	for( int y = 0; y < area.h; ++y )
		std::fill_n( D3D_LockedRow( locked, y ), area.w, 0u );
	myRecord->myTexture->UnlockRect( 0 );
}

// Stores factors only; DrawQuad multiplies the destination size by them. A surface 200 wide
// resized to 50 gets 0.25, so a destination 200 wide is shown 50 wide. An empty full rectangle
// gives 1, which avoids a division by zero.
IPixel* CPixelD3D::Resize(int w, int h)
{
	myScaleX = myFullRect.w ? static_cast< float >( w ) / static_cast< float >( myFullRect.w ) : 1.0f;
	myScaleY = myFullRect.h ? static_cast< float >( h ) / static_cast< float >( myFullRect.h ) : 1.0f;
	return this;
}

// Turns degrees into radians and reverses the direction: 90 is stored as 270 degrees, about 4.712.
// An argument of 0 is stored as a full turn, about 6.283, and not as 0.
IPixel* CPixelD3D::Rotate(float degrees)
{
	myAngle = static_cast< float >( ( 360.0 - degrees ) * 0.01745329238474369 );
	return this;
}

IPixel* CPixelD3D::SetAlpha(int alpha)
{
	// Only the low byte counts: 128 gives about 0.502, 256 wraps to 0 and -1 becomes 255, which is
	// fully opaque.
	myColor[ 3 ] = static_cast< float >( alpha & 0xFF ) / 255.0f;
	return this;
}

IPixel* CPixelD3D::Clone()
{
	// The caller gets this same object, so changes through the result change this surface, and it
	// must not be deleted as if it were a second one.
	NotImplemented( "CPixelD3D::Clone()" );
	return this;
}

// Reads the texture and not the main-memory copy, so changes that still wait for their upload are
// missing from the result.
CPixelData CPixelD3D::GetPixelData() const
{
	if( !HasTexture() )
		return CPixelData();
	const int width = myRecord->myWidth;
	const int height = myRecord->myHeight;
	CPixelData data( width, height );
	data.Fill( CColor< unsigned char >( 0, 0, 0, 255 ) );
	const RECT whole = { 0, 0, width, height };
	D3DLOCKED_RECT locked;
	// One try: a lock that fails now is logged and the array answered as
	// it is, opaque black.
	if( width <= 0 || height <= 0 || FAILED( myRecord->myTexture->LockRect( 0, &locked, &whole, D3DLOCK_READONLY ) ) )
	{
		CLog::GetSingleton()->Error() << "CPixelD3D::GetPixelData() - LockRect failed" << std::endl;
		return data;
	}
	for( int y = 0; y < height; ++y )
	{
		const std::uint32_t* texels = D3D_LockedRow( locked, y );
		for( int x = 0; x < width; ++x )
			data.Set( x, y, CColor< unsigned char >( D3D_TexelToColorWord( texels[ x ] ) ) );
	}
	myRecord->myTexture->UnlockRect( 0 );
	return data;
}

// Unlike SetPixelData this never makes the copy; null means there is none yet. The buffer stays
// the helper's property. A caller that writes through the pointer has to pass true, or mark the
// change itself, since nothing here notices later writes.
CImageBuffer* CPixelD3D::GetPixelBuffer(bool markAllChanged)
{
	if( myRecord == nullptr || myRecord->myHelper == nullptr )
		return nullptr;
	if( markAllChanged )
		myRecord->myHelper->AddDirtyRect( CRect< int >( 0, 0, myRecord->myWidth, myRecord->myHeight ) );
	return &myRecord->myHelper->myBuffer;
}

void CPixelD3D::SetPixelData(const CPixelData* data)
{
	if( myRecord == nullptr || data == nullptr )
		return;
	CD3DDrawingHelper* helper = HelperOf( myRecord );
	if( helper == nullptr )
		return;
	// The whole picture is marked even when the array is smaller. A 64 x 64 array on a 128 x 128
	// record replaces the top left quarter, and the other words keep their old values.
	helper->AddDirtyRect( CRect< int >( 0, 0, myRecord->myWidth, myRecord->myHeight ) );
	// Never past the copy, whatever the array's size.
	const int width = std::min( data->GetWidth(), helper->myBuffer.width );
	const int height = std::min( data->GetHeight(), helper->myBuffer.height );
	for( int y = 0; y < height; ++y )
		for( int x = 0; x < width; ++x )
			helper->myBuffer.Ref( x, y ) = data->At( x, y ).Get32();
}

// The centre is ignored, as DrawQuad turns a quad about its own middle.
bool CPixelD3D::BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst, const math::CVector2< float >&)
{
	// This surface's own blit, also for the screen as the source, which has
	// no texture to draw.
	return CPixelD3D::BlitTo( dest, src, dst );
}

bool CPixelD3D::BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst)
{
	if( !MayBlitTo( *this, dest, "CPixelD3D" ) )
		return false;
	// A destination of another surface kind becomes null here, which CopyToTexture logs and
	// refuses. The screen has to be sorted out before that call, because it has no texture and
	// would be refused as well.
	CPixelD3D* target = dynamic_cast< CPixelD3D* >( dest );
	if( target && target->IsScreen() )
		return BlitToScreen( static_cast< CPixelScreenD3D* >( target ), src, dst );
	return CopyToTexture( target, src, dst );
}

bool CPixelD3D::CopyToTexture(CPixelD3D* target, const CRect< int >& src, const CRect< int >& dst)
{
	CLog* log = CLog::GetSingleton();
	if( target == nullptr || target->IsEmpty() )
	{
		log->Error() << "CPixelD3D::BlitTo() failed because destination didn't have a texture set." << std::endl;
		return false;
	}
	if( myRecord == nullptr || myRecord->myTexture == nullptr )
	{
		log->Error() << "CPixelD3D::BlitTo() failed because source didn't have a texture set." << std::endl;
		return false;
	}
	CD3DTexture* to = target->myRecord;
	IDirect3DSurface9* targetSurface = nullptr;
	IDirect3DSurface9* sourceSurface = nullptr;
	// Each level surface obtained here carries a reference that every way out has to give back, or
	// the texture would stay alive after its record let go of it. That is why the failure of the
	// second call releases the first surface.
	if( FAILED( to->myTexture->GetSurfaceLevel( 0, &targetSurface ) ) )
	{
		log->Error() << "CPixelD3D::BlitTo() - dstText->GetSurfaceLevel() failed." << std::endl;
		return false;
	}
	if( FAILED( myRecord->myTexture->GetSurfaceLevel( 0, &sourceSurface ) ) )
	{
		targetSurface->Release();
		log->Error() << "CPixelD3D::BlitTo() - srcText->GetSurfaceLevel() failed." << std::endl;
		return false;
	}

	// Both areas inside their textures; areas of one size lose the same
	// overhang on both sides, so that the copy stays one to one.
	CRect< int > from = ClipRect( src );
	CRect< int > into = target->ClipRect( dst );
	// For example, from x -10 and into x 5, both 100 wide in textures 256 wide: skipX is 10, the
	// width is the least of 90, 256 and 241, and 90 columns go from x 0 to x 15. Cutting each side
	// alone would shift the picture or stretch it.
	if( from.w == into.w && from.h == into.h )
	{
		const int skipX = std::max( { 0, -from.x, -into.x } );
		const int skipY = std::max( { 0, -from.y, -into.y } );
		const int w = std::min( { from.w - skipX, myRecord->myWidth - from.x - skipX, to->myWidth - into.x - skipX } );
		const int h = std::min( { from.h - skipY, myRecord->myHeight - from.y - skipY, to->myHeight - into.y - skipY } );
		from = CRect< int >( from.x + skipX, from.y + skipY, w, h );
		into = CRect< int >( into.x + skipX, into.y + skipY, w, h );
	}
	else
	{
		// Areas of different sizes are a stretched copy, so each is cut to its own texture and the
		// scale follows from what is left.
		from = D3D_CutTo( from, myRecord->myWidth, myRecord->myHeight );
		into = D3D_CutTo( into, to->myWidth, to->myHeight );
	}
	// Areas that end up empty copy nothing, yet the method still answers true: the result tells
	// that both textures were there, not that pixels changed.
	if( from.w > 0 && from.h > 0 && into.w > 0 && into.h > 0 )
	{
		const RECT fromRect = { from.x, from.y, from.x + from.w, from.y + from.h };
		const RECT intoRect = { into.x, into.y, into.x + into.w, into.y + into.h };
		// Point filtering takes the nearest texel, and colour key 0 switches keying off, so the
		// source replaces the target, alpha included, without blending.
		D3DXLoadSurfaceFromSurface( targetSurface, nullptr, &intoRect, sourceSurface, nullptr, &fromRect, D3DX_FILTER_POINT, 0 );

		// The target's copy in main memory keeps in step with its texture.
		if( const CD3DDrawingHelper* fromHelper = myRecord->myHelper )
		{
			if( CD3DDrawingHelper* intoHelper = D3D_CreateDrawingHelper( to ) )
			{
				// The loops are bounded by both buffers' own sizes as well as by the rectangles,
				// which were cut to the sizes in the records.
				const int w = std::min( { from.w, into.w, fromHelper->myBuffer.width - from.x, intoHelper->myBuffer.width - into.x } );
				const int h = std::min( { from.h, into.h, fromHelper->myBuffer.height - from.y, intoHelper->myBuffer.height - into.y } );
				for( int y = 0; y < h; ++y )
					for( int x = 0; x < w; ++x )
						intoHelper->myBuffer.Ref( into.x + x, into.y + y ) = fromHelper->myBuffer.At( from.x + x, from.y + y );
			}
		}
	}
	targetSurface->Release();
	sourceSurface->Release();
	return true;
}

IBrushBlittingInterface* CPixelD3D::GetBrushBlittingInterface()
{
	// One object serves all surfaces and lives as long as the process, so callers must not delete
	// the pointer.
	static CBrushBlittingInterfaceD3D blitter;
	return &blitter;
}

void CPixelD3D::SetProperty(unsigned int id, const CAnyContainer& value)
{
	if( id != PROPERTY_FIRST_OF_PAIR && id != PROPERTY_SECOND_OF_PAIR )
	{
		CTextureSurface::SetProperty( id, value );
		return;
	}
	// The pair is allocated at the first set, with both halves 0, so the half not yet set reads as
	// 0.
	if( myPropertyPair == nullptr )
		myPropertyPair = new int[ 2 ]{ 0, 0 };
	myPropertyPair[ id - PROPERTY_FIRST_OF_PAIR ] = CAnyContainerToInt( value );
}

int CPixelD3D::GetPropertyPair(int which) const
{
	// An index other than 0 or 1 also answers 0, which cannot be told from a stored 0.
	return myPropertyPair && ( which == 0 || which == 1 ) ? myPropertyPair[ which ] : 0;
}

bool CPixelD3D::ReadSavedPixels(CPixelData& pixels) const
{
	pixels = GetPixelData();
	return true;
}

std::string CPixelD3D::GetFileName() const { return myRecord ? myRecord->myFileName : myName; }

//.............................................................................

void CPixelD3D::CBrushBlittingInterfaceD3D::Blit(IPixel* surface, const CImageBuffer* brush, const math::CVector2< int >& position,
												  const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit)
{
	if( surface == nullptr || surface->IsNull() || brush == nullptr || mixer == nullptr )
		return;
	CPixelD3D* target = dynamic_cast< CPixelD3D* >( surface );
	if( target == nullptr || target->myRecord == nullptr )
		return;

	// The brush centred on the point, cut to the surface.
	int left = position.x - static_cast< int >( brush->width * 0.5f + 0.5f );
	// The half size is rounded: a height of 32 gives 16.5, cut to 16, and 33 gives 17. Around y
	// 100 the brush then starts at 84 or at 83.
	int top = position.y - static_cast< int >( brush->height * 0.5f + 0.5f );
	int sourceX = 0, sourceY = 0;
	int width = brush->width, height = brush->height;
	// What hangs over the left edge is skipped in the brush: left -5 with width 32 becomes sourceX
	// 5, width 27, left 0. The first two lines need the old value of left, so it is zeroed last.
	if( left < 0 )
	{
		sourceX = -left;
		width += left;
		left = 0;
	}
	if( top < 0 )
	{
		sourceY = -top;
		height += top;
		top = 0;
	}
	// A brush wholly beyond the edge gets a negative width here (left 300, width 32, surface 256
	// gives -44), which the test below rejects.
	if( left + width > surface->GetWidth() )
		width = surface->GetWidth() - left;
	if( top + height > surface->GetHeight() )
		height = surface->GetHeight() - top;

	CD3DTexture* record = target->myRecord;
	if( record->myTexture == nullptr || width <= 0 || height <= 0 )
		return;
	// Made only after the cut, so that a stroke beside the surface does not cost a copy. The old
	// pixels are needed because the mixer combines them with the stamp.
	CD3DDrawingHelper* helper = D3D_CreateDrawingHelper( record );
	if( helper == nullptr )
		return;
	// A surface that claims more than its texture holds stamps only what the
	// copy has.
	const int targetWidth = std::min( width, helper->myBuffer.width - left );
	const int targetHeight = std::min( height, helper->myBuffer.height - top );
	if( targetWidth != width )
		CLog::GetSingleton()->Print( "my spider sense is tinkling\n" );
	if( targetWidth <= 0 || targetHeight <= 0 )
		return;

	CColor< unsigned char > stamp( color );
	const size_t brushWords = brush->pixels.size();
	for( int row = 0; row < targetHeight; ++row )
	{
		for( int column = 0; column < targetWidth; ++column )
		{
			// The vector may hold fewer words than the brush's width and height promise; positions
			// past its end are skipped.
			const size_t at = brush->Index( sourceX + column, sourceY + row );
			if( at >= brushWords )
				continue;
			const CImageBuffer::word_type value = brush->pixels[ at ];
			if( value == 0 )
				continue;
			// The brush word's low byte replaces the alpha of the given colour, whose own alpha is
			// never used. A word that is not zero but has a zero low byte still reaches the mixer,
			// with alpha 0.
			stamp.a = static_cast< unsigned char >( value & 0xFF );
			CImageBuffer::word_type& word = helper->myBuffer.Ref( left + column, top + row );
			word = mixer->Mix( stamp, CColor< unsigned char >( word ), alphaLimit ).Get32();
		}
	}
	// One rectangle for the whole stamp, added even if every brush word in it was 0.
	helper->AddDirtyRect( CRect< int >( left, top, targetWidth, targetHeight ) );
}

} // end of namespace vorn
