/*
 * Keeps a star's state through loading, collecting and saving. Collect drops the sprite and
 * reports the star to the single registered listener, while Serialize reads or writes its file,
 * position and radius. The listener and the serial counter are shared by all stars.
 */
#include "quillo_full/collectable.h"

#include <cmath>

#include "quillo_full/levelsprite.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

ICollectableListener* collectableListener = nullptr;
unsigned int starSerials = 0;

} // end of anonymous namespace

unsigned int NewStarSerial()
{
	// Counts up before returning, so the first star gets 1.
	return ++starSerials;
}

void SetCollectableListener(ICollectableListener* listener)
{
	collectableListener = listener;
}

ICollectableListener* GetCollectableListener()
{
	return collectableListener;
}

void CCollectable::Collect()
{
	if( !collected )
	{
		sprite = nullptr;
		if( collectableListener )
		{
			// The position is kept in world coordinates; the listener is given the screen point as
			// the camera stands at this moment.
			const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( position );
			collectableListener->OnCollect( index, CFloatPoint( static_cast< float >( screen.x ), static_cast< float >( screen.y ) ) );
		}
	}
	collected = true;
}

void CCollectable::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "gfx_file", vorn::CAnyContainer( sprite.IsValid() ? sprite->GetName() : std::string() ) );
		vorn::WriteFloatPointElement( xml, "Position", position.x, position.y );
		xml.WriteChildValue( radius, "Radius" );
		return;
	}

	// The star's own values are the starting point for reading, so an element without a gfx_file
	// attribute reloads the sprite the star already has.
	std::string file = sprite.IsValid() ? sprite->GetName() : std::string();
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node && node->HasAttribute( "gfx_file" ) )
		file = vorn::AnyToString( node->GetAttribute( "gfx_file" ) );

	float x = position.x;
	float y = position.y;
	vorn::ReadFloatPointElement( xml, "Position", x, y );
	float readRadius = radius;
	xml.ReadChildValue( readRadius, "Radius" );
	// A star nowhere, or one that reaches nothing or everything, would
	// collect itself or never; it keeps what it had.
	if( std::isfinite( x ) && std::isfinite( y ) )
		position = CFloatPoint( x, y );
	else
		vorn::CLog::GetSingleton()->Warning() << "CCollectable::Serialize() - a star without a usable position stays at (" << position.x << ", " << position.y << ")" << std::endl;
	// Zero is accepted; negative, infinite and NaN radii are turned down.
	if( std::isfinite( readRadius ) && readRadius >= 0.0f )
		radius = readRadius;
	else
		vorn::CLog::GetSingleton()->Warning() << "CCollectable::Serialize() - a star without a usable radius keeps " << radius << std::endl;

	sprite = LoadLevelSprite( file, "CCollectable::Serialize" );
	if( sprite.IsValid() )
	{
		// Placed only now, because the sprite needs the position settled above, whether read or
		// kept.
		const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( position );
		sprite->SetCenterPos( screen.x, screen.y );
	}
	index = -1;
	collected = false;
}

} // end of namespace quillo
