// The level editor's selection of several objects: members, handles,
// dragging and turning together, and its element in object files. Real
// handles of a level on the in-memory graphics back end, and a recording
// handle where the selection's own arithmetic is checked.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/draggablebodies.h"
#include "quillo_full/draggablefactory.h"
#include "quillo_full/draggablepins.h"
#include "quillo_full/editorselection.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/levelgfxtest.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;

// Compares x and y separately, so the tolerance bounds the error per axis and not the distance
// between the points. Both checks are non-fatal: a wrong x does not hide a wrong y, and the
// calling test goes on.
void ExpectNear(const CFloatPoint& expected, const CFloatPoint& actual, float tolerance = 1e-3f)
{
	EXPECT_NEAR( expected.x, actual.x, tolerance );
	EXPECT_NEAR( expected.y, actual.y, tolerance );
}

// A handle that records what the selection asks of it.
class CRecordingDraggable : public IDraggableInterface
{
public:
	// Kept outside the handle because the selection deletes its handles: the test reads the log
	// after they are gone. Several handles may share one log, so counts and lists add up over
	// them, while highlighted holds whatever was set last.
	struct SLog
	{
		std::vector< CFloatPoint > moves;
		std::vector< float > turns;
		std::vector< CFloatPoint > scaleTo;
		int ends = 0;
		int deleted = 0;
		bool highlighted = false;
	};

	// The log is held by reference and written to again in the destructor, so it has to outlive
	// the handle. Tests declare it ahead of the selection that owns the handle for this reason.
	CRecordingDraggable(int id, const CFloatPoint& at, SLog& log, bool rotation = false, bool scale = false) :
		myId( id ), myAt( at ), myLog( log ), myRotation( rotation ), myScale( scale ) {}
	~CRecordingDraggable() override { ++myLog.deleted; }

	int GetType() const override { return 100; }
	// Two handles are the same when their ids match, whatever their addresses. The dynamic_cast
	// gives null for a null pointer and for another kind of handle, and both then answer false.
	bool IsSame(const IDraggableInterface* other) const override
	{
		const CRecordingDraggable* same = dynamic_cast< const CRecordingDraggable* >( other );
		return same && same->myId == myId;
	}
	CFloatPoint GetScreenPosition() override { return myAt; }
	void DragTo(const CFloatPoint& screen) override
	{
		// The displacement has to be taken before myAt is overwritten; the other way round every
		// recorded move would be (0, 0).
		myLog.moves.push_back( screen - myAt );
		myAt = screen;
	}
	void EndDrag() override { ++myLog.ends; }
	void RotateAround(const CFloatPoint& centre, float angle) override
	{
		myLog.turns.push_back( angle );
		// The position really turns, so a later GetScreenPosition() reports the new place and not
		// just the recorded angle.
		myAt = RotateScreenPoint( myAt, centre, angle );
	}
	void SetHighlight(bool on) override { myLog.highlighted = on; }
	bool HasRotationHandle() const override { return myRotation; }
	// A fixed 30 pixels to the right of the position: it follows a drag but does not swing round
	// with a turn. A test that expects a turned handle point is therefore checking the selection's
	// own arithmetic.
	CFloatPoint GetRotationHandlePosition() override { return CFloatPoint( myAt.x + 30, myAt.y ); }
	bool HasScaleHandle() const override { return myScale; }
	void DragScaleHandle(const CFloatPoint& from, const CFloatPoint& to) override { myLog.scaleTo.push_back( to ); }
	void Serialize(vorn::CXmlSerializer& xml) override {}

private:
	int myId;
	CFloatPoint myAt;
	SLog& myLog;
	bool myRotation;
	bool myScale;
};

class EditorSelectionTest : public CLevelGfxTest
{
protected:
	// Sets up the level on top of the base fixture: picture files first, then the task, then
	// editor mode. Arrows show a picture in editor mode alone, so a test that adds them depends on
	// the switch at the end.
	void SetUp() override
	{
		CLevelGfxTest::SetUp();
		std::filesystem::create_directories( "data/gfx/editor" );
		AddDataSprite( "data/gfx/editor/center_point.xml", "data/gfx/editor/center_point.png", 20, 20 );
		AddDataSprite( "data/gfx/editor/rotation_point.xml", "data/gfx/editor/rotation_point.png", 24, 24 );
		AddDataSprite( "data/gfx/collectable.xml", "data/gfx/collectable.png", 32, 32 );
		AddDataSprite( "data/gfx/pin_01.xml", "data/gfx/pin_01.png", 16, 16 );
		// Sizes that tell the pictures apart.
		AddDataSprite( "data/gfx/forcearrow.xml", "data/gfx/forcearrow.png", 210, 20 );
		// Widths run 120, 140, ... 300, and the plain arrow's 210 falls between two of them. A
		// sprite's width thus names its picture: 200 is forcearrow_05, 120 is forcearrow_01.
		// Changing these sizes breaks the width checks in the arrow test.
		for( int i = 1; i <= 10; ++i )
		{
			const std::string number = ( i < 10 ? "0" : "" ) + std::to_string( i );
			AddDataSprite( "data/gfx/forcearrow_" + number + ".xml", "data/gfx/forcearrow_" + number + ".png", 100 + 20 * i, 20 );
		}
		task = new CPhysicsTask;
		impl = task->GetImpl();
		InstallEditorSelectionMaker( task );
		SetGlobalEditorMode( true );
	}

	// The selection goes first, since it holds the task and handles on the task's objects. Editor
	// mode and the gameplay options are global and are put back so that the next test does not
	// inherit them.
	void TearDown() override
	{
		selection.reset();
		delete task;
		SetGlobalEditorMode( false );
		GameplayOptions() = COptionsGameplay();
		CLevelGfxTest::TearDown();
	}

	// A selection of this test's level.
	CEditorSelection& Selection()
	{
		// Made on first use and then kept, so repeated calls within a test give the same
		// selection, and a test that wants its own local one pays for nothing here.
		if( !selection )
		{
			selection.reset( new CEditorSelection );
			selection->SetPhysicsTask( task );
		}
		return *selection;
	}

	// Puts a box at the world point, with a named bridge and an empty sprite, so no picture file
	// is needed. The body lives in the task's world; the handles made for it merely refer to it.
	b2PhysBody* AddBody(float x, float y)
	{
		b2PhysBody* body = MakeBox( task->GetWorld(), x, y, 1.0f, 0.5f, 1.0f );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( "crate" );
		SetBridge( body, bridge );
		return body;
	}

	// The force is handed to the task, and the returned pointer is for looking at it and making
	// handles. Tests do not delete it.
	CForceObject* AddForce(const CFloatPoint& world)
	{
		CForceObject* force = new CForceObject;
		force->SetPosition( world );
		impl->AddForceObject( force );
		return force;
	}

	IDraggableInterface* StarHandle(float x, float y)
	{
		task->AddCollectable( CFloatPoint( x, y ) );
		// A star is addressed by its place in the task's list, so this relies on AddCollectable()
		// having put the new one last. The caller gets a new handle to own, normally passed
		// straight on to a selection.
		return new CDraggableCollectable( &impl->GetStars(), static_cast< unsigned int >( impl->GetStars().size() - 1 ) );
	}

	// The handle the editor gets for the object at the world point: tracked
	// by the task, so that it hears of its body leaving.
	IDraggableInterface* HandleAt(float x, float y)
	{
		IDraggableInterface* handle = task->GetDraggableAt( CFloatPoint( x, y ), true );
		// EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
		// returns a value. After a failure here the null pointer still reaches the caller.
		EXPECT_NE( nullptr, handle ) << x << "," << y;
		return handle;
	}

	static CFloatPoint Screen(const CFloatPoint& world) { return DraggableWorldToScreen( world ); }

	CPhysicsTask* task = nullptr;
	// Fetched from the task and usable just as long as the task lives; it is not deleted on its
	// own.
	CPhysicsTask::CPhysicsTaskImpl* impl = nullptr;
	std::unique_ptr< CEditorSelection > selection;
};

//.............................................................................

TEST_F(EditorSelectionTest, AnObjectAddedTwiceStaysOneMember)
{
	b2PhysBody* body = AddBody( 2, 3 );
	CEditorSelection& group = Selection();
	EXPECT_TRUE( group.IsEmpty() );
	EXPECT_FALSE( group.GetCentreSprite().IsValid() );

	group.AddDraggable( new CDraggableBody( body ) );
	// The first member's screen position becomes the centre of the selection.
	ExpectNear( Screen( CFloatPoint( 2, 3 ) ), group.GetCentrePoint() );
	ASSERT_EQ( 1u, group.GetMembers().size() );
	EXPECT_TRUE( group.GetCentreSprite().IsValid() );
	EXPECT_TRUE( group.GetRotationSprite().IsValid() ) << "a body can be turned";

	// A second handle on the same body, at another address. Contains() finds it because it
	// compares what the handles stand for, not the pointers.
	CDraggableBody* again = new CDraggableBody( body );
	EXPECT_TRUE( group.Contains( again ) );
	group.AddDraggable( again ); // deleted by the selection
	EXPECT_EQ( 1u, group.GetMembers().size() );
	EXPECT_FALSE( group.Contains( nullptr ) );
	// A null handle is ignored and leaves the members as they were.
	group.AddDraggable( nullptr );
	EXPECT_EQ( 1u, group.GetMembers().size() );

	// A second object joins; the centre stays with the first.
	group.AddDraggable( new CDraggableBody( AddBody( 6, 3 ) ) );
	EXPECT_EQ( 2u, group.GetMembers().size() );
	ExpectNear( Screen( CFloatPoint( 2, 3 ) ), group.GetCentrePoint() );
}

// A selection is a draggable too, but its IsSame() cannot be used to recognise it: it is false
// even for its own address. Code that looks for a particular selection has to compare pointers.
TEST_F(EditorSelectionTest, IsSameIsFalseEvenWithItself)
{
	CEditorSelection& group = Selection();
	EXPECT_FALSE( group.IsSame( &group ) );
	EXPECT_FALSE( group.IsSame( nullptr ) );
	EXPECT_EQ( DRAGGABLE_EDITOR_SELECTION, group.GetType() );
	EXPECT_FALSE( group.HasRotationHandle() );
	EXPECT_FALSE( group.HasScaleHandle() );
}

TEST_F(EditorSelectionTest, StarsAndPinsShowNoRotationHandleYetItsPointStillGrabs)
{
	CEditorSelection& group = Selection();
	group.AddDraggable( StarHandle( 1, 1 ) );
	CWallPin* pin = new CWallPin( CIntPoint( 600, 500 ), 1 );
	task->AddWallPin( pin );
	group.AddDraggable( new CDraggableWallPin( pin ) );
	ASSERT_EQ( 2u, group.GetMembers().size() );
	EXPECT_TRUE( group.GetCentreSprite().IsValid() );
	EXPECT_FALSE( group.GetRotationSprite().IsValid() );
	EXPECT_FALSE( group.HasScaleHandles() );

	// The rotate point never moved from (0, 0): a press near it grabs.
	ExpectNear( CFloatPoint( 0, 0 ), group.GetRotatePoint() );
	// The grab area is a circle of radius 10 with its edge left out: (6, 7.9) is about 9.92 pixels
	// away and grabs, (6, 8) is exactly 10 and does not.
	EXPECT_TRUE( group.IsOnRotationHandle( CFloatPoint( 6, 7.9f ) ) );
	EXPECT_FALSE( group.IsOnRotationHandle( CFloatPoint( 6, 8 ) ) ) << "10 pixels away is outside";
	EXPECT_FALSE( group.IsOnRotationHandle( CFloatPoint( 100, 100 ) ) );
}

TEST_F(EditorSelectionTest, DraggingMovesEveryMemberByTheCentresDisplacement)
{
	CRecordingDraggable::SLog log;
	CEditorSelection& group = Selection();
	// This member has a rotation handle, and it supplies the rotate point: 100 + 30 gives (130,
	// 100). The second member has none.
	group.AddDraggable( new CRecordingDraggable( 1, CFloatPoint( 100, 100 ), log, true ) );
	group.AddDraggable( new CRecordingDraggable( 2, CFloatPoint( 300, 50 ), log ) );
	EXPECT_TRUE( log.highlighted );
	ExpectNear( CFloatPoint( 130, 100 ), group.GetRotatePoint() );

	group.DragTo( CFloatPoint( 110.25f, 80.5f ) );
	// The count is asserted first because the loop below would pass unnoticed on an empty list.
	ASSERT_EQ( 2u, log.moves.size() );
	for( const CFloatPoint& move : log.moves )
	{
		EXPECT_FLOAT_EQ( 10.25f, move.x );
		EXPECT_FLOAT_EQ( -19.5f, move.y );
	}
	// The centre lands on the pointer, and the rotate point shifts by the same (10.25, -19.5),
	// from (130, 100) to (140.25, 80.5).
	EXPECT_FLOAT_EQ( 110.25f, group.GetCentrePoint().x );
	EXPECT_FLOAT_EQ( 80.5f, group.GetCentrePoint().y );
	ExpectNear( CFloatPoint( 140.25f, 80.5f ), group.GetRotatePoint() );
	ExpectNear( CFloatPoint( 110.25f, 80.5f ), group.GetScreenPosition() );

	group.EndDrag();
	// Both handles share the log, so 2 means that the end of the drag reached each of them once.
	EXPECT_EQ( 2, log.ends );

	// The real thing: two bodies keep their distance exactly.
	CEditorSelection bodies;
	bodies.SetPhysicsTask( task );
	b2PhysBody* a = AddBody( 0, 0 );
	b2PhysBody* b = AddBody( 3, -2 );
	bodies.AddDraggable( new CDraggableBody( a ) );
	bodies.AddDraggable( new CDraggableBody( b ) );
	// The first body goes from (0, 0) to (5, 1), a displacement of (5, 1). The second takes the
	// same one, from (3, -2) to (8, -1), after the trip through screen coordinates and back.
	bodies.DragTo( Screen( CFloatPoint( 5, 1 ) ) );
	EXPECT_NEAR( 5.0f, a->GetCenterPosition().x, 1e-4f );
	EXPECT_NEAR( 1.0f, a->GetCenterPosition().y, 1e-4f );
	EXPECT_NEAR( 8.0f, b->GetCenterPosition().x, 1e-4f );
	EXPECT_NEAR( -1.0f, b->GetCenterPosition().y, 1e-4f );
}

// Made unseen, a selection carries its members as one and shows nothing of
// itself: no member lights up, no handle shows, also once a member went;
// the handles of its members go with it.
TEST_F(EditorSelectionTest, AnUnseenSelectionCarriesItsMembersAsOneAndShowsNothing)
{
	CRecordingDraggable::SLog log;
	{
		// False makes the selection unseen. It sits in a block of its own so that its destructor
		// has run by the time the deleted handles are counted.
		CEditorSelection carried( false );
		carried.SetPhysicsTask( task );
		carried.AddDraggable( new CRecordingDraggable( 1, CFloatPoint( 100, 100 ), log, true ) );
		carried.AddDraggable( new CRecordingDraggable( 2, CFloatPoint( 300, 50 ), log ) );
		EXPECT_FALSE( log.highlighted );
		EXPECT_FALSE( carried.GetCentreSprite().IsValid() );
		EXPECT_FALSE( carried.GetRotationSprite().IsValid() );
		ExpectNear( CFloatPoint( 100, 100 ), carried.GetScreenPosition() );
		carried.DragTo( CFloatPoint( 120, 90 ) );
		ASSERT_EQ( 2u, log.moves.size() );
		for( const CFloatPoint& move : log.moves )
			ExpectNear( CFloatPoint( 20, -10 ), move );
		carried.RotateAround( CFloatPoint( 120, 90 ), 0.5f );
		EXPECT_EQ( 2u, log.turns.size() );

		// A star that leaves the level is dropped; still nothing shows.
		b2PhysBody* body = AddBody( 2, 3 );
		carried.AddDraggable( StarHandle( 5, 5 ) );
		carried.AddDraggable( new CDraggableBody( body ) );
		ASSERT_TRUE( task->RemoveObjectAt( CFloatPoint( 5, 5 ) ) );
		// The removed star is still to be sorted out when this drag starts. Afterwards three of
		// the four members are left: the two recording handles and the body.
		carried.DragTo( CFloatPoint( 130, 90 ) );
		EXPECT_EQ( 3u, carried.GetMembers().size() );
		EXPECT_FALSE( carried.GetCentreSprite().IsValid() );
		EXPECT_FALSE( carried.GetRotationSprite().IsValid() );
	}
	// The selection's destructor deletes its handles. The body's handle does not write to this
	// log, so the two recording ones make up the count.
	EXPECT_EQ( 2, log.deleted );
}

TEST_F(EditorSelectionTest, TheHandleTurnsOnlyOnceTheSweepPassesAFiftiethRadianAndThenByAllOfIt)
{
	CRecordingDraggable::SLog log;
	CEditorSelection& group = Selection();
	group.AddDraggable( new CRecordingDraggable( 1, CFloatPoint( 500, 400 ), log, true ) );
	// Centre and handle are copied before the dragging starts; the rotate point moves with each
	// turn, and the last check needs where it began.
	const CFloatPoint centre = group.GetCentrePoint();
	const CFloatPoint handle = group.GetRotatePoint();
	ASSERT_TRUE( group.IsOnRotationHandle( handle ) );

	// The pointer creeps round the centre by 0.02 radians a move.
	const float radius = 30.0f;
	std::vector< float > swept;
	for( int i = 1; i <= 6; ++i )
	{
		const float a = 0.02f * i;
		// Built from cosine for x and sine for y. With y pointing down on the screen, a growing
		// angle runs clockwise to the eye, and the recorded turns come out positive.
		group.DragRotationHandle( CFloatPoint( centre.x + radius * std::cos( a ), centre.y + radius * std::sin( a ) ) );
		swept.push_back( a );
	}
	// 0.02 and 0.04 add up; 0.06 passes: one turn of 0.06. From there 0.08
	// and 0.10 add up again, and 0.12 turns by 0.06 once more.
	ASSERT_EQ( 2u, log.turns.size() );
	EXPECT_NEAR( 0.06f, log.turns[ 0 ], 1e-4f );
	EXPECT_NEAR( 0.06f, log.turns[ 1 ], 1e-4f );
	// Two turns of 0.06 carry the point round by 0.12, to about (529.78, 403.59). The member still
	// reports (530, 400), so the selection must turn the point itself instead of asking the member
	// again.
	ExpectNear( RotateScreenPoint( handle, centre, 0.12f ), group.GetRotatePoint(), 1e-2f );
	ExpectNear( centre, group.GetCentrePoint() );
	EXPECT_TRUE( log.scaleTo.empty() ) << "no scale handles without every member having one";
}

TEST_F(EditorSelectionTest, ForceArrowsAloneTurnAndTakeThePointersDistanceAsLength)
{
	CForceObject* first = AddForce( CFloatPoint( 0, 0 ) );
	CForceObject* second = AddForce( CFloatPoint( 4, 0 ) );
	CEditorSelection& group = Selection();
	group.AddDraggable( new CDraggableForceObject( first ) );
	group.AddDraggable( new CDraggableForceObject( second ) );
	EXPECT_TRUE( group.HasScaleHandles() );
	// With arrows the rotate point is the tip of the first one, so a single handle serves for both
	// direction and length.
	ExpectNear( first->GetArrowTipScreenPosition(), group.GetRotatePoint() );

	// From the tip straight up (-y) to the right of the centre: a positive
	// quarter turn, the pointer 200 pixels from the centre.
	const CFloatPoint centre = group.GetCentrePoint();
	ASSERT_TRUE( group.IsOnRotationHandle( group.GetRotatePoint() ) );
	group.DragRotationHandle( CFloatPoint( centre.x + 200, centre.y ) );
	// Pixels become strength at 40 to the unit: 200 / 40 = 5. The quarter turn brings the whole
	// length onto x and leaves y at 0. The second arrow takes the same length, measured from the
	// common centre.
	EXPECT_NEAR( 5.0f, first->GetDirection().x, 1e-3f );
	EXPECT_NEAR( 0.0f, first->GetDirection().y, 1e-3f );
	EXPECT_NEAR( 5.0f, second->GetDirection().Length(), 1e-3f );
	EXPECT_EQ( "data/gfx/forcearrow_05.xml", CForceObject::GetArrowSpriteFile( first->GetDirection().Length() ) );

	// Further out without turning: only the lengths change.
	group.DragRotationHandle( CFloatPoint( centre.x + 280, centre.y ) );
	EXPECT_NEAR( 7.0f, first->GetDirection().x, 1e-3f );
	EXPECT_NEAR( 7.0f, second->GetDirection().Length(), 1e-3f );

	// A body among them switches the scale handles off.
	group.AddDraggable( new CDraggableBody( AddBody( 8, 8 ) ) );
	EXPECT_FALSE( group.HasScaleHandles() );
	// At 120 pixels the arrows would shrink to strength 3 if scaling were still on. They keep 7,
	// because scale handles need a selection in which all members have one.
	group.DragRotationHandle( CFloatPoint( centre.x + 120, centre.y ) );
	EXPECT_NEAR( 7.0f, first->GetDirection().Length(), 1e-3f );
}

TEST_F(EditorSelectionTest, WrittenAndReadBackItHasTheSameMembersCentreAndRotatePoint)
{
	b2PhysBody* body = AddBody( 2, 1 );
	CForceObject* force = AddForce( CFloatPoint( -3, -2 ) );
	CEditorSelection& group = Selection();
	group.AddDraggable( StarHandle( 5, 5 ) );
	group.AddDraggable( new CDraggableBody( body ) );
	group.AddDraggable( new CDraggableForceObject( force ) );
	// Fractions in both coordinates, so that a centre written as whole numbers would show up in
	// the comparison below.
	group.DragTo( CFloatPoint( 600.5f, 300.25f ) );
	const CFloatPoint centre = group.GetCentrePoint();
	const CFloatPoint rotate = group.GetRotatePoint();
	ASSERT_TRUE( task->ExportObject( &group, "group.xml" ) );

	vorn::CXmlNode* root = vorn::LoadXmlTree( "group.xml" );
	ASSERT_NE( nullptr, root );
	EXPECT_EQ( "Draggable", root->GetName() );
	// Two points, then one element per member: 2 + 3 = 5. The members follow in the order in which
	// they were added.
	ASSERT_EQ( 5, root->GetChildCount() );
	EXPECT_EQ( "CenterPoint", root->GetChild( 0 )->GetName() );
	EXPECT_EQ( "RotateSpritePoint", root->GetChild( 1 )->GetName() );
	const int kinds[] = { DRAGGABLE_STAR, DRAGGABLE_BODY, DRAGGABLE_FORCE_OBJECT };
	for( int i = 0; i < 3; ++i )
	{
		EXPECT_EQ( "Draggable", root->GetChild( 2 + i )->GetName() );
		EXPECT_EQ( std::to_string( kinds[ i ] ), vorn::AnyToString( root->GetChild( 2 + i )->GetAttribute( "type" ) ) );
	}

	// Read through the task's factory: the selection it makes reads its
	// members into the level.
	const std::size_t stars = impl->GetStars().size();
	const std::size_t forces = impl->GetForceObjects().size();
	CPhysicsTaskDraggableFactory factory( impl );
	std::unique_ptr< IDraggableInterface > read( factory.CreateFromXml( root ) );
	// The tree can go as soon as the factory returns; the checks on the copy then run without it.
	vorn::ReleaseXmlNode( root );
	ASSERT_NE( nullptr, read.get() );
	ASSERT_EQ( DRAGGABLE_EDITOR_SELECTION, read->GetType() );
	// The cast is unchecked and relies on the type asserted just above.
	CEditorSelection* copy = static_cast< CEditorSelection* >( read.get() );
	ASSERT_EQ( 3u, copy->GetMembers().size() );
	for( int i = 0; i < 3; ++i )
		EXPECT_EQ( kinds[ i ], copy->GetMembers()[ i ]->GetType() );
	EXPECT_FLOAT_EQ( centre.x, copy->GetCentrePoint().x );
	EXPECT_FLOAT_EQ( centre.y, copy->GetCentrePoint().y );
	// The handle is where the body read back puts it: the same up to the
	// rounding of the body's written place.
	ExpectNear( rotate, copy->GetRotatePoint(), 1e-2f );
	EXPECT_EQ( stars + 1, impl->GetStars().size() );
	EXPECT_EQ( forces + 1, impl->GetForceObjects().size() );
	EXPECT_FALSE( copy->IsSame( read.get() ) );
	// Deletes the selection together with its handles. The objects behind them belong to the level
	// and stay.
	read.reset();
	EXPECT_EQ( forces + 1, impl->GetForceObjects().size() ) << "deleting the selection leaves its objects";

	// Reading without a factory drops the members and adds none.
	vorn::CXmlNode* again = vorn::LoadXmlTree( "group.xml" );
	CEditorSelection plain;
	plain.SetPhysicsTask( task );
	// Gives the selection a member beforehand, so that an empty result shows that reading also
	// clears what was there.
	plain.AddDraggable( new CDraggableBody( body ) );
	vorn::XmlNodeToObject( again, plain );
	vorn::ReleaseXmlNode( again );
	EXPECT_TRUE( plain.IsEmpty() );
	EXPECT_FALSE( plain.GetCentreSprite().IsValid() );
}

TEST_F(EditorSelectionTest, AMemberThatLeavesTheLevelIsDropped)
{
	AddBody( 0, 0 );
	b2PhysBody* stays = AddBody( 6, 0 );
	CEditorSelection& group = Selection();
	group.AddDraggable( StarHandle( -6, 0 ) );
	// Bodies are taken through the task here and not given a handle by hand: a tracked handle is
	// told when its body is removed and does not go on pointing at it.
	group.AddDraggable( HandleAt( 0, 0 ) );
	group.AddDraggable( HandleAt( 6, 0 ) );
	ASSERT_EQ( 3u, group.GetMembers().size() );

	ASSERT_TRUE( task->RemoveObjectAt( CFloatPoint( 0, 0 ) ) );
	ASSERT_TRUE( task->RemoveObjectAt( CFloatPoint( -6, 0 ) ) );
	// Moves what is left, and the members are counted afterwards, when the two removed ones have
	// been dropped. The 32 pixels are one world unit here, so the remaining body goes from 6 to 7.
	group.DragBy( CFloatPoint( 32, 0 ) );
	ASSERT_EQ( 1u, group.GetMembers().size() );
	EXPECT_EQ( DRAGGABLE_BODY, group.GetMembers()[ 0 ]->GetType() );
	EXPECT_NEAR( 7.0f, stays->GetCenterPosition().x, 1e-4f );
	// The rotate point comes from the member that is left, so it does not linger where a dropped
	// one had put it.
	ExpectNear( group.GetMembers()[ 0 ]->GetRotationHandlePosition(), group.GetRotatePoint() );
}

TEST_F(EditorSelectionTest, ReleasingWithoutAPhysicsTaskKeepsTheMembersAndSaysSo)
{
	CRecordingDraggable::SLog log;
	{
		vorn::test::CLogCapture capture;
		CEditorSelection orphan;
		orphan.AddDraggable( new CRecordingDraggable( 1, CFloatPoint( 1, 1 ), log ) );
		// Without a task the release does nothing but log: the member stays and stays lit. Once
		// the task is set, the same call goes through.
		orphan.ReleaseDraggable( true );
		EXPECT_EQ( 1u, orphan.GetMembers().size() );
		EXPECT_TRUE( log.highlighted );
		EXPECT_TRUE( capture.Contains( "CEditorSelection::ReleaseDraggable() - myPhysicsTask == NULL" ) );
		orphan.SetPhysicsTask( task );
		orphan.ReleaseDraggable( true );
	}
	EXPECT_FALSE( log.highlighted );
	// Both the release and the selection's destructor have run by now, so 1 also says that the
	// handle was not deleted twice.
	EXPECT_EQ( 1, log.deleted );

	CEditorSelection& group = Selection();
	group.AddDraggable( new CRecordingDraggable( 2, CFloatPoint( 1, 1 ), log, true ) );
	group.DragTo( CFloatPoint( 50, 60 ) );
	// False leaves the highlight as it is; the handles are deleted all the same.
	group.ReleaseDraggable( false );
	EXPECT_TRUE( group.IsEmpty() );
	EXPECT_TRUE( log.highlighted ) << "released without unhighlighting";
	EXPECT_FALSE( group.GetCentreSprite().IsValid() );
	EXPECT_FALSE( group.GetRotationSprite().IsValid() );
	// The centre keeps its last place after the release, so an empty selection is told by
	// IsEmpty() and not by its centre point.
	ExpectNear( CFloatPoint( 50, 60 ), group.GetCentrePoint() );
	// The log is shared with the first half of the test: one handle from there and one from here.
	EXPECT_EQ( 2, log.deleted );
}

TEST_F(EditorSelectionTest, ANewArrowShowsThePlainPictureUntilItsLengthChanges)
{
	CForceObject* placed = AddForce( CFloatPoint( 1, 1 ) );
	ASSERT_TRUE( placed->GetSprite().IsValid() );
	EXPECT_EQ( 210, placed->GetSprite()->GetRect().w ) << "forcearrow.xml";
	placed->SetPosition( CFloatPoint( 2, 2 ) );
	// The force object takes the angle first and the centre second, the other way round from
	// RotateAround() of the handles.
	placed->RotateAround( 0.3f, CFloatPoint( 0, 0 ) );
	EXPECT_EQ( 210, placed->GetSprite()->GetRect().w ) << "moving and turning keep it";

	// The scale handle 200 pixels out: strength 5 whatever the zoom, and
	// the picture by length from then on.
	const float zoom = CCamera::GetSingleton()->GetScale();
	CCamera::GetSingleton()->SetScale( 2.5f );
	CDraggableForceObject handle( placed );
	handle.DragScaleHandle( CFloatPoint( 300, 300 ), CFloatPoint( 300, 100 ) );
	CCamera::GetSingleton()->SetScale( zoom );
	EXPECT_NEAR( 5.0f, placed->GetDirection().Length(), 1e-4f );
	// This 200 is the width given to forcearrow_05 in SetUp(); that the pointer was also 200
	// pixels out is a coincidence.
	EXPECT_EQ( 200, placed->GetSprite()->GetRect().w ) << "forcearrow_05.xml";
	handle.DragScaleHandle( CFloatPoint( 0, 0 ), CFloatPoint( 0, 120 ) );
	// 120 pixels make strength 3, yet the picture is number 01, so the number in the file name is
	// not the strength. The 120 checked is again the picture's width, 100 + 20 * 1.
	EXPECT_EQ( 120, placed->GetSprite()->GetRect().w ) << "forcearrow_01.xml";

	// Read from an element, an arrow shows its length at once.
	CForceObject* read = AddForce( CFloatPoint( 0, 0 ) );
	vorn::CXmlNode* node = vorn::test::ParseXmlString(
		"<ForceObject><ForcePosition x=\"1\" y=\"2\"/><ForceDirection x=\"0\" y=\"-5\"/></ForceObject>" );
	vorn::XmlNodeToObject( node, *read );
	vorn::ReleaseXmlNode( node );
	ASSERT_TRUE( read->GetSprite().IsValid() );
	EXPECT_EQ( 200, read->GetSprite()->GetRect().w ) << "forcearrow_05.xml";

	// Outside the editor an arrow has no picture and no length handle.
	SetGlobalEditorMode( false );
	CForceObject hidden;
	EXPECT_FALSE( hidden.GetSprite().IsValid() );
	// At 40 pixels to the unit this would give strength 10. Outside the editor the call changes
	// nothing and the arrow keeps the length of 5 it was made with.
	hidden.SetLength( 400 );
	EXPECT_FLOAT_EQ( 5.0f, hidden.GetDirection().Length() );
}

// The shipped arrows turn about their tails, where the force acts, and grow
// with the strength they stand for; the handles have the looks the
// selection plays.
TEST(EditorSprites, TheShippedArrowsTurnAboutTheirTailsAndGrowWithTheStrength)
{
	int previous = 0;
	for( int i = 0; i <= 10; ++i )
	{
		// Index 0 is the plain arrow without a number; 3 gives forcearrow_03 and 10 gives
		// forcearrow_10.
		const std::string name = i == 0 ? "forcearrow" : std::string( "forcearrow_" ) + ( i < 10 ? "0" : "" ) + std::to_string( i );
		vorn::CXmlNode* root = vorn::LoadXmlTree( std::string( QUILLO_SOURCE_DIR ) + "/data/gfx/" + name + ".xml" );
		ASSERT_NE( nullptr, root ) << name;
		vorn::CXmlSerializer xml( root, vorn::CXmlSerializer::MODE_READ );
		vorn::CRect< int > rect( 0, 0, 0, 0 );
		float cx = -1;
		float cy = -1;
		// Both reads have to be asserted: the starting value of -1 for cx would pass the check for
		// the left end if the element were absent.
		ASSERT_TRUE( vorn::ReadRectElement( xml, "ImageRect", rect ) ) << name;
		ASSERT_TRUE( vorn::ReadFloatPointElement( xml, "CenterPoint", cx, cy ) ) << name;
		vorn::ReleaseXmlNode( root );
		EXPECT_LT( cx, 10.0f ) << name << ": the tail is at the left end";
		// Divided as a float, so an odd height keeps its half: 21 pixels would ask for 10.5.
		EXPECT_FLOAT_EQ( rect.h / 2.0f, cy ) << name;
		// The plain arrow stands for no particular strength and is left out of the comparison.
		// From 01 on, each picture must be strictly wider than the one before.
		if( i > 0 )
		{
			EXPECT_GT( rect.w, previous ) << name;
			previous = rect.w;
		}
	}

	vorn::CXmlNode* handle = vorn::LoadXmlTree( std::string( QUILLO_SOURCE_DIR ) + "/data/gfx/editor/rotation_point.xml" );
	ASSERT_NE( nullptr, handle );
	int animations = 0;
	for( int i = 0; i < handle->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* child = handle->GetChild( i );
		if( child->GetName() == "Animation" )
		{
			const std::string name = vorn::AnyToString( child->GetAttribute( "name" ) );
			EXPECT_TRUE( name == "mouse_over" || name == "mouse_out" ) << name;
			++animations;
		}
	}
	vorn::ReleaseXmlNode( handle );
	// The name check runs just for the animations found, so a file without any would pass the
	// loop; the count catches that.
	EXPECT_EQ( 2, animations );
	EXPECT_TRUE( std::filesystem::is_regular_file( std::string( QUILLO_SOURCE_DIR ) + "/data/gfx/editor/center_point.xml" ) );
}

} // namespace
} // namespace quillo
