#ifndef VORN_GFX_D3D_D3D9SOFTWARE_H
#define VORN_GFX_D3D_D3D9SOFTWARE_H

#include <cstdint>
#include <vector>

#include "vorn/gfx/d3d/d3d9device.h"

namespace vorn {
namespace d3d9 {

// The device the game runs with: it draws into a back buffer in main memory
// (d3d9rasterizer.h) and presents it by stretching it over the whole SDL
// window, whatever the window's size and pixel format. It needs the SDL
// window as its device window.
class CSoftwareDevice : public CDevice
{
public:
	explicit CSoftwareDevice(const D3DPRESENT_PARAMETERS& parameters);

	// The back buffer's words, A8R8G8B8, rows without padding.
	const std::uint32_t* GetBackBuffer() const { return myBackBuffer.data(); }

protected:
	void DoClear(D3DCOLOR color) override;
	void DoDrawTriangleStrip(const CVertex* vertices, UINT vertexCount) override;
	void DoDrawLines(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color) override;
	HRESULT DoPresent() override;
	void DoReset() override;
	bool TakesWindow(HWND window) const override { return window != nullptr; }

private:
	void MakeBackBuffer();

	std::vector< std::uint32_t > myBackBuffer;
	// Which back-buffer column and row each window pixel shows, for the
	// window size they were made for.
	std::vector< int > myColumns;
	std::vector< int > myRows;
};

// The Direct3D object of software devices; Direct3DCreate9 answers it unless
// a test put another maker in place.
IDirect3D9* MakeSoftwareDirect3D();

} // end of namespace d3d9
} // end of namespace vorn

#endif
