#include "vorn/gfx/opengl/taskeventopengl.h"

#include "vorn/gfx/opengl/globalopengl.h"

namespace vorn {

CTaskEventOpenGL::CTaskEventOpenGL()
{
	// Every window listener registered so far starts from a gained focus.
	myBridge->OnFocusChange( false );
	myBridge->OnFocusChange( true );
}

math::CVector2< int > CTaskEventOpenGL::MapPosition(const math::CVector2< int >& position) const
{
	return impl::CGlobalOpenGL::GetSingleton()->transform.MapToInternal( position );
}

math::CVector2< int > CTaskEventOpenGL::MapMotion(const math::CVector2< int >& motion) const
{
	return impl::CGlobalOpenGL::GetSingleton()->transform.MapMotionToInternal( motion );
}

} // end of namespace vorn
