#include "quillo_full/options/optionsgameplay.h"

#include "quillo_full/camera.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

COptionsGameplay::COptionsGameplay()
{
	const CFloatPoint& scale = CCamera::GetSingleton()->GetWorldScale();
	userPinMaxWidths.x = static_cast< float >( vorn::math::TruncateToInt( 32.0f / scale.x ) );
	userPinMaxWidths.y = static_cast< float >( vorn::math::TruncateToInt( 32.0f / scale.y ) );
}

} // end of namespace quillo
