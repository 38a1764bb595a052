#ifndef VORN_GFX_OPENGL_TEXTUREATLAS_H
#define VORN_GFX_OPENGL_TEXTUREATLAS_H

#include <memory>
#include <vector>

#include "vorn/gfx/opengl/pixelopengl.h"
#include "vorn/gfx/rect.h"

namespace vorn {

// Small blank surfaces that share a few large textures (pages), so that the
// many pictures of one kind on the screen go out in a handful of draw calls
// instead of one each. A page is cut into shelves of rows; a surface takes
// a place on a shelf with a transparent texel around it, so that filtering
// never carries a neighbour's pixels into its edges. A surface that goes
// gives its place back cleared; a page without surfaces is given back to
// the driver.
class COpenGLTextureAtlas
{
public:
	// The pages' side, and the largest surface (without its border) that
	// takes a place on them: a larger one has a texture of its own.
	static constexpr int PAGE_SIDE = 1024;
	static constexpr int LARGEST_SIDE = 256;

	COpenGLTextureAtlas();
	~COpenGLTextureAtlas();

	// A blank surface of w x h on a page, or null where it does not fit one
	// (too large, or the driver takes no page).
	CPixelOpenGL* NewSurface(int w, int h);

	// For checks and benchmarks.
	int GetPageCount() const { return static_cast< int >( myPages.size() ); }
	int GetSurfaceCount() const;

	class CPage;

private:
	friend class CAtlasSurface;
	void Give(CPage* page, const CRect< int >& place);

	std::vector< std::unique_ptr< CPage > > myPages;
};

// The back end's one atlas.
COpenGLTextureAtlas& GetTextureAtlas();

// A surface over a place on an atlas page. Its rectangle is the place; it
// answers for its own pixels only, as a surface of its own size would.
class CAtlasSurface : public CPixelOpenGL
{
public:
	CAtlasSurface(COpenGLTextureAtlas* atlas, COpenGLTextureAtlas::CPage* page, COpenGLTexture* texture, const CRect< int >& place);
	~CAtlasSurface() override;

	CPixelData GetPixelData() const override;
	void SetPixelData(const CPixelData* data) override;
	CImageBuffer* GetPixelBuffer(bool markAllChanged) override;

	const CRect< int >& GetPlace() const { return myPlace; }

private:
	COpenGLTextureAtlas* myAtlas;
	COpenGLTextureAtlas::CPage* myPage;
	CRect< int > myPlace;
};

} // end of namespace vorn

#endif
