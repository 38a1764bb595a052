// The draggable handles of a level's objects, driven as the level editor
// drives them, on the in-memory graphics back end: the factory by kind code
// and by "Draggable" element, dragging, turning and scaling each kind, and
// the editor's object files.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/collisionpairtable.h"
#include "quillo_full/draggablebodies.h"
#include "quillo_full/draggablefactory.h"
#include "quillo_full/draggablepins.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelobjectplaces.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/rope.h"
#include "quillo_full/userpin.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/levelgfxtest.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;

const float PI = 3.14159265f;

// Goes by the bridge's name alone. The part may stand anywhere in it, so a prefix in front makes
// no difference, and a body without a bridge is no rope.
bool IsRope(const CQuilloGraphicsBridge* bridge)
{
	return bridge && bridge->GetName().find( ROPE_NAME_PART ) != std::string::npos;
}

// Gives each test a fresh physics task and its implementation, through which the tests reach the
// level's own lists. Handles are constructed directly, made by the factory through ByType and
// Read, or asked of the task at a point. The level keeps the objects; a handle belongs to whoever
// got it, and deleting it leaves its object in place.
class DraggableTest : public CLevelGfxTest
{
protected:
	void SetUp() override
	{
		CLevelGfxTest::SetUp();
		// Pictures for the pins, ropes and stars the tests put into the level. The force arrow's
		// pictures are not among them: a test that needs an arrow's sprite adds those itself.
		for( int i = 1; i <= 5; ++i )
		{
			AddDataSprite( "data/gfx/pin_0" + std::to_string( i ) + ".xml", "data/gfx/pin_0" + std::to_string( i ) + ".png", 16, 16 );
			AddDataImage( "data/gfx/rope_piece_0" + std::to_string( i ) + ".png", 40, 12 );
		}
		AddDataSprite( "data/gfx/collectable.xml", "data/gfx/collectable.png", 32, 32 );
		AddDataSprite( "data/gfx/game_pin_01.xml", "data/gfx/game_pin_01.png", 22, 22 );
		AddDataImage( "data/gfx/rope_highlight.png", 40, 12 );
		task = new CPhysicsTask;
		impl = task->GetImpl();
	}

	void TearDown() override
	{
		delete task;
		// Editor mode and the gameplay options are global and outlive the task, so they are put
		// back here; otherwise one test's settings would reach the next.
		SetGlobalEditorMode( false );
		GameplayOptions() = COptionsGameplay();
		CLevelGfxTest::TearDown();
	}

	CDraggableFactoryRecord Record()
	{
		return impl->MakeDraggableRecord();
	}

	std::vector< CForceObject* >& Forces() { return impl->GetForceObjects(); }

	// A force arrow of the level.
	CForceObject* AddForce(const CFloatPoint& world, const CFloatPoint& direction)
	{
		// Handed over to the level by AddForceObject; the pointer returned is for looking at and
		// for making handles.
		CForceObject* force = new CForceObject;
		force->SetPosition( world );
		force->SetDirection( direction );
		impl->AddForceObject( force );
		return force;
	}

	// The factory lasts for this one call, while the handle returned lives on and is the caller's
	// to delete. Null comes back for a code the factory does not serve.
	IDraggableInterface* ByType(int type)
	{
		return CDraggableInterfaceFactory( Record() ).CreateByType( type );
	}

	// The element is released before the handle is returned, so nothing in the handle may still
	// point into the text's tree.
	IDraggableInterface* Read(const std::string& text)
	{
		vorn::CXmlNode* node = vorn::test::ParseXmlString( text );
		IDraggableInterface* draggable = CDraggableInterfaceFactory( Record() ).CreateFromXml( node );
		vorn::ReleaseXmlNode( node );
		return draggable;
	}

	// Here the node stays the caller's, so one element can be read several times; the rope tests
	// rely on that.
	IDraggableInterface* Read(vorn::CXmlNode* node)
	{
		return CDraggableInterfaceFactory( Record() ).CreateFromXml( node );
	}

	// The handle's "Draggable" element as text.
	static std::string Text(IDraggableInterface& draggable)
	{
		vorn::CXmlNode* node = DraggableToXmlNode( draggable, "Draggable" );
		const std::string text = vorn::test::DescribeXmlTree( node );
		vorn::ReleaseXmlNode( node );
		return text;
	}

	// A body of the level, drawn as a box, with a serialisable bridge.
	b2PhysBody* AddBody(float x, float y, float angle = 0.0f)
	{
		// The 1 and 0.5 are half sizes: the box reaches from x - 1 to x + 1 and from y - 0.5 to y
		// + 0.5 when unturned. The rotation handle test and the pin that joins two bodies count on
		// these sizes.
		b2PhysBody* body = MakeBox( task->GetWorld(), x, y, 1.0f, 0.5f, 1.0f, angle );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		// Tests that reset the level find the body again by this name, since the old pointer is of
		// no use after the reset.
		bridge->SetName( "crate" );
		SetBridge( body, bridge );
		return body;
	}

	// A rope of that many pieces along the x axis from the point, its pieces
	// in rope order.
	std::vector< b2PhysBody* > AddRope(int pieces, float x, float y)
	{
		// The stroke is a fifth of a piece longer than the rope asked for, 3.2 lengths for 3
		// pieces, so that rounding in the division cannot cost the last piece.
		const float length = GameplayOptions().ropeExtents.x;
		std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( length * ( pieces + 0.2f ), 0 ) };
		task->AddRope( b2PhysVec2( x, y ), 0, stroke, CSpritePtr(), 0, false, vorn::CColor< unsigned char >( 10, 160, 40, 255 ) );
		// The task does not hand back the pieces it made, so one piece with the newest rope's name
		// is looked up and CRopeInfo follows the links from it. Without such a piece the result is
		// empty, which is why callers check the size before they index.
		b2PhysBody* piece = nullptr;
		for( b2PhysBody* body : task->GetBodies() )
			if( IsRope( GetBridge( body ) ) && GetBridge( body )->GetName() == lastRopeName() )
				piece = body;
		return piece ? CRopeInfo( piece ).bodies : std::vector< b2PhysBody* >();
	}

	// The newest rope's name.
	std::string lastRopeName()
	{
		// Compares the numbers at the end of the names as integers. As text, a name ending in 9
		// would come after one ending in 10. Each rope name must end in an underscore and digits,
		// as std::stoi throws on anything without a leading number.
		std::string newest;
		int best = -1;
		for( b2PhysBody* body : task->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( !IsRope( bridge ) )
				continue;
			const std::string name = bridge->GetName();
			const int number = std::stoi( name.substr( name.rfind( '_' ) + 1 ) );
			if( number > best )
			{
				best = number;
				newest = name;
			}
		}
		return newest;
	}

	static CFloatPoint Screen(const b2PhysVec2& world)
	{
		return DraggableWorldToScreen( CFloatPoint( world.x, world.y ) );
	}

	CPhysicsTask* task = nullptr;
	CPhysicsTask::CPhysicsTaskImpl* impl = nullptr;
};

// A tolerance of 0 asks for exactly the same coordinates, used where a value must come back
// untouched or a handle must answer plain zeros.
void ExpectNear(const CFloatPoint& expected, const CFloatPoint& actual, float tolerance = 1e-3f)
{
	EXPECT_NEAR( expected.x, actual.x, tolerance );
	EXPECT_NEAR( expected.y, actual.y, tolerance );
}

//.............................................................................

TEST_F(DraggableTest, TheFactoryMakesAHandleForEveryKindCodeAndNothingElse)
{
	// The codes run past both ends of the known range, with one far beyond it, so that a missing
	// range check would show as a handle.
	struct { int type; bool made; } cases[] = {
		{ -1, false }, { 0, false }, { 1, true }, { 2, true }, { 3, true }, { 4, true }, { 5, true },
		// The editor's selection needs the editor's maker.
		{ 6, false }, { 7, true }, { 8, false }, { 1000, false } };
	for( const auto& c : cases )
	{
		IDraggableInterface* draggable = ByType( c.type );
		EXPECT_EQ( c.made, draggable != nullptr ) << c.type;
		if( draggable )
		{
			EXPECT_EQ( c.type, draggable->GetType() );
		}
		// Deleting the handle leaves what it made: the star counted below came with code 2 and
		// stays in the level.
		delete draggable;
	}
	// A star handle brings its star into the level at once: not collected,
	// radius 1, no sprite.
	ASSERT_EQ( 1u, impl->GetStars().size() );
	EXPECT_FALSE( impl->GetStars()[ 0 ].collected );
	EXPECT_FLOAT_EQ( 1.0f, impl->GetStars()[ 0 ].radius );
	EXPECT_FALSE( impl->GetStars()[ 0 ].sprite.IsValid() );
	// The handles of the empty kinds made nothing.
	EXPECT_TRUE( impl->GetWallPins().empty() );
	EXPECT_TRUE( Forces().empty() );
	EXPECT_TRUE( task->GetUserPins()->GetPins().empty() );
}

TEST_F(DraggableTest, ElementsWithoutAUsableTypeGiveNothing)
{
	// Each text spoils the type in a different way: missing, zero, too large, negative, a word, a
	// fraction, empty, and a number beyond a 32-bit integer. None may be cut down to a code that
	// exists.
	const std::string texts[] = {
		"<Draggable/>", "<Draggable type=\"0\"/>", "<Draggable type=\"8\"/>", "<Draggable type=\"-3\"/>",
		"<Draggable type=\"two\"/>", "<Draggable type=\"2.5\"/>", "<Draggable type=\"\"/>", "<Draggable type=\"99999999999\"/>",
		// The selection without an editor.
		"<Draggable type=\"6\"/>" };
	for( const std::string& text : texts )
	{
		IDraggableInterface* draggable = Read( text );
		EXPECT_EQ( nullptr, draggable ) << text;
		delete draggable;
	}
	EXPECT_EQ( nullptr, Read( static_cast< vorn::CXmlNode* >( nullptr ) ) );
	// Type 2 puts a star into the level at once, so a "2.5" shortened to 2 would leave one here.
	EXPECT_TRUE( impl->GetStars().empty() );
}

// Each kind in its level, written, read back into the level by the factory
// and written again: the same text, and one more object in the level.
TEST_F(DraggableTest, EveryKindIsWrittenReadAndWrittenAgainTheSame)
{
	// One object of each kind the factory makes without an editor. The pointers are kept because
	// the handles below are constructed straight on them and not looked up in the level.
	CWallPin* wallPin = new CWallPin( CIntPoint( 544, 552 ), 2 );
	impl->AddWallPin( wallPin );
	impl->AddCollectable( CFloatPoint( 3, -2 ) );
	b2PhysBody* body = AddBody( 2, -4, 0.3f );
	CForceObject* force = AddForce( CFloatPoint( -1, 2 ), CFloatPoint( 2, -1 ) );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 5, 1 ), CSpritePtr(), true ) );
	CUserPin* userPin = task->GetUserPins()->GetPins().front();
	const std::vector< b2PhysBody* > rope = AddRope( 3, -6, 0 );
	ASSERT_EQ( 3u, rope.size() );

	std::vector< IDraggableInterface* > handles = {
		new CDraggableWallPin( wallPin ), new CDraggableCollectable( &impl->GetStars(), 0 ), new CDraggableBody( body ),
		new CDraggableForceObject( force ), new CDraggableUserPin( userPin ), new CDraggableBodies( rope, impl ) };
	// The element expected inside "Draggable" for each handle, in the same order as the handles
	// above; the two lists are walked by one index and must be changed together.
	const char* children[] = { "WallPin", "Collectable", "Body", "ForceObject", "UserPin", "RopeBodies" };
	for( size_t i = 0; i < handles.size(); ++i )
	{
		// Counted before the reading, so the differences below are the bodies this one element
		// added: three for the rope, one for the body.
		const int bodies = task->GetWorld()->GetBodyCount();
		const std::string first = Text( *handles[ i ] );
		// Found at position 0 means the text begins so, for instance with
		// "Draggable[type=1]{WallPin" for the wall pin.
		EXPECT_EQ( 0u, first.find( "Draggable[type=" + std::to_string( handles[ i ]->GetType() ) + "]{" + children[ i ] ) ) << first;

		vorn::CXmlNode* node = DraggableToXmlNode( *handles[ i ], "Draggable" );
		IDraggableInterface* read = Read( node );
		vorn::ReleaseXmlNode( node );
		ASSERT_NE( nullptr, read ) << first;
		EXPECT_EQ( handles[ i ]->GetType(), read->GetType() );
		// A handle read back holds a new object in the level, not the one it was written from, so
		// the two differ although their texts agree.
		EXPECT_FALSE( read->IsSame( handles[ i ] ) ) << first;
		std::string again = Text( *read );
		if( read->GetType() == DRAGGABLE_BODIES )
		{
			// The rope read is a new rope under a name of its own.
			const std::string name = GetBridge( rope.front() )->GetName();
			// The rope just read has the highest number, so lastRopeName finds it. Its name is put
			// back to the old one in the text, which must hold it once, as just the first
			// occurrence is replaced.
			const std::string renamed = lastRopeName();
			EXPECT_NE( name, renamed );
			EXPECT_EQ( 3, task->GetWorld()->GetBodyCount() - bodies );
			again.replace( again.find( renamed ), renamed.size(), name );
		}
		if( read->GetType() == DRAGGABLE_BODY )
		{
			EXPECT_EQ( 1, task->GetWorld()->GetBodyCount() - bodies );
		}
		EXPECT_EQ( first, again );
		delete read;
	}
	EXPECT_EQ( 2u, impl->GetWallPins().size() );
	EXPECT_EQ( 2u, impl->GetStars().size() );
	EXPECT_EQ( 2u, Forces().size() );
	EXPECT_EQ( 2u, task->GetUserPins()->GetPins().size() );
	// The star read keeps its place in the list.
	EXPECT_EQ( 1, impl->GetStars()[ 1 ].index );
	for( IDraggableInterface* handle : handles )
		task->DeleteDraggable( handle );
	// Null is accepted, so callers can pass on what GetDraggableAt gave without asking first.
	task->DeleteDraggable( nullptr );
	// Deleting handles leaves their objects.
	EXPECT_EQ( 2u, impl->GetWallPins().size() );
	// The rope's links are still whole: from its last piece the way leads back to its first.
	EXPECT_EQ( rope.front(), task->FindRopeHead( rope.back() ) );
}

TEST_F(DraggableTest, ARopeElementReadTwiceGivesTwoRopesOfDifferentNumbers)
{
	const std::vector< b2PhysBody* > rope = AddRope( 4, 0, 0 );
	ASSERT_EQ( 4u, rope.size() );
	CDraggableBodies handle( rope, impl );
	vorn::CXmlNode* node = DraggableToXmlNode( handle, "Draggable" );
	IDraggableInterface* first = Read( node );
	// Taken between the two readings, because lastRopeName answers for the rope with the highest
	// number and would name the second one afterwards.
	const std::string firstName = lastRopeName();
	IDraggableInterface* second = Read( node );
	const std::string secondName = lastRopeName();
	vorn::ReleaseXmlNode( node );
	ASSERT_NE( nullptr, first );
	ASSERT_NE( nullptr, second );
	EXPECT_NE( firstName, secondName );
	EXPECT_EQ( 0u, secondName.find( "da_rope_" ) );
	EXPECT_FALSE( first->IsSame( second ) );
	// Each its own chain of four linked pieces.
	const std::vector< b2PhysBody* >& pieces = static_cast< CDraggableBodies* >( second )->GetBodies();
	ASSERT_EQ( 4u, pieces.size() );
	// Started from a piece in the middle, the chain must give the same four bodies in the same
	// order, which shows that the new pieces are linked to each other and not to the rope they
	// were copied from.
	EXPECT_EQ( pieces, CRopeInfo( pieces[ 2 ] ).bodies );
	// Three ropes of four pieces: the original and the two read. The one taken off is the body
	// that a level without objects already has.
	EXPECT_EQ( 12, task->GetWorld()->GetBodyCount() - 1 );
	delete first;
	delete second;

	// A rope that scripts may remove stays removeable under its new name.
	for( b2PhysBody* piece : rope )
		GetBridge( piece )->SetName( "removeable_da_rope_3" );
	// The handle still holds the original pieces, so it now writes them under the name just set.
	vorn::CXmlNode* removeable = DraggableToXmlNode( handle, "Draggable" );
	IDraggableInterface* third = Read( removeable );
	vorn::ReleaseXmlNode( removeable );
	ASSERT_NE( nullptr, third );
	const std::string name = GetBridge( static_cast< CDraggableBodies* >( third )->GetBodies().front() )->GetName();
	EXPECT_EQ( 0u, name.find( "removeable_da_rope_" ) );
	// The prefix is kept but the number must be new, or two ropes in the level would share one
	// name.
	EXPECT_NE( "removeable_da_rope_3", name );
	delete third;
}

TEST_F(DraggableTest, BodyAndRopeElementsThatGiveNothingGiveNoHandle)
{
	vorn::test::CLogCapture log;
	// Kinds 3 and 7 cannot fall back to a default as pins do: without a usable child there is no
	// body to hold. The last text names a rope but lists no pieces.
	const std::string texts[] = {
		"<Draggable type=\"3\"/>",
		// A body the world element refuses.
		"<Draggable type=\"3\"><Body><Position x=\"1e30\" y=\"0\"/></Body></Draggable>",
		"<Draggable type=\"7\"/>",
		"<Draggable type=\"7\"><RopeBodies game_specific=\"da_rope_2\"/></Draggable>" };
	for( const std::string& text : texts )
	{
		IDraggableInterface* draggable = Read( text );
		EXPECT_EQ( nullptr, draggable ) << text;
		delete draggable;
	}
	EXPECT_EQ( 1, task->GetWorld()->GetBodyCount() );
	EXPECT_TRUE( log.Contains( "CDraggableInterfaceFactory::CreateFromXml() - the element gives no usable body" ) );
	EXPECT_TRUE( log.Contains( "CDraggableInterfaceFactory::CreateFromXml() - the element gives no usable rope" ) );

	// Pins and arrows without their element are fresh defaults in the level.
	delete Read( "<Draggable type=\"1\"/>" );
	// The handles are deleted straight away; the objects counted below are the level's own.
	delete Read( "<Draggable type=\"4\"/>" );
	delete Read( "<Draggable type=\"5\"/>" );
	EXPECT_EQ( 1u, impl->GetWallPins().size() );
	ASSERT_EQ( 1u, Forces().size() );
	// Nothing was read into the arrow, so this is the direction a fresh one starts with.
	EXPECT_FLOAT_EQ( -5.0f, Forces()[ 0 ]->GetDirection().y );
	EXPECT_EQ( 1u, task->GetUserPins()->GetPins().size() );
}

//.............................................................................

TEST_F(DraggableTest, AWallPinReceivesWholePixelsAndTheHandleKeepsThePoint)
{
	CWallPin* pin = new CWallPin( CIntPoint( 544, 552 ), 1 );
	impl->AddWallPin( pin );
	// Remembered because dragging may change the depth, and EndDrag has to bring it back.
	const int depth = pin->GetSprite()->GetZ();
	CDraggableWallPin handle( pin );
	ExpectNear( CFloatPoint( 544, 552 ), handle.GetScreenPosition() );

	// The pin gets 10 and not 11 for 10.9: fractions are cut off, not rounded. The handle answers
	// with the point as given, checked with tolerance 0.
	handle.DragTo( CFloatPoint( 10.9f, 20.2f ) );
	EXPECT_EQ( CIntPoint( 10, 20 ), pin->GetScreenPosition() );
	ExpectNear( CFloatPoint( 10.9f, 20.2f ), handle.GetScreenPosition(), 0 );
	EXPECT_TRUE( pin->IsDragging() );
	handle.EndDrag();
	EXPECT_FALSE( pin->IsDragging() );
	EXPECT_EQ( depth, pin->GetSprite()->GetZ() );

	// Made separately for the same pin, two handles are the same; never a
	// star's handle, whatever it holds.
	CDraggableWallPin other( pin );
	EXPECT_TRUE( handle.IsSame( &other ) );
	// An empty handle is not the same as one that holds a pin.
	CDraggableWallPin empty( nullptr );
	EXPECT_FALSE( handle.IsSame( &empty ) );
	impl->AddCollectable( CFloatPoint( 0, 0 ) );
	CDraggableCollectable star( &impl->GetStars(), 0 );
	// Asked both ways round, since each class has its own comparison and must check the other
	// handle's kind before looking at what it holds.
	EXPECT_FALSE( handle.IsSame( &star ) );
	EXPECT_FALSE( star.IsSame( &handle ) );
	EXPECT_FALSE( handle.IsSame( nullptr ) );
	// Pins have no handles to turn or scale by.
	EXPECT_FALSE( handle.HasRotationHandle() );
	EXPECT_FALSE( handle.HasScaleHandle() );
	// Without a rotation handle the position is plain zero, so callers have to ask
	// HasRotationHandle first.
	ExpectNear( CFloatPoint( 0, 0 ), handle.GetRotationHandlePosition(), 0 );
}

TEST_F(DraggableTest, AStarIsDrawnInFrontWhileDraggedAndTurnsAboutPoints)
{
	impl->AddCollectable( CFloatPoint( 2, 3 ) );
	// A reference into the level's list, so no star is added or removed for the rest of this test.
	CCollectable& star = impl->GetStars()[ 0 ];
	ASSERT_TRUE( star.sprite.IsValid() );
	// A depth unlike the one used while dragging, so that the check after EndDrag can tell a
	// restored depth from one left over.
	star.sprite->SetZ( 7 );
	CDraggableCollectable handle( &impl->GetStars(), 0 );
	const CFloatPoint start = handle.GetScreenPosition();
	ExpectNear( Screen( b2PhysVec2( 2, 3 ) ), start );

	// Turned by pi about itself, it stays.
	handle.RotateAround( start, PI );
	ExpectNear( start, handle.GetScreenPosition() );
	// Several moves in one drag keep the depth from before the drag.
	handle.DragTo( CFloatPoint( 100.7f, 200.2f ) );
	EXPECT_EQ( -10, star.sprite->GetZ() );
	// The second move starts from the unrounded point: 100.7 + 10 is 110.7. The turn then takes
	// the offset (10, 0) to (0, 10), which is downwards on the screen.
	handle.DragBy( CFloatPoint( 10, 0 ) );
	handle.RotateAround( CFloatPoint( 100.7f, 200.2f ), PI / 2 );
	EXPECT_EQ( -10, star.sprite->GetZ() );
	// A quarter turn about (100.7, 200.2) takes (110.7, 200.2) to below it.
	ExpectNear( CFloatPoint( 100.7f, 210.2f ), handle.GetScreenPosition() );
	ExpectNear( DraggableScreenToWorld( CFloatPoint( 100.7f, 210.2f ) ), star.position );
	// The picture stands on whole pixels, with 100.7 and 210.2 cut to 100 and 210, while the
	// star's world position keeps the fractions.
	EXPECT_EQ( ( vorn::math::CVector2< float >( 100, 210 ) ), star.sprite->GetCenterPos() );
	// The depth from before the first move comes back. Had each move saved the depth anew, -10
	// would be restored here instead of 7.
	handle.EndDrag();
	EXPECT_EQ( 7, star.sprite->GetZ() );
}

TEST_F(DraggableTest, AStarHandleWhoseStarWentMovesNoOtherStar)
{
	// Two stars, so that after the removal index 0 still exists but holds another star, and index
	// 1 lies past the end. The handles must notice both.
	impl->AddCollectable( CFloatPoint( 1, 1 ) );
	impl->AddCollectable( CFloatPoint( 5, 5 ) );
	CDraggableCollectable first( &impl->GetStars(), 0 );
	CDraggableCollectable second( &impl->GetStars(), 1 );
	// The first star goes: the second takes its index.
	impl->GetStars().erase( impl->GetStars().begin() );

	vorn::test::CLogCapture log;
	// The index alone would still look usable for the first handle; it has to know that the star
	// there is not its own. The second handle gives up too, although its star lives on at index 0.
	EXPECT_FALSE( first.IsValid() );
	EXPECT_FALSE( second.IsValid() );
	first.DragTo( CFloatPoint( 0, 0 ) );
	second.DragTo( CFloatPoint( 0, 0 ) );
	first.EndDrag();
	first.SetHighlight( true );
	ExpectNear( CFloatPoint( 0, 0 ), first.GetScreenPosition(), 0 );
	// Neither drag has touched the star that is left, so the tolerance is 0.
	ExpectNear( CFloatPoint( 5, 5 ), impl->GetStars()[ 0 ].position, 0 );
	EXPECT_TRUE( log.Contains( "CDraggableCollectable::DragTo() - myDragPos isn't legal anymore." ) );
	EXPECT_TRUE( log.Contains( "CDraggableCollectable::GetScreenPosition() - myDragPos isn't legal anymore." ) );
	// A handle made now holds the star at its index.
	CDraggableCollectable fresh( &impl->GetStars(), 0 );
	fresh.DragTo( CFloatPoint( 0, 0 ) );
	ExpectNear( DraggableScreenToWorld( CFloatPoint( 0, 0 ) ), impl->GetStars()[ 0 ].position );
}

TEST_F(DraggableTest, AForceArrowMovesTurnsAndScalesByItsHandles)
{
	// The arrows show, and can be scaled, in the editor only.
	for( int i = 1; i <= 10; ++i )
	{
		// Names run from forcearrow_01 to forcearrow_10, with a zero in front of single digits.
		// The widths grow from 60 to 240 pixels.
		const std::string name = std::string( "data/gfx/forcearrow_" ) + ( i < 10 ? "0" : "" ) + std::to_string( i );
		AddDataSprite( name + ".xml", name + ".png", 40 + 20 * i, 16 );
	}
	task->SetEditorMode( true );
	CForceObject* force = AddForce( CFloatPoint( 1, 2 ), CFloatPoint( 0, -2 ) );
	ASSERT_TRUE( force->GetSprite().IsValid() );
	CDraggableForceObject handle( force );
	EXPECT_TRUE( handle.HasRotationHandle() );
	EXPECT_TRUE( handle.HasScaleHandle() );
	// The arrow is turned by its tip, while its position, and so the point it is dragged by, is
	// its tail.
	ExpectNear( force->GetArrowTipScreenPosition(), handle.GetRotationHandlePosition() );

	handle.DragTo( Screen( b2PhysVec2( 3, 4 ) ) );
	ExpectNear( CFloatPoint( 3, 4 ), force->GetPosition() );
	// Turned by a quarter about its tail: the tail stays, the arrow turns.
	handle.RotateAround( handle.GetScreenPosition(), PI / 2 );
	ExpectNear( CFloatPoint( 3, 4 ), force->GetPosition() );
	// A quarter turn takes (0, -2) to (2, 0): the new x is the old y with its sign changed, the
	// new y is the old x, and the length stays 2.
	ExpectNear( CFloatPoint( 2, 0 ), force->GetDirection() );

	// The scale handle from (0, 0) to (30, 40) asks for 50 pixels: a
	// strength of 50 / 40 along the same direction.
	handle.DragScaleHandle( CFloatPoint( 0, 0 ), CFloatPoint( 30, 40 ) );
	ExpectNear( CFloatPoint( 1.25f, 0 ), force->GetDirection() );

	// An empty handle has nothing to answer with.
	CDraggableForceObject empty( nullptr );
	ExpectNear( CFloatPoint( 0, 0 ), empty.GetRotationHandlePosition(), 0 );
	ExpectNear( CFloatPoint( 0, 0 ), empty.GetScreenPosition(), 0 );
	// No check follows; the call has to return without reaching for an arrow that is not there.
	empty.DragScaleHandle( CFloatPoint( 0, 0 ), CFloatPoint( 30, 40 ) );
}

TEST_F(DraggableTest, AUserPinMovesByItsStoredPosition)
{
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 1, 1 ), CSpritePtr(), true ) );
	CUserPin* pin = task->GetUserPins()->GetPins().front();
	CDraggableUserPin handle( pin );
	ExpectNear( Screen( b2PhysVec2( 1, 1 ) ), handle.GetScreenPosition() );
	handle.DragTo( Screen( b2PhysVec2( -2, 3 ) ) );
	EXPECT_NEAR( -2.0f, pin->GetPosition().x, 1e-4f );
	EXPECT_NEAR( 3.0f, pin->GetPosition().y, 1e-4f );
	// Half a turn about (0, 3) takes (-2, 3) to (2, 3). The tolerance is wider than for the plain
	// drag, as sine and cosine add their own rounding.
	handle.RotateAround( Screen( b2PhysVec2( 0, 3 ) ), PI );
	EXPECT_NEAR( 2.0f, pin->GetPosition().x, 1e-3f );
	EXPECT_NEAR( 3.0f, pin->GetPosition().y, 1e-3f );
	// The second handle lives in a unique_ptr for the length of this expression, so it is deleted
	// once the comparison is done.
	EXPECT_TRUE( handle.IsSame( std::unique_ptr< IDraggableInterface >( new CDraggableUserPin( pin ) ).get() ) );
}

TEST_F(DraggableTest, DraggingByNothingLeavesEveryKindWhereItIs)
{
	CWallPin* wallPin = new CWallPin( CIntPoint( 300, 200 ), 1 );
	impl->AddWallPin( wallPin );
	impl->AddCollectable( CFloatPoint( 3, -2 ) );
	CForceObject* force = AddForce( CFloatPoint( -1, 2 ), CFloatPoint( 0, -5 ) );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 5, 1 ), CSpritePtr(), true ) );
	std::vector< IDraggableInterface* > handles = {
		new CDraggableWallPin( wallPin ), new CDraggableCollectable( &impl->GetStars(), 0 ), new CDraggableBody( AddBody( 2, -4, 0.3f ) ),
		new CDraggableForceObject( force ), new CDraggableUserPin( task->GetUserPins()->GetPins().front() ),
		new CDraggableBodies( AddRope( 5, -6, 0 ), impl ) };
	// EndDrag is part of the check: what it puts back, such as a depth, must not move the object.
	// The tolerance leaves room for rounding between world and screen.
	for( IDraggableInterface* handle : handles )
	{
		const CFloatPoint before = handle->GetScreenPosition();
		handle->DragBy( CFloatPoint( 0, 0 ) );
		handle->EndDrag();
		ExpectNear( before, handle->GetScreenPosition() );
		delete handle;
	}
}

//.............................................................................

TEST_F(DraggableTest, ABodyIsPlacedAtOnceAndTurnsAboutItself)
{
	b2PhysBody* body = AddBody( 2, -1, 0.2f );
	CDraggableBody handle( body );
	EXPECT_TRUE( handle.HasRotationHandle() );
	EXPECT_FALSE( handle.HasScaleHandle() );
	const CFloatPoint start = handle.GetScreenPosition();
	ExpectNear( Screen( body->GetCenterPosition() ), start );

	handle.RotateAround( start, 0.5f );
	ExpectNear( start, handle.GetScreenPosition() );
	// The 0.2 the body was made with plus the 0.5 turned. Its centre stays, because the turn was
	// about the handle's own point.
	EXPECT_NEAR( 0.7f, body->GetRotation(), 1e-5f );

	handle.DragTo( Screen( b2PhysVec2( -3, 4 ) ) );
	EXPECT_NEAR( -3.0f, body->GetCenterPosition().x, 1e-4f );
	EXPECT_NEAR( 4.0f, body->GetCenterPosition().y, 1e-4f );
	// A drag changes the place alone; the angle is carried over.
	EXPECT_NEAR( 0.7f, body->GetRotation(), 1e-5f );

	// The rotation handle: just outside the box towards its upper right
	// corner in its own frame, turning with it. Unturned, the corner (1,
	// -0.5) of the box at (-3, 4) and a quarter unit beyond.
	body->SetCenterPosition( b2PhysVec2( -3, 4 ), 0 );
	// With the centre at (-3, 4) the handle lies at (-1.75, 3.25). World y grows downwards on the
	// screen, so the smaller y is the upper one.
	ExpectNear( Screen( b2PhysVec2( -3 + 1.25f, 4 - 0.75f ) ), handle.GetRotationHandlePosition() );
}

TEST_F(DraggableTest, ARopeIsDraggedByItsMiddlePieceAndMovesAsOne)
{
	// The middle is the number of pieces halved and cut: 5 gives index 2, 4 gives index 2 and 1
	// gives index 0.
	struct { int pieces; size_t middle; } cases[] = { { 5, 2 }, { 4, 2 }, { 1, 0 } };
	for( const auto& c : cases )
	{
		// The rope's length also serves as its y, so the three ropes lie on different lines.
		const std::vector< b2PhysBody* > rope = AddRope( c.pieces, 0, static_cast< float >( c.pieces ) );
		ASSERT_EQ( static_cast< size_t >( c.pieces ), rope.size() );
		CDraggableBodies handle( rope, impl );
		ExpectNear( Screen( rope[ c.middle ]->GetCenterPosition() ), handle.GetScreenPosition() );
	}
	CDraggableBodies empty( std::vector< b2PhysBody* >(), impl );
	ExpectNear( CFloatPoint( 0, 0 ), empty.GetScreenPosition(), 0 );
	ExpectNear( CFloatPoint( 0, 0 ), empty.GetRotationHandlePosition(), 0 );

	// 32 pixels to the right, with the default 32 pixels a unit, is one unit.
	const CFloatPoint unit = DraggableWorldToScreen( CFloatPoint( 1, 0 ) ) - DraggableWorldToScreen( CFloatPoint( 0, 0 ) );
	// Fatal, because the steps below turn 32 pixels into one unit and mean nothing at another
	// scale.
	ASSERT_FLOAT_EQ( 32.0f, unit.x );
	const std::vector< b2PhysBody* > rope = AddRope( 5, -10, -5 );
	// Each piece is given an angle other than zero, so the check after the drag can tell an angle
	// that was kept from one that was reset.
	for( b2PhysBody* piece : rope )
		piece->SetCenterPosition( piece->GetCenterPosition(), 0.1f );
	// Positions from before the drag. Both the drag and the half turn below are worked out from
	// these and not from the moved rope.
	std::vector< b2PhysVec2 > before;
	for( b2PhysBody* piece : rope )
		before.push_back( piece->GetCenterPosition() );
	// The pictures as the pieces hold them now.
	task->Update( 0 );
	std::vector< vorn::math::CVector2< float > > pictures;
	for( b2PhysBody* piece : rope )
		pictures.push_back( GetBridge( piece )->GetMainSprite()->GetCenterPos() );
	CDraggableBodies handle( rope, impl );
	handle.DragBy( CFloatPoint( 32, 0 ) );
	for( size_t i = 0; i < rope.size(); ++i )
	{
		EXPECT_NEAR( before[ i ].x + 1.0f, rope[ i ]->GetCenterPosition().x, 1e-4f );
		EXPECT_NEAR( before[ i ].y, rope[ i ]->GetCenterPosition().y, 1e-4f );
		EXPECT_NEAR( 0.1f, rope[ i ]->GetRotation(), 1e-6f );
		// The pictures moved with the pieces at once.
		EXPECT_NEAR( pictures[ i ].x + 32.0f, GetBridge( rope[ i ] )->GetMainSprite()->GetCenterPos().x, 1.0f );
		EXPECT_NEAR( pictures[ i ].y, GetBridge( rope[ i ] )->GetMainSprite()->GetCenterPos().y, 1.0f );
	}

	// A half turn about the middle piece turns the rope as one piece.
	const b2PhysVec2 middle = rope[ 2 ]->GetCenterPosition();
	// A point at x goes to twice the middle less x. A piece that began at -10 was dragged to -9;
	// with the middle at -7 it ends at -5, which is 2 * -7 + 10 - 1.
	handle.RotateAround( handle.GetScreenPosition(), PI );
	for( size_t i = 0; i < rope.size(); ++i )
	{
		EXPECT_NEAR( 2 * middle.x - before[ i ].x - 1.0f, rope[ i ]->GetCenterPosition().x, 1e-3f );
		EXPECT_NEAR( 0.1f + PI, rope[ i ]->GetRotation(), 1e-5f );
	}
	EXPECT_TRUE( handle.HasRotationHandle() );
	CDraggableBody last( rope.back() );
	// The rope has no rotation handle point of its own but borrows that of its last piece.
	ExpectNear( last.GetRotationHandlePosition(), handle.GetRotationHandlePosition() );

	// The same bodies in the same order are the same rope handle.
	EXPECT_TRUE( handle.IsSame( std::unique_ptr< IDraggableInterface >( new CDraggableBodies( rope, nullptr ) ).get() ) );
	// Order counts in the comparison: the same pieces from the other end make another handle. The
	// handles made for comparing do without the implementation.
	std::vector< b2PhysBody* > reversed( rope.rbegin(), rope.rend() );
	EXPECT_FALSE( handle.IsSame( std::unique_ptr< IDraggableInterface >( new CDraggableBodies( reversed, nullptr ) ).get() ) );
}

TEST_F(DraggableTest, TheRopeHighlightComesAndGoesOnEveryPiece)
{
	const std::vector< b2PhysBody* > rope = AddRope( 3, 0, 0 );
	CDraggableBodies handle( rope, impl );
	handle.SetHighlight( true );
	for( b2PhysBody* piece : rope )
	{
		// The highlight is an overlay on each piece's bridge, separate from the main sprite, so
		// taking it off removes nothing else.
		ASSERT_TRUE( GetBridge( piece )->GetOverlaySprite().IsValid() );
		EXPECT_EQ( "data/gfx/rope_highlight.png", GetBridge( piece )->GetOverlaySprite()->GetName() );
	}
	handle.SetHighlight( false );
	for( b2PhysBody* piece : rope )
		EXPECT_FALSE( GetBridge( piece )->GetOverlaySprite().IsValid() );
}

TEST_F(DraggableTest, TheRopeHeadIsFoundBackAlongTheLinks)
{
	const std::vector< b2PhysBody* > rope = AddRope( 4, 0, 0 );
	b2PhysBody* crate = AddBody( 5, 5 );
	// The first piece is among those asked and has to answer with itself.
	for( b2PhysBody* piece : rope )
		EXPECT_EQ( rope.front(), task->FindRopeHead( piece ) );
	// A body without rope links is its own head, so callers need not find out first what they
	// hold; null gives null.
	EXPECT_EQ( crate, task->FindRopeHead( crate ) );
	EXPECT_EQ( nullptr, task->FindRopeHead( nullptr ) );

	// The editor's handle on any piece holds the whole rope, and writes it
	// whole from its first piece.
	IDraggableInterface* handle = task->GetDraggableAt( CFloatPoint( rope[ 3 ]->GetCenterPosition().x, rope[ 3 ]->GetCenterPosition().y ), true );
	ASSERT_NE( nullptr, handle );
	ASSERT_EQ( DRAGGABLE_BODIES, handle->GetType() );
	std::vector< b2PhysBody* > held = static_cast< CDraggableBodies* >( handle )->GetBodies();
	std::vector< b2PhysBody* > pieces = rope;
	// Both lists are sorted by address since the question is which pieces are held, not in what
	// order the handle lists them.
	std::sort( held.begin(), held.end() );
	std::sort( pieces.begin(), pieces.end() );
	EXPECT_EQ( pieces, held );
	// Holds two of the four pieces, yet its text equals that of the full handle, so writing must
	// go back to the head and follow the links from there.
	CDraggableBodies fromTail( std::vector< b2PhysBody* >{ rope[ 2 ], rope[ 3 ] }, impl );
	EXPECT_EQ( Text( *handle ), Text( fromTail ) );
	task->DeleteDraggable( handle );
}

TEST_F(DraggableTest, TheHandleAtAPointTakesAForceArrowBeforeAStar)
{
	impl->AddCollectable( CFloatPoint( 0, 0 ) );
	impl->AddCollectable( CFloatPoint( 0, 5 ) );
	// Starts left of the first star and points through it, so at (0, 0) both could answer.
	CForceObject* force = AddForce( CFloatPoint( -0.5f, 0 ), CFloatPoint( 3, 0 ) );
	struct { CFloatPoint point; int type; } cases[] = {
		{ CFloatPoint( 0, 0 ), DRAGGABLE_FORCE_OBJECT }, { CFloatPoint( 0, 5 ), DRAGGABLE_STAR }, { CFloatPoint( 20, 20 ), 0 } };
	// The answers are the same with and without allowAll, so the order of arrow before star does
	// not hang on it.
	for( bool allowAll : { true, false } )
	{
		for( const auto& c : cases )
		{
			IDraggableInterface* handle = task->GetDraggableAt( c.point, allowAll );
			// 0 is no kind code the factory makes, so it can stand for "no handle" in the table.
			EXPECT_EQ( c.type, handle ? handle->GetType() : 0 ) << c.point.x << ", " << c.point.y;
			if( handle && handle->GetType() == DRAGGABLE_FORCE_OBJECT )
			{
				EXPECT_EQ( force, static_cast< CDraggableForceObject* >( handle )->GetForceObject() );
			}
			task->DeleteDraggable( handle );
		}
	}
}

// Handles come for what lies otherwise than the places held: an object put
// in, a body moved, an arrow turned, a new pin on a body that stayed; none
// for what stayed, nor for a pin that rides on a moved body (it goes with
// the body).
TEST_F(DraggableTest, HandlesComeForWhatWasPutInOrMovedSinceThePlacesWereTaken)
{
	task->SetEditorMode( true );
	b2PhysBody* moved = AddBody( 0, 0 );
	b2PhysBody* stays = AddBody( 6, 0 );
	impl->AddCollectable( CFloatPoint( 0, 5 ) );
	CForceObject* turned = AddForce( CFloatPoint( -6, 0 ), CFloatPoint( 3, 0 ) );
	AddForce( CFloatPoint( -6, 4 ), CFloatPoint( 3, 0 ) );
	// Placed at the screen point of the first body's centre, so that it lies on that body and is
	// carried by it.
	CWallPin* riding = new CWallPin( CCamera::GetSingleton()->WorldToScreen( CFloatPoint( 0, 0 ) ), 1 );
	task->AddWallPin( riding );
	task->AddUserPin( CFloatPoint( -3, -3 ), CSpritePtr(), true );
	task->UpdateUndoState();
	// Without this the pin would stay behind when the body moves, and the case of a pin riding
	// along would not be tested at all.
	ASSERT_TRUE( impl->GetPinCarriers().IsCarried( riding ) );

	// Held by value, so the changes below do not reach it. The empty answer right after shows that
	// taking the places alone reports nothing.
	const CLevelObjectPlaces before = task->GetObjectPlaces();
	EXPECT_TRUE( task->GetDraggablesPlacedSince( before ).empty() ) << "nothing changed";
	moved->SetCenterPosition( b2PhysVec2( 2, -1 ), 0 );
	// The arrow is turned and stays at its place, so direction has to be among the things
	// compared, not just position.
	turned->SetDirection( CFloatPoint( 0, 3 ) );
	impl->AddCollectable( CFloatPoint( 3, 5 ) );
	CWallPin* onTheOther = new CWallPin( CCamera::GetSingleton()->WorldToScreen( CFloatPoint( 6, 0 ) ), 1 );
	task->AddWallPin( onTheOther );
	task->UpdateUndoState();
	// Confirms that the riding pin did change its place. It is missing from the handles because
	// its body accounts for the move, not because it stood still.
	ASSERT_NE( riding->GetWorldPosition(), CFloatPoint( 0, 0 ) ) << "the pin rode with its body";
	ASSERT_TRUE( impl->GetPinCarriers().IsCarried( onTheOther ) );

	// The handles are the caller's; each goes back through DeleteDraggable at the end of the loop.
	std::vector< IDraggableInterface* > handles = task->GetDraggablesPlacedSince( before );
	std::vector< std::string > found;
	for( IDraggableInterface* handle : handles )
	{
		switch( handle->GetType() )
		{
		case DRAGGABLE_BODY:
			found.push_back( static_cast< CDraggableBody* >( handle )->GetBody() == moved ? "the moved body"
				: static_cast< CDraggableBody* >( handle )->GetBody() == stays ? "the body that stayed" : "another body" );
			break;
		case DRAGGABLE_WALL_PIN:
			found.push_back( static_cast< CDraggableWallPin* >( handle )->GetPin() == onTheOther ? "the new pin" : "another pin" );
			break;
		case DRAGGABLE_FORCE_OBJECT:
			found.push_back( static_cast< CDraggableForceObject* >( handle )->GetForceObject() == turned ? "the turned arrow" : "another arrow" );
			break;
		case DRAGGABLE_STAR:
			ExpectNear( Screen( b2PhysVec2( 3, 5 ) ), handle->GetScreenPosition() );
			found.push_back( "a star" );
			break;
		default:
			found.push_back( "a handle of kind " + std::to_string( handle->GetType() ) );
		}
		task->DeleteDraggable( handle );
	}
	// The order of the handles is not part of what is checked, so the descriptions are sorted to
	// match the list below.
	std::sort( found.begin(), found.end() );
	// Four changes, four handles. The resting body, the other arrow, the first star, the user pin
	// and the riding pin must not turn up.
	EXPECT_EQ( ( std::vector< std::string >{ "a star", "the moved body", "the new pin", "the turned arrow" } ), found );
	// Body handles are registered as holders so that they can be told when a body goes; deleting
	// the handles must take them off that list again.
	EXPECT_EQ( 0u, impl->GetDraggableBodyHandles()->GetHolderCount() );
}

TEST_F(DraggableTest, HandlesLetGoOfBodiesThatLeaveTheLevel)
{
	b2PhysBody* crate = AddBody( 0, 0 );
	IDraggableInterface* handle = task->GetDraggableAt( CFloatPoint( 0, 0 ), true );
	ASSERT_NE( nullptr, handle );
	ASSERT_EQ( DRAGGABLE_BODY, handle->GetType() );
	EXPECT_EQ( crate, static_cast< CDraggableBody* >( handle )->GetBody() );
	ASSERT_TRUE( task->RemoveObjectAt( CFloatPoint( 0, 0 ) ) );
	// The handle is told of the removal and drops its pointer, so the drag below has no body to
	// move and the position is zero.
	EXPECT_EQ( nullptr, static_cast< CDraggableBody* >( handle )->GetBody() );
	handle->DragTo( CFloatPoint( 10, 10 ) );
	ExpectNear( CFloatPoint( 0, 0 ), handle->GetScreenPosition(), 0 );
	task->DeleteDraggable( handle );
	EXPECT_EQ( 0u, impl->GetDraggableBodyHandles()->GetHolderCount() );
}

TEST_F(DraggableTest, HandlesWhoseObjectWentDoNothingAndSaySoOnce)
{
	for( int i = 1; i <= 10; ++i )
	{
		const std::string name = std::string( "data/gfx/forcearrow_" ) + ( i < 10 ? "0" : "" ) + std::to_string( i );
		AddDataSprite( name + ".xml", name + ".png", 40 + 20 * i, 16 );
	}
	// One way for an object to vanish under its handle. `what` names the case in a failure's trace
	// and `type` is the kind the handle at the point must have. The functions capture the test's
	// locals by reference, so they may run just inside this test.
	struct Case
	{
		const char* what;
		int type;
		// Makes the object at (5, 1) and the level around it.
		std::function< void() > make;
		// Takes the object away (the level may make another in its place).
		std::function< void() > remove;
	};
	const CFloatPoint at( 5, 1 );
	// A fatal assertion inside one of these functions leaves that function alone and not the test,
	// so the loop goes on to its next step after such a failure.
	const Case cases[] = {
		{ "an erased user pin", DRAGGABLE_USER_PIN, [&] { task->AddUserPin( at, CSpritePtr(), true ); },
			[&] { ASSERT_TRUE( task->RemoveObjectAt( at ) ); } },
		{ "a user pin re-made on another body", DRAGGABLE_USER_PIN,
			[&] {
				// With a half width of 1 the boxes reach from 3.5 to 5.5 and from 4.5 to 6.5. They
				// overlap about x = 5, where the pin then goes through both.
				AddBody( 4.5f, 1 );
				AddBody( 5.5f, 1 );
				ASSERT_TRUE( task->AddGamePin( at, 0, vorn::CColor< unsigned char >( 1, 2, 3, 255 ) ) );
			},
			[&] {
				// Takes away the body the pin is anchored to while the other one stays. The level
				// then has a pin at the same point again, but a different one, which the old
				// handle must not take for its own.
				impl->RemoveBody( task->GetUserPins()->GetPins().front()->GetAnchorBody(), true );
				// The pin stands on the body that stays, as a new pin.
				ASSERT_EQ( 1u, task->GetUserPins()->GetPins().size() );
			} },
		{ "a user pin gone with the level", DRAGGABLE_USER_PIN, [&] { task->AddUserPin( at, CSpritePtr(), true ); },
			[&] { task->ResetWorld(); } },
		{ "an erased wall pin", DRAGGABLE_WALL_PIN, [&] { impl->AddWallPin( new CWallPin( CCamera::GetSingleton()->WorldToScreen( at ), 1 ) ); },
			[&] { ASSERT_TRUE( impl->RemoveWallPinAt( at ) ); } },
		{ "an erased force arrow", DRAGGABLE_FORCE_OBJECT,
			[&] {
				task->SetEditorMode( true );
				// The tail lies half a unit to the left of the point and the arrow runs to the
				// right, so the point is on the arrow.
				AddForce( CFloatPoint( at.x - 0.5f, at.y ), CFloatPoint( 3, 0 ) );
			},
			[&] { ASSERT_TRUE( impl->RemoveForceObjectAt( at ) ); } },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		// Empties the level so that objects left by the case before cannot answer at the point.
		task->ResetWorld();
		c.make();
		std::unique_ptr< IDraggableInterface > handle( task->GetDraggableAt( at, true ) );
		ASSERT_NE( nullptr, handle );
		ASSERT_EQ( c.type, handle->GetType() );
		// For these kinds a handle made by code holds no object and adds none to the level, so its
		// text is what a handle without its object should write.
		const std::string empty = Text( *std::unique_ptr< IDraggableInterface >( ByType( c.type ) ) );
		c.remove();
		// Whatever stands there now stays where it is.
		std::unique_ptr< IDraggableInterface > now( task->GetDraggableAt( at, true ) );
		// In most cases nothing stands there any more and `now` is null; the zero point is then a
		// mere filler that is not looked at.
		const CFloatPoint before = now ? now->GetScreenPosition() : CFloatPoint( 0, 0 );

		// Capturing starts after the object is gone, so the lines counted below come from the
		// calls on the old handle.
		vorn::test::CLogCapture log;
		ExpectNear( CFloatPoint( 0, 0 ), handle->GetScreenPosition(), 0 );
		handle->DragTo( CFloatPoint( 700, 500 ) );
		handle->DragBy( CFloatPoint( 30, 30 ) );
		handle->RotateAround( CFloatPoint( 100, 100 ), 1.0f );
		handle->DragScaleHandle( CFloatPoint( 0, 0 ), CFloatPoint( 300, 400 ) );
		handle->SetHighlight( true );
		handle->EndDrag();
		ExpectNear( CFloatPoint( 0, 0 ), handle->GetRotationHandlePosition(), 0 );
		ExpectNear( CFloatPoint( 0, 0 ), handle->GetScreenPosition(), 0 );
		// It writes no object, as a handle without one.
		EXPECT_EQ( empty, Text( *handle ) );
		// This matters for the pin made anew: the old handle is not the same as the new one, and
		// none of the calls above has moved the new pin.
		if( now )
		{
			EXPECT_FALSE( handle->IsSame( now.get() ) );
			ExpectNear( before, now->GetScreenPosition(), 0 );
		}
		const std::vector< std::string > lines = log.Texts();
		// Exactly one line for the whole run of calls. A drag asks the handle again and again, and
		// a line for each move would flood the log.
		EXPECT_EQ( 1, std::count_if( lines.begin(), lines.end(), []( const std::string& line ) { return line.find( "isn't there anymore" ) != std::string::npos; } ) )
			<< ::testing::PrintToString( lines );
		// The arrow's case turns editor mode on, and a reset of the level is not relied on to turn
		// it off for a case that follows.
		task->SetEditorMode( false );
	}
}

//.............................................................................

TEST_F(DraggableTest, ObjectFilesBringABodyAndARopeIntoAFreshLevel)
{
	b2PhysBody* body = AddBody( 2, -4, 0.3f );
	const std::vector< b2PhysBody* > rope = AddRope( 3, -6, 0 );
	CDraggableBody bodyHandle( body );
	CDraggableBodies ropeHandle( rope, impl );
	const std::string bodyText = Text( bodyHandle );
	ASSERT_TRUE( task->ExportObject( &bodyHandle, "crate.xml" ) );
	ASSERT_TRUE( task->ExportObject( &ropeHandle, "rope.xml" ) );
	// Copied now, like the body's text above, because the pieces that carry the name go with the
	// reset.
	const std::string ropeName = GetBridge( rope.front() )->GetName();

	task->ResetWorld();
	ASSERT_TRUE( task->ImportObject( "crate.xml", CFloatPoint( 7, 1 ) ) );
	ASSERT_TRUE( task->ImportObject( "rope.xml", CFloatPoint( -2, -3 ) ) );
	ASSERT_TRUE( task->ImportObject( "rope.xml", CFloatPoint( -2, 3 ) ) );
	std::vector< b2PhysBody* > crates;
	std::vector< std::string > ropes;
	// Sorts the level's bodies into crates and rope names. A rope shows up once for each piece, so
	// a name already listed is passed over.
	for( b2PhysBody* b : task->GetBodies() )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( b );
		if( bridge && bridge->GetName() == "crate" )
			crates.push_back( b );
		else if( IsRope( bridge ) && std::find( ropes.begin(), ropes.end(), bridge->GetName() ) == ropes.end() )
			ropes.push_back( bridge->GetName() );
	}
	ASSERT_EQ( 1u, crates.size() );
	EXPECT_NEAR( 7.0f, crates[ 0 ]->GetCenterPosition().x, 1e-3f );
	EXPECT_NEAR( 1.0f, crates[ 0 ]->GetCenterPosition().y, 1e-3f );
	EXPECT_NEAR( 0.3f, crates[ 0 ]->GetRotation(), 1e-5f );
	// Written again, the body is the one exported but for where it is.
	CDraggableBody back( crates[ 0 ] );
	// The import put the body at (7, 1); moved back to where it was exported, its text can be
	// compared as a whole.
	back.DragTo( Screen( b2PhysVec2( 2, -4 ) ) );
	EXPECT_EQ( bodyText, Text( back ) );

	// Two ropes of their own names, each with its middle piece at its point.
	ASSERT_EQ( 2u, ropes.size() );
	EXPECT_NE( ropes[ 0 ], ropes[ 1 ] );
	// The original rope is gone after the reset, yet its name is not given out again: a rope read
	// takes a new number and not the one in its file.
	EXPECT_TRUE( std::find( ropes.begin(), ropes.end(), ropeName ) == ropes.end() );
	for( const std::string& name : ropes )
	{
		const std::vector< b2PhysBody* > pieces = CRopeInfo( impl->GetBodiesByName( name ).front() ).bodies;
		ASSERT_EQ( 3u, pieces.size() );
		EXPECT_NEAR( -2.0f, pieces[ 1 ]->GetCenterPosition().x, 1e-3f );
		// One rope lies at y = -3 and the other at 3, and the loop does not care which name
		// belongs to which, so the sign is dropped.
		EXPECT_NEAR( 3.0f, std::fabs( pieces[ 1 ]->GetCenterPosition().y ), 1e-3f );
		for( b2PhysBody* piece : pieces )
			EXPECT_TRUE( GetBridge( piece )->GetMainSprite().IsValid() );
	}
}

TEST_F(DraggableTest, AStarFileAddsAStarAtThePointWithItsRadiusAndPicture)
{
	impl->AddCollectable( CFloatPoint( 0, 0 ) );
	// Unlike the radius of 1 that a fresh star has, so the check below shows that the value came
	// from the file.
	impl->GetStars()[ 0 ].radius = 1.5f;
	CDraggableCollectable handle( &impl->GetStars(), 0 );
	ASSERT_TRUE( task->ExportObject( &handle, "star.xml" ) );
	ASSERT_TRUE( task->ImportObject( "star.xml", CFloatPoint( 4, -2 ) ) );
	ASSERT_EQ( 2u, impl->GetStars().size() );
	const CCollectable& star = impl->GetStars()[ 1 ];
	ExpectNear( CFloatPoint( 4, -2 ), star.position );
	EXPECT_FLOAT_EQ( 1.5f, star.radius );
	ASSERT_TRUE( star.sprite.IsValid() );
	EXPECT_EQ( "data/gfx/collectable.xml", star.sprite->GetName() );
	// Placed, not left drawn in front as while dragging.
	EXPECT_NE( -10, star.sprite->GetZ() );
}

TEST_F(DraggableTest, ObjectFilesThatHoldNoObjectImportNothing)
{
	// A file for each way to fail: nothing in it, a kind code that does not exist, and text that
	// is no XML.
	vorn::test::WriteTextFile( "empty.xml", "" );
	vorn::test::WriteTextFile( "wrong.xml", "<Draggable type=\"12\"><WallPin/></Draggable>" );
	vorn::test::WriteTextFile( "broken.xml", "Draggable, type 3" );
	{
		// Larger than a level may be.
		std::ofstream big( "big.xml" );
		big << "<Draggable type=\"2\">";
		const std::string filler( 1024, ' ' );
		// 16385 blocks of 1024 blanks make 16 MiB and one KiB. Blanks are allowed between the
		// tags, so the size is the reason for refusing this file and not its form.
		for( int i = 0; i < 16 * 1024 + 1; ++i )
			big << filler;
		big << "</Draggable>";
	}
	// A folder under a file's name can be found on the disk but not read as a file.
	std::filesystem::create_directory( "folder.xml" );
	vorn::test::CLogCapture log;
	for( const char* file : { "missing.xml", "empty.xml", "wrong.xml", "broken.xml", "big.xml", "folder.xml" } )
	{
		EXPECT_FALSE( task->ImportObject( file, CFloatPoint( 0, 0 ) ) ) << file;
		bool logged = false;
		// The line has to begin with the function's name and also contain the file's, which a
		// search for one fixed text could not ask for.
		for( const std::string& line : log.Texts() )
			logged = logged || ( line.find( "CDraggableInterfaceFactory::CreateFromFile()" ) == 0 && line.find( file ) != std::string::npos );
		EXPECT_TRUE( logged ) << file;
	}
	EXPECT_TRUE( impl->GetStars().empty() );
	EXPECT_TRUE( impl->GetWallPins().empty() );
	EXPECT_EQ( 1, task->GetWorld()->GetBodyCount() );

	// A file that cannot be written is refused.
	CDraggableBody handle( AddBody( 0, 0 ) );
	EXPECT_FALSE( task->ExportObject( &handle, "no/such/folder/crate.xml" ) );
	// Without a handle there is nothing to write, and the export says so by its result.
	EXPECT_FALSE( task->ExportObject( nullptr, "nothing.xml" ) );
}

TEST_F(DraggableTest, PicturesNamedByObjectFilesComeFromTheDataFolderOnly)
{
	// The picture does exist under this name, so the handle without a sprite below is not simply a
	// case of a missing file.
	AddDataSprite( "secret.xml", "secret.png", 8, 8 );
	// A bare name, a path that climbs out, one that begins in the data folder but leaves it again,
	// an absolute path, and a folder inside the data folder that is no picture.
	const std::string outside[] = { "secret.xml", "../level/secret.xml", "data/../secret.xml", "/etc/passwd", "data/gfx" };
	for( const std::string& name : outside )
	{
		vorn::test::WriteTextFile( "star.xml", "<Draggable type=\"2\"><Collectable gfx_file=\"" + name + "\"><Position x=\"1\" y=\"2\"/>"
			"<Radius>1</Radius></Collectable></Draggable>" );
		vorn::test::WriteTextFile( "pin.xml", "<Draggable type=\"1\"><WallPin gfx_file=\"" + name + "\"><Position x=\"1\" y=\"2\"/></WallPin></Draggable>" );
		// The import itself succeeds: a refused picture costs the object its sprite and not its
		// place in the level.
		ASSERT_TRUE( task->ImportObject( "star.xml", CFloatPoint( 3, 3 ) ) ) << name;
		ASSERT_TRUE( task->ImportObject( "pin.xml", CFloatPoint( 3, 3 ) ) ) << name;
		EXPECT_FALSE( impl->GetStars().back().sprite.IsValid() ) << name;
		EXPECT_FALSE( impl->GetWallPins().back()->GetSprite().IsValid() ) << name;
	}
	// The data folder's own picture serves.
	vorn::test::WriteTextFile( "star.xml", "<Draggable type=\"2\"><Collectable gfx_file=\"data/gfx/collectable.xml\"/></Draggable>" );
	ASSERT_TRUE( task->ImportObject( "star.xml", CFloatPoint( 3, 3 ) ) );
	EXPECT_TRUE( impl->GetStars().back().sprite.IsValid() );
}

// The editor's selection holds other handles; the factory makes it with the
// maker the editor installs and hands it a factory for its members.
class CTestSelection : public IDraggableInterface
{
public:
	// The factory is used just for reading, so a selection that is filled by hand and written can
	// be given null.
	explicit CTestSelection(IDraggableInterfaceFactory* factory) : myFactory( factory ) {}
	// The selection owns its members; the bodies they point to stay with the level.
	~CTestSelection() override
	{
		for( IDraggableInterface* member : members )
			delete member;
	}
	int GetType() const override { return DRAGGABLE_EDITOR_SELECTION; }
	bool IsSame(const IDraggableInterface* other) const override { return other == this; }
	CFloatPoint GetScreenPosition() override { return members.empty() ? CFloatPoint( 0, 0 ) : members[ 0 ]->GetScreenPosition(); }
	// The difference is worked out before any member moves. The selection's position is its first
	// member's, so asking again inside the loop would give zero for the rest.
	void DragTo(const CFloatPoint& screen) override
	{
		const CFloatPoint delta = screen - GetScreenPosition();
		for( IDraggableInterface* member : members )
			member->DragBy( delta );
	}
	void EndDrag() override {}
	void RotateAround(const CFloatPoint&, float) override {}
	void Serialize(vorn::CXmlSerializer& xml) override
	{
		// Runs for reading and writing alike, ahead of the branch, so the element carries the kind
		// code by which the factory picks this class.
		SerializeDraggableType( xml, GetType() );
		if( xml.IsWriting() )
		{
			for( IDraggableInterface* member : members )
				xml.WriteChildObject( *member, "Draggable" );
			return;
		}
		// Every child element is offered to the factory, and those that give no handle are left
		// out without spoiling the others.
		vorn::CXmlNode* node = xml.GetCurrentNode();
		for( int i = 0; i < node->GetChildCount(); ++i )
			if( IDraggableInterface* member = myFactory->CreateFromXml( node->GetChild( i ) ) )
				members.push_back( member );
	}

	std::vector< IDraggableInterface* > members;

private:
	// Borrowed and not deleted here.
	IDraggableInterfaceFactory* myFactory;
};

TEST_F(DraggableTest, TheEditorsSelectionIsMadeByItsMakerAndReadsItsMembers)
{
	// Code 6 gives nothing until a maker is installed, so this has to come before the import and
	// the reading below.
	impl->SetEditorSelectionMaker( []( CPhysicsTask*, IDraggableInterfaceFactory* factory ) { return new CTestSelection( factory ); } );
	CTestSelection selection( nullptr );
	selection.members.push_back( new CDraggableBody( AddBody( 1, 1 ) ) );
	selection.members.push_back( new CDraggableBody( AddBody( 4, 1 ) ) );
	selection.members.push_back( new CDraggableBodies( AddRope( 3, 0, 4 ), impl ) );
	ASSERT_TRUE( task->ExportObject( &selection, "group.xml" ) );
	// Taken before the reset, while the members still have their bodies to write.
	const std::string written = Text( selection );

	task->ResetWorld();
	ASSERT_TRUE( task->ImportObject( "group.xml", CFloatPoint( 11, 1 ) ) );
	std::vector< b2PhysBody* > crates;
	for( b2PhysBody* body : task->GetBodies() )
		if( GetBridge( body ) && GetBridge( body )->GetName() == "crate" )
			crates.push_back( body );
	ASSERT_EQ( 2u, crates.size() );
	// Moved as one: the first member's point at the point asked for.
	std::vector< float > xs = { crates[ 0 ]->GetCenterPosition().x, crates[ 1 ]->GetCenterPosition().x };
	std::sort( xs.begin(), xs.end() );
	// The crates were exported at x = 1 and x = 4. The first goes to 11, a shift of 10, so the
	// second ends at 14 and their distance of 3 is kept.
	EXPECT_NEAR( 11.0f, xs[ 0 ], 1e-3f );
	EXPECT_NEAR( 14.0f, xs[ 1 ], 1e-3f );
	// The one body of a level without objects, two crates and three rope pieces.
	EXPECT_EQ( 1 + 2 + 3, task->GetWorld()->GetBodyCount() );

	vorn::CXmlNode* node = vorn::LoadXmlTree( "group.xml" );
	IDraggableInterface* read = Read( node );
	vorn::ReleaseXmlNode( node );
	ASSERT_NE( nullptr, read );
	// The first crate was exported at (1, 1), so with the selection's point there the whole group
	// stands where the written text has it.
	read->DragTo( Screen( b2PhysVec2( 1, 1 ) ) );
	// The same but for the rope's name: a rope read gets the next number of
	// the run, whatever ropes earlier tests made.
	const auto ropeName = []( const std::string& text ) {
		// Cuts from the attribute up to the closing bracket, without the bracket itself, and gives
		// an empty text when there is no rope.
		const std::string::size_type at = text.find( "game_specific=" );
		return at == std::string::npos ? std::string() : text.substr( at, text.find( ']', at ) - at );
	};
	std::string again = Text( *read );
	const std::string readRope = ropeName( again );
	// Fatal, since with an empty name the replacement below would find its match at position 0 and
	// just insert the old name in front.
	ASSERT_NE( "", readRope ) << again;
	again.replace( again.find( readRope ), readRope.size(), ropeName( written ) );
	EXPECT_EQ( written, again );
	delete read;
}

} // namespace
} // namespace quillo
