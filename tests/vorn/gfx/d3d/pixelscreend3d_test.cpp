// The screen surface of the Direct3D back end: the quad every sprite blit
// draws (placement, texture coordinates, colour, device calls), the frame
// around the blits, and the screen's own operations.
#include "vorn/gfx/d3d/pixelscreend3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/d3d/gfxfactoryd3d.h"
#include "vorn/gfx/gfx.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {
namespace {

using Rect = CRect< int >;
using Texts = std::vector< std::string >;

// The device calls of one quad, after the frame began.
const Texts quadCalls = {
	"SetTexture(0, texture#1)",
	"SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)",
	"SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR)",
	"SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR)",
	"SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE)",
	"SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE)",
	"SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE)",
	"SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE)",
	"SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA)",
	"SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA)",
	"SetFVF(0x142)",
	"DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, pointer, 24)",
	"SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)",
	"SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT)",
	"SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT)",
	"SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1)",
};

// Strings the parts together in the order given, so a test can put the opening and closing calls
// of a frame around quadCalls and compare the whole sequence; one call too many, too few or out of
// place fails it.
Texts Joined(std::initializer_list< Texts > parts)
{
	Texts all;
	for( const Texts& part : parts )
		all.insert( all.end(), part.begin(), part.end() );
	return all;
}

// A screen over the fixture's device and one 64 x 64 surface to blit. That surface must stay the
// first texture made on the device, because quadCalls names it as texture#1.
class ScreenD3DTest : public test::D3DDeviceTest
{
protected:
	void SetUp() override
	{
		// The base goes first, since the sprite, the screen and the surface are all made on its
		// device.
		test::D3DDeviceTest::SetUp();
		ASSERT_EQ( d3d9::D3D_OK, d3d9::D3DXCreateSprite( device, &sprite ) );
		screen = new CPixelScreenD3D( device, sprite );
		surface = static_cast< CPixelD3D* >( factory.NewBuffer( 64, 64 ) );
		// Making the surface was recorded too; dropping it lets tests compare the list from the
		// first blit on.
		device->ClearCalls();
	}

	void TearDown() override
	{
		// What SetUp made goes in reverse order, before the base's TearDown.
		delete surface;
		delete screen;
		sprite->Release();
		// The switch and the outlines live in a singleton that outlasts the test. Left as a test
		// changed them, later frames would lack Sprite::End or gain a Line::Draw.
		impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myUseSpriteDevice = true;
		impl::CGlobalD3D::GetSingleton()->GetOutlines() = impl::CGlobalD3D::CPolygonOutlineList();
		test::D3DDeviceTest::TearDown();
	}

	// Needs at least one recorded draw, as back() on an empty list is undefined. The reference
	// leads into the device's own record, so the tests read it before they draw again or clear.
	const std::vector< d3d9::CVertex >& LastQuad() const { return device->Find( "DrawPrimitiveUP" ).back()->vertices; }

	CGfxFactoryD3D factory;
	d3d9::ID3DXSprite* sprite = nullptr;
	CPixelScreenD3D* screen = nullptr;
	CPixelD3D* surface = nullptr;
};

// A 64 x 64 surface at scale 2 drawn at (100, 50), without camera or turn.
TEST_F(ScreenD3DTest, QuadCornersInClipSpaceAndHalfTexelCoordinates)
{
	surface->SetScale( 2.0f, 2.0f );
	surface->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	// On a 1024 x 768 screen x becomes x / 512 - 1 and y becomes 1 - y / 384. Doubled, the surface
	// spans x 100 to 228 and y 50 to 178, so left is 100 / 512 - 1 = -0.8046875 and bottom 1 - 178
	// / 384 = 0.5364583.
	ASSERT_TRUE( surface->BlitTo( screen, Rect( 0, 0, 64, 64 ), Rect( 100, 50, 64, 64 ) ) );
	const std::vector< d3d9::CVertex >& quad = LastQuad();
	ASSERT_EQ( 4u, quad.size() );
	// Bottom left, top left, bottom right, top right.
	const float left = -0.8046875f, right = -0.5546875f, top = 0.8697917f, bottom = 0.5364583f;
	// Both edges are moved by half a texel in the same direction, so the span is still one whole
	// texture and the last coordinate passes 1.
	const float first = 0.5f / 64.0f, last = 64.5f / 64.0f;
	const float expected[ 4 ][ 4 ] = {
		{ left, bottom, first, last }, { left, top, first, first }, { right, bottom, last, last }, { right, top, last, first } };
	for( int i = 0; i < 4; ++i )
	{
		EXPECT_NEAR( expected[ i ][ 0 ], quad[ i ].x, 1e-6 ) << "vertex " << i;
		EXPECT_NEAR( expected[ i ][ 1 ], quad[ i ].y, 1e-6 ) << "vertex " << i;
		EXPECT_EQ( 1.0f, quad[ i ].z );
		EXPECT_FLOAT_EQ( expected[ i ][ 2 ], quad[ i ].u ) << "vertex " << i;
		EXPECT_FLOAT_EQ( expected[ i ][ 3 ], quad[ i ].v ) << "vertex " << i;
		EXPECT_EQ( 0xFFFFFFFFu, quad[ i ].diffuse );
	}
}

TEST_F(ScreenD3DTest, ColourMultipliersBecomeTheDiffuseWord)
{
	struct CCase
	{
		std::vector< float > color;
		d3d9::D3DCOLOR expected;
	};
	// Each multiplier times 255 is cut to a whole number and only its low byte kept, without
	// clamping: 0.5 gives 127.5, so 0x7F; 2.0 gives 510, or 0x1FE, so 0xFE; -1.0 gives -255, so
	// 0x01. Alpha, last in the list, is the top byte of the word.
	const CCase cases[] = {
		{ { 1.0f, 0.5f, 0.0f, 1.0f }, 0xFFFF7F00u },
		{ { 0.0f, 0.0f, 1.0f, 0.5f }, 0x7F0000FFu },
		{ { 2.0f, 1.0f, 1.0f, 1.0f }, 0xFFFEFFFFu },
		{ { -1.0f, 1.0f, 1.0f, 1.0f }, 0xFF01FFFFu },
	};
	for( const CCase& c : cases )
	{
		surface->SetColor( c.color );
		surface->BlitTo( screen );
		for( const d3d9::CVertex& vertex : LastQuad() )
			EXPECT_EQ( c.expected, vertex.diffuse ) << std::hex << c.expected;
	}
}

TEST_F(ScreenD3DTest, SourceRectanglesAndTurnsShapeTheQuad)
{
	surface->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	surface->SetRect( Rect( 16, 0, 32, 64 ) );
	// The request is shifted by the sub-rectangle's corner, 16 + 8 = 24, and cut at 16 + 32 = 48.
	// Coordinates are taken over the full texture width of 64, not over the sub-rectangle's 32.
	surface->BlitTo( screen, Rect( 8, 8, 100, 100 ), Rect( 0, 0, 24, 56 ) );
	const std::vector< d3d9::CVertex >& quad = LastQuad();
	// Texels 24 to 48 (cut at the sub-rectangle's right) and 8 to 64.
	EXPECT_FLOAT_EQ( 24.5f / 64.0f, quad[ 0 ].u );
	EXPECT_FLOAT_EQ( 48.5f / 64.0f, quad[ 2 ].u );
	EXPECT_FLOAT_EQ( 8.5f / 64.0f, quad[ 1 ].v );
	EXPECT_FLOAT_EQ( 64.5f / 64.0f, quad[ 0 ].v );

	// A quarter turn about the centre of the placed rectangle.
	surface->SetRect( Rect( 0, 0, 64, 64 ) );
	// The angle kept is 2 pi less 270 degrees, which leaves the quarter turn expected below: the
	// corner's offset (-32, -32) from the centre becomes (32, -32).
	surface->Rotate( 270.0f );
	surface->BlitTo( screen, Rect( 0, 0, 64, 64 ), Rect( 512, 384, 64, 64 ) );
	const std::vector< d3d9::CVertex >& turned = LastQuad();
	// The top left corner (512, 384) turns by 90 degrees about (544, 416)
	// to (576, 384).
	EXPECT_NEAR( 576.0f / 512.0f - 1.0f, turned[ 1 ].x, 1e-5 );
	EXPECT_NEAR( 1.0f - 384.0f / 384.0f, turned[ 1 ].y, 1e-5 );
}

TEST_F(ScreenD3DTest, TheCameraPlacesTheQuad)
{
	class CZoom : public ICamera
	{
	public:
		bool IsIdentity() const override { return false; }
		// Position and size double while the angle passes through, so x 256 shows at 512, the
		// middle of the screen, where clip space is 0.
		STransformedRect TransformRect(const float rect[ 4 ], float angle) const override
		{
			STransformedRect shown;
			shown.x = rect[ 0 ] * 2.0f;
			shown.y = rect[ 1 ] * 2.0f;
			shown.w = rect[ 2 ] * 2.0f;
			shown.h = rect[ 3 ] * 2.0f;
			shown.angle = angle;
			return shown;
		}
	} camera;
	Gfx::SetCamera( &camera );
	surface->BlitTo( screen, Rect( 0, 0, 64, 64 ), Rect( 256, 192, 64, 64 ) );
	// Copied as a number, because the second blit adds a newer quad.
	const float cameraLeft = LastQuad()[ 1 ].x;
	surface->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	surface->BlitTo( screen, Rect( 0, 0, 64, 64 ), Rect( 256, 192, 64, 64 ) );
	const float plainLeft = LastQuad()[ 1 ].x;
	// The camera is a local object and was set globally; it must be taken out before the test
	// ends, or later blits would go through a dead pointer.
	Gfx::SetCamera( nullptr );
	EXPECT_FLOAT_EQ( 0.0f, cameraLeft ) << "at x 512";
	EXPECT_FLOAT_EQ( -0.5f, plainLeft ) << "at x 256";
}

TEST_F(ScreenD3DTest, AFrameBeginsWithItsFirstBlitAndEndsWithPresent)
{
	impl::CGlobalD3D::CPolygonOutlineList::CPolygon polygon;
	// Two points, so the outline shows as Line::Draw with a count of 2.
	polygon.points = { math::CVector2< int >( 1, 1 ), math::CVector2< int >( 5, 5 ) };
	impl::CGlobalD3D::GetSingleton()->GetOutlines().AddPolygon( polygon );

	// The first blit clears the target and begins the scene; the second finds it begun and only
	// tests the device before its quad.
	surface->BlitTo( screen );
	surface->BlitTo( screen );
	EXPECT_TRUE( screen->IsSceneBegun() );
	// The order matters here: the sprite batch ends, then the outlines are drawn over the sprites,
	// both still inside the scene, and only then is it closed and presented.
	screen->EndFrame();
	EXPECT_FALSE( screen->IsSceneBegun() );
	const Texts expected = Joined( {
		{ "TestCooperativeLevel()", "Clear(0, null, D3DCLEAR_TARGET, 0xff000000, 1, 0)", "BeginScene()" },
		quadCalls,
		{ "TestCooperativeLevel()" },
		quadCalls,
		{ "Sprite::End()", "Line::Draw(2, 0x0)", "EndScene()", "Present(null, null, null, null)" } } );
	EXPECT_EQ( expected, device->GetCallTexts() );
	EXPECT_EQ( 0, device->GetDefaultPoolObjects() - 2 ) << "the frame's line object is given back";

	// Nothing blitted: the back buffer is presented as it is, without the
	// outlines.
	device->ClearCalls();
	screen->EndFrame();
	EXPECT_EQ( Texts{ "Present(null, null, null, null)" }, device->GetCallTexts() );
}

// Sprites are drawn as quads whatever the switch says; it only decides
// whether the sprite object ends its batch.
TEST_F(ScreenD3DTest, TheSpriteSwitchOnlyEndsTheSpriteBatch)
{
	// TearDown turns the switch back on. Compared with an ordinary frame only Sprite::End is
	// missing; the quad's calls are the same.
	impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myUseSpriteDevice = false;
	EXPECT_TRUE( surface->BlitTo( screen ) );
	screen->EndFrame();
	const Texts expected = Joined( {
		{ "TestCooperativeLevel()", "Clear(0, null, D3DCLEAR_TARGET, 0xff000000, 1, 0)", "BeginScene()" },
		quadCalls,
		{ "EndScene()", "Present(null, null, null, null)" } } );
	EXPECT_EQ( expected, device->GetCallTexts() );
}

TEST_F(ScreenD3DTest, ALostDeviceDrawsNothingButStillPresents)
{
	test::CLogCapture log;
	device->LoseDevice();
	// The blit stops at the device test: no clear, no scene and no quad. That is why EndFrame
	// below has nothing to close and only presents.
	EXPECT_FALSE( surface->BlitTo( screen ) );
	EXPECT_TRUE( log.Contains( "TestCooperativeLevel() failed - -2005530520" ) );
	EXPECT_EQ( CLog::LINE_NORMAL, log.TypeOf( "TestCooperativeLevel() failed - -2005530520" ) );
	// A device that may be reset still refuses to draw; it answers with a different code, hence
	// the second message.
	device->MakeResettable();
	EXPECT_FALSE( surface->BlitTo( screen ) );
	EXPECT_TRUE( log.Contains( "TestCooperativeLevel() failed - -2005530519" ) );
	screen->EndFrame();
	EXPECT_EQ( ( Texts{ "TestCooperativeLevel()", "TestCooperativeLevel()", "Present(null, null, null, null)" } ), device->GetCallTexts() );
	// The frame's Present is the last call, and the device refused that as well.
	EXPECT_EQ( d3d9::D3DERR_DEVICELOST, device->GetCalls().back().result );
}

TEST_F(ScreenD3DTest, AFailedBeginSceneIsLoggedAndDrawingGoesOn)
{
	test::CLogCapture log;
	device->SetFailBeginScene( true );
	// The blit counts as done although the scene did not begin: the failure shows in the log, not
	// in the result.
	EXPECT_TRUE( surface->BlitTo( screen ) );
	EXPECT_TRUE( log.Contains( "BeginScene failed" ) );
	EXPECT_EQ( 1u, device->Find( "DrawPrimitiveUP" ).size() );
}

TEST_F(ScreenD3DTest, WithoutADeviceNothingHappens)
{
	CPixelScreenD3D bare;
	// A screen made without a device refuses the blit before any device call, and its EndFrame
	// does not present either.
	EXPECT_FALSE( surface->BlitTo( &bare ) );
	bare.EndFrame();
	EXPECT_TRUE( device->GetCalls().empty() );
	EXPECT_EQ( 0, bare.GetWidth() );

	// Without a sprite object the frame is presented all the same.
	CPixelScreenD3D spriteless( device, nullptr );
	// Starts the list afresh, so that Present and the missing Sprite::End are judged for this
	// screen's frame alone.
	device->ClearCalls();
	surface->BlitTo( &spriteless );
	spriteless.EndFrame();
	EXPECT_EQ( "Present(null, null, null, null)", device->GetCallTexts().back() );
	EXPECT_EQ( 0u, device->Find( "Sprite::End" ).size() );
}

TEST_F(ScreenD3DTest, TheScreensOwnOperationsOnlyLog)
{
	// These are the sizes behind the clip-space numbers above: half of them, 512 and 384, are the
	// divisors.
	EXPECT_EQ( 1024, screen->GetWidth() );
	EXPECT_EQ( 768, screen->GetHeight() );
	EXPECT_EQ( Rect( 0, 0, 1024, 768 ), screen->GetRect() );
	EXPECT_FALSE( screen->HasSubRect() );
	EXPECT_EQ( PIXEL_TYPE_D3D, screen->GetType() );
	EXPECT_FALSE( screen->IsEmpty() );
	EXPECT_TRUE( screen->IsScreen() );

	test::CLogCapture log;
	screen->PutPixel( 1, 1, CColor< unsigned char >() );
	EXPECT_EQ( CColor< unsigned char >( 0, 0, 0, 0 ), screen->GetPixel( 1, 1 ) );
	screen->Clean( Rect( 0, 0, 5, 5 ) );
	// Calls that answer a surface give the screen itself, so a chain of them goes on working
	// though nothing changes.
	EXPECT_EQ( screen, screen->Resize( 5, 5 ) );
	EXPECT_EQ( screen, screen->Rotate( 5 ) );
	EXPECT_EQ( screen, screen->SetAlpha( 5 ) );
	EXPECT_EQ( screen, screen->Clone() );
	// This form reports success although nothing is copied, while SaveTo reports failure.
	EXPECT_TRUE( screen->BlitTo( surface ) );
	EXPECT_FALSE( screen->SaveTo( test::ScratchPath( "screen.png" ) ) );
	for( const char* what : { "PutPixel", "GetPixel", "Clean", "Resize", "Rotate", "SetAlpha", "Clone", "BlitTo", "SaveTo" } )
		EXPECT_TRUE( log.Contains( std::string( "CPixelScreenD3D::" ) + what + "() : not implemented!" ) ) << what;
	EXPECT_EQ( 1.0f, screen->GetScale().x ) << "Resize changed nothing";

	// With a centre point the screen blits as a surface without texture.
	log.Clear();
	EXPECT_FALSE( screen->BlitTo( surface, Rect( 0, 0, 5, 5 ), Rect( 0, 0, 5, 5 ), math::CVector2< float >( 1, 1 ) ) );
	EXPECT_TRUE( log.Contains( "CPixelD3D::BlitTo() failed because source didn't have a texture set." ) );
	EXPECT_FALSE( screen->BlitTo( screen, Rect( 0, 0, 5, 5 ), Rect( 0, 0, 5, 5 ), math::CVector2< float >( 1, 1 ) ) );
	EXPECT_EQ( 0u, screen->GetPixelData().GetWidth() );
	EXPECT_EQ( nullptr, screen->GetPixelBuffer( true ) );
}

} // namespace
} // end of namespace vorn
