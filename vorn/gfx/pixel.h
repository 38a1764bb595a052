#ifndef VORN_GFX_PIXEL_H
#define VORN_GFX_PIXEL_H

#include <string>
#include <vector>

#include "vorn/gfx/rect.h"
#include "vorn/utils/color/color.h"
#include "vorn/utils/containers/array2d/array2d.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {

class CAnyContainer;
class CImageBuffer;
class IBrushBlittingInterface;

typedef CArray2D< CColor< unsigned char > > CPixelData;

// Surface kinds, the answers of IPixel::GetType.
enum
{
	PIXEL_TYPE_NULL = 0,
	PIXEL_TYPE_D3D = 2,
	PIXEL_TYPE_OPENGL = 3
};

// Property ids of IPixel::SetProperty.
enum
{
	// bool: blits to the screen go through the current camera (the default)
	// or are placed in plain screen coordinates.
	PIXEL_PROPERTY_USE_CAMERA = 128,
	// CColor<unsigned char>: red, green and blue become the first three colour
	// multipliers.
	PIXEL_PROPERTY_COLOR = 129
};

// A drawable surface: a loaded image, an off-screen buffer or the window's
// back buffer. Surfaces are made and freed by the current graphics factory
// (Gfx::NewBuffer, Gfx::LoadImage, Gfx::FreeImage); nobody deletes one
// directly.
//
// Resize, Rotate and SetAlpha answer the surface to draw from then on. A back
// end may store the setting and answer the surface itself, or answer a new
// surface, which the caller then owns and frees before deriving again.
class IPixel
{
public:
	virtual ~IPixel() {}

	virtual bool IsNull() const { return false; }
	virtual int GetType() const = 0;
	// No pixels behind the surface (no texture).
	virtual bool IsEmpty() const = 0;

	virtual void PutPixel(int x, int y, const CColor< unsigned char >& color) = 0;
	virtual CColor< unsigned char > GetPixel(int x, int y) const = 0;
	// Clears the rectangle, relative to the current rectangle and clipped to
	// it, to transparent black.
	virtual void Clean(const CRect< int >& rect) = 0;

	virtual int GetWidth() const = 0;
	virtual int GetHeight() const = 0;

	virtual IPixel* Resize(int w, int h) = 0;
	virtual void SetScale(float sx, float sy) {}
	virtual math::CVector2< float > GetScale() const { return math::CVector2< float >( 1.0f, 1.0f ); }
	// Turned by (360 - degrees) x 0.017453292 radians.
	virtual IPixel* Rotate(float degrees) = 0;
	virtual IPixel* SetAlpha(int alpha) = 0;
	virtual IPixel* Clone() = 0;

	virtual CPixelData GetPixelData() const = 0;
	// Direct access to the pixel words, or null when the surface has none.
	virtual CImageBuffer* GetPixelBuffer(bool markAllChanged) { return nullptr; }
	virtual void SetPixelData(const CPixelData* data) {}

	// As the three-argument BlitTo, turning the picture by the surface's
	// angle about the centre point.
	virtual bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst, const math::CVector2< float >& centre)
	{
		return BlitTo( dest, src, dst );
	}
	// Draws the src part of the current rectangle at dst in dest.
	virtual bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst) = 0;
	virtual bool BlitTo(IPixel* dest) = 0;

	virtual IBrushBlittingInterface* GetBrushBlittingInterface() = 0;

	// The part of the image that the surface shows.
	virtual void SetRect(const CRect< int >& rect) = 0;
	virtual CRect< int > GetRect() const = 0;
	virtual bool HasSubRect() const = 0;
	virtual int GetFullWidth() const = 0;
	virtual int GetFullHeight() const = 0;
	virtual int GetRectX() const = 0;
	virtual int GetRectY() const = 0;

	virtual void SetProperty(unsigned int id, const CAnyContainer& value) {}

	virtual bool SaveTo(const std::string& file) { return false; }
	virtual std::string GetFileName() const { return ""; }

	// Red, green, blue and alpha multipliers, each 0..1.
	virtual std::vector< float > GetColor() const { return std::vector< float >(); }
	virtual void SetColor(const std::vector< float >& color) {}

	// On the screen surface: presents the frame when anything was drawn.
	virtual void EndFrame() {}
	// On the screen surface: what was drawn so far this frame are the
	// layers that stay put, whose picture a back end may keep.
	virtual void EndStaticLayers() {}
	virtual void AddDirtyRect(const CRect< int >& rect) {}
};

// The surface that stands in for every missing one, so that no caller ever
// holds a null surface pointer. There is one for the whole run; it is never
// freed.
class CPixelNull : public IPixel
{
public:
	static CPixelNull* GetSingleton();

	bool IsNull() const override { return true; }
	int GetType() const override { return PIXEL_TYPE_NULL; }
	bool IsEmpty() const override { return true; }

	void PutPixel(int x, int y, const CColor< unsigned char >& color) override {}
	CColor< unsigned char > GetPixel(int x, int y) const override;
	void Clean(const CRect< int >& rect) override {}

	int GetWidth() const override { return 0; }
	int GetHeight() const override { return 0; }

	IPixel* Resize(int w, int h) override { return this; }
	IPixel* Rotate(float degrees) override { return this; }
	IPixel* SetAlpha(int alpha) override { return this; }
	IPixel* Clone() override { return this; }

	CPixelData GetPixelData() const override;

	using IPixel::BlitTo;
	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst) override { return false; }
	bool BlitTo(IPixel* dest) override { return false; }

	IBrushBlittingInterface* GetBrushBlittingInterface() override { return nullptr; }

	void SetRect(const CRect< int >& rect) override {}
	CRect< int > GetRect() const override { return CRect< int >( 0, 0, 0, 0 ); }
	bool HasSubRect() const override { return false; }
	int GetFullWidth() const override { return 0; }
	int GetFullHeight() const override { return 0; }
	int GetRectX() const override { return 0; }
	int GetRectY() const override { return 0; }

	bool SaveTo(const std::string& file) override { return false; }

private:
	CPixelNull() {}
};

} // end of namespace vorn

#endif
