#ifndef VORN_GFX_TEXTURESURFACE_H
#define VORN_GFX_TEXTURESURFACE_H

#include <string>
#include <vector>

#include "vorn/gfx/pixel.h"

namespace vorn {

// What the surfaces of both back ends share: a rectangle of a texture beside
// the texture's full size, the name of the file it came from, and how it is
// drawn onto the screen (scale, rotation, colour multipliers and whether the
// camera moves it). Saving reads the texture's pixels through the back end:
// its packed cache on one side, its locked rows on the other.
class CTextureSurface : public IPixel
{
public:
	int GetWidth() const override { return myRect.w; }
	int GetHeight() const override { return myRect.h; }
	void SetScale(float sx, float sy) override;
	math::CVector2< float > GetScale() const override;
	void SetRect(const CRect< int >& rect) override { myRect = rect; }
	CRect< int > GetRect() const override { return myRect; }
	bool HasSubRect() const override { return myRect != myFullRect; }
	int GetFullWidth() const override { return myFullRect.w; }
	int GetFullHeight() const override { return myFullRect.h; }
	int GetRectX() const override { return myRect.x; }
	int GetRectY() const override { return myRect.y; }
	// Whether the camera moves the surface, and its colour multipliers (the
	// alpha stays); other properties are not used.
	void SetProperty(unsigned int id, const CAnyContainer& value) override;
	using IPixel::BlitTo;
	// The whole surface at its own size.
	bool BlitTo(IPixel* dest) override;
	// Only to a name ending in "png": the whole texture's pixels.
	bool SaveTo(const std::string& file) override;
	// Red, green, blue and alpha multipliers; a list of another length is
	// not taken.
	std::vector< float > GetColor() const override;
	void SetColor(const std::vector< float >& color) override;

	virtual bool IsScreen() const { return false; }
	// The rectangle moved into the surface's rectangle and cut at its right
	// and bottom edges; the left and top are not clamped.
	CRect< int > ClipRect(const CRect< int >& rect) const
	{
		CRect< int > result( rect.x + myRect.x, rect.y + myRect.y, rect.w, rect.h );
		if( result.x + result.w > myRect.x + myRect.w )
			result.w = myRect.x + myRect.w - result.x;
		if( result.y + result.h > myRect.y + myRect.h )
			result.h = myRect.y + myRect.h - result.y;
		return result;
	}

	float GetAngle() const { return myAngle; }
	bool UsesCamera() const { return myUseCamera; }

protected:
	explicit CTextureSurface(const std::string& name);

	// What Clean changes: the rectangle moved into the surface's rectangle
	// and cut to it and to the texture (0, 0, width, height).
	CRect< int > CleanArea(const CRect< int >& rect, int textureWidth, int textureHeight) const;

	// The whole texture's pixels for SaveTo; false where it has none.
	virtual bool ReadSavedPixels(CPixelData& pixels) const = 0;

	CRect< int > myRect;
	CRect< int > myFullRect;
	std::string myName;
	float myAngle;
	float myScaleX;
	float myScaleY;
	bool myUseCamera;
	float myColor[ 4 ];
};

} // end of namespace vorn

#endif
