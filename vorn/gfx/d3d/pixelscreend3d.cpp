/*
 * Turns blits into blended quads inside a scene that is opened on demand and closed once per
 * frame. BlitToScreen first asks BeginFrame and then hands over to DrawQuad, which applies scale,
 * camera and rotation in screen pixels before converting to clip space. The flag mySceneBegun ties
 * BeginFrame to EndFrame, and SetDevice clears it. DrawQuad draws on the device in CGlobalD3D
 * while the frame methods use the one given to SetDevice, so the two must be kept the same.
 */
#include "vorn/gfx/d3d/pixelscreend3d.h"

#include <algorithm>
#include <cmath>

#include "vorn/gfx/d3d/d3dtexture.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/gfx.h"
#include "vorn/log.h"

namespace vorn {

using namespace d3d9;

namespace {

static_assert( sizeof( CQuadVertex ) == 24, "the quad vertex is 24 bytes" );

// The format fixes the order position, diffuse, texture coordinates: 12 + 4 + 8 = 24 bytes.
// CQuadVertex must change together with it, or the device reads the wrong fields.
const DWORD quadFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A colour multiplier as a channel byte: times 255, cut toward zero, taken
// modulo 256.
std::uint32_t ChannelByte(float multiplier)
{
	// For example 0.5 gives 127, 2.0 gives 510 and so 254, and -1.0 gives -255 and so 1. Values
	// that an int cannot hold are answered with 0 first, because casting them would be undefined.
	const double value = static_cast< double >( multiplier ) * 255.0;
	if( !std::isfinite( value ) || std::fabs( value ) > 2147483647.0 )
		return 0;
	return static_cast< std::uint32_t >( static_cast< int >( value ) ) & 0xFFu;
}

struct CCorner
{
	float x;
	float y;
};

} // namespace

CPixelScreenD3D::CPixelScreenD3D()
	: CScreenSurface( "CPixelScreenD3D" )
	, myDevice( nullptr )
	, mySprite( nullptr )
	, mySceneBegun( false )
{
}

CPixelScreenD3D::CPixelScreenD3D(IDirect3DDevice9* device, ID3DXSprite* sprite)
	: CPixelScreenD3D()
{
	SetDevice( device, sprite );
}

void CPixelScreenD3D::SetDevice(IDirect3DDevice9* device, ID3DXSprite* sprite)
{
	myDevice = device;
	D3DVIEWPORT9 viewport;
	// With no device or no viewport the rectangles keep their last values.
	if( myDevice && SUCCEEDED( myDevice->GetViewport( &viewport ) ) )
		myRect = myFullRect = CRect< int >( static_cast< int >( viewport.X ), static_cast< int >( viewport.Y ),
											static_cast< int >( viewport.Width ), static_cast< int >( viewport.Height ) );
	mySprite = sprite;
	// A new or reset device has no scene begun.
	mySceneBegun = false;
}

bool CPixelScreenD3D::BeginFrame()
{
	if( myDevice == nullptr )
		return false;
	const HRESULT level = myDevice->TestCooperativeLevel();
	if( level != D3D_OK )
	{
		*CLog::GetSingleton() << "TestCooperativeLevel() failed - " << level << std::endl;
		return false;
	}
	if( !mySceneBegun )
	{
		// Set before the calls, so that a BeginScene that fails is not tried again, with another
		// clear, by each further blit of the frame.
		mySceneBegun = true;
		myDevice->Clear( 0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0 );
		if( myDevice->BeginScene() == D3DERR_INVALIDCALL )
			*CLog::GetSingleton() << "BeginScene failed" << std::endl;
	}
	return true;
}

void CPixelScreenD3D::EndFrame()
{
	// Without the sprite object only its end is left out: the frame is
	// presented all the same.
	if( myDevice == nullptr )
		return;
	impl::CGlobalD3D* global = impl::CGlobalD3D::GetSingleton();
	if( mySceneBegun )
	{
		mySceneBegun = false;
		if( global->GetDeviceInfo().myUseSpriteDevice && mySprite )
			mySprite->End();
		impl::CGlobalD3D::CPolygonOutlineList& outlines = global->GetOutlines();
		if( !outlines.IsEmpty() )
		{
			// The line object lives only for this frame, so none is left over to stand in the way
			// of a device reset. It has to draw before EndScene.
			ID3DXLine* line = nullptr;
			if( SUCCEEDED( D3DXCreateLine( myDevice, &line ) ) && line )
			{
				line->Begin();
				impl::DrawPolygonOutlines( outlines, line );
				line->End();
				line->Release();
			}
		}
		myDevice->EndScene();
	}
	myDevice->Present( nullptr, nullptr, nullptr, nullptr );
}

bool CPixelD3D::BlitToScreen(CPixelScreenD3D* screen, const CRect< int >& src, const CRect< int >& dst)
{
	// Asked at every blit, since the device can be lost in mid-frame; the blit is then dropped.
	if( !screen->BeginFrame() )
		return false;
	return screen->DrawQuad( *this, src, dst );
}

bool CPixelScreenD3D::DrawQuad(const CPixelD3D& source, const CRect< int >& src, const CRect< int >& dst)
{
	impl::CGlobalD3D* global = impl::CGlobalD3D::GetSingleton();
	IDirect3DDevice9* device = global->GetDeviceInfo().myDevice;
	const CD3DTexture* record = source.myRecord;
	if( device == nullptr || record == nullptr || record->myTexture == nullptr )
		return false;

	// Where the quad goes, in internal screen pixels.
	STransformedRect shown;
	shown.x = static_cast< float >( dst.x );
	shown.y = static_cast< float >( dst.y );
	// Scaling changes the size and not the position: 200 x 100 at (100, 50) with factors of 0.5
	// becomes 100 x 50 at the same corner.
	shown.w = static_cast< float >( dst.w ) * source.myScaleX;
	shown.h = static_cast< float >( dst.h ) * source.myScaleY;
	shown.angle = source.myAngle;
	if( source.myUseCamera )
	{
		const float rect[ 4 ] = { shown.x, shown.y, shown.w, shown.h };
		shown = Gfx::GetCamera()->TransformRect( rect, source.myAngle );
	}

	// Which texels it shows.
	const CRect< int > area = source.ClipRect( src );
	const int tx0 = area.x;
	const int ty0 = area.y;
	const int tx1 = std::min( area.x + area.w, record->myWidth );
	const int ty1 = std::min( area.y + area.h, record->myHeight );

	// Top left, top right, bottom left, bottom right; the centre below and the vertex list further
	// down rely on these indices.
	CCorner corners[ 4 ] = {
		{ shown.x, shown.y },
		{ shown.x + shown.w, shown.y },
		{ shown.x, shown.y + shown.h },
		{ shown.x + shown.w, shown.y + shown.h } };
	// Rotation must come before clip space, where x and y are divided by different sizes and a
	// turn would skew the quad. As y grows downwards, a positive angle turns clockwise: at a
	// quarter turn, a point 10 to the right of the middle moves to 10 below it.
	if( shown.angle != 0.0f )
	{
		const float cx = shown.x + 0.5f * ( corners[ 3 ].x - shown.x );
		const float cy = shown.y + 0.5f * ( corners[ 3 ].y - shown.y );
		const float cosine = std::cos( shown.angle );
		const float sine = std::sin( shown.angle );
		for( CCorner& corner : corners )
		{
			const float dx = corner.x - cx;
			const float dy = corner.y - cy;
			corner = CCorner{ cx + cosine * dx - sine * dy, cy + cosine * dy + sine * dx };
		}
	}

	// Clip space: x from -1 on the left, y from 1 at the top.
	const impl::CGlobalD3D::CCoordinateTransform& transform = global->GetTransform();
	// With 1024 x 768, the point (256, 192) becomes (-0.5, 0.5).
	const float width = static_cast< float >( transform.myInternalWidth );
	const float height = static_cast< float >( transform.myInternalHeight );
	for( CCorner& corner : corners )
		corner = CCorner{ corner.x / width * 2.0f - 1.0f, 1.0f - corner.y / height * 2.0f };

	// Multipliers 0, 1 and 2 land in the red, green and blue bytes, and 3 in the alpha byte at the
	// top.
	const D3DCOLOR diffuse = ChannelByte( source.myColor[ 3 ] ) << 24 | ChannelByte( source.myColor[ 0 ] ) << 16 |
							 ChannelByte( source.myColor[ 1 ] ) << 8 | ChannelByte( source.myColor[ 2 ] );

	// Both edges move by half a texel, so the span keeps its width: texels 0 to 64 of 128 give
	// 0.0039 and 0.5039. Direct3D 9 puts pixel centres on whole coordinates, and the shift brings
	// texel centres onto them.
	const float u0 = ( 0.5f + tx0 ) / record->myWidth;
	const float v0 = ( 0.5f + ty0 ) / record->myHeight;
	const float u1 = ( 0.5f + tx1 ) / record->myWidth;
	const float v1 = ( 0.5f + ty1 ) / record->myHeight;
	// As a triangle strip: bottom left, top left, bottom right, top right.
	const CQuadVertex quad[ 4 ] = {
		{ corners[ 2 ].x, corners[ 2 ].y, 1.0f, diffuse, u0, v1 },
		{ corners[ 0 ].x, corners[ 0 ].y, 1.0f, diffuse, u0, v0 },
		{ corners[ 3 ].x, corners[ 3 ].y, 1.0f, diffuse, u1, v1 },
		{ corners[ 1 ].x, corners[ 1 ].y, 1.0f, diffuse, u1, v0 } };

	device->SetTexture( 0, record->myTexture );
	device->SetRenderState( D3DRS_ALPHABLENDENABLE, FALSE );
	device->SetSamplerState( 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR );
	device->SetSamplerState( 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR );
	// Texture alpha times diffuse alpha makes SetAlpha work on pictures that have transparency of
	// their own; the blend factors below then lay the result over the back buffer.
	device->SetTextureStageState( 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE );
	device->SetTextureStageState( 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE );
	device->SetTextureStageState( 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE );
	device->SetRenderState( D3DRS_ALPHABLENDENABLE, TRUE );
	device->SetRenderState( D3DRS_SRCBLEND, D3DBLEND_SRCALPHA );
	device->SetRenderState( D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA );
	device->SetFVF( quadFormat );
	device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad, sizeof( CQuadVertex ) );
	// Goes back to the filters and the disabled blending that SetDeviceState set up, so that later
	// drawing does not inherit this quad's state.
	device->SetRenderState( D3DRS_ALPHABLENDENABLE, FALSE );
	device->SetSamplerState( 0, D3DSAMP_MINFILTER, D3DTEXF_POINT );
	device->SetSamplerState( 0, D3DSAMP_MAGFILTER, D3DTEXF_POINT );
	device->SetTextureStageState( 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1 );
	return true;
}

} // end of namespace vorn
