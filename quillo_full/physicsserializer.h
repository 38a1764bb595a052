#ifndef QUILLO_PHYSICSSERIALIZER_H
#define QUILLO_PHYSICSSERIALIZER_H

#include <memory>
#include <vector>

namespace vorn {
class CXmlSerializer;
namespace physics {
class b2PhysBody;
class b2PhysWorld;
struct b2ShapeDef;
struct b2PhysBodyDef;
}
}

namespace quillo {

class IGraphicsBridge;
class IGraphicsBridgeFactory;

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysWorld;
using vorn::physics::b2ShapeDef;

// The "World" element of a level: "Bodies" with one "Body" per saved body of
// the world, each with its damping, pose, collision shapes and the "Gfx" data
// of its graphics bridge. The same body content serves the pieces of ropes
// ("RBody", with ids and without graphics) and a dragged body on its own.
//
//   <Body id="1" linearDamping="0" angularDamping="0">
//     <Position x="2" y="-3"/>              the body's origin
//     <Rotation>0</Rotation>
//     <Shapes>
//       <Shape shape_type="2">              0 circle, 1 box, 2 polygon
//         <LocalPosition x="0" y="0"/>      in the body's frame
//         <LocalRotation>0</LocalRotation>  written 0, never read
//         <Friction>, <Restitution>, <Density>, <GroupIndex>
//         <Radius> (circle) or <Vertices><Vertex x="" y=""/>...</Vertices>
//       </Shape>
//     </Shapes>
//     <Gfx .../>
//   </Body>
//
// Reading only adds bodies. Every body and shape is checked before the
// engine sees it (CheckBodyDef, CheckShapeDef); what is refused is left out
// with a warning line, so that no file can give the world a body of
// non-finite numbers. A box read from a file is always 2 x 2 (no size is
// read), a missing or negative "Density" is the option physicsDefaultDensity.
// Bodies and their shapes are written in the order they were read or made,
// with the numbers they were made of (GetGivenOriginPosition,
// m_givenLocalPosition, m_givenVertices), so that a world read and written
// again gives the same text.
class CPhysicsSerializer
{
public:
	// The factory makes the bridge of every body read; writing needs none.
	CPhysicsSerializer(b2PhysWorld* world, IGraphicsBridgeFactory* factory);

	// The content of the "World" element, in the serializer's direction.
	void Serialize(vorn::CXmlSerializer& xml) { SerializeWorld( xml ); }
	// Writing: "Bodies" under the current node, with every body but the
	// ground body and those without a serialisable bridge. Reading: the
	// bodies of the "Bodies" child, when there is one.
	void SerializeWorld(vorn::CXmlSerializer& xml);

	// A new definition for the file's shape type: 0 circle, 1 box, 2 polygon;
	// null for any other type. The caller owns it.
	static b2ShapeDef* CreateShapeDef(int type);

	// One body as the content of a body element, in either direction.
	class CBodyEntry
	{
	public:
		// Writing describes the body, with the id when it is not 0.
		// Reading makes the body's bridge with the factory.
		CBodyEntry(b2PhysBody* body, IGraphicsBridgeFactory* factory, int id);
		// Deletes the shape definitions, and the bridge unless a body took it.
		~CBodyEntry();

		void Serialize(vorn::CXmlSerializer& xml);

		// After reading: the body in the world, with the bridge as its user
		// data, bound and placed; null, after a warning line, when the body
		// is refused (then the bridge goes with the entry).
		b2PhysBody* CreateBody(b2PhysWorld* world);

		// Whether writing adds the bridge's "Gfx" child; rope pieces leave
		// it out.
		bool withGraphics;
		int id;

	private:
		CBodyEntry(const CBodyEntry&) = delete;
		CBodyEntry& operator=(const CBodyEntry&) = delete;

		void Write(vorn::CXmlSerializer& xml);
		void Read(vorn::CXmlSerializer& xml);
		void ReadShapes(vorn::CXmlSerializer& xml);

		IGraphicsBridge* myBridge;
		std::vector< std::unique_ptr< b2ShapeDef > > myShapes;
		// Shapes the file gave, usable or not.
		int myShapesGiven;
		std::unique_ptr< vorn::physics::b2PhysBodyDef > myDef;
		b2PhysBody* myBody;
		IGraphicsBridgeFactory* myFactory;
	};

	// The caller owns the entry.
	static CBodyEntry* NewBodyEntry(b2PhysBody* body, IGraphicsBridgeFactory* factory, int id);

	// The body as the content of the serializer's current node.
	static void WriteBody(vorn::CXmlSerializer& xml, b2PhysBody* body, int id, bool withGraphics);
	// The body that the current node describes, created in the world; null
	// when it is refused (with a warning line).
	static b2PhysBody* ReadBody(vorn::CXmlSerializer& xml, b2PhysWorld* world, IGraphicsBridgeFactory* factory);

private:
	b2PhysWorld* myWorld;
	IGraphicsBridgeFactory* myFactory;
};

} // end of namespace quillo

#endif
