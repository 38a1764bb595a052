// The Direct3D 9 subset of our own: the values others see, reference counts,
// device loss and reset, locks, and the D3DX helpers, on the recording
// device (what the devices share) and the software device's Direct3D object.
#include "vorn/gfx/d3d/d3d9.h"

#include <gtest/gtest.h>

#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/d3d/d3d9device.h"

namespace vorn {
namespace d3d9 {
namespace {

using test::D3DDeviceTest;
using test::DeviceParameters;

// The expected numbers are spelled out instead of being taken from the header, so a changed
// constant fails here even if all the code that uses it still agrees with itself.
TEST(Direct3DValues, ResultCodesAndVersionAreThePlatformsOwn)
{
	EXPECT_EQ( 32u, D3D_SDK_VERSION );
	EXPECT_EQ( static_cast< HRESULT >( 0x88760869u ), D3DERR_DEVICENOTRESET );
	EXPECT_EQ( static_cast< HRESULT >( 0x8876086Cu ), D3DERR_INVALIDCALL );
	// As a log writes it.
	EXPECT_EQ( -2005530520, D3DERR_DEVICELOST );
	// The three flags are separate bits, 0x002, 0x040 and 0x100, which add up to 0x142.
	EXPECT_EQ( 0x142u, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1 );
	// Three position floats take 12 bytes, the packed colour 4 and the two texture coordinates 8.
	// Draw calls pass this size as their stride, so padding or a new member would break them.
	EXPECT_EQ( 24u, sizeof( CVertex ) );
	EXPECT_TRUE( FAILED( D3DERR_DEVICELOST ) );
	EXPECT_TRUE( SUCCEEDED( D3D_OK ) );
}

TEST(Direct3DValues, OnlyTheSdkVersionMakesAnObject)
{
	EXPECT_EQ( nullptr, Direct3DCreate9( 31 ) );
	IDirect3D9* direct3D = Direct3DCreate9( D3D_SDK_VERSION );
	ASSERT_NE( nullptr, direct3D );
	D3DDISPLAYMODE mode = {};
	EXPECT_EQ( D3D_OK, direct3D->GetAdapterDisplayMode( D3DADAPTER_DEFAULT, &mode ) );
	EXPECT_EQ( D3DFMT_X8R8G8B8, mode.Format );
	EXPECT_EQ( D3DERR_INVALIDCALL, direct3D->GetAdapterDisplayMode( 1, &mode ) );
	// A count of 0 shows that creation handed out exactly one reference and that the calls in
	// between kept none.
	EXPECT_EQ( 0u, direct3D->Release() );
}

// The software device shows its frames on the SDL window and needs it.
TEST(Direct3DValues, SoftwareDeviceNeedsTheWindow)
{
	IDirect3D9* direct3D = Direct3DCreate9( D3D_SDK_VERSION );
	D3DPRESENT_PARAMETERS parameters = DeviceParameters();
	// A junk value that is not null and is never followed. It lets the test tell a call that
	// clears the pointer on failure from one that leaves it alone.
	IDirect3DDevice9* device = reinterpret_cast< IDirect3DDevice9* >( 1 );
	EXPECT_EQ( D3DERR_INVALIDCALL, direct3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
														  D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device ) );
	EXPECT_EQ( nullptr, device );
	EXPECT_EQ( 0u, direct3D->Release() );
}

TEST(Direct3DValues, DevicesRefuseWhatTheyCannotDo)
{
	test::CRecordingDirect3D recording;
	IDirect3D9* direct3D = Direct3DCreate9( D3D_SDK_VERSION );
	// Each case spoils a single setting of otherwise ordinary parameters. The change is a plain
	// function pointer, so the lambdas in the table cannot capture anything.
	struct CCase
	{
		const char* name;
		void (*change)(D3DPRESENT_PARAMETERS&);
	};
	const CCase cases[] = {
		{ "exclusive fullscreen", [](D3DPRESENT_PARAMETERS& p) { p.Windowed = FALSE; } },
		{ "no width", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 0; } },
		{ "too high", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferHeight = MAX_TEXTURE_SIDE + 1; } },
		{ "depth buffer", [](D3DPRESENT_PARAMETERS& p) { p.EnableAutoDepthStencil = TRUE; } },
		{ "two back buffers", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferCount = 2; } },
	};
	for( const CCase& c : cases )
	{
		// Made anew for every case, as otherwise the earlier changes would pile up and hide which
		// setting was refused.
		D3DPRESENT_PARAMETERS parameters = DeviceParameters();
		c.change( parameters );
		IDirect3DDevice9* device = nullptr;
		EXPECT_EQ( D3DERR_INVALIDCALL, direct3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
															  D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device ) ) << c.name;
		EXPECT_EQ( nullptr, device ) << c.name;
	}
	EXPECT_EQ( 0u, direct3D->Release() );
}

class Direct3DLayerTest : public D3DDeviceTest
{
protected:
	// The caller owns the one reference answered and must release it; a default pool texture left
	// alive also makes every later reset fail. A failed creation is reported but does not stop the
	// test, and the answer is then null.
	IDirect3DTexture9* MakeTexture(UINT width, UINT height, D3DPOOL pool = D3DPOOL_DEFAULT)
	{
		IDirect3DTexture9* texture = nullptr;
		EXPECT_EQ( D3D_OK, D3DXCreateTexture( device, width, height, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, pool, &texture ) );
		return texture;
	}
};

TEST_F(Direct3DLayerTest, ReleaseAnswersTheCountLeft)
{
	// Read instead of assumed, since the fixture may hold references of its own; only the
	// differences from this count matter below.
	const ULONG deviceCount = device->GetReferences();
	IDirect3DTexture9* texture = MakeTexture( 4, 4 );
	EXPECT_EQ( deviceCount + 1, device->GetReferences() ) << "a texture holds its device";
	IDirect3DSurface9* surface = nullptr;
	ASSERT_EQ( D3D_OK, texture->GetSurfaceLevel( 0, &surface ) );
	// The texture pointer stays usable after this call only because of the surface's reference.
	// The surface counts its own references separately, which is why the next line answers 2 and
	// not 3.
	EXPECT_EQ( 1u, texture->Release() ) << "the surface still holds the texture";
	EXPECT_EQ( 2u, surface->AddRef() );
	EXPECT_EQ( 1u, surface->Release() );
	EXPECT_EQ( 0u, surface->Release() );
	// The surface's last release also let go of the texture, and that in turn gave back the
	// reference on the device.
	EXPECT_EQ( deviceCount, device->GetReferences() );

	ID3DXSprite* sprite = nullptr;
	ASSERT_EQ( D3D_OK, D3DXCreateSprite( device, &sprite ) );
	EXPECT_EQ( 2u, sprite->AddRef() );
	EXPECT_EQ( 1u, sprite->Release() );
	EXPECT_EQ( 0u, sprite->Release() );
}

TEST_F(Direct3DLayerTest, ResetFailsWhileADefaultPoolObjectLives)
{
	D3DPRESENT_PARAMETERS parameters = DeviceParameters();
	// Stays alive through the whole test, so every successful reset below also shows that managed
	// textures do not block it.
	IDirect3DTexture9* managed = MakeTexture( 4, 4, D3DPOOL_MANAGED );
	EXPECT_EQ( D3D_OK, device->Reset( &parameters ) ) << "managed textures survive a reset";

	IDirect3DTexture9* texture = MakeTexture( 4, 4 );
	EXPECT_EQ( D3DERR_INVALIDCALL, device->Reset( &parameters ) );
	// The refusal has an effect of its own: the device worked before the call, and from here on it
	// reports that it needs a reset until line, sprite and texture are all gone and a reset
	// succeeds.
	EXPECT_EQ( D3DERR_DEVICENOTRESET, device->TestCooperativeLevel() ) << "a failed reset waits for one that succeeds";
	texture->Release();

	ID3DXSprite* sprite = nullptr;
	ID3DXLine* line = nullptr;
	// Both helpers are made while the device still waits for its reset. Each counts as one default
	// pool object, while the managed texture does not count, hence the 2 below.
	D3DXCreateSprite( device, &sprite );
	D3DXCreateLine( device, &line );
	EXPECT_EQ( 2, device->GetDefaultPoolObjects() );
	EXPECT_EQ( D3DERR_INVALIDCALL, device->Reset( &parameters ) );
	sprite->Release();
	// One of the two is gone, but a single remaining object is enough to refuse the reset.
	EXPECT_EQ( D3DERR_INVALIDCALL, device->Reset( &parameters ) );
	line->Release();
	EXPECT_EQ( D3D_OK, device->Reset( &parameters ) );
	EXPECT_EQ( D3D_OK, device->TestCooperativeLevel() );
	managed->Release();
}

// The order of states is working, lost, not reset, working. LoseDevice and MakeResettable make the
// first two steps, and only a successful Reset makes the last one.
TEST_F(Direct3DLayerTest, LossHookDrivesTheDeviceThroughLostAndNotReset)
{
	D3DPRESENT_PARAMETERS parameters = DeviceParameters();
	device->LoseDevice();
	EXPECT_EQ( D3DERR_DEVICELOST, device->TestCooperativeLevel() );
	EXPECT_EQ( D3DERR_DEVICELOST, device->Reset( &parameters ) ) << "no reset while the device is lost";
	EXPECT_EQ( D3DERR_DEVICELOST, device->Present( nullptr, nullptr, nullptr, nullptr ) );
	IDirect3DTexture9* texture = nullptr;
	// The same creation works on a healthy device, so the refusal comes from the loss alone, and
	// the pointer stays null.
	EXPECT_EQ( D3DERR_DEVICELOST, D3DXCreateTexture( device, 4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ) );
	EXPECT_EQ( nullptr, texture );

	// Ends the loss but does not bring the device back: it now asks for a reset, which the same
	// call with the same parameters is then granted.
	device->MakeResettable();
	EXPECT_EQ( D3DERR_DEVICENOTRESET, device->TestCooperativeLevel() );
	EXPECT_EQ( D3D_OK, device->Reset( &parameters ) );
	EXPECT_EQ( D3D_OK, device->TestCooperativeLevel() );
	EXPECT_EQ( D3D_OK, device->Present( nullptr, nullptr, nullptr, nullptr ) );
}

TEST_F(Direct3DLayerTest, ResetPutsTheStatesBack)
{
	// Both values differ from the defaults checked after the reset, so a reset that left the
	// states alone would fail the test.
	device->SetRenderState( D3DRS_ALPHABLENDENABLE, TRUE );
	device->SetSamplerState( 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR );
	D3DPRESENT_PARAMETERS parameters = DeviceParameters( 800, 600 );
	ASSERT_EQ( D3D_OK, device->Reset( &parameters ) );
	EXPECT_FALSE( device->GetStates().alphaBlend );
	EXPECT_EQ( D3DTEXF_POINT, device->GetStates().minFilter );
	D3DVIEWPORT9 viewport = {};
	// The viewport is never set here; it has to follow the back buffer size given to the reset.
	device->GetViewport( &viewport );
	EXPECT_EQ( 800u, viewport.Width );
	EXPECT_EQ( 600u, viewport.Height );
}

TEST_F(Direct3DLayerTest, CallsOutOfPlaceAreRefused)
{
	const CVertex quad[ 4 ] = {};
	// Set before the first draw, so that the missing scene is what is left to refuse there. The
	// vertex format stays in force for the draws below.
	device->SetFVF( QUAD_VERTEX_FORMAT );
	EXPECT_EQ( D3DERR_INVALIDCALL, device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad, sizeof( CVertex ) ) ) << "outside a scene";
	EXPECT_EQ( D3DERR_INVALIDCALL, device->EndScene() );
	ASSERT_EQ( D3D_OK, device->BeginScene() );
	// The refused second beginning leaves the open scene as it is, since the draw with the right
	// stride still succeeds.
	EXPECT_EQ( D3DERR_INVALIDCALL, device->BeginScene() );
	// A strip of 2 triangles needs 2 + 2 = 4 vertices, which the array has; only the stride of 20
	// instead of 24 bytes is wrong.
	EXPECT_EQ( D3DERR_INVALIDCALL, device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad, 20 ) ) << "another stride";
	EXPECT_EQ( D3D_OK, device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad, sizeof( CVertex ) ) );
	EXPECT_EQ( D3DERR_INVALIDCALL, device->Present( nullptr, nullptr, nullptr, nullptr ) ) << "inside the scene";
	EXPECT_EQ( D3D_OK, device->EndScene() );

	// A quarter turn about the z axis, so a valid matrix that is not the identity.
	D3DMATRIX turned = { { { 0, 1, 0, 0 }, { -1, 0, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } } };
	EXPECT_EQ( D3DERR_INVALIDCALL, device->SetTransform( D3DTS_WORLD, &turned ) ) << "vertices are clip space only";
	EXPECT_EQ( D3DERR_INVALIDCALL, device->SetRenderState( D3DRS_ZENABLE, TRUE ) ) << "no depth buffer";
	EXPECT_EQ( D3DERR_INVALIDCALL, device->SetRenderState( D3DRS_SRCBLEND, 99 ) );
	EXPECT_EQ( D3DERR_INVALIDCALL, device->Clear( 0, nullptr, 2, 0, 1.0f, 0 ) ) << "no depth buffer to clear";

	ID3DXSprite* sprite = nullptr;
	D3DXCreateSprite( device, &sprite );
	EXPECT_EQ( D3DERR_INVALIDCALL, sprite->End() ) << "an end without a beginning changes nothing";
	// The refused call is recorded too. As it is the newest record, no state change or draw was
	// sent to the device after it.
	EXPECT_EQ( "Sprite::End()", device->GetCalls().back().Text() );
	sprite->Release();

	ID3DXLine* line = nullptr;
	D3DXCreateLine( device, &line );
	const D3DXVECTOR2 points[ 2 ] = { { 0, 0 }, { 5, 5 } };
	EXPECT_EQ( D3DERR_INVALIDCALL, line->Draw( points, 2, 0xFFFFFFFFu ) ) << "not begun";
	EXPECT_EQ( D3DERR_INVALIDCALL, line->End() );
	line->Release();
}

TEST_F(Direct3DLayerTest, LocksHandOutRowsOfTheRectangle)
{
	IDirect3DTexture9* texture = MakeTexture( 8, 4 );
	D3DLOCKED_RECT locked = {};
	// Left, top, right, bottom, with the last two exclusive: 3 texels wide and 2 high, beginning
	// at texel (2, 1).
	const RECT rect = { 2, 1, 5, 3 };
	ASSERT_EQ( D3D_OK, texture->LockRect( 0, &locked, &rect, 0 ) );
	// 8 texels of 4 bytes make 32. The pitch spans the whole texture's row and not the 3 locked
	// texels, which would be 12.
	EXPECT_EQ( 32, locked.Pitch ) << "the pitch is in bytes";
	EXPECT_EQ( D3DERR_INVALIDCALL, texture->LockRect( 0, &locked, nullptr, 0 ) ) << "locked already";
	// Written through the first lock's pointer, although the refused second lock was given the
	// same structure; a refusal must therefore leave the structure untouched.
	static_cast< std::uint32_t* >( locked.pBits )[ 0 ] = 0x11223344u;
	// The step to the next row is made on a byte pointer because the pitch counts bytes. Row 1,
	// texel 2 of the rectangle is texel (2 + 2, 1 + 1) = (4, 2) of the texture.
	reinterpret_cast< std::uint32_t* >( static_cast< unsigned char* >( locked.pBits ) + locked.Pitch )[ 2 ] = 0x55667788u;
	EXPECT_EQ( D3D_OK, texture->UnlockRect( 0 ) );
	EXPECT_EQ( D3DERR_INVALIDCALL, texture->UnlockRect( 0 ) );
	EXPECT_EQ( 0x11223344u, TexelAt( texture, 2, 1 ) );
	EXPECT_EQ( 0x55667788u, TexelAt( texture, 4, 2 ) );

	// In turn: left of the texture, right edge 9 beyond the width of 8, an empty rectangle with
	// left equal to right, and bottom edge 5 beyond the height of 4. They are refused, not
	// clipped.
	const RECT outside[] = { { -1, 0, 2, 2 }, { 0, 0, 9, 1 }, { 3, 3, 3, 4 }, { 0, 2, 8, 5 } };
	for( const RECT& r : outside )
		EXPECT_EQ( D3DERR_INVALIDCALL, texture->LockRect( 0, &locked, &r, 0 ) ) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
	// With the switch on, even a lock of the whole unlocked texture fails, which lets tests reach
	// the failure paths of code that locks.
	device->SetFailLocks( true );
	EXPECT_EQ( D3DERR_INVALIDCALL, texture->LockRect( 0, &locked, nullptr, 0 ) );
	device->SetFailLocks( false );
	texture->Release();
}

TEST_F(Direct3DLayerTest, TexturesHaveOneLevelOfASizeTheDeviceTakes)
{
	IDirect3DTexture9* texture = nullptr;
	// Zero levels is the usual Direct3D request for a full mipmap chain. It is refused here and
	// not quietly turned into one level.
	EXPECT_EQ( D3DERR_INVALIDCALL, D3DXCreateTexture( device, 4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ) );
	EXPECT_EQ( D3DERR_INVALIDCALL, D3DXCreateTexture( device, 0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ) );
	EXPECT_EQ( D3DERR_INVALIDCALL, D3DXCreateTexture( device, MAX_TEXTURE_SIDE + 1, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ) );
	EXPECT_EQ( D3DERR_INVALIDCALL, D3DXCreateTexture( device, 4, 4, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, &texture ) );
	EXPECT_EQ( nullptr, texture );
	// The largest side itself is still accepted, while one more was refused above; a height of 1
	// keeps the texture small.
	texture = MakeTexture( MAX_TEXTURE_SIDE, 1 );
	D3DSURFACE_DESC desc = {};
	EXPECT_EQ( D3D_OK, texture->GetLevelDesc( 0, &desc ) );
	EXPECT_EQ( MAX_TEXTURE_SIDE, desc.Width );
	EXPECT_EQ( D3DERR_INVALIDCALL, texture->GetLevelDesc( 1, &desc ) );
	texture->Release();
}

// A scaled copy takes, for every target texel, the source texel under its
// centre; right and bottom edges are exclusive.
TEST_F(Direct3DLayerTest, SurfaceCopiesAreScaledNearest)
{
	IDirect3DTexture9* source = MakeTexture( 2, 2 );
	IDirect3DTexture9* target = MakeTexture( 6, 6 );
	D3DLOCKED_RECT locked;
	source->LockRect( 0, &locked, nullptr, 0 );
	// Indexing straight on works because a row of 2 texels is 8 bytes with no padding, so index 2
	// is the first texel of the second row.
	std::uint32_t* texels = static_cast< std::uint32_t* >( locked.pBits );
	texels[ 0 ] = 0xFF000001u;
	texels[ 1 ] = 0xFF000002u;
	texels[ 2 ] = 0xFF000003u;
	texels[ 3 ] = 0xFF000004u;
	source->UnlockRect( 0 );

	IDirect3DSurface9* from = nullptr;
	IDirect3DSurface9* to = nullptr;
	source->GetSurfaceLevel( 0, &from );
	target->GetSurfaceLevel( 0, &to );
	// A 4 x 4 area, so each source texel fills 2 x 2. Column 2 of the target is the area's second:
	// its centre 1.5 * 2 / 4 = 0.75 lies in source texel 0. The next gives 2.5 * 2 / 4 = 1.25 and
	// takes texel 1.
	const RECT into = { 1, 1, 5, 5 };
	ASSERT_EQ( D3D_OK, D3DXLoadSurfaceFromSurface( to, nullptr, &into, from, nullptr, nullptr, D3DX_FILTER_POINT, 0 ) );
	const std::vector< std::uint32_t > expected = {
		0, 0, 0, 0, 0, 0,
		0, 0xFF000001u, 0xFF000001u, 0xFF000002u, 0xFF000002u, 0,
		0, 0xFF000001u, 0xFF000001u, 0xFF000002u, 0xFF000002u, 0,
		0, 0xFF000003u, 0xFF000003u, 0xFF000004u, 0xFF000004u, 0,
		0, 0xFF000003u, 0xFF000003u, 0xFF000004u, 0xFF000004u, 0,
		0, 0, 0, 0, 0, 0 };
	// The ring of zeros shows both that nothing outside the area is written and that a new texture
	// starts out as zero.
	EXPECT_EQ( expected, Texels( target ) );

	// Shrinking: a 6 x 6 area into 3 x 3 takes every second texel from the
	// second on.
	IDirect3DTexture9* small = MakeTexture( 3, 3 );
	IDirect3DSurface9* smallSurface = nullptr;
	small->GetSurfaceLevel( 0, &smallSurface );
	// Null rectangles mean the whole surfaces. Target texel 0 has its centre at 0.5 * 6 / 3 = 1,
	// so the columns and rows read are 1, 3 and 5; the last of these is the zero border, which
	// gives the zeros in the expected result.
	ASSERT_EQ( D3D_OK, D3DXLoadSurfaceFromSurface( smallSurface, nullptr, nullptr, to, nullptr, nullptr, D3DX_FILTER_POINT, 0 ) );
	EXPECT_EQ( ( std::vector< std::uint32_t >{ 0xFF000001u, 0xFF000002u, 0, 0xFF000003u, 0xFF000004u, 0, 0, 0, 0 } ), Texels( small ) );

	// The right and bottom edges, 7, pass the side of 6. The copy is refused as a whole instead of
	// being cut to the surface.
	const RECT beyond = { 4, 4, 7, 7 };
	EXPECT_EQ( D3DERR_INVALIDCALL, D3DXLoadSurfaceFromSurface( to, nullptr, &beyond, from, nullptr, nullptr, D3DX_FILTER_POINT, 0 ) );
	// The areas are valid here; the filter is what is refused, so callers have to name the point
	// filter themselves.
	EXPECT_EQ( D3DERR_INVALIDCALL, D3DXLoadSurfaceFromSurface( to, nullptr, nullptr, from, nullptr, nullptr, D3DX_DEFAULT, 0 ) );

	smallSurface->Release();
	small->Release();
	from->Release();
	to->Release();
	source->Release();
	target->Release();
}

TEST_F(Direct3DLayerTest, TexturesFromFilesHoldArgbTexels)
{
	// Every channel differs and alpha varies by column, so swapped channels, swapped rows or
	// colours multiplied by alpha would all show in the texels.
	const std::string file = test::WritePicture( "d3d9_argb.png", 3, 2, [](int x, int y) {
		return CColor< unsigned char >( static_cast< unsigned char >( 10 + x ), static_cast< unsigned char >( 20 + y ), 30, static_cast< unsigned char >( 40 * ( x + 1 ) ) );
	} );
	D3DXIMAGE_INFO info = {};
	ASSERT_EQ( D3D_OK, D3DXGetImageInfoFromFile( file.c_str(), &info ) );
	EXPECT_EQ( 3u, info.Width );
	EXPECT_EQ( 2u, info.Height );
	EXPECT_EQ( D3DFMT_A8R8G8B8, info.Format );

	IDirect3DTexture9* texture = nullptr;
	ASSERT_EQ( D3D_OK, D3DXCreateTextureFromFileEx( device, file.c_str(), info.Width, info.Height, 1, D3DUSAGE_DYNAMIC, D3DFMT_UNKNOWN,
													  D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &texture ) );
	// Texel (2, 1) has alpha 40 * 3 = 0x78, red 12 = 0x0C, green 21 = 0x15 and blue 30 = 0x1E,
	// which gives 0x780C151E as the last word.
	EXPECT_EQ( ( std::vector< std::uint32_t >{ 0x280A141Eu, 0x500B141Eu, 0x780C141Eu, 0x280A151Eu, 0x500B151Eu, 0x780C151Eu } ), Texels( texture ) );
	texture->Release();

	// Only the picture's own size: nothing is scaled.
	EXPECT_EQ( D3DERR_INVALIDCALL, D3DXCreateTextureFromFileEx( device, file.c_str(), 6, 4, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
																D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture ) );
	// The variable still held the released texture's address before the refused call, so the call
	// itself has to clear it.
	EXPECT_EQ( nullptr, texture );
}

TEST_F(Direct3DLayerTest, PicturesThatCannotBeReadGiveNoTexture)
{
	test::CLogCapture log;
	const std::string text = test::WriteScratchFile( "d3d9_not_a_picture.png", "not a picture at all" );
	D3DXIMAGE_INFO info = {};
	EXPECT_EQ( D3DXERR_INVALIDDATA, D3DXGetImageInfoFromFile( text.c_str(), &info ) );
	EXPECT_TRUE( log.Contains( "Picture refused: " + text + " is neither a PNG nor a BMP picture" ) );
	// A missing file answers the same code as an unreadable one, so callers cannot tell the two
	// apart by the result.
	EXPECT_EQ( D3DXERR_INVALIDDATA, D3DXGetImageInfoFromFile( test::ScratchPath( "d3d9_missing.png" ).c_str(), &info ) );

	IDirect3DTexture9* texture = nullptr;
	EXPECT_EQ( D3DXERR_INVALIDDATA, D3DXCreateTextureFromFileEx( device, text.c_str(), 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
																 D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture ) );
	EXPECT_EQ( nullptr, texture );
}

// A picture wider than the device's textures is refused before its pixels
// are decoded.
TEST_F(Direct3DLayerTest, PicturesLargerThanTheDeviceTakesAreRefused)
{
	// Only the width is over the limit, by one; the single row keeps the file small.
	const std::string file = test::WritePicture( "d3d9_too_wide.png", MAX_TEXTURE_SIDE + 1, 1, [](int, int) { return CColor< unsigned char >(); } );
	test::CLogCapture log;
	D3DXIMAGE_INFO info = {};
	EXPECT_EQ( D3DXERR_INVALIDDATA, D3DXGetImageInfoFromFile( file.c_str(), &info ) );
	EXPECT_FALSE( log.Lines().empty() ) << "the refusal is logged";
	IDirect3DTexture9* texture = nullptr;
	// Asks for the texture without relying on the size query before it: creation checks the limit
	// by itself.
	EXPECT_EQ( D3DXERR_INVALIDDATA, D3DXCreateTextureFromFileEx( device, file.c_str(), 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
																 D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture ) );
	EXPECT_EQ( nullptr, texture );
}

// The picture read for a file's size serves the texture that follows, but
// never a file that changed in between.
TEST_F(Direct3DLayerTest, AChangedFileIsReadAgain)
{
	const std::string file = test::WritePicture( "d3d9_changing.png", 2, 2, [](int, int) { return CColor< unsigned char >( 255, 0, 0, 255 ); } );
	D3DXIMAGE_INFO info = {};
	ASSERT_EQ( D3D_OK, D3DXGetImageInfoFromFile( file.c_str(), &info ) );
	// The same name overwrites the first picture between the size query and the creation. Size and
	// colour both change, so a stale picture would show up as width 2 or as red texels.
	test::WritePicture( "d3d9_changing.png", 3, 1, [](int, int) { return CColor< unsigned char >( 0, 0, 255, 255 ); } );
	IDirect3DTexture9* texture = nullptr;
	// Sizes of 0 take the picture's own size, so the 2 x 2 read earlier does not get in the way;
	// the information is filled in again from the new file.
	ASSERT_EQ( D3D_OK, D3DXCreateTextureFromFileEx( device, file.c_str(), 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
													  D3DX_DEFAULT, 0, &info, nullptr, &texture ) );
	EXPECT_EQ( 3u, info.Width );
	EXPECT_EQ( ( std::vector< std::uint32_t >{ 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu } ), Texels( texture ) );
	texture->Release();
}

} // namespace
} // end of namespace d3d9
} // end of namespace vorn
