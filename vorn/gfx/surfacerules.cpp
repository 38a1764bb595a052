/*
 * Holds two rules that surfaces share: whether a blit may start, and how a property value becomes
 * the caller's camera flag or colour multipliers.
 */
#include "vorn/gfx/surfacerules.h"

#include "vorn/gfx/pixel.h"
#include "vorn/log.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {

bool MayBlitTo(const IPixel& source, const IPixel* target, const char* className)
{
	if( source.IsEmpty() )
		return false;
	// Tested after the empty source, so an empty source without a target stays silent too.
	if( target == nullptr || target->IsNull() )
	{
		CLog::GetSingleton()->Error() << className << "::BlitTo() - failed because we tried to blit to a null surface." << std::endl;
		return false;
	}
	return true;
}

void SetSurfaceProperty(unsigned int id, const CAnyContainer& value, bool& useCamera, float* color)
{
	if( id == PIXEL_PROPERTY_USE_CAMERA )
	{
		useCamera = CAnyContainerToBool( value );
	}
	else if( id == PIXEL_PROPERTY_COLOR )
	{
		// Bytes become multipliers from 0 to 1: 255 gives 1.0 and 51 gives 0.2.
		const CColor< unsigned char > given = CAnyContainerCast< CColor< unsigned char > >( value );
		color[ 0 ] = given.r / 255.0f;
		color[ 1 ] = given.g / 255.0f;
		color[ 2 ] = given.b / 255.0f;
	}
}

} // end of namespace vorn
