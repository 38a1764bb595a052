#ifndef TESTS_VORN_GFX_D3D_RECORDINGDEVICE_H
#define TESTS_VORN_GFX_D3D_RECORDINGDEVICE_H

#include <map>
#include <string>
#include <vector>

#include "vorn/gfx/d3d/d3d9device.h"

namespace vorn {
namespace d3d9 {

// One call on the recording device: its name, its arguments as text (the
// platform's names for constants, "texture#2" for the second texture the
// device made), its result, and what it drew.
struct CRecordedCall
{
	std::string name;
	std::vector< std::string > arguments;
	HRESULT result = D3D_OK;
	std::vector< CVertex > vertices;
	std::vector< D3DXVECTOR2 > points;
	D3DCOLOR color = 0;

	// "SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)"
	std::string Text() const;
};

// The device of the tests: it keeps every call in order, with its
// arguments, the vertices and polylines it was given and the textures'
// contents (in the textures themselves), and draws nothing. A test may make
// calls fail and drive the device through loss (CDevice's hooks).
class CRecordingDevice : public CDevice
{
public:
	explicit CRecordingDevice(const D3DPRESENT_PARAMETERS& parameters);

	HRESULT TestCooperativeLevel() override;
	HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
	HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
	HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
	HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
	HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
	HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override;
	HRESULT SetFVF(DWORD format) override;
	HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
	HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
	HRESULT BeginScene() override;
	HRESULT EndScene() override;
	HRESULT Present(const RECT* source, const RECT* dest, HWND destWindowOverride, const void* dirtyRegion) override;
	HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
	HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
						  IDirect3DTexture9** texture, void* sharedHandle) override;
	HRESULT DrawLines(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color) override;

	bool LocksFail() const override { return myFailLocks; }
	void OnSpriteEnd() override;
	void OnTextureLock(const CTexture* texture, const RECT& rect, DWORD flags) override;
	void OnTextureUnlock(const CTexture* texture) override;

	const std::vector< CRecordedCall >& GetCalls() const { return myCalls; }
	// Every call's Text, in order.
	std::vector< std::string > GetCallTexts() const;
	// The calls with this name.
	std::vector< const CRecordedCall* > Find(const std::string& name) const;
	void ClearCalls() { myCalls.clear(); }

	// "texture#N" for the device's N-th texture, "null" for none.
	std::string NameOf(const IDirect3DTexture9* texture) const;

	void SetFailLocks(bool fail) { myFailLocks = fail; }
	void SetFailTextureCreation(bool fail) { myFailTextureCreation = fail; }
	void SetFailBeginScene(bool fail) { myFailBeginScene = fail; }

protected:
	~CRecordingDevice() override;

private:
	CRecordedCall& Add(const std::string& name, std::vector< std::string > arguments, HRESULT result);

	std::vector< CRecordedCall > myCalls;
	std::map< const IDirect3DTexture9*, int > myTextureNumbers;
	int myTexturesMade;
	bool myFailLocks;
	bool myFailTextureCreation;
	bool myFailBeginScene;
};

// What the tests set before the graphics task makes its device.
struct CRecordingOptions
{
	bool failDeviceCreation = false;
};
CRecordingOptions& GetRecordingOptions();

// For SetDirect3DMaker: Direct3D objects that make recording devices.
IDirect3D9* MakeRecordingDirect3D();

// The recording device made last while it lives, else null.
CRecordingDevice* GetRecordingDevice();

} // end of namespace d3d9
} // end of namespace vorn

#endif
