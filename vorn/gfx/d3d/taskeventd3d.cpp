#include "vorn/gfx/d3d/taskeventd3d.h"

#include "vorn/gfx/d3d/globald3d.h"

namespace vorn {

math::CVector2< int > CTaskEventD3D::MapPosition(const math::CVector2< int >& position) const
{
	return impl::CGlobalD3D::GetSingleton()->GetTransform().MapToInternal( position );
}

// Positions and motions scale alike: the picture is stretched over the
// whole window.
math::CVector2< int > CTaskEventD3D::MapMotion(const math::CVector2< int >& motion) const
{
	return impl::CGlobalD3D::GetSingleton()->GetTransform().MapToInternal( motion );
}

} // end of namespace vorn
