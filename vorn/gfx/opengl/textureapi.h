#ifndef VORN_GFX_OPENGL_TEXTUREAPI_H
#define VORN_GFX_OPENGL_TEXTUREAPI_H

namespace vorn {

// The OpenGL calls that textures make. Pixels are 8-bit RGBA rows without
// padding. Tests put a recording stand-in in place where no context exists.
class ITextureApi
{
public:
	virtual ~ITextureApi() {}
	// A new texture name with linear filters and clamped edges, holding the
	// pixels, or zeros when pixels is null.
	virtual unsigned int Create(int width, int height, const unsigned char* pixels) = 0;
	virtual void Replace(unsigned int name, int x, int y, int width, int height, const unsigned char* pixels) = 0;
	virtual void Destroy(unsigned int name) = 0;
	// The largest width or height the driver takes.
	virtual int GetMaxSize() = 0;
};

// The current calls: OpenGL's own unless a stand-in was set. Setting null
// brings OpenGL's back; the caller keeps ownership of a stand-in.
ITextureApi* GetTextureApi();
void SetTextureApi(ITextureApi* api);

} // end of namespace vorn

#endif
