#ifndef VORN_GFX_D3D_PIXELD3D_H
#define VORN_GFX_D3D_PIXELD3D_H

#include <string>
#include <vector>

#include "vorn/gfx/brushblittinginterface.h"
#include "vorn/gfx/pixel.h"

namespace vorn {

class CD3DTexture;
class CPixelScreenD3D;

// A surface over a rectangle of a Direct3D texture record. Drawn onto the
// screen it is a textured quad with its scale, rotation, colour multipliers
// and the camera (pixelscreend3d.cpp); drawn into (brushes, cleaning,
// whole pictures, copies) it changes the record's main-memory copy, which
// the graphics task uploads. Reading single pixels and cloning are not
// offered; those calls only log.
class CPixelD3D : public IPixel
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
	int GetWidth() const override { return myRect.w; }
	int GetHeight() const override { return myRect.h; }
	IPixel* Resize(int w, int h) override;
	void SetScale(float sx, float sy) override;
	math::CVector2< float > GetScale() const override;
	IPixel* Rotate(float degrees) override;
	IPixel* SetAlpha(int alpha) override;
	IPixel* Clone() override;
	CPixelData GetPixelData() const override;
	CImageBuffer* GetPixelBuffer(bool markAllChanged) override;
	void SetPixelData(const CPixelData* data) override;
	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst, const math::CVector2< float >& centre) override;
	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst) override;
	bool BlitTo(IPixel* dest) override;
	IBrushBlittingInterface* GetBrushBlittingInterface() override;
	void SetRect(const CRect< int >& rect) override { myRect = rect; }
	CRect< int > GetRect() const override { return myRect; }
	bool HasSubRect() const override { return myRect != myFullRect; }
	int GetFullWidth() const override { return myFullRect.w; }
	int GetFullHeight() const override { return myFullRect.h; }
	int GetRectX() const override { return myRect.x; }
	int GetRectY() const override { return myRect.y; }
	void SetProperty(unsigned int id, const CAnyContainer& value) override;
	bool SaveTo(const std::string& file) override;
	std::string GetFileName() const override;
	std::vector< float > GetColor() const override;
	void SetColor(const std::vector< float >& color) override;

	virtual bool IsScreen() const { return false; }
	// The rectangle moved by the surface rectangle's position and cut at its
	// right and bottom edges; left and top are not cut.
	CRect< int > ClipRect(const CRect< int >& rect) const;

	CD3DTexture* GetRecord() const { return myRecord; }
	// A record with a texture behind the surface (the screen has none).
	bool HasTexture() const;
	float GetAngle() const { return myAngle; }
	bool UsesCamera() const { return myUseCamera; }
	// Properties 130 and 131 (0 until set).
	int GetPropertyPair(int which) const;

protected:
	friend class CPixelScreenD3D;

	// The screen path of BlitTo (pixelscreend3d.cpp).
	bool BlitToScreen(CPixelScreenD3D* screen, const CRect< int >& src, const CRect< int >& dst);
	bool CopyToTexture(CPixelD3D* target, const CRect< int >& src, const CRect< int >& dst);

	CD3DTexture* myRecord;
	CRect< int > myRect;
	CRect< int > myFullRect;
	std::string myName;
	float myAngle;
	float myScaleX;
	float myScaleY;
	bool myUseCamera;
	float myColor[ 4 ];
	int* myPropertyPair;
};

} // end of namespace vorn

#endif
