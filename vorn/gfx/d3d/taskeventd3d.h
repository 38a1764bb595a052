#ifndef VORN_GFX_D3D_TASKEVENTD3D_H
#define VORN_GFX_D3D_TASKEVENTD3D_H

#include "vorn/gfx/sdleventtask.h"

namespace vorn {

// The Direct3D back end's event task: the pointer maps from window pixels
// to the internal 1024 x 768 screen that the picture is stretched from.
class CTaskEventD3D : public CSdlEventTask
{
protected:
	math::CVector2< int > MapPosition(const math::CVector2< int >& position) const override;
	math::CVector2< int > MapMotion(const math::CVector2< int >& motion) const override;
};

} // end of namespace vorn

#endif
