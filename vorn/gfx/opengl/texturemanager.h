#ifndef VORN_GFX_OPENGL_TEXTUREMANAGER_H
#define VORN_GFX_OPENGL_TEXTUREMANAGER_H

#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/texturemanager.h"

namespace vorn {

typedef CTextureManager< COpenGLTexture*, COpenGLTextureReleaser > COpenGLTextureManager;

inline COpenGLTextureManager* GetTextureManager() { return COpenGLTextureManager::GetSingleton(); }

// Logs what is left and deletes the manager; the entries' textures stay.
inline void DestroyTextureManager()
{
	COpenGLTextureManager* manager = COpenGLTextureManager::GetSingleton();
	manager->SetVerbose( true );
	delete manager;
}

} // end of namespace vorn

#endif
