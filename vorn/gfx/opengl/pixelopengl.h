#ifndef VORN_GFX_OPENGL_PIXELOPENGL_H
#define VORN_GFX_OPENGL_PIXELOPENGL_H

#include <string>
#include <vector>

#include "vorn/gfx/brushblittinginterface.h"
#include "vorn/gfx/pixel.h"

namespace vorn {

class COpenGLTexture;

// A surface over a rectangle of an OpenGL texture. Drawn onto the screen it
// is a textured quad with scale, rotation, colour and the camera; drawn into
// (brushes, cleaning, copies) it changes the texture's main-memory copy,
// which goes up to OpenGL once per frame.
class CPixelOpenGL : public IPixel
{
public:
	class CBrushBlittingInterfaceOpenGL : public IBrushBlittingInterface
	{
	public:
		void Blit(IPixel* surface, const CImageBuffer* buffer, const math::CVector2< int >& position,
				  const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit) override;
	};

	// Takes over one reference to the texture, which may be null.
	explicit CPixelOpenGL(COpenGLTexture* texture, const std::string& name = "");
	~CPixelOpenGL() override;

	int GetType() const override { return PIXEL_TYPE_OPENGL; }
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
	using IPixel::BlitTo;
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
	// The rectangle moved into the surface's rectangle and cut at its right
	// and bottom edges; the left and top are not clamped.
	CRect< int > ClipRect(const CRect< int >& rect) const;

	COpenGLTexture* GetTexture() const { return myTexture; }
	float GetAngle() const { return myAngle; }
	bool UsesCamera() const { return myUseCamera; }

protected:
	void DrawToScreen(const CRect< int >& src, const CRect< int >& dst);
	bool CopyToTexture(CPixelOpenGL* dest, const CRect< int >& src, const CRect< int >& dst);

	COpenGLTexture* myTexture;
	CRect< int > myRect;
	CRect< int > myFullRect;
	std::string myName;
	float myAngle;
	float myScaleX;
	float myScaleY;
	bool myUseCamera;
	float myColor[ 4 ];
};

// The window itself: cleared before the first drawing of a frame and
// presented at its end. Its size is the virtual screen's.
class CPixelScreenOpenGL : public CPixelOpenGL
{
public:
	CPixelScreenOpenGL();
	~CPixelScreenOpenGL() override;

	bool IsEmpty() const override { return false; }
	void PutPixel(int x, int y, const CColor< unsigned char >& color) override;
	CColor< unsigned char > GetPixel(int x, int y) const override;
	void Clean(const CRect< int >& rect) override;
	IPixel* Resize(int w, int h) override;
	IPixel* Rotate(float degrees) override;
	IPixel* SetAlpha(int alpha) override;
	IPixel* Clone() override;
	CPixelData GetPixelData() const override { return CPixelData(); }
	CImageBuffer* GetPixelBuffer(bool) override { return nullptr; }
	void SetPixelData(const CPixelData*) override {}
	using IPixel::BlitTo;
	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst) override;
	bool BlitTo(IPixel* dest) override;
	void SetProperty(unsigned int, const CAnyContainer&) override {}
	bool SaveTo(const std::string& file) override;
	std::string GetFileName() const override { return myName; }
	void EndFrame() override;

	bool IsScreen() const override { return true; }

	// Clears the window before the first drawing of a frame.
	void BeginFrame();
	bool HasFrameBegun() const { return myFrameBegun; }

private:
	bool myFrameBegun;
};

} // end of namespace vorn

#endif
