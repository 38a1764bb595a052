#include "quillo_full/wallpin.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/collisionpairtable.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/userpincontainer.h"
#include "tests/quillo_full/levelgfxtest.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;

class WallPinTest : public CLevelGfxTest
{
protected:
	void SetUp() override
	{
		CLevelGfxTest::SetUp();
		for( int i = 1; i <= 5; ++i )
			AddDataSprite( "data/gfx/pin_0" + std::to_string( i ) + ".xml", "data/gfx/pin_0" + std::to_string( i ) + ".png", 16, 16 );
		AddDataSprite( "data/gfx/single_axis_pin_01.xml", "data/gfx/single_axis_pin_01.png", 12, 12 );
		AddDataSprite( "data/gfx/cross_pin_01.xml", "data/gfx/cross_pin_01.png", 10, 10 );
	}

	void TearDown() override
	{
		GameplayOptions() = COptionsGameplay();
		CLevelGfxTest::TearDown();
	}

	static std::string Name(const CWallPin& pin)
	{
		return pin.GetSprite().IsValid() ? pin.GetSprite()->GetName() : std::string();
	}
};

TEST_F(WallPinTest, APinOfTheLevelFileShowsOneOfTheFourPins)
{
	for( int i = 0; i < 20; ++i )
	{
		CWallPin pin;
		const std::string name = Name( pin );
		EXPECT_TRUE( name == "data/gfx/pin_02.xml" || name == "data/gfx/pin_03.xml" || name == "data/gfx/pin_04.xml" || name == "data/gfx/pin_05.xml" ) << name;
		EXPECT_FLOAT_EQ( 0.25f, pin.GetRadius() );
	}
}

TEST_F(WallPinTest, TheHitTestIsStrict)
{
	CWallPin pin;
	pin.SetWorldPosition( CFloatPoint( 1, 1 ) );
	EXPECT_TRUE( pin.IsPointOver( CFloatPoint( 1.24f, 1 ), 0 ) );
	EXPECT_FALSE( pin.IsPointOver( CFloatPoint( 1.5f, 1 ), 0.25f ) );   // exactly radius + margin
	EXPECT_TRUE( pin.IsPointOver( CFloatPoint( 1.49f, 1 ), 0.25f ) );
}

TEST_F(WallPinTest, DraggingLiftsThePinOnceAndPutsItBack)
{
	CWallPin pin( CIntPoint( 544, 552 ), 1 );
	EXPECT_EQ( "data/gfx/pin_01.xml", Name( pin ) );
	EXPECT_FALSE( pin.IsDragging() );
	EXPECT_FLOAT_EQ( 1, pin.GetWorldPosition().x );
	EXPECT_FLOAT_EQ( -1, pin.GetWorldPosition().y );
	const int z = pin.GetSprite()->GetZ();

	pin.StartDrag( CIntPoint( 600, 300 ) );
	pin.StartDrag( CIntPoint( 610, 310 ) );
	EXPECT_EQ( -10, pin.GetSprite()->GetZ() );
	EXPECT_EQ( 610, static_cast< int >( pin.GetSprite()->GetCenterPos().x ) );
	EXPECT_EQ( CIntPoint( 610, 310 ), pin.GetScreenPosition() );
	EXPECT_FLOAT_EQ( ( 610 - 512 ) / 32.0f, pin.GetWorldPosition().x );
	pin.EndDrag();
	EXPECT_EQ( z, pin.GetSprite()->GetZ() );
	pin.EndDrag();   // without a drag nothing happens
	EXPECT_EQ( z, pin.GetSprite()->GetZ() );

	// Following a joint, the screen point is the camera's.
	pin.SetWorldPosition( CFloatPoint( -0.01f, 0 ) );
	EXPECT_EQ( CIntPoint( 512, 584 ), pin.GetScreenPosition() );
}

TEST_F(WallPinTest, SingleAxisAndCrossLooks)
{
	CWallPin pin;
	pin.SetWorldPosition( CFloatPoint( 2, 2 ) );
	pin.SetSingleAxis( 1 );
	EXPECT_TRUE( pin.IsSingleAxis() );
	EXPECT_EQ( "data/gfx/single_axis_pin_01.xml", Name( pin ) );
	EXPECT_EQ( 512 + 64, static_cast< int >( pin.GetSprite()->GetCenterPos().x ) );
	pin.SetCrossSprite();
	EXPECT_EQ( "data/gfx/cross_pin_01.xml", Name( pin ) );
	EXPECT_FALSE( pin.IsDragging() );
	EXPECT_EQ( 584 + 64, static_cast< int >( pin.GetSprite()->GetCenterPos().y ) );
	EXPECT_EQ( CFloatPoint( 2, 2 ), pin.GetWorldPosition() );
	// A pin between pixels stays where it is: the level round-trips.
	pin.SetWorldPosition( CFloatPoint( 5.9999995f, -0.999999f ) );
	pin.SetCrossSprite();
	EXPECT_EQ( CFloatPoint( 5.9999995f, -0.999999f ), pin.GetWorldPosition() );
	pin.SetSingleAxis( 7 );   // other kinds keep the sprite
	EXPECT_EQ( "data/gfx/cross_pin_01.xml", Name( pin ) );
	pin.SetSingleAxis( 0 );
	EXPECT_FALSE( pin.IsSingleAxis() );
	EXPECT_FALSE( pin.GetSprite().IsValid() );
}

TEST_F(WallPinTest, TheWallPinElementRoundTrips)
{
	CWallPin pin( CIntPoint( 600, 500 ), 3 );
	pin.SetRadius( 0.5f );
	vorn::CXmlNode* first = vorn::ObjectToXmlNode( pin, "WallPin" );
	EXPECT_EQ( "WallPin[gfx_file=data/gfx/pin_03.xml]{Position[x=2.75 y=-2.625],Radius'0.5'}", vorn::test::DescribeXmlTree( first ) );

	CWallPin read;
	vorn::XmlNodeToObject( first, read );
	EXPECT_EQ( "data/gfx/pin_03.xml", Name( read ) );
	// The file's radius, not the option's.
	EXPECT_FLOAT_EQ( 0.5f, read.GetRadius() );
	EXPECT_EQ( CIntPoint( 600, 500 ), read.GetScreenPosition() );
	vorn::CXmlNode* second = vorn::ObjectToXmlNode( read, "WallPin" );
	EXPECT_EQ( vorn::test::DescribeXmlTree( first ), vorn::test::DescribeXmlTree( second ) );
	vorn::ReleaseXmlNode( first );
	vorn::ReleaseXmlNode( second );
}

TEST_F(WallPinTest, ReadingKeepsWhatTheElementLacksAndRefusesFilesOutsideTheData)
{
	// Without "gfx_file" the pin keeps the sprite it was made with.
	CWallPin pin;
	const std::string sprite = Name( pin );
	vorn::CXmlNode* node = vorn::test::ParseXmlString( "<WallPin><Position x=\"1\" y=\"2\"/></WallPin>" );
	vorn::XmlNodeToObject( node, pin );
	vorn::ReleaseXmlNode( node );
	EXPECT_EQ( sprite, Name( pin ) );
	EXPECT_FLOAT_EQ( 2, pin.GetWorldPosition().y );
	EXPECT_FLOAT_EQ( 0.25f, pin.GetRadius() );

	// A file that does not load, or lies outside the data folder: no sprite,
	// but still hit by its radius.
	const char* files[] = { "data/gfx/missing.xml", "/etc/passwd", "data/../../x.xml" };
	for( const char* file : files )
	{
		vorn::test::CLogCapture log;
		CWallPin other;
		node = vorn::test::ParseXmlString( std::string( "<WallPin gfx_file=\"" ) + file + "\"><Position x=\"1\" y=\"2\"/></WallPin>" );
		vorn::XmlNodeToObject( node, other );
		vorn::ReleaseXmlNode( node );
		EXPECT_FALSE( other.GetSprite().IsValid() ) << file;
		EXPECT_TRUE( other.IsPointOver( CFloatPoint( 1.1f, 2 ), 0 ) ) << file;
		EXPECT_FALSE( log.Lines().empty() );
	}
}

//.............................................................................

// Attaching the pins of a level.
class WallPinAttachTest : public WallPinTest
{
protected:
	struct CAttachListener : public IPhysicsTaskListener
	{
		void OnAttachingWallPins() override { ++attaching; }
		int attaching = 0;
	};

	void SetUp() override
	{
		WallPinTest::SetUp();
		AddDataSprite( "data/gfx/game_pin_04.xml", "data/gfx/game_pin_04.png", 16, 16 );
		task = new CPhysicsTask;
		task->AddListener( &listener );
	}

	const std::vector< CUserPin* >& UserPins() const
	{
		return task->GetUserPins()->GetPins();
	}

	void TearDown() override
	{
		delete task;
		WallPinTest::TearDown();
	}

	b2PhysBody* AddBody(const std::string& name, float x, float y, float density = 1.0f)
	{
		b2PhysBody* body = MakeBox( task->GetWorld(), x, y, 1, 1, density );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}

	CWallPin* AddPin(float x, float y)
	{
		CWallPin* pin = new CWallPin;
		pin->SetWorldPosition( CFloatPoint( x, y ) );
		task->AddWallPin( pin );
		return pin;
	}

	CPhysicsTask* task = nullptr;
	CAttachListener listener;
};

TEST_F(WallPinAttachTest, APinOverOneBodyPinsItToTheBackground)
{
	b2PhysBody* body = AddBody( "crate", 0, 0 );
	CWallPin* pin = AddPin( 0.5f, 0 );
	task->AttachPins();
	EXPECT_EQ( 1, listener.attaching );
	ASSERT_EQ( 1u, pin->GetJoints().size() );
	b2Joint* joint = pin->GetJoints()[ 0 ];
	EXPECT_EQ( body, joint->GetBody1() );
	EXPECT_EQ( task->GetWorld()->GetGroundBody(), joint->GetBody2() );
	EXPECT_EQ( pin, joint->GetUserData() );
	// A single-axis pin: a red user pin on its body that the player cannot
	// erase, and the cross look.
	EXPECT_TRUE( pin->IsSingleAxis() );
	ASSERT_EQ( 1u, UserPins().size() );
	const CUserPin* marker = UserPins()[ 0 ];
	EXPECT_FLOAT_EQ( 0.5f, marker->GetPosition().x );
	EXPECT_EQ( body, marker->GetAnchorBody() );
	EXPECT_FALSE( marker->IsRemoveable() );
	ASSERT_TRUE( marker->GetSprite().IsValid() );
	EXPECT_EQ( "data/gfx/game_pin_04.xml", marker->GetSprite()->GetName() );
	EXPECT_EQ( ( std::vector< float >{ 190 / 255.0f, 25 / 255.0f, 24 / 255.0f, 1.0f } ),
		marker->GetSprite()->GetImageOf( marker->GetSprite().Get() )->GetColor() );
	EXPECT_EQ( "data/gfx/cross_pin_01.xml", Name( *pin ) );

	// The body swings about the pin, and the pin follows its joint.
	for( int i = 0; i < 60; ++i )
		task->Update( 0.016f );
	EXPECT_NEAR( 0.5f, pin->GetWorldPosition().x, 0.05f );
	EXPECT_GT( body->GetCenterPosition().y, 0.2f );
}

// A level script takes the joints away (a trap door drops): the body falls,
// and neither the pin's mark nor the red pin on the body stays in the air
// where the body hung. A pin that still holds a joint keeps its mark.
TEST_F(WallPinAttachTest, APinWhoseJointsAreGoneLeavesNoMarkInTheAir)
{
	// The faded marks are let go of on the clock.
	vorn::test::CFakeTime time( 1000 );
	b2PhysBody* door = AddBody( "door", 0, 0 );
	AddBody( "a", 0, 5 );
	AddBody( "b", 0.5f, 5 );
	AddBody( "c", 0.2f, 5.2f );
	CWallPin* hinge = AddPin( 0.5f, 0 );
	CWallPin* shared = AddPin( 0.3f, 5.1f );
	task->AttachPins();
	ASSERT_EQ( "data/gfx/cross_pin_01.xml", Name( *hinge ) );
	ASSERT_EQ( 2u, shared->GetJoints().size() );
	// Given a look of its own, to see which joint takes it away.
	shared->SetSingleAxis( 1 );
	ASSERT_TRUE( shared->GetSprite().IsValid() );

	task->RemoveAllJoints( door );
	EXPECT_TRUE( hinge->GetJoints().empty() );
	EXPECT_FALSE( hinge->GetSprite().IsValid() );
	EXPECT_TRUE( UserPins().empty() );
	for( int i = 0; i < 60; ++i )
		task->Update( 0.016f );
	EXPECT_GT( door->GetCenterPosition().y, 1.0f );
	EXPECT_FLOAT_EQ( 0.5f, hinge->GetWorldPosition().x );

	// One of two joints: the mark stays; the last: it goes. The pin joins
	// one body to two others; each of those holds one joint.
	b2Joint* first = shared->GetJoints()[ 0 ];
	b2Joint* second = shared->GetJoints()[ 1 ];
	task->RemoveAJoint( first->GetBody2() );
	ASSERT_EQ( 1u, shared->GetJoints().size() );
	EXPECT_EQ( second, shared->GetJoints()[ 0 ] );
	EXPECT_TRUE( shared->GetSprite().IsValid() );
	task->RemoveAJoint( second->GetBody2() );
	EXPECT_TRUE( shared->GetJoints().empty() );
	EXPECT_FALSE( shared->GetSprite().IsValid() );

	for( int i = 0; i < 300 && vorn::CFakeThread::HasList(); ++i )
	{
		time.Advance( 10 );
		vorn::RunFakeThreads( 0 );
	}
	// The faded marks were let go of within their fade and a little more.
	EXPECT_FALSE( vorn::CFakeThread::HasList() );
}

TEST_F(WallPinAttachTest, ASecondSinglePinFreezesTheBodyAndTakesTheFirstJointAway)
{
	b2PhysBody* body = AddBody( "crate", 0, 0 );
	CWallPin* first = AddPin( -0.5f, 0 );
	CWallPin* second = AddPin( 0.5f, 0 );
	task->AttachPins();
	EXPECT_TRUE( body->IsStatic() );
	EXPECT_TRUE( first->GetJoints().empty() );
	EXPECT_TRUE( second->GetJoints().empty() );
	EXPECT_EQ( 0, task->GetWorld()->GetJointCount() );
	EXPECT_FALSE( first->IsSingleAxis() );
	EXPECT_FALSE( second->IsSingleAxis() );
	// Neither shows: no user pins, no sprites.
	EXPECT_TRUE( UserPins().empty() );
	EXPECT_FALSE( first->GetSprite().IsValid() );
	for( int i = 0; i < 30; ++i )
		task->Update( 0.016f );
	EXPECT_FLOAT_EQ( 0, body->GetCenterPosition().y );
}

TEST_F(WallPinAttachTest, APinOverThreeBodiesJoinsTheFirstToTheOthers)
{
	b2PhysBody* a = AddBody( "a", 0, 0 );
	b2PhysBody* b = AddBody( "b", 0.5f, 0 );
	b2PhysBody* c = AddBody( "c", 0, 0.5f );
	CWallPin* pin = AddPin( 0.3f, 0.3f );
	task->AttachPins();
	ASSERT_EQ( 2u, pin->GetJoints().size() );
	b2PhysBody* first = pin->GetJoints()[ 0 ]->GetBody1();
	EXPECT_EQ( first, pin->GetJoints()[ 1 ]->GetBody1() );
	b2PhysBody* second = pin->GetJoints()[ 0 ]->GetBody2();
	b2PhysBody* third = pin->GetJoints()[ 1 ]->GetBody2();
	EXPECT_NE( second, third );
	EXPECT_FALSE( CCollisionPairTable::Of( task->GetWorld() )->ShouldCollide( second, third ) );
	EXPECT_FALSE( pin->IsSingleAxis() );
	EXPECT_FALSE( pin->GetSprite().IsValid() );
	(void)a; (void)b; (void)c;
}

TEST_F(WallPinAttachTest, APinOverAStaticAndAMovingBodyPinsOneToTheOther)
{
	b2PhysBody* ground = AddBody( "ground", 0, 0, 0.0f );
	b2PhysBody* body = AddBody( "crate", 1, 0 );
	CWallPin* pin = AddPin( 0.5f, 0 );
	// Rocket mounts are left alone.
	CWallPin* mount = AddPin( 0.6f, 0 );
	mount->SetSkipped( true );
	task->AttachPins();
	ASSERT_EQ( 1u, pin->GetJoints().size() );
	EXPECT_EQ( body, pin->GetJoints()[ 0 ]->GetBody1() );
	EXPECT_EQ( ground, pin->GetJoints()[ 0 ]->GetBody2() );
	EXPECT_TRUE( mount->GetJoints().empty() );

	// The red user pin on the crate holds the static body under it too.
	ASSERT_EQ( 1u, UserPins().size() );
	EXPECT_EQ( 1u, UserPins()[ 0 ]->GetJoints().size() );
	EXPECT_EQ( 2, task->GetWorld()->GetJointCount() );

	// Attaching again rebuilds the wall pin's joint; the user pin is there
	// already.
	task->AttachPins();
	EXPECT_EQ( 1u, pin->GetJoints().size() );
	EXPECT_EQ( 1u, UserPins().size() );
	EXPECT_EQ( 2, task->GetWorld()->GetJointCount() );

	// Removing the pin leaves its joint in the world, no longer moving a pin.
	EXPECT_TRUE( task->GetImpl()->RemoveWallPinAt( CFloatPoint( 0.5f, 0 ) ) );
	task->Update( 0.016f );
}

TEST_F(WallPinAttachTest, WithTheOptionsOffPinsKeepTheirLook)
{
	GameplayOptions().showOnlySinglePointWallpins = false;
	GameplayOptions().showUserPinsAtSinglePointWallpins = false;
	AddBody( "crate", 0, 0 );
	CWallPin* pin = AddPin( 0.5f, 0 );
	const std::string sprite = Name( *pin );
	task->AttachPins();
	EXPECT_EQ( 1u, pin->GetJoints().size() );
	EXPECT_FALSE( pin->IsSingleAxis() );
	EXPECT_EQ( sprite, Name( *pin ) );
	EXPECT_TRUE( UserPins().empty() );
}

} // namespace
} // namespace quillo
