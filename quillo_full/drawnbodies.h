#ifndef QUILLO_FULL_DRAWNBODIES_H
#define QUILLO_FULL_DRAWNBODIES_H

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/physicstask.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

using vorn::physics::b2BoxDef;
using vorn::physics::b2ShapeDef;

// Bodies from drawings: a recognised box or circle becomes one shape, a
// closed outline one triangle per shape, an open stroke (and an outline drawn
// around something that already lies there) a chain of thin boxes. Every body
// gets its graphics bridge as user data.

// Shape definitions made for one body; the body keeps copies, so the list
// goes once the body is made.
typedef std::vector< std::unique_ptr< b2ShapeDef > > CShapeDefList;

// A triangle smaller than this (world units squared; a pixel is 1/1024) has
// no mass worth the name and is left out of a body.
const float MIN_TRIANGLE_AREA = 1.0e-5f;

// Fills the box so that it covers the segment from 'from' to 'to' (points in
// the body's frame): half the length plus the extra along it, the half
// thickness across it, centred on the midpoint and turned along it. The other
// fields stay as the caller set them.
void MakeLineBox( b2BoxDef& box, const b2PhysVec2& from, const b2PhysVec2& to, float halfThickness, float extraHalfLength );

// Half of a x b + b x c + c x a is greater than 0.
bool IsTriangleAreaPositive( const b2PhysVec2& a, const b2PhysVec2& b, const b2PhysVec2& c );

// One triangle per shape over the outline (points relative to the body),
// cut by the triangulation; an outline that cannot be cut becomes boxes along
// it. The outline gains a copy of its first point at its end (unless the
// options ask for line boxes only, which close it too). At most 64 shapes.
CShapeDefList CreatePolygonShapes( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, float friction, float density );

// A thin box along every segment of the points; with close the first point
// is first appended to the points, so the chain runs round. At most 64 boxes.
CShapeDefList CreatePolygonLineShape( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, float friction, float density,
	bool close );

// The body records of levels older than "1.3.0".
struct COldBodyRecord
{
	int kind = 0;
	b2PhysVec2 position = b2PhysVec2( 0.0f, 0.0f );
	float angle = 0.0f;
	b2PhysVec2 size = b2PhysVec2( 0.0f, 0.0f );
	float friction = 0.3f;
	float mass = 0.0f;
	bool isStatic = false;
	std::string name;
	std::vector< CFloatPoint > outline;
	// Not owned: the body takes it.
	CQuilloGraphicsBridge* bridge = nullptr;
};

// Reads an old outline: every child "Vertex" of the current node, in order,
// as a point. Nothing is written.
void ReadOldVertexList( vorn::CXmlSerializer& xml, std::vector< CFloatPoint >& outline );

// Builds the bodies of a level's physics task from drawings. It keeps no
// state: the world, the editor mode, the friction of drawn bodies and the
// level's keepers are the task's. The keepers hear of every drawing outside
// the editor, are asked whether a user pin lies inside a drawing, and join new
// bodies to the user pins on them (IPhysicsTaskListener).
class CDrawnBodyBuilder
{
public:
	explicit CDrawnBodyBuilder( CPhysicsTask::CPhysicsTaskImpl& task );

	// The three requests of a finished stroke (see CPhysicsTask); each
	// answers the new body or null. joinPins: the task's switch that joins a
	// new body to the user pins lying on it.
	b2PhysBody* AddObject( const b2PhysVec2& position, float angle, const b2PhysVec2& size, int kind, const CSpritePtr& sprite,
		bool isStatic, bool isRemoveable, std::vector< CFloatPoint >& outline, bool joinPins );
	b2PhysBody* AddPolygonObject( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, int kind,
		const CSpritePtr& sprite, bool isStatic, bool isRemoveable, bool joinPins );
	b2PhysBody* AddLineObject( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, int kind,
		const CSpritePtr& sprite, bool isStatic, bool isRemoveable, bool joinPins );

	b2PhysBody* CreateDrawnBody( const b2PhysVec2& position, float angle, const b2PhysVec2& size, int kind, const CSpritePtr& sprite,
		bool isStatic, bool isRemoveable, std::vector< CFloatPoint >& outline );
	b2PhysBody* CreateDrawnPolygonBody( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, int kind,
		const CSpritePtr& sprite, bool isStatic, bool isRemoveable );
	b2PhysBody* CreateDrawnLineBody( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, int kind,
		const CSpritePtr& sprite, bool isStatic, bool isRemoveable );

	// With a bridge, the body takes it: the bridge is bound to the body,
	// placed on it and made its user data; when no body can be made the
	// bridge is deleted.
	b2PhysBody* CreateBoxOrCircleBody( const b2PhysVec2& position, float angle, const b2PhysVec2& size, int kind,
		CQuilloGraphicsBridge* bridge, bool isStatic, bool isRemoveable );
	b2PhysBody* CreateSolidPolygonBody( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, int kind,
		CQuilloGraphicsBridge* bridge, bool isStatic, bool isRemoveable );
	b2PhysBody* CreateLineChainBody( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, int kind,
		CQuilloGraphicsBridge* bridge, bool isStatic, bool isRemoveable );

	// The bodies of an old level's records; records without a bridge are
	// skipped, and a record's bridge is the body's (or deleted when no body
	// is made).
	void AddOldBodies( std::vector< COldBodyRecord >& records );

private:
	// Whether a drawing around something must stay hollow.
	bool ShouldBeHollow( const b2PhysVec2& position, const std::vector< CFloatPoint >& outline );
	void TellDrawing( int kind, const b2PhysVec2& position );
	void AfterDrawing( b2PhysBody* body, bool joinPins );
	float Density( bool isStatic ) const;
	b2PhysBody* CreateBody( const b2PhysVec2& position, float angle, CShapeDefList& shapes );
	// The body takes the bridge (placement, name, user data); without a body
	// the bridge is deleted.
	b2PhysBody* Adopt( b2PhysBody* body, CQuilloGraphicsBridge* bridge, bool isRemoveable );

	CPhysicsTask::CPhysicsTaskImpl& myTask;
};

} // end of namespace quillo

#endif
