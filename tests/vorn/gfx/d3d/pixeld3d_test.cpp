// Direct3D texture surfaces: their rectangles, scale, rotation and colour,
// drawing into them (brushes, cleaning, whole pictures), reading them back,
// saving, and copies between textures.
#include "vorn/gfx/d3d/pixeld3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/d3d/gfxfactoryd3d.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {
namespace {

using Rect = CRect< int >;
using Color = CColor< unsigned char >;

// Paints the stamp colour (alpha from the brush) whatever was there.
class CCopyMixer : public IColorMixer
{
public:
	// The colour already there and the last argument are both ignored, so what a stamp leaves in
	// the copy follows from the stamp colour and the brush alone.
	Color Mix(const Color& source, const Color&, unsigned char) const override { return source; }
};

// Each test makes its surfaces through the factory and gives them back at its end. Texture
// contents are checked with TexelAt, the main-memory copy with Painted or through myHelper; the
// two differ until the copy has been uploaded.
class PixelD3DTest : public test::D3DDeviceTest
{
protected:
	// The downcast holds because this factory's buffers are CPixelD3D. The caller owns the result.
	CPixelD3D* NewSurface(int w, int h) { return static_cast< CPixelD3D* >( factory.NewBuffer( w, h ) ); }

	// The copy's words that are not zero, as "x,y" texts.
	static std::vector< std::string > Painted(const CPixelD3D* surface)
	{
		std::vector< std::string > painted;
		// Needs a copy to exist: myHelper is followed unchecked, so this may be called only after
		// a stamp or SetPixelData has made one.
		const CImageBuffer& buffer = surface->GetRecord()->myHelper->myBuffer;
		// Rows from the top, each from left to right; an expected list must be built in the same
		// order to compare equal.
		for( int y = 0; y < buffer.height; ++y )
			for( int x = 0; x < buffer.width; ++x )
				if( buffer.At( x, y ) != 0 )
					painted.push_back( std::to_string( x ) + "," + std::to_string( y ) );
		return painted;
	}

	CGfxFactoryD3D factory;
};

TEST_F(PixelD3DTest, ClipRectMovesIntoTheSurfacesRectangle)
{
	CPixelD3D* surface = NewSurface( 128, 64 );
	// Rectangles are x, y, width, height. A request is shifted by the sub-rectangle's corner and
	// then cut at its right and bottom edges: x 10 becomes 32 + 10 = 42, and of the 100 wide 64 -
	// 10 = 54 remain.
	surface->SetRect( Rect( 32, 0, 64, 64 ) );
	EXPECT_TRUE( surface->HasSubRect() );
	EXPECT_EQ( Rect( 42, 10, 54, 54 ), surface->ClipRect( Rect( 10, 10, 100, 100 ) ) );
	// A negative request is only shifted, 32 - 10 = 22, so the answer can begin outside the
	// sub-rectangle.
	EXPECT_EQ( Rect( 22, -5, 4, 8 ), surface->ClipRect( Rect( -10, -5, 4, 8 ) ) ) << "left and top are not cut";
	// GetWidth answers for the sub-rectangle, GetFullWidth for the whole surface.
	EXPECT_EQ( 64, surface->GetWidth() );
	EXPECT_EQ( 128, surface->GetFullWidth() );
	EXPECT_EQ( 32, surface->GetRectX() );
	// A rectangle that covers the whole surface counts as no sub-rectangle.
	surface->SetRect( Rect( 0, 0, 128, 64 ) );
	EXPECT_FALSE( surface->HasSubRect() );
	delete surface;
}

TEST_F(PixelD3DTest, RotationScaleAndColour)
{
	CPixelD3D* surface = NewSurface( 40, 20 );
	struct CTurn
	{
		float degrees;
		float radians;
	};
	// The angle kept is two pi less the given degrees in radians, and it is not brought back into
	// one turn: 90 gives 2 pi - pi / 2 = 4.712389, 0 gives a full 2 pi, and -90 goes beyond it to
	// 7.853982.
	const CTurn turns[] = { { 90.0f, 4.712389f }, { 0.0f, 6.2831855f }, { 360.0f, 0.0f }, { -90.0f, 7.853982f } };
	for( const CTurn& t : turns )
	{
		EXPECT_EQ( surface, surface->Rotate( t.degrees ) );
		EXPECT_FLOAT_EQ( t.radians, surface->GetAngle() ) << t.degrees;
	}

	// The scale is the wanted size over the surface's own: 80 / 40 = 2 across and 10 / 20 = 0.5
	// down.
	EXPECT_EQ( surface, surface->Resize( 80, 10 ) );
	EXPECT_EQ( 2.0f, surface->GetScale().x );
	EXPECT_EQ( 0.5f, surface->GetScale().y );
	EXPECT_EQ( 40, surface->GetWidth() ) << "resizing scales the drawing only";

	surface->SetAlpha( 128 );
	EXPECT_FLOAT_EQ( 128.0f / 255.0f, surface->GetColor()[ 3 ] );
	// 320 is 0x140, whose low byte is 0x40, or 64.
	surface->SetAlpha( 256 + 64 );
	EXPECT_FLOAT_EQ( 64.0f / 255.0f, surface->GetColor()[ 3 ] ) << "only the low byte counts";
	// The colour property sets red, green and blue only: 51 / 255 gives 0.2, while its alpha of 9
	// is dropped and the 64 / 255 set before stays.
	surface->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( Color( 255, 51, 0, 9 ) ) );
	EXPECT_EQ( ( std::vector< float >{ 1.0f, 0.2f, 0.0f, 64.0f / 255.0f } ), surface->GetColor() );
	// A list of two is ignored as a whole, so red keeps its 1.0 instead of becoming 0.5.
	surface->SetColor( { 0.5f, 0.5f } );
	EXPECT_EQ( 1.0f, surface->GetColor()[ 0 ] ) << "only four multipliers are taken";
	surface->SetColor( { 0.1f, 0.2f, 0.3f, 0.4f } );
	EXPECT_EQ( ( std::vector< float >{ 0.1f, 0.2f, 0.3f, 0.4f } ), surface->GetColor() );

	EXPECT_TRUE( surface->UsesCamera() );
	surface->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	EXPECT_FALSE( surface->UsesCamera() );
	// Number 131 reaches pair 1 and leaves pair 0 at zero.
	surface->SetProperty( 131, CAnyContainer( 7 ) );
	EXPECT_EQ( 0, surface->GetPropertyPair( 0 ) );
	EXPECT_EQ( 7, surface->GetPropertyPair( 1 ) );
	delete surface;
}

TEST_F(PixelD3DTest, SinglePixelsAndClones)
{
	CPixelD3D* surface = NewSurface( 4, 4 );
	// Capturing starts before the first PutPixel, so that its log line, if this call is the one to
	// write it, is seen.
	test::CLogCapture log;
	surface->PutPixel( 1, 2, Color( 0x11, 0x22, 0x33, 0x44 ) );
	surface->PutPixel( 3, 0, Color( 255, 255, 255, 255 ) );
	surface->PutPixel( 0, 3, Color( 255, 255, 255, 255 ) );
	// Texel words hold alpha in the top byte, then red, green and blue, so the colour's 0x44 comes
	// first.
	EXPECT_EQ( 0x44112233u, TexelAt( surface->GetRecord()->myTexture, 1, 2 ) );
	EXPECT_EQ( 0u, TexelAt( surface->GetRecord()->myTexture, 3, 0 ) ) << "the last column is never written";
	EXPECT_EQ( 0u, TexelAt( surface->GetRecord()->myTexture, 0, 3 ) ) << "nor the last row";
	// The lines are counted rather than required: another test in the same process may already
	// have used up the single message, which leaves none here.
	int putPixelLines = 0;
	for( const std::string& line : log.Texts() )
		putPixelLines += line == "CPixelD3D::PutPixel() : not implemented!";
	EXPECT_LE( putPixelLines, 1 ) << "logged once in the process at most";

	// Reading gives a zero colour even at (1, 2), where a pixel was written just before.
	EXPECT_EQ( Color( 0, 0, 0, 0 ), surface->GetPixel( 1, 2 ) );
	// Clone hands back the very same surface, so the one delete at the end is enough; deleting the
	// clone too would free it twice.
	EXPECT_EQ( surface, surface->Clone() );
	EXPECT_TRUE( log.Contains( "CPixelD3D::GetPixel() : not implemented!" ) );
	EXPECT_TRUE( log.Contains( "CPixelD3D::Clone() : not implemented!" ) );
	delete surface;
}

TEST_F(PixelD3DTest, PixelDataReadsTheTextureInTrueColours)
{
	// Red follows x and green follows y, so swapped axes or channels would show: (2, 1) must read
	// 102, 51.
	const std::string file = test::WritePicture( "pixel_data.png", 3, 2, [](int x, int y) {
		return Color( static_cast< unsigned char >( 100 + x ), static_cast< unsigned char >( 50 + y ), 9, 200 );
	} );
	IPixel* picture = factory.LoadImage( file, Color() );
	const CPixelData data = picture->GetPixelData();
	ASSERT_EQ( 3, data.GetWidth() );
	ASSERT_EQ( 2, data.GetHeight() );
	EXPECT_EQ( Color( 102, 51, 9, 200 ), data.At( 2, 1 ) );

	// The whole texture locked read-only, once: a lock that fails is logged
	// and the array answered as made, opaque black.
	device->ClearCalls();
	// The switch is on for this one read only; left on, the later reads in this test would fail as
	// well.
	device->SetFailLocks( true );
	test::CLogCapture log;
	const CPixelData failed = picture->GetPixelData();
	device->SetFailLocks( false );
	const std::vector< std::string > lines = log.Texts();
	EXPECT_EQ( 1, std::count( lines.begin(), lines.end(), std::string( "CPixelD3D::GetPixelData() - LockRect failed" ) ) );
	// Even after a failed lock the array has the picture's size, so callers can index it as usual.
	ASSERT_EQ( 3, failed.GetWidth() );
	EXPECT_EQ( Color( 0, 0, 0, 255 ), failed.At( 2, 1 ) );

	// With the list emptied, the first recorded call is the lock itself. Its numbers are left,
	// top, right and bottom.
	device->ClearCalls();
	picture->GetPixelData();
	EXPECT_EQ( "LockRect(texture#1, 0, 0, 3, 2, D3DLOCK_READONLY)", device->GetCallTexts()[ 0 ] );

	// A surface that was never given a texture answers an array of width zero.
	CPixelD3D empty;
	EXPECT_EQ( 0, empty.GetPixelData().GetWidth() );
	delete picture;
}

TEST_F(PixelD3DTest, SavedPicturesArePngFilesWithAComment)
{
	const std::string file = test::WritePicture( "pixel_source.png", 2, 2, [](int x, int y) {
		return Color( static_cast< unsigned char >( 60 * x ), static_cast< unsigned char >( 70 * y ), 200, 255 );
	} );
	IPixel* picture = factory.LoadImage( file, Color() );
	// The ending is compared with its case, so ".PNG" is refused just like ".bmp".
	EXPECT_FALSE( picture->SaveTo( test::ScratchPath( "pixel_saved.PNG" ) ) );
	EXPECT_FALSE( picture->SaveTo( test::ScratchPath( "pixel_saved.bmp" ) ) );
	const std::string saved = test::ScratchPath( "pixel_saved.png" );
	ASSERT_TRUE( picture->SaveTo( saved ) );
	CPngImage image;
	ASSERT_TRUE( ReadPngFile( saved, image ) );
	// Decoded pixels are compared, not file bytes, since the saved file also carries its comment
	// text.
	CPngImage original;
	ReadPngFile( file, original );
	EXPECT_EQ( original.rgba, image.rgba ) << "the saved picture is the loaded one";
	ASSERT_EQ( 1u, image.texts.size() );
	EXPECT_EQ( "Comment", image.texts[ 0 ].first );
	EXPECT_EQ( "Created with LodePNG", image.texts[ 0 ].second );
	EXPECT_FALSE( picture->SaveTo( test::ScratchPath( "no_such_folder/pixel_saved.png" ) ) ) << "a failed write is not success";
	delete picture;
}

// A 9 x 9 brush stamped at (0, 0) is centred there: its lower-right part
// covers (0, 0, 4, 4).
TEST_F(PixelD3DTest, BrushesStampIntoTheCopyCentredOnThePoint)
{
	CPixelD3D* surface = NewSurface( 16, 16 );
	CImageBuffer brush( 9, 9 );
	// The values are distinct, never zero and at most 89, so each pixel of the copy tells which
	// brush pixel landed there and none is taken for empty.
	for( int y = 0; y < 9; ++y )
		for( int x = 0; x < 9; ++x )
			brush.Ref( x, y ) = static_cast< CImageBuffer::word_type >( 10 * y + x + 1 );
	CCopyMixer mixer;
	// Lowered first, so that the check further down shows the stamp itself raising the flag.
	D3D_SetUploadFlag( false );
	surface->GetBrushBlittingInterface()->Blit( surface, &brush, math::CVector2< int >( 0, 0 ), Color( 255, 0, 0, 255 ), &mixer, 255 );
	std::vector< std::string > expected;
	for( int y = 0; y < 4; ++y )
		for( int x = 0; x < 4; ++x )
			expected.push_back( std::to_string( x ) + "," + std::to_string( y ) );
	EXPECT_EQ( expected, Painted( surface ) );
	const CD3DDrawingHelper* helper = surface->GetRecord()->myHelper;
	// Pixel (0, 0) shows the brush's (5, 5).
	EXPECT_EQ( Color( 255, 0, 0, 56 ), Color( helper->myBuffer.At( 0, 0 ) ) );
	EXPECT_EQ( Color( 255, 0, 0, 89 ), Color( helper->myBuffer.At( 3, 3 ) ) );
	EXPECT_EQ( Rect( 0, 0, 4, 4 ), helper->myDirtyRect );
	EXPECT_TRUE( D3D_GetUploadFlag() ) << "a new copy goes up before the next frame";

	// At the far corner only the upper-left part lands; nothing past the
	// surface.
	surface->GetBrushBlittingInterface()->Blit( surface, &brush, math::CVector2< int >( 15, 15 ), Color( 0, 255, 0, 255 ), &mixer, 255 );
	EXPECT_EQ( Color( 0, 255, 0, 1 ), Color( helper->myBuffer.At( 10, 10 ) ) );
	// Nothing was uploaded in between, so the dirty rectangle grows to enclose both stamps, (0, 0,
	// 4, 4) and (10, 10, 6, 6), with the untouched area between them.
	EXPECT_EQ( Rect( 0, 0, 16, 16 ), helper->myDirtyRect );
	EXPECT_EQ( 16u + 36u, Painted( surface ).size() );
	delete surface;
}

// Strokes drawn into a picture land on the picture, whose pixels the copy
// starts with.
TEST_F(PixelD3DTest, StrokesOnAPictureKeepThePicture)
{
	const std::string file = test::WritePicture( "pixel_stroked.png", 8, 8, [](int, int) { return Color( 0, 0, 255, 255 ); } );
	IPixel* picture = factory.LoadImage( file, Color() );
	CImageBuffer dot( 1, 1 );
	dot.Ref( 0, 0 ) = 255;
	CCopyMixer mixer;
	// A single-pixel brush lands one up and left of its point, so (3, 3) paints (2, 2).
	picture->GetBrushBlittingInterface()->Blit( picture, &dot, math::CVector2< int >( 3, 3 ), Color( 255, 0, 0, 255 ), &mixer, 255 );
	// The stroke exists only in the copy until this upload; without it the texture would still be
	// blue at (2, 2).
	D3D_UploadDirtyTextures();
	const CD3DTexture* record = static_cast< CPixelD3D* >( picture )->GetRecord();
	EXPECT_EQ( 0xFFFF0000u, TexelAt( record->myTexture, 2, 2 ) );
	EXPECT_EQ( 0xFF0000FFu, TexelAt( record->myTexture, 3, 3 ) );
	EXPECT_EQ( Color( 0, 0, 255, 255 ), picture->GetPixelData().At( 7, 7 ) );
	delete picture;
}

TEST_F(PixelD3DTest, CleaningClearsInsideTheRectangle)
{
	CPixelD3D* surface = NewSurface( 8, 8 );
	// White everywhere makes each pixel non-zero, so Painted starts from 64, and setting it also
	// makes the copy that Clean then works on.
	CPixelData white( 8, 8 );
	for( int y = 0; y < 8; ++y )
		for( int x = 0; x < 8; ++x )
			white.Set( x, y, Color( 255, 255, 255, 255 ) );
	surface->SetPixelData( &white );
	surface->SetRect( Rect( 2, 2, 4, 4 ) );
	// The request moves to (3, 3) and is cut where the sub-rectangle ends, after column and row 5:
	// 3 x 3 = 9 pixels. (2, 2) lies before it and (6, 6) past it, so both stay white.
	surface->Clean( Rect( 1, 1, 10, 10 ) );
	EXPECT_EQ( 64u - 9u, Painted( surface ).size() ) << "a 3 x 3 corner of the sub-rectangle cleared";
	EXPECT_EQ( 0u, surface->GetRecord()->myHelper->myBuffer.At( 3, 3 ) );
	EXPECT_EQ( 0xFFFFFFFFu, surface->GetRecord()->myHelper->myBuffer.At( 2, 2 ) );
	EXPECT_EQ( 0xFFFFFFFFu, surface->GetRecord()->myHelper->myBuffer.At( 6, 6 ) );
	delete surface;

	// Without a copy the texture itself is cleared at once.
	const std::string file = test::WritePicture( "pixel_cleaned.png", 4, 4, [](int, int) { return Color( 9, 9, 9, 255 ); } );
	IPixel* picture = factory.LoadImage( file, Color() );
	// Two columns and rows from (1, 1) on are cleared, so (2, 2) is the last one and (3, 3) keeps
	// its grey.
	picture->Clean( Rect( 1, 1, 2, 2 ) );
	const d3d9::IDirect3DTexture9* texture = static_cast< CPixelD3D* >( picture )->GetRecord()->myTexture;
	EXPECT_EQ( 0u, TexelAt( texture, 1, 1 ) );
	EXPECT_EQ( 0u, TexelAt( texture, 2, 2 ) );
	EXPECT_EQ( 0xFF090909u, TexelAt( texture, 3, 3 ) );
	device->SetFailLocks( true );
	test::CLogCapture log;
	// A failed lock is reported in the log only; Clean has no result to tell the caller.
	picture->Clean( Rect( 0, 0, 4, 4 ) );
	device->SetFailLocks( false );
	EXPECT_TRUE( log.Contains( "CPixelD3D::Clean() - LockRect failed" ) );
	delete picture;
}

// A whole picture handed over goes into the copy (made when missing), never
// past it, and up before the next frame.
TEST_F(PixelD3DTest, PixelDataIsCopiedIntoTheTexture)
{
	CPixelD3D* surface = NewSurface( 3, 2 );
	// Asking with false makes no copy, so a caller must be ready for null.
	EXPECT_EQ( nullptr, surface->GetPixelBuffer( false ) ) << "no copy yet";
	CPixelData large( 5, 5 );
	for( int y = 0; y < 5; ++y )
		for( int x = 0; x < 5; ++x )
			large.Set( x, y, Color( static_cast< unsigned char >( x ), static_cast< unsigned char >( y ), 0, 255 ) );
	D3D_SetUploadFlag( false );
	// Rows are stepped by the source's own width: (2, 1) gets the source's (2, 1). Read as rows of
	// three, the sixth pixel would be its (0, 1).
	surface->SetPixelData( &large );
	EXPECT_TRUE( D3D_GetUploadFlag() );
	CImageBuffer* buffer = surface->GetPixelBuffer( false );
	ASSERT_NE( nullptr, buffer );
	EXPECT_EQ( 3, buffer->width );
	EXPECT_EQ( Color( 2, 1, 0, 255 ).Get32(), buffer->At( 2, 1 ) );
	D3D_UploadDirtyTextures();
	EXPECT_EQ( 0xFF020100u, TexelAt( surface->GetRecord()->myTexture, 2, 1 ) );
	EXPECT_EQ( Color( 2, 1, 0, 255 ), surface->GetPixelData().At( 2, 1 ) );

	surface->GetRecord()->myHelper->myDirty = false;
	// Asked with true, the dirty rectangle spans the whole 3 x 2 surface, wherever the caller then
	// writes through the pointer.
	surface->GetPixelBuffer( true );
	EXPECT_EQ( Rect( 0, 0, 3, 2 ), surface->GetRecord()->myHelper->myDirtyRect );
	delete surface;
}

// Copies between textures stretch with point sampling and keep the target's
// copy in step with the source's.
TEST_F(PixelD3DTest, TextureToTextureCopies)
{
	CPixelD3D* source = NewSurface( 2, 2 );
	CPixelData colours( 2, 2 );
	colours.Set( 0, 0, Color( 255, 0, 0, 255 ) );
	colours.Set( 1, 0, Color( 0, 255, 0, 255 ) );
	colours.Set( 0, 1, Color( 0, 0, 255, 255 ) );
	colours.Set( 1, 1, Color( 255, 255, 255, 255 ) );
	source->SetPixelData( &colours );
	// The colours are only in the copy until they are uploaded; the source's texture must hold
	// them before it is blitted.
	D3D_UploadDirtyTextures();

	CPixelD3D* target = NewSurface( 4, 4 );
	// Each source pixel fills a 2 x 2 block: target (2, 0) shows source (1, 0), and (0, 3) shows
	// (0, 1). Four different colours would reveal any blending or flipping.
	ASSERT_TRUE( source->BlitTo( target, Rect( 0, 0, 2, 2 ), Rect( 0, 0, 4, 4 ) ) );
	const d3d9::IDirect3DTexture9* texture = target->GetRecord()->myTexture;
	EXPECT_EQ( 0xFFFF0000u, TexelAt( texture, 1, 1 ) );
	EXPECT_EQ( 0xFF00FF00u, TexelAt( texture, 2, 0 ) );
	EXPECT_EQ( 0xFF0000FFu, TexelAt( texture, 0, 3 ) );
	EXPECT_EQ( 0xFFFFFFFFu, TexelAt( texture, 3, 3 ) );
	ASSERT_NE( nullptr, target->GetRecord()->myHelper ) << "the target's copy keeps in step";
	EXPECT_EQ( Color( 0, 255, 0, 255 ).Get32(), target->GetRecord()->myHelper->myBuffer.At( 1, 0 ) );

	// One to one, an overhang cut on both sides alike.
	CPixelD3D* small = NewSurface( 3, 3 );
	// Source column -1 does not exist, so target column 1 stays untouched and source column 0
	// lands in target column 2.
	ASSERT_TRUE( source->BlitTo( small, Rect( -1, 0, 2, 2 ), Rect( 1, 1, 2, 2 ) ) );
	EXPECT_EQ( 0u, TexelAt( small->GetRecord()->myTexture, 1, 1 ) ) << "under the overhang";
	EXPECT_EQ( 0xFFFF0000u, TexelAt( small->GetRecord()->myTexture, 2, 1 ) );
	EXPECT_EQ( 0xFF0000FFu, TexelAt( small->GetRecord()->myTexture, 2, 2 ) );
	delete small;

	test::CLogCapture log;
	CPixelD3D empty;
	EXPECT_FALSE( source->BlitTo( &empty ) );
	EXPECT_TRUE( log.Contains( "CPixelD3D::BlitTo() failed because destination didn't have a texture set." ) );
	// The null object is told apart from a surface without a texture and gets a message of its
	// own.
	EXPECT_FALSE( source->BlitTo( CPixelNull::GetSingleton() ) );
	EXPECT_TRUE( log.Contains( "CPixelD3D::BlitTo() - failed because we tried to blit to a null surface." ) );
	// Emptied so that the next check proves an empty source fails without a message, unlike an
	// empty target.
	log.Clear();
	EXPECT_FALSE( empty.BlitTo( target ) ) << "an empty source draws nothing";
	EXPECT_TRUE( log.Lines().empty() );
	delete source;
	delete target;
}

TEST_F(PixelD3DTest, FactoryMakesAndFreesSurfaces)
{
	IPixel* blank = factory.NewBuffer( 4, 4, Color( 255, 0, 0, 255 ) );
	EXPECT_EQ( PIXEL_TYPE_D3D, blank->GetType() );
	EXPECT_EQ( 0u, TexelAt( static_cast< CPixelD3D* >( blank )->GetRecord()->myTexture, 0, 0 ) ) << "the colour is not used";
	factory.FreeImage( blank );
	// A null picture still gives a real surface: empty and of width zero, yet not the null object,
	// so it is freed like the others.
	IPixel* none = factory.NewBuffer( static_cast< const IPixel* >( nullptr ) );
	EXPECT_TRUE( none->IsEmpty() );
	EXPECT_FALSE( none->IsNull() );
	EXPECT_EQ( 0, none->GetWidth() );
	factory.FreeImage( none );
	factory.FreeImage( CPixelNull::GetSingleton() );
	EXPECT_EQ( nullptr, factory.ReservedQuery( 1 ) );
}

} // namespace
} // end of namespace vorn
