#ifndef TESTS_VORN_GFX_MEMORYSURFACE_H
#define TESTS_VORN_GFX_MEMORYSURFACE_H

// A small graphics back end in main memory, so that sprites, layers and the
// factory can be tested without a display. Surfaces behave as the shipped
// back ends do: Resize, Rotate and SetAlpha store the setting on the surface
// itself (unless the factory is told to derive copies), blits onto the
// screen are recorded, blits onto other surfaces copy pixels.

#include <map>
#include <string>
#include <vector>

#include "vorn/gfx/gfx.h"

namespace vorn {
namespace test {

class CGfxFactoryMemory;

// One blit onto the screen.
struct SDrawCall
{
	const IPixel* source = nullptr;
	std::string name;
	CRect< int > src;
	CRect< int > dst;
	float angle = 0;
	std::vector< float > color;
	bool turned = false;
	math::CVector2< float > centre;
};

class CPixelMemory : public IPixel
{
public:
	CPixelMemory(int w, int h, bool isScreen = false, CGfxFactoryMemory* factory = nullptr);
	~CPixelMemory() override;

	static int GetLiveCount() { return ourLive; }

	int GetType() const override { return 1; }
	bool IsEmpty() const override { return myPixels.width == 0 || myPixels.height == 0; }

	void PutPixel(int x, int y, const CColor< unsigned char >& color) override;
	CColor< unsigned char > GetPixel(int x, int y) const override;
	void Clean(const CRect< int >& rect) override;

	int GetWidth() const override { return myRect.w; }
	int GetHeight() const override { return myRect.h; }

	IPixel* Resize(int w, int h) override;
	void SetScale(float sx, float sy) override;
	math::CVector2< float > GetScale() const override { return math::CVector2< float >( myScaleX, myScaleY ); }
	IPixel* Rotate(float degrees) override;
	IPixel* SetAlpha(int alpha) override;
	IPixel* Clone() override;

	CPixelData GetPixelData() const override;
	CImageBuffer* GetPixelBuffer(bool markAllChanged) override { return &myPixels; }
	void SetPixelData(const CPixelData* data) override;

	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst, const math::CVector2< float >& centre) override;
	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst) override;
	bool BlitTo(IPixel* dest) override;

	IBrushBlittingInterface* GetBrushBlittingInterface() override { return nullptr; }

	void SetRect(const CRect< int >& rect) override { myRect = rect; }
	CRect< int > GetRect() const override { return myRect; }
	bool HasSubRect() const override;
	int GetFullWidth() const override { return myPixels.width; }
	int GetFullHeight() const override { return myPixels.height; }
	int GetRectX() const override { return myRect.x; }
	int GetRectY() const override { return myRect.y; }

	void SetProperty(unsigned int id, const CAnyContainer& value) override;
	std::string GetFileName() const override { return myName; }
	std::vector< float > GetColor() const override { return myColor; }
	void SetColor(const std::vector< float >& color) override;
	void AddDirtyRect(const CRect< int >& rect) override { myDirtyRects.push_back( rect ); }
	void EndStaticLayers() override { staticEnds.push_back( draws.size() ); }

	void SetFileName(const std::string& name) { myName = name; }
	float GetAngle() const { return myAngle; }
	bool GetUseCamera() const { return myUseCamera; }
	void Fill(const CColor< unsigned char >& color);

	// Screen only.
	std::vector< SDrawCall > draws;
	// How many blits had been drawn at each mark of the layers that stay put.
	std::vector< size_t > staticEnds;
	std::vector< CRect< int > > myDirtyRects;

private:
	bool CopyPixelsTo(CPixelMemory* dest, const CRect< int >& src, const CRect< int >& dst) const;
	IPixel* Derived();

	static int ourLive;

	CImageBuffer myPixels;
	CRect< int > myRect;
	std::string myName;
	float myScaleX = 1;
	float myScaleY = 1;
	float myAngle = 0;
	std::vector< float > myColor;
	bool myUseCamera = true;
	bool myIsScreen;
	CGfxFactoryMemory* myFactory;
};

class CGfxFactoryMemory : public CGfxFactory
{
public:
	// A file the factory can "load": its size and the colour of every pixel.
	void AddImage(const std::string& file, int w, int h, const CColor< unsigned char >& fill = CColor< unsigned char >( 255, 255, 255, 255 ));

	IPixel* NewBuffer(int w, int h, const CColor< unsigned char >& fill) override;
	IPixel* NewBuffer(int w, int h) override;
	IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey) override;
	IPixel* NewBuffer(const IPixel* source) override;
	void FreeImage(IPixel* surface) override;

	// Resize, Rotate and SetAlpha answer new surfaces instead of the surface
	// itself.
	bool deriveCopies = false;
	int loads = 0;
	int frees = 0;

private:
	struct SImage
	{
		int w;
		int h;
		CColor< unsigned char > fill;
	};
	std::map< std::string, SImage > myImages;
};

} // end of namespace test
} // end of namespace vorn

#endif
