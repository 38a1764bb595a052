#ifndef VORN_GFX_OPENGL_PIXELOPENGL_H
#define VORN_GFX_OPENGL_PIXELOPENGL_H

#include <string>
#include <vector>

#include "vorn/gfx/brushblittinginterface.h"
#include "vorn/gfx/screensurface.h"
#include "vorn/gfx/texturesurface.h"

namespace vorn {

class COpenGLTexture;

// A surface over a rectangle of an OpenGL texture. Drawn onto the screen it
// is a textured quad with scale, rotation, colour and the camera; drawn into
// (brushes, cleaning, copies) it changes the texture's main-memory copy,
// which goes up to OpenGL once per frame.
class CPixelOpenGL : public CTextureSurface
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
	// The part of the texture shown is drawn at w x h.
	IPixel* Resize(int w, int h) override;
	IPixel* Rotate(float degrees) override;
	IPixel* SetAlpha(int alpha) override;
	IPixel* Clone() override;
	CPixelData GetPixelData() const override;
	CImageBuffer* GetPixelBuffer(bool markAllChanged) override;
	void SetPixelData(const CPixelData* data) override;
	using CTextureSurface::BlitTo;
	bool BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst) override;
	IBrushBlittingInterface* GetBrushBlittingInterface() override;
	std::string GetFileName() const override;

	COpenGLTexture* GetTexture() const { return myTexture; }

protected:
	// The texture's cache, seeded from its file when it has none yet.
	bool ReadSavedPixels(CPixelData& pixels) const override;
	void DrawToScreen(const CRect< int >& src, const CRect< int >& dst);
	bool CopyToTexture(CPixelOpenGL* dest, const CRect< int >& src, const CRect< int >& dst);

	COpenGLTexture* myTexture;
};

// The window itself: the quads blitted onto it during a frame are composed
// into it (through the kept picture of the screen where that serves) and
// presented at the frame's end. Its size is the virtual screen's.
class CPixelScreenOpenGL : public CScreenSurface< CPixelOpenGL >
{
public:
	CPixelScreenOpenGL();
	~CPixelScreenOpenGL() override;

	// Unlike the Direct3D screen, it answers the pixel-data calls quietly.
	CPixelData GetPixelData() const override { return CPixelData(); }
	CImageBuffer* GetPixelBuffer(bool) override { return nullptr; }
	void SetPixelData(const CPixelData*) override {}
	void EndFrame() override;
	void EndStaticLayers() override;

	// Marks the frame begun at its first drawing.
	void BeginFrame();
	bool HasFrameBegun() const { return myFrameBegun; }

private:
	bool myFrameBegun;
};

} // end of namespace vorn

#endif
