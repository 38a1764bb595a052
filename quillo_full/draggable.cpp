/*
 * Holds what the draggable handles have in common: moving by a difference, converting points
 * through the camera, and remembering a reported place. Report stores a world point together with
 * its screen point, and a later WorldFor with that screen point returns the stored world point
 * instead of converting back.
 */
#include "quillo_full/draggable.h"

#include <cmath>

#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

void IDraggableInterface::DragBy(const CFloatPoint& delta)
{
	const CFloatPoint at = GetScreenPosition();
	DragTo( CFloatPoint( at.x + delta.x, at.y + delta.y ) );
}

CFloatPoint DraggableWorldToScreen(const CFloatPoint& world)
{
	return CCamera::GetSingleton()->WorldToScreenFloat( world );
}

CFloatPoint DraggableScreenToWorld(const CFloatPoint& screen)
{
	return CCamera::GetSingleton()->ScreenToWorldFloat( screen );
}

CFloatPoint CDraggablePlace::Report(const CFloatPoint& world)
{
	myWorld = world;
	myScreen = DraggableWorldToScreen( world );
	myReported = true;
	return myScreen;
}

CFloatPoint CDraggablePlace::WorldFor(const CFloatPoint& screen) const
{
	// Both stored points start at (0, 0), so without the flag a drag to that screen point before
	// any Report would give world (0, 0).
	if( myReported && screen == myScreen )
		return myWorld;
	return DraggableScreenToWorld( screen );
}

CFloatPoint RotateScreenPoint(const CFloatPoint& point, const CFloatPoint& centre, float angle)
{
	return vorn::math::RotateAround( point, centre, std::cos( angle ), std::sin( angle ) );
}

void SerializeDraggableType(vorn::CXmlSerializer& xml, int type)
{
	if( xml.IsWriting() )
		xml.WriteAttribute( "type", vorn::CAnyContainer( type ) );
}

vorn::CXmlNode* DraggableToXmlNode(IDraggableInterface& draggable, const std::string& name)
{
	return vorn::ObjectToXmlNode( draggable, name );
}

} // end of namespace quillo
