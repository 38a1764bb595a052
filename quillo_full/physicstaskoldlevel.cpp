// Levels saved before version "1.3.0": their world is a list of simple
// bodies (a box, a circle or an outline with a name), rebuilt the way the
// player's drawings are. Two layouts: "1.1", and every other version below
// "1.3.0" (the last writer of that layout wrote "1.2.3"). They are only
// read, never written.
//
//   <Level version="1.2.3">
//     <Background> a sprite file below "1.2.1", else the handler's element
//     <Collectables>, <WallPins>, <UserPins> as in the current version
//     <World iterations="10" damping="0.99">
//       <Body id="1" shape="0" is_static="1" collisionGroup="0">
//         <Position x="" y=""/> <Rotation/> <Radius x="" y=""/>   the size
//         <Velocity/> <AngularVelocity/> <Force/> <Torque/>        ignored
//         <Friction/> <Mass/> <GameSpecificData/> <Gfx/>
//         <PolygonVertices><Vertex x="" y=""/>...</PolygonVertices>
//       </Body>
//       <Joint/> <Force/> <CollisionGroup/>                        ignored
//     </World>
//   </Level>
//
// Version "1.1" has a background file name and its "Collectable" elements
// directly under "Level".

#include "quillo_full/physicstaskimpl.h"

#include <cmath>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/drawnbodies.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/recognizedshape.h"
#include "quillo_full/shapedefcheck.h"
#include "quillo_full/userpincontainer.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using vorn::physics::b2_pi;

namespace {

const char* const who = "CPhysicsTaskImpl::SerializeLevelOld";

bool IsUsable(float value)
{
	return std::isfinite( value ) && std::fabs( value ) <= MAX_LEVEL_COORDINATE;
}

// Why the record cannot become a body, or empty when it can.
std::string CheckOldBody(const COldBodyRecord& record)
{
	if( !IsUsable( record.position.x ) || !IsUsable( record.position.y ) )
		return "its position is not a usable number";
	if( !std::isfinite( record.angle ) )
		return "its angle is not a number";
	// A body of almost no area has an inertia the engine cannot invert.
	if( record.kind == SHAPE_BOX && !( IsUsable( record.size.x ) && IsUsable( record.size.y ) && record.size.x > 0.0f && record.size.y > 0.0f &&
		record.size.x * record.size.y >= MIN_SHAPE_AREA ) )
		return "a box needs a width and a height above 0";
	if( record.kind == SHAPE_CIRCLE && !( IsUsable( record.size.x ) && record.size.x > 0.0f &&
		0.25f * b2_pi * record.size.x * record.size.x >= MIN_SHAPE_AREA ) )
		return "a circle needs a diameter above 0";
	if( record.kind == SHAPE_POLYGON )
	{
		if( record.outline.size() < 3 )
			return "an outline needs 3 points";
		for( const CFloatPoint& point : record.outline )
			if( !IsUsable( point.x ) || !IsUsable( point.y ) )
				return "an outline point is not a usable number";
	}
	return std::string();
}

// One old "Body" into the record; its bridge reads the graphics.
void ReadOldBody(vorn::CXmlNode* node, COldBodyRecord& record)
{
	vorn::CXmlSerializer xml( node, vorn::CXmlSerializer::MODE_READ );
	if( node->HasAttribute( "shape" ) )
		record.kind = vorn::CAnyContainerCast< int >( node->GetAttribute( "shape" ) );
	if( node->HasAttribute( "is_static" ) )
		record.isStatic = vorn::CAnyContainerCast< int >( node->GetAttribute( "is_static" ) ) != 0;

	vorn::ReadFloatPointElement( xml, "Position", record.position.x, record.position.y );
	xml.ReadChildValue( record.angle, "Rotation" );
	vorn::ReadFloatPointElement( xml, "Radius", record.size.x, record.size.y );
	xml.ReadChildValue( record.friction, "Friction" );
	xml.ReadChildValue( record.mass, "Mass" );
	xml.ReadChildValue( record.name, "GameSpecificData" );

	if( record.bridge && xml.HasChild( "Gfx" ) )
		vorn::XmlNodeToObject( xml.GetChild( "Gfx" ), *record.bridge );
	if( record.bridge )
		record.bridge->Update( record.position, record.angle, b2PhysVec2( 0.0f, 0.0f ) );

	if( record.kind == SHAPE_POLYGON && xml.HasChild( "PolygonVertices" ) )
	{
		vorn::CXmlSerializer vertices( xml.GetChild( "PolygonVertices" ), vorn::CXmlSerializer::MODE_READ );
		ReadOldVertexList( vertices, record.outline );
	}
}

} // end of anonymous namespace

void CPhysicsTask::CPhysicsTaskImpl::SerializeLevelOld(vorn::CXmlSerializer& xml, const std::string& version)
{
	if( !xml.IsReading() )
		return;
	if( version == "1.1" )
	{
		LogOldVersion();
		SerializeLevel11( xml );
		return;
	}

	if( version < "1.2.1" )
		ReadOldBackground( xml );
	else if( xml.HasChild( "Background" ) )
		xml.ReadChildObject( myBackgroundHandler, "Background" );

	if( xml.HasChild( "Collectables" ) )
	{
		vorn::CXmlSerializer stars( xml.GetChild( "Collectables" ), vorn::CXmlSerializer::MODE_READ );
		SerializeCollectables( stars, "Collectable" );
	}
	if( xml.HasChild( "WallPins" ) )
	{
		vorn::CXmlSerializer pins( xml.GetChild( "WallPins" ), vorn::CXmlSerializer::MODE_READ );
		SerializeWallPins( pins );
	}
	if( xml.HasChild( "UserPins" ) )
		xml.ReadChildObject( *myUserPins, "UserPins" );
	ReadOldWorld( xml );

	// No force objects in these versions, so no rockets; the reset positions
	// and the ball's bounce stay as the bodies were built.
	if( myPrepareOnLoad )
	{
		AttachWallPins();
		AttachUserPins();
	}
}

void CPhysicsTask::CPhysicsTaskImpl::SerializeLevel11(vorn::CXmlSerializer& xml)
{
	ReadOldBackground( xml );
	// The stars stand directly under the level element.
	SerializeCollectables( xml, "Collectable" );
	ReadOldWorld( xml );
}

void CPhysicsTask::CPhysicsTaskImpl::ReadOldBackground(vorn::CXmlSerializer& xml)
{
	std::string file;
	xml.ReadChildValue( file, "Background" );
	myBackgroundHandler.Clear();
	myBackgroundHandler.SetBackgroundSprite( LoadLevelSprite( file, who ) );
}

void CPhysicsTask::CPhysicsTaskImpl::ReadOldWorld(vorn::CXmlSerializer& xml)
{
	if( !xml.HasChild( "World" ) )
		return;
	vorn::CXmlNode* world = xml.GetChild( "World" );
	// "iterations" and "damping" of the world, joints, forces and collision
	// groups are not used.
	std::vector< COldBodyRecord > records;
	for( int i = 0; i < world->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = world->GetChild( i );
		if( child->GetName() != "Body" )
			continue;
		COldBodyRecord record;
		record.bridge = CreateGraphicsBridge( nullptr, CSpritePtr() );
		ReadOldBody( child, record );
		const std::string reason = CheckOldBody( record );
		if( !reason.empty() )
		{
			vorn::CLog::GetSingleton()->Warning() << who << " - a body was left out: " << reason << std::endl;
			delete record.bridge;
			continue;
		}
		records.push_back( record );
	}
	CDrawnBodyBuilder( *this ).AddOldBodies( records );
}

} // end of namespace quillo
