/*
 * Keeps a force as a tail position and a direction vector in world units, with an arrow sprite to
 * match in the editor. Moving, turning and reading the force end in UpdateSprite, which loads a
 * missing picture by length and aligns it with the camera. A first picture is loaded only in
 * editor mode, and without one SetLength leaves the force unchanged.
 */
#include "quillo_full/forceobject.h"

#include <cmath>

#include "quillo_full/levelsprite.h"
#include "quillo_full/physicstask.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const who = "CForceObject";

} // end of anonymous namespace

CForceObject::CForceObject() :
	myDirection( 0.0f, -5.0f ),
	myPosition( 0.0f, 0.0f )
{
	if( IsGlobalEditorMode() )
	{
		// myArrowFile stays empty, so the first SetLength replaces this picture with the one for
		// its length.
		myArrowSprite = LoadLevelSprite( "data/gfx/forcearrow.xml", who );
		UpdateSprite();
	}
}

void CForceObject::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		vorn::WriteFloatPointElement( xml, "ForcePosition", myPosition.x, myPosition.y );
		vorn::WriteFloatPointElement( xml, "ForceDirection", myDirection.x, myDirection.y );
		return;
	}
	vorn::ReadFloatPointElement( xml, "ForcePosition", myPosition.x, myPosition.y );
	vorn::ReadFloatPointElement( xml, "ForceDirection", myDirection.x, myDirection.y );
	// Dropping both sprite and file name makes UpdateSprite choose afresh by the length just read;
	// a name left behind would stop it from loading.
	myArrowSprite = vorn::CSmartPtr< vorn::CSprite >();
	myArrowFile.clear();
	UpdateSprite();
}

float CForceObject::GetAngle() const
{
	// The angle of the unit direction; a zero direction gives atan2(0, 0).
	const float length = myDirection.Length();
	if( !( length > 0.0f ) )
		return 0.0f;
	return std::atan2( myDirection.y / length, myDirection.x / length );
}

bool CForceObject::HitTest(const CFloatPoint& world)
{
	const float length = myDirection.Length();
	const float angle = GetAngle();
	// Turning the point back by the arrow's angle lays the arrow along the x axis, where a box one
	// unit high tests it. With the tail at ( 0, 0 ) and direction ( 0, -5 ), the point ( 0, -3 )
	// becomes ( 3, 0 ), a hit between 0 and 5.
	const CFloatPoint local = vorn::math::RotateAround( world, myPosition, std::cos( -angle ), std::sin( -angle ) );
	UpdateSprite();
	return vorn::math::PointInRect( local, CFloatPoint( myPosition.x, myPosition.y - 0.5f ),
		CFloatPoint( myPosition.x + length, myPosition.y + 0.5f ) );
}

CFloatPoint CForceObject::GetScreenPosition() const
{
	return CCamera::GetSingleton()->WorldToScreenFloat( myPosition );
}

CFloatPoint CForceObject::GetArrowTipScreenPosition() const
{
	const CFloatPoint tail = GetScreenPosition();
	const CFloatPoint arrow = ScaleToPixels( myDirection );
	return CFloatPoint( tail.x + arrow.x, tail.y + arrow.y );
}

void CForceObject::SetPosition(const CFloatPoint& world)
{
	myPosition = world;
	UpdateSprite();
}

void CForceObject::RotateAround(float angle, const CFloatPoint& centre)
{
	const float cosine = std::cos( angle );
	const float sine = std::sin( angle );
	// The tip is taken before the tail moves, since the new direction is the difference of both
	// turned points.
	const CFloatPoint tip( myPosition.x + myDirection.x, myPosition.y + myDirection.y );
	myPosition = vorn::math::RotateAround( myPosition, centre, cosine, sine );
	const CFloatPoint turnedTip = vorn::math::RotateAround( tip, centre, cosine, sine );
	myDirection = CFloatPoint( turnedTip.x - myPosition.x, turnedTip.y - myPosition.y );
	UpdateSprite();
}

void CForceObject::SetLength(float pixels)
{
	if( !myArrowSprite.IsValid() )
		return;
	const float length = pixels / 40.0f;
	const float current = myDirection.Length();
	// A zero direction has nothing to scale and stays zero.
	if( current > 0.0f )
		myDirection = CFloatPoint( myDirection.x / current * length, myDirection.y / current * length );
	const std::string file = GetArrowSpriteFile( length );
	if( file != myArrowFile )
	{
		myArrowFile = file;
		myArrowSprite = LoadLevelSprite( file, who );
		UpdateSprite();
	}
}

std::string CForceObject::GetArrowSpriteFile(float length)
{
	static const float bounds[] = { 117.0f, 137.0f, 159.0f, 178.0f, 200.0f, 217.0f, 236.0f, 252.0f, 270.0f };
	// A length of 5 gives 190, first below the fifth bound of 200, so picture 05 is used. From 270
	// on no bound matches and index stays 10.
	const float a = length * 40.0f - 10.0f;
	int index = 10;
	for( int i = 0; i < 9; ++i )
	{
		if( a < bounds[ i ] )
		{
			index = i + 1;
			break;
		}
	}
	return index < 10 ? "data/gfx/forcearrow_0" + std::to_string( index ) + ".xml" : "data/gfx/forcearrow_10.xml";
}

void CForceObject::UpdateSprite()
{
	// A picture that failed to load is not asked for again until the arrow
	// is read afresh.
	if( IsGlobalEditorMode() && !myArrowSprite.IsValid() && myArrowFile.empty() )
	{
		myArrowFile = GetArrowSpriteFile( myDirection.Length() );
		myArrowSprite = LoadLevelSprite( myArrowFile, who );
	}
	if( !myArrowSprite.IsValid() )
		return;
	const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( myPosition );
	myArrowSprite->SetRotation( GetAngle() );
	myArrowSprite->SetCenterPos( screen.x, screen.y );
}

} // end of namespace quillo
