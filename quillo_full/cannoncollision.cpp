/*
 * Makes a cannon set off a delayed explosion when its body is hit. A collision that passes the
 * cool-down has its blast point worked out from the body, and a console line is run that lets the
 * script timer add the explosion later. The radius, force, delay and relative position can be read
 * from XML, and reading them also makes the cannon ready to fire again.
 */
#include "quillo_full/cannoncollision.h"

#include <sstream>

#include "quillo_full/levelclock.h"
#include "quillo_full/scriptconsole.h"
#include "vorn/consolequote.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

struct CCannonRegistration
{
	CCannonRegistration() { ICollisionListener::RegisterType( "cannon", []() -> ICollisionListener* { return new CCannonCollision; } ); }
};
CCannonRegistration registration;

} // end of anonymous namespace

void CCannonCollision::OnCollision(b2PhysBody* other, float impact, const b2PhysVec2& point)
{
	if( myBody == nullptr )
		return;
	// With a delay of 500, hits up to and including 1500 ms after a shot are ignored. myFired lets
	// the first hit through whatever the clock shows.
	const unsigned int now = GetLevelTime();
	// In 64 bits: a huge delay from a level must not wrap the cool-down.
	if( myFired && static_cast< unsigned long long >( now - myLastFireTime ) <= static_cast< unsigned long long >( myExplosionTime ) + 1000 )
		return;
	myFired = true;
	myLastFireTime = now;

	// Turns the offset with the body, then adds the centre. The point is fixed now, so the blast
	// comes where the cannon was when hit, even if it moves during the delay.
	const b2PhysVec2 at = myBody->GetCenterPosition() + vorn::physics::b2Mul( vorn::physics::b2PhysMat22( myBody->GetRotation() ), myRelativePosition );
	const std::string line = MakeExplosionLine( at );
	if( !line.empty() )
		GetScriptConsole()->RunScript( line );
}

std::string CCannonCollision::MakeExplosionLine(const b2PhysVec2& at) const
{
	std::ostringstream script;
	script << "Game::PhysicsAddExplosion(" << at.x << ", " << at.y << ", " << myExplosionRadius << ", " << myExplosionForce << ")";
	// The whole call becomes one quoted argument. If it cannot be quoted, the line stays empty and
	// nothing is scheduled, though the cool-down has already begun.
	const std::string quoted = vorn::QuoteConsoleArgument( script.str(), "CCannonCollision" );
	if( quoted.empty() )
		return std::string();
	std::ostringstream line;
	line << "SetTimeOut( " << quoted << ", " << myExplosionTime << ");";
	return line.str();
}

void CCannonCollision::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "type", vorn::CAnyContainer( GetTypeName() ) );
		vorn::WriteFloatPointElement( xml, "RelativePosition", myRelativePosition.x, myRelativePosition.y );
		xml.WriteChildValue( myExplosionRadius, "ExplosionRadius" );
		xml.WriteChildValue( myExplosionForce, "ExplosionForce" );
		xml.WriteChildValue( myExplosionTime, "ExplosionTime" );
		return;
	}
	vorn::ReadFloatPointElement( xml, "RelativePosition", myRelativePosition.x, myRelativePosition.y );
	xml.ReadChildValue( myExplosionRadius, "ExplosionRadius" );
	xml.ReadChildValue( myExplosionForce, "ExplosionForce" );
	xml.ReadChildValue( myExplosionTime, "ExplosionTime" );
	myLastFireTime = 0;
	myFired = false;
}

} // end of namespace quillo
