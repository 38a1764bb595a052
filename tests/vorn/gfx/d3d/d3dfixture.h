#ifndef TESTS_VORN_GFX_D3D_D3DFIXTURE_H
#define TESTS_VORN_GFX_D3D_D3DFIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/vorn/gfx/d3d/recordingdevice.h"
#include "tests/vorn/gfx/scratchfile.h"
#include "vorn/gfx/d3d/d3dtexture.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/pngcodec.h"

namespace vorn {
namespace test {

// Puts the recording device in place of the software device while it lives.
class CRecordingDirect3D
{
public:
	CRecordingDirect3D() { d3d9::SetDirect3DMaker( &d3d9::MakeRecordingDirect3D ); }
	~CRecordingDirect3D()
	{
		d3d9::SetDirect3DMaker( nullptr );
		d3d9::GetRecordingOptions() = d3d9::CRecordingOptions();
	}
};

// The present parameters the graphics task gives its device.
inline d3d9::D3DPRESENT_PARAMETERS DeviceParameters(unsigned int width = 1024, unsigned int height = 768)
{
	d3d9::D3DPRESENT_PARAMETERS parameters = {};
	parameters.BackBufferWidth = width;
	parameters.BackBufferHeight = height;
	parameters.BackBufferFormat = d3d9::D3DFMT_X8R8G8B8;
	parameters.BackBufferCount = 1;
	parameters.SwapEffect = d3d9::D3DSWAPEFFECT_DISCARD;
	parameters.Windowed = d3d9::TRUE;
	parameters.PresentationInterval = d3d9::D3DPRESENT_INTERVAL_ONE;
	return parameters;
}

// The texels of a texture of our devices, A8R8G8B8; empty for any other.
inline std::vector< std::uint32_t > TextureTexels(const d3d9::IDirect3DTexture9* texture)
{
	const d3d9::CTexture* ours = dynamic_cast< const d3d9::CTexture* >( texture );
	if( ours == nullptr )
		return {};
	return std::vector< std::uint32_t >( ours->GetTexels(), ours->GetTexels() + ours->GetWidth() * ours->GetHeight() );
}

inline std::uint32_t TextureTexel(const d3d9::IDirect3DTexture9* texture, int x, int y)
{
	const d3d9::CTexture* ours = dynamic_cast< const d3d9::CTexture* >( texture );
	if( ours == nullptr || ours->GetTexels() == nullptr )
		return 0;
	return ours->GetTexels()[ static_cast< size_t >( y ) * ours->GetWidth() + x ];
}

// A recording device in the back end's device record, as the graphics task
// leaves it after creating one; texture records made meanwhile, the texture
// manager and the device go at the end.
class D3DDeviceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		direct3D = d3d9::Direct3DCreate9( d3d9::D3D_SDK_VERSION );
		d3d9::D3DPRESENT_PARAMETERS parameters = DeviceParameters();
		d3d9::IDirect3DDevice9* made = nullptr;
		ASSERT_EQ( d3d9::D3D_OK, direct3D->CreateDevice( d3d9::D3DADAPTER_DEFAULT, d3d9::D3DDEVTYPE_HAL, nullptr,
														 d3d9::D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &made ) );
		device = static_cast< d3d9::CRecordingDevice* >( made );
		impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myDevice = device;
		D3D_SetUploadFlag( false );
	}

	void TearDown() override
	{
		// Preloaded records go with the manager.
		if( CD3DTextureManager::HasSingleton() )
			D3D_DestroyTextureManager();
		EXPECT_FALSE( CAutoList< CD3DTexture >::HasList() ) << "a texture record of the test is left behind";
		D3D_ReleaseAllTextures();
		impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myDevice = nullptr;
		if( device )
		{
			EXPECT_EQ( 0u, device->Release() ) << "every texture of the test was given back";
		}
		if( direct3D )
		{
			EXPECT_EQ( 0u, direct3D->Release() );
		}
	}

	static std::vector< std::uint32_t > Texels(const d3d9::IDirect3DTexture9* texture) { return TextureTexels( texture ); }
	static std::uint32_t TexelAt(const d3d9::IDirect3DTexture9* texture, int x, int y) { return TextureTexel( texture, x, y ); }

	CRecordingDirect3D recording;
	d3d9::IDirect3D9* direct3D = nullptr;
	d3d9::CRecordingDevice* device = nullptr;
};

// A PNG of the given size in the scratch folder, every pixel (x, y) the
// colour the function gives.
template < class Pixel >
std::string WritePicture(const std::string& name, int width, int height, Pixel pixel)
{
	CPngImage image;
	image.width = width;
	image.height = height;
	// Sized once and filled in place: appending four bytes at a time makes
	// GCC's -O3 see an overflow in the vector's growth that cannot happen.
	image.rgba.resize( static_cast< size_t >( width ) * height * 4 );
	unsigned char* out = image.rgba.data();
	for( int y = 0; y < height; ++y )
		for( int x = 0; x < width; ++x )
		{
			const CColor< unsigned char > c = pixel( x, y );
			*out++ = c.r;
			*out++ = c.g;
			*out++ = c.b;
			*out++ = c.a;
		}
	const std::string path = ScratchPath( name );
	EXPECT_TRUE( WritePngFile( path, image ) );
	return path;
}

} // end of namespace test
} // end of namespace vorn

#endif
