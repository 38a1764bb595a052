#ifndef TESTS_QUILLO_FULL_PHYSICSTASKFIXTURE_H
#define TESTS_QUILLO_FULL_PHYSICSTASKFIXTURE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/collisionpairtable.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/userpincontainer.h"
#include "tests/quillo_full/worldtestutils.h"
#include "vorn/physics/box2d/Source/Common/b2Settings.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"

namespace quillo {
namespace test {

// Counts what the physics task tells the level's other keepers.
class CMomentListener : public IPhysicsTaskListener
{
public:
	void OnDrawPin() override { ++pins; }
	void OnDrawRope() override { ++ropes; }
	void OnEraseObject() override { ++erased; }
	void OnBallClickLeft() override { ++clicksLeft; }
	void OnBallClickRight() override { ++clicksRight; }
	void OnDrawingUnderTheBall() override { ++lifted; }
	void OnBodyRemoved(b2PhysBody* body) override { removed.push_back( body ); }

	int pins = 0;
	int ropes = 0;
	int erased = 0;
	int clicksLeft = 0;
	int clicksRight = 0;
	int lifted = 0;
	std::vector< b2PhysBody* > removed;
};

// A physics task of its own with a listener; the options and the overload
// flag are back to their defaults afterwards, and no pair is left in the
// collision pair table.
class CPhysicsTaskTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		task = new CPhysicsTask;
		task->AddListener( &moments );
		impl = task->GetImpl();
	}

	void TearDown() override
	{
		delete task;
		vorn::physics::b2SetWorldOverloaded( false );
		GameplayOptions() = COptionsGameplay();
	}

	b2PhysWorld* World() { return task->GetWorld(); }
	CUserPinContainer& Pins() { return *task->GetUserPins(); }
	// The level's own statistics, kept by its scripted events.
	CLevelStats& Stats() { return task->GetScriptedEvents()->GetLevelStats(); }
	b2PhysBody* Ball() { return FindBall( World() ); }

	// A level body with a bridge of that name; density 0 makes it static.
	b2PhysBody* AddBox(const std::string& name, float x, float y, float hx = 0.5f, float hy = 0.5f, float density = 1.0f)
	{
		return Adopt( MakeBox( World(), x, y, hx, hy, density ), name );
	}

	b2PhysBody* AddCircle(const std::string& name, float x, float y, float radius, float density = 1.0f)
	{
		return Adopt( MakeCircle( World(), x, y, radius, density ), name );
	}

	// The user pins anchored on or holding the body, and the joints of the
	// world and of the pins that name it.
	int ReferencesTo(b2PhysBody* body)
	{
		int count = 0;
		for( const CUserPin* pin : Pins().GetPins() )
		{
			count += pin->GetAnchorBody() == body;
			for( b2PhysBody* held : pin->GetAttachedBodies() )
				count += held == body;
			for( b2Joint* joint : pin->GetJoints() )
				count += joint->GetBody1() == body || joint->GetBody2() == body;
		}
		for( b2Joint* joint = World()->GetJointList(); joint; joint = joint->GetNext() )
			count += joint->GetBody1() == body || joint->GetBody2() == body;
		for( const CRopeLinks::CLink& link : impl->GetRopeLinks().GetLinks() )
			count += link.first->GetBody1() == body || link.first->GetBody2() == body;
		return count;
	}

	CPhysicsTask* task = nullptr;
	CPhysicsTask::CPhysicsTaskImpl* impl = nullptr;
	CMomentListener moments;

private:
	static b2PhysBody* Adopt(b2PhysBody* body, const std::string& name)
	{
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}
};

} // namespace test
} // namespace quillo

#endif
