#ifndef VORN_GFX_D3D_PIXELD3D_H
#define VORN_GFX_D3D_PIXELD3D_H

#include <string>
#include <vector>

#include "vorn/gfx/brushblittinginterface.h"
#include "vorn/gfx/texturesurface.h"

namespace vorn {

class CD3DTexture;
class CPixelScreenD3D;

// A surface over a rectangle of a Direct3D texture record. Drawn onto the
// screen it is a textured quad with its scale, rotation, colour multipliers
// and the camera (pixelscreend3d.cpp); drawn into (brushes, cleaning,
// whole pictures, copies) it changes the record's main-memory copy, which
// the graphics task uploads. Reading single pixels and cloning are not
// offered; those calls only log.
class CPixelD3D : public CTextureSurface
{
public:
	class CBrushBlittingInterfaceD3D : public IBrushBlittingInterface
	{
	public:
		void Blit(IPixel* surface, const CImageBuffer* brush, const math::CVector2< int >& position,
				  const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit) override;
	};

	CPixelD3D();
	// Holds one count of the record (given back through D3D_FreeTexture).
	explicit CPixelD3D(CD3DTexture* record);
	CPixelD3D(CD3DTexture* record, const std::string& name);
	~CPixelD3D() override;

	bool IsNull() const override { return false; }
	int GetType() const override { return PIXEL_TYPE_D3D; }
	bool IsEmpty() const override;
	void PutPixel(int x, int y, const CColor< unsigned char >& color) override;
	CColor< unsigned char > GetPixel(int x, int y) const override;
	void Clean(const CRect< int >& rect) override;
	// Unlike the OpenGL surface, the scale is taken against the full texture.
	IPixel* Resize(int w, int h) override;
	IPixel* Rotate(float degrees) override;
	IPixel* SetAlpha(int alpha) override;
	IPixel* Clone() override;
	CPixelData GetPixelData() const override;
	CImageBuffer* GetPixelBuffer(bool markAllChanged) override;
	void SetPixelData(const CPixelData* data) override;
	using CTextureSurface::BlitTo;
	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst, const math::CVector2< float >& centre) override;
	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst) override;
	IBrushBlittingInterface* GetBrushBlittingInterface() override;
	// Only the Direct3D surface keeps properties 130 and 131 too.
	void SetProperty(unsigned int id, const CAnyContainer& value) override;
	std::string GetFileName() const override;

	CD3DTexture* GetRecord() const { return myRecord; }
	// A record with a texture behind the surface (the screen has none).
	bool HasTexture() const;
	// Properties 130 and 131 (0 until set).
	int GetPropertyPair(int which) const;

protected:
	friend class CPixelScreenD3D;

	// The texture's rows as GetPixelData reads them.
	bool ReadSavedPixels(CPixelData& pixels) const override;

	// The screen path of BlitTo (pixelscreend3d.cpp).
	bool BlitToScreen(CPixelScreenD3D* screen, const CRect< int >& src, const CRect< int >& dst);
	bool CopyToTexture(CPixelD3D* target, const CRect< int >& src, const CRect< int >& dst);

	CD3DTexture* myRecord;
	int* myPropertyPair;
};

} // end of namespace vorn

#endif
