#ifndef VORN_GFX_OPENGL_TASKEVENTOPENGL_H
#define VORN_GFX_OPENGL_TASKEVENTOPENGL_H

#include "vorn/gfx/sdleventtask.h"

namespace vorn {

// The OpenGL back end's event task: the pointer maps from window pixels to
// the virtual screen.
class CTaskEventOpenGL : public CSdlEventTask
{
public:
	CTaskEventOpenGL();

protected:
	math::CVector2< int > MapPosition(const math::CVector2< int >& position) const override;
	math::CVector2< int > MapMotion(const math::CVector2< int >& motion) const override;
};

} // end of namespace vorn

#endif
