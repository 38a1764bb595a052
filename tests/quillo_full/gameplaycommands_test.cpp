// The script commands, run through a console as the gameplay object runs
// them: the answers of every command with its usage and error texts, and
// what each does to the level.
#include "quillo_full/gameplaycommandset.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/collisionpairtable.h"
#include "quillo_full/constantforce.h"
#include "quillo_full/mousecursorstack.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/playback.h"
#include "quillo_full/resetrecord.h"
#include "quillo_full/scriptconsole.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/gameplaytestowner.h"
#include "tests/quillo_full/levelgfxtest.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;
using namespace vorn::physics;

// The cursor as the commands switch it.
class CCursorProbe : public IMouseCursorStack
{
public:
	// Both calls go into one list, so a test can check their order as well as their types, for
	// example "push 2" before "pop 7".
	void PushCursor(int type) override { calls.push_back( "push " + std::to_string( type ) ); }
	void PopCursor(int type) override { calls.push_back( "pop " + std::to_string( type ) ); }
	std::vector< std::string > calls;
};

// A recorder or player that tells what it is.
class CPlaybackProbe : public IPlayback
{
public:
	CPlaybackProbe(bool recorder, const std::string& file) : myRecorder( recorder ), myFile( file ) {}
	bool IsRecorder() const override { return myRecorder; }
	// Gives back the file name the player maker was called with, so a test can see which path
	// reached it.
	std::string GetText() const override { return myFile; }

private:
	bool myRecorder;
	std::string myFile;
};

// Sets up a gameplay with four bodies at known places, and replaces the global cursor stack by a
// probe. Whatever is global here outlives a single test, so TearDown puts it back.
class GameplayCommandsTest : public test::CLevelGfxTest
{
protected:
	void SetUp() override
	{
		test::CLevelGfxTest::SetUp();
		// The effects load numbered images, smoke_01.png to smoke_05.png and the same for spark,
		// so the files are made before the gameplay is.
		for( int n = 1; n <= 5; ++n )
		{
			AddDataImage( "data/gfx/smoke_0" + std::to_string( n ) + ".png", 48, 48 );
			AddDataImage( "data/gfx/spark_0" + std::to_string( n ) + ".png", 12, 36 );
		}
		AddDataImage( "data/gfx/zetor.png", 64, 64 );
		owner.reset( new test::CTestGameplay );
		box = owner->AddBody( "box", 0, 0 );
		other = owner->AddBody( "other", 5, 0 );
		// The name matters: PhysicsRemoveAllBodies takes this body away and leaves the other
		// three.
		removeable = owner->AddBody( "removeable_crate", -5, 0 );
		ground = owner->AddBody( "ground", 0, 8, 10, 0.5f, 0.0f );
		SetMouseCursorStack( &cursor );
		// The count is static and is carried from test to test. A value left over would make a
		// later Reset pop cursors that the test never pushed.
		CMousePushCursorCommand::ourPushedCount = 0;
	}

	void TearDown() override
	{
		// The global pointer leads to a member of this fixture, so it has to be cleared before the
		// fixture is destroyed.
		SetMouseCursorStack( nullptr );
		// Without makers no recording can be made, which is the state that the recordings test
		// expects at its start.
		SetPlaybackMakers( nullptr, nullptr );
		CMousePushCursorCommand::ourPushedCount = 0;
		owner.reset();
		test::CLevelGfxTest::TearDown();
	}

	// Runs the line on the gameplay's own console and returns the command's answer. The timed
	// commands are not known there and have to go through GetScriptConsole().
	std::string Run(const std::string& line) { return owner->Run( line ); }
	// Reads through owner, so it must not be called once a test has reset owner.
	CScriptedEvents* Events() { return owner->task.GetScriptedEvents(); }

	std::unique_ptr< test::CTestGameplay > owner;
	b2PhysBody* box = nullptr;
	b2PhysBody* other = nullptr;
	b2PhysBody* removeable = nullptr;
	b2PhysBody* ground = nullptr;
	CCursorProbe cursor;
};

struct CLineAnswer
{
	const char* line;
	const char* answer;
};

// The answers are compared letter by letter, spelling included, so a change to an error text has
// to be made here too. An empty answer means that the command accepted the line or had nothing to
// say.
TEST_F(GameplayCommandsTest, EveryCommandAnswersItsUsageAndErrorTexts)
{
	// The rows run in order on one gameplay, so what a row does to the bodies is still there for
	// the rows after it; that is why the rename rows only use a name that does not exist. An
	// argument of the wrong type mostly counts as a missing one: a number for a name, a word for a
	// number, or a number too long to be read. Of two unknown bodies the first is reported.
	const CLineAnswer table[] = {
		{ "TutorialStart", "" },
		{ "TutorialStart(5)", "" },
		{ "CameraLoadAnimation", "Error - CameraLoadAnimation requires at least one parameter." },
		{ "CameraLoadAnimation(5)", "" },
		{ "MenuOpen()", "" },
		{ "OptionsReload", "" },
		{ "BackgroundAddElement", "Error - BackgroundAddElement requires at least two parameter." },
		{ "BackgroundAddElement(data/a.xml)", "Error - BackgroundAddElement requires at least two parameter." },
		{ "BackgroundAddElement(5, tree)", "Error - BackgroundAddElement requires at least two parameter." },
		{ "BackgroundAddElement(data/a.xml, 5)", "Error - BackgroundAddElement requires at least two parameter." },
		{ "BackgroundAddElement(data/a.xml, tree)", "" },
		{ "BackgroundHideElement", "Error - BackgroundHideElement requires at least one parameter." },
		{ "BackgroundHideElement(5)", "Error - BackgroundHideElement requires at least one parameter." },
		{ "BackgroundHideElement(tree)", "" },
		{ "BackgroundShowElement", "Error - BackgroundShowElement requires at least one parameter." },
		{ "BackgroundShowElement(5)", "" },
		{ "BackgroundShowElement(tree)", "" },
		{ "MousePushCursor", "Error - MousePushCursor( cursor_id ) requires at least one parameter." },
		{ "MousePushCursor(cursor_draw_icon)", "" },
		{ "MousePopCursor", "" },
		{ "GameSetLevelEnd", "Error - GameSetLevelEnd( value ) requires at least one parameter." },
		{ "GameSetLevelEnd(0)", "" },
		{ "MovieBarsOpen", "" },
		{ "MovieBarsClose", "" },
		{ "PhysicsSetProperty", "Error - PhysicsSetProperty( object_id, property, value ) requires at least couple of parameters." },
		{ "PhysicsSetProperty(box, linearDamping)", "Error - PhysicsSetProperty( object_id, property, value ) requires at least couple of parameters." },
		{ "PhysicsSetProperty(nobody, linearDamping, 0.5)", "Error - Couldn't find body with id: nobody" },
		{ "PhysicsSetProperty(box, friction, 0.5)", "Error - Unknown property: friction" },
		{ "PhysicsSetProperty(box, angularVelocity, 2)", "" },
		{ "PhysicsSetCollisionBetween", "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) requires at least couple of parameters." },
		{ "PhysicsSetCollisionBetween(box, other)", "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) requires at least couple of parameters." },
		{ "PhysicsSetCollisionBetween(box, other, yes)", "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) collide wasn't a boolean value" },
		{ "PhysicsSetCollisionBetween(nobody, noone, 1)", "Error - PhysicsSetCollisionBetween( object1, object_id2, collide ) couldn't find object with id: nobody" },
		{ "PhysicsSetCollisionBetween(box, noone, 1)", "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) couldn't find object with id: noone" },
		{ "PhysicsSetCollisionBetween(box, other, 1)", "" },
		{ "PhysicsRemoveAllJoints", "Error - PhysicsRemoveAllJoints( object_id ) requires at least one parameter." },
		{ "PhysicsRemoveAllJoints(nobody)", "Error - PhysicsRemoveAllJoints( object_id ) couldn't find object with id: nobody" },
		{ "PhysicsRemoveAllJoints(box)", "" },
		{ "PhysicsRemoveAJoint", "Error - PhysicsRemoveAJoint( object_id ) requires at least one parameter." },
		{ "PhysicsRemoveAJoint(nobody)", "Error - PhysicsRemoveAJoint( object_id ) couldn't find object with id: nobody" },
		{ "PhysicsRemoveAJoint(box)", "" },
		{ "PhysicsRenameObject", "Error - PhysicsRenameObject( object_id, object_new_id ) requires at least two parameters." },
		{ "PhysicsRenameObject(box)", "Error - PhysicsRenameObject( object_id, object_new_id ) requires at least two parameters." },
		{ "PhysicsRenameObject(nobody, somebody)", "Error - PhysicsRenameObject( object_id, object_new_id ) couldn't find an object with id: nobody" },
		{ "PhysicsAddExplosion", "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of parameters." },
		{ "PhysicsAddExplosion(1, 2, 3)", "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of parameters." },
		{ "PhysicsAddExplosion(1, 2, 3, strong)", "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of parameters." },
		{ "PhysicsAddExplosion(1, 2, 3, 999999999999999999999999999999999999999999)", "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of parameters." },
		{ "PhysicsAddExplosion(30, 30, 1, 1)", "" },
		{ "PhysicsExplodeObject", "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters." },
		{ "PhysicsExplodeObject(box, 1)", "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters." },
		{ "PhysicsExplodeObject(5, 1, 2)", "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters." },
		{ "PhysicsExplodeObject(box, wide, 2)", "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters." },
		{ "PhysicsExplodeObject(nobody, 1, 2)", "Error - PhysicsExplodeObject(), couldn't find object with id: nobody" },
		{ "PhysicsAddConstantForce", "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, apply_pos.x, apply_pos.y, is_relative ) requires at least couple of parameters." },
		{ "PhysicsAddConstantForce(box, 1)", "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, apply_pos.x, apply_pos.y, is_relative ) requires at least couple of parameters." },
		{ "PhysicsAddConstantForce(box, 1, 2, 0, 0, 0, yes)", "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, apply_pos.x, apply_pos.y, is_relative ) is_relative wasn't a boolean value" },
		{ "PhysicsAddConstantForce(nobody, 1, 2)", "Error - Couldn't find body with id: nobody" },
		{ "PhysicsAddConstantForce(5, 1, 2)", "Error - Couldn't find body with id: " },
		{ "PhysicsSetUseConstantForces", "Error - PhysicsSetUseConstantForces( value ) requires at least one parameter." },
		{ "PhysicsSetUseConstantForces(1)", "" },
		{ "PhysicsGfxPlayAnimation", "Error - PhysicsGfxPlayAnimation( object_id, animation ) requires at least two parameters." },
		{ "PhysicsGfxPlayAnimation(box)", "Error - PhysicsGfxPlayAnimation( object_id, animation ) requires at least two parameters." },
		{ "PhysicsGfxPlayAnimation(nobody, spin)", "Error - PhysicsGfxPlayAnimation( object_id, animation ) couldn't find an object with id: nobody" },
		{ "PhysicsGfxPlayAnimation(box, spin)", "" },
		{ "ClearEvent", "Error: ClearEvent( script, time ) requires at least one parameter." },
		{ "ClearEvent(5)", "Error: ClearEvent( script, time ) requires at least one parameter." },
		{ "ClearEvent(event_levelend)", "" },
		{ "PlayParticleEffect", "Error - PlayParticleEffect( position.x, position.y, effect_name ) requires at least couple of parameters." },
		{ "PlayParticleEffect(1, 2)", "Error - PlayParticleEffect( position.x, position.y, effect_name ) requires at least couple of parameters." },
		{ "PlayParticleEffect(left, 2, smoke)", "Error - PlayParticleEffect( position.x, position.y, effect_name ) requires at least couple of parameters." },
		{ "PlayParticleEffect(1, 2, 3)", "Error - PlayParticleEffect( position.x, position.y, effect_name ) requires at least couple of parameters." },
		{ "PlayParticleEffect(100, 200, spark)", "" },
		{ "PlayParticleEffectOnElement", "Error - PlayParticleEffectOnElement( element_id, effect_name ) requires at least couple of parameters." },
		{ "PlayParticleEffectOnElement(box, 5)", "Error - PlayParticleEffectOnElement( element_id, effect_name ) requires at least couple of parameters." },
		{ "PlayParticleEffectOnElement(nobody, smoke)", "Error - Couldn't find body with id: nobody" },
		{ "AddParticlesToBody", "Error - AddParticlesToBody( body_id, effect_name, time_out ) requires at least couple of parameters." },
		{ "AddParticlesToBody(box, smoke)", "Error - AddParticlesToBody( body_id, effect_name, time_out ) requires at least couple of parameters." },
		{ "AddParticlesToBody(box, smoke, often)", "Error - AddParticlesToBody( body_id, effect_name, time_out ) requires at least couple of parameters." },
		{ "AddParticlesToBody(nobody, smoke, 100)", "Error - Couldn't find body with id: nobody" },
		{ "DebugLoadShape", "Error - DebugLoadShape( filename ) requires at least one parameter." },
		{ "DebugOpenRecording", "" },
		{ "RecordingStart", "" },
		{ "RecordingStop", "" },
		{ "RecordingPlay", "Error - RecordingPlay( filename ) requires at least one parameter." },
		{ "Not(0)", "1" },
		{ "Not", "Error: Not( value ) requires at least one parameter." },
		// The timed commands are not the gameplay console's: the line comes
		// back as an unknown command's does.
		{ "SetTimeout(\"MenuOpen\", 0)", "SetTimeout(\"MenuOpen\", 0)" },
	};
	for( const CLineAnswer& row : table )
		EXPECT_EQ( row.answer, Run( row.line ) ) << row.line;

	// The timed commands on the script console.
	const CLineAnswer timed[] = {
		{ "SetTimeout", "Error: SetTimeout( script, time ) requires atleast two parameter." },
		{ "SetTimeout(\"Not(1)\")", "Error: SetTimeout( script, time ) requires atleast two parameter." },
		{ "SetTimeout(5, 100)", "Error: SetTimeout( script, time ) requires atleast two parameter." },
		{ "SetTimeout(\"Not(1)\", soon)", "Error: SetTimeout( script, time ) requires atleast two parameter." },
		{ "SetTimeout(\"Not(1)\", 100)", "" },
		{ "SetTimeAt", "Error: SetTimeAt( script, time ) requires atleast two parameter." },
		{ "SetTimeAt(\"Not(1)\", soon)", "" },
		{ "SetTimeAt(\"Not(1)\", 100)", "" },
		{ "ClearTimed", "" },
	};
	// SetTimeout refuses a time that is not a number, while SetTimeAt takes the same word without
	// an error. ClearTimed comes last and removes what the accepted rows have queued.
	for( const CLineAnswer& row : timed )
		EXPECT_EQ( row.answer, GetScriptConsole()->Execute( row.line ) ) << row.line;
}

TEST_F(GameplayCommandsTest, TheGameplayConsoleLogsWhatItDoesNotKnowAndWhatAnswers)
{
	CLogCapture log;
	Run( "NoSuchCommand(1)" );
	Run( "PhysicsRemoveAJoint(nobody)" );
	Run( "MenuOpen" );
	EXPECT_TRUE( log.Contains( "Unknown command - NoSuchCommand(1)" ) );
	EXPECT_TRUE( log.Contains( "Script returned: Error - PhysicsRemoveAJoint( object_id ) couldn't find object with id: nobody" ) );
	// Three lines were run but only two logged: MenuOpen is known and answers nothing, so it
	// leaves no trace.
	EXPECT_EQ( 2u, log.Lines().size() );
}

TEST_F(GameplayCommandsTest, PropertiesOfABody)
{
	// The body stores the part of the speed that is kept, not the damping given: 1 - 0.25 = 0.75,
	// and 1 - 0.1 = 0.9 for the angular one.
	Run( "PhysicsSetProperty(box, linearDamping, 0.25)" );
	Run( "PhysicsSetProperty(box, angularDamping, 0.1)" );
	EXPECT_FLOAT_EQ( 0.75f, box->m_linearDamping );
	EXPECT_FLOAT_EQ( 0.9f, box->m_angularDamping );
	// The y part is optional and is set to 0 when it is missing. It is not left at its earlier
	// value by intent of the command's defaults, as the next check on y shows.
	Run( "PhysicsSetProperty(box, linearVelocity, 3)" );
	EXPECT_EQ( 3.0f, box->GetLinearVelocity().x );
	EXPECT_EQ( 0.0f, box->GetLinearVelocity().y );
	Run( "PhysicsSetProperty(box, linearVelocity, 3, -4)" );
	EXPECT_EQ( -4.0f, box->GetLinearVelocity().y );
	Run( "PhysicsSetProperty(box, angularVelocity, 2)" );
	EXPECT_EQ( 2.0f, box->GetAngularVelocity() );
	// A value given as text counts as 0.
	Run( "PhysicsSetProperty(box, angularVelocity, fast)" );
	// The speed was 2 before, so the 0 shows that the word was taken as a value and not ignored.
	EXPECT_EQ( 0.0f, box->GetAngularVelocity() );
}

TEST_F(GameplayCommandsTest, YesAndNoAreTruncatedOrPlain)
{
	// GameSetLevelEnd truncates: 0.5 is no.
	Run( "GameSetLevelEnd(0.5)" );
	// 0.5 is cut to 0, so the level end is set to no. That still differs from never having been
	// set, which is what IsLevelEndSet tells.
	EXPECT_FALSE( owner->task.IsLevelEnd() );
	EXPECT_TRUE( owner->task.GetImpl()->IsLevelEndSet() );
	Run( "GameSetLevelEnd(1.5)" );
	EXPECT_TRUE( owner->task.IsLevelEnd() );
	// Cut to 0 as well, so even 0.9 switches the constant forces off.
	Run( "PhysicsSetUseConstantForces(0.9)" );
	EXPECT_FALSE( owner->task.GetImpl()->IsUseConstantForces() );

	// The collide flag is plain: 0.5 allows contacts.
	CCollisionPairTable& pairs = *CCollisionPairTable::Of( owner->task.GetWorld() );
	// Contacts are switched off first, so that the 0.5 has something to change back. If it were
	// cut to 0 as above, the pair would stay apart.
	Run( "PhysicsSetCollisionBetween(box, other, 0)" );
	EXPECT_FALSE( pairs.ShouldCollide( box, other ) );
	Run( "PhysicsSetCollisionBetween(box, other, 0.5)" );
	EXPECT_TRUE( pairs.ShouldCollide( box, other ) );
}

TEST_F(GameplayCommandsTest, ConstantForcesAreRelativeUnlessTheSeventhSaysNo)
{
	// The arguments are the body, the force x and y, the angular force, the point x and y, and the
	// relative flag. Without the seventh the force is relative.
	Run( "PhysicsAddConstantForce(box, 1, 2, 0.5, 0.1, 0.2)" );
	Run( "PhysicsAddConstantForce(other, 3, 4, 0, 0, 0, 0)" );
	// The fourth argument is not a number, so the angular force stays 0. The fifth keeps its place
	// all the same: 7 becomes the x of the point and does not move up.
	Run( "PhysicsAddConstantForce(removeable_crate, 5, 6, x, 7)" );
	const CConstantForceList& forces = owner->task.GetImpl()->GetConstantForces();
	ASSERT_EQ( 3, forces.GetCount() );
	// The list hands out a more general type. The cast holds because each force in it was added by
	// this command.
	const CPhysicsRelativeForce* first = static_cast< const CPhysicsRelativeForce* >( forces.Get( 0 ) );
	EXPECT_EQ( box, first->GetBody() );
	EXPECT_TRUE( first->IsRelative() );
	EXPECT_EQ( 2.0f, first->GetForce().y );
	EXPECT_EQ( 0.5f, first->GetAngularForce() );
	EXPECT_FLOAT_EQ( 0.2f, first->GetApplicationPoint().y );
	EXPECT_FALSE( static_cast< const CPhysicsRelativeForce* >( forces.Get( 1 ) )->IsRelative() );
	// An optional argument of the wrong type keeps its default.
	const CPhysicsRelativeForce* third = static_cast< const CPhysicsRelativeForce* >( forces.Get( 2 ) );
	EXPECT_EQ( 0.0f, third->GetAngularForce() );
	EXPECT_EQ( 7.0f, third->GetApplicationPoint().x );
}

TEST_F(GameplayCommandsTest, RenamingExplodingAndRemovingBodies)
{
	EXPECT_EQ( "", Run( "PhysicsRenameObject(other, lamp)" ) );
	EXPECT_EQ( other, owner->task.FindBody( "lamp" ) );
	EXPECT_EQ( nullptr, owner->task.FindBody( "other" ) );

	// The explosion pushes what lies around the body and puts the body
	// back: with the box at -2, the crate's nearest edge is 2.5 away
	// (squared 6.25, below the radius 7), the lamp's 6.5.
	GetBridge( box )->SetResetRecord( new CResetRecord );
	box->SetCenterPosition( b2PhysVec2( -2, 0 ), 0 );
	EXPECT_EQ( "", Run( "PhysicsExplodeObject(box, 7, 10)" ) );
	// The radius is compared with the squared distance: the lamp at 6.5 gives 42.25, far above 7,
	// and stays still. Compared with the plain distance, 6.5 would be inside the radius and the
	// lamp would move.
	EXPECT_EQ( 0.0f, other->GetLinearVelocity().x );
	// The box was moved to -2 before the explosion, so 0 shows that it was put back by its reset
	// record.
	EXPECT_EQ( 0.0f, box->GetCenterPosition().x );
	// The crate lies to the left of the explosion, so being pushed away means a negative speed.
	EXPECT_LT( removeable->GetLinearVelocity().x, 0.0f );

	const int bodies = owner->task.GetWorld()->GetBodyCount();
	EXPECT_EQ( "", Run( "PhysicsRemoveAllBodies" ) );
	// Removed bodies wait in the world until they are destroyed here, so the count is only right
	// after this call.
	owner->task.GetWorld()->DestroyPendingBodies();
	// Counted against the number before, so only the crate may be missing, however many bodies the
	// world holds in all.
	EXPECT_EQ( bodies - 1, owner->task.GetWorld()->GetBodyCount() );
	EXPECT_EQ( nullptr, owner->task.FindBody( "removeable_crate" ) );
	EXPECT_NE( nullptr, owner->task.FindBody( "box" ) );
}

TEST_F(GameplayCommandsTest, JointsComeOffOnePinOrAll)
{
	b2PhysWorld* world = owner->task.GetWorld();
	// A wall pin over the box alone pins it to the background; one over the
	// box and the lamp beside it joins the two.
	other->SetCenterPosition( b2PhysVec2( 0.8f, 0 ), 0 );
	// The box reaches from -0.5 to 0.5 and the lamp, now at 0.8, from 0.3 to 1.3. A pin at 0 lies
	// over the box alone, one at 0.45 over both. The order of adding matters too, as the first pin
	// that holds the box is the first to lose its joint.
	CWallPin* alone = new CWallPin;
	alone->SetWorldPosition( CFloatPoint( 0, 0 ) );
	owner->task.AddWallPin( alone );
	CWallPin* shared = new CWallPin;
	shared->SetWorldPosition( CFloatPoint( 0.45f, 0 ) );
	owner->task.AddWallPin( shared );
	// Only this call makes the joints; until then the pins are just positions.
	owner->task.AttachPins();
	ASSERT_EQ( 1u, alone->GetJoints().size() );
	ASSERT_EQ( 1u, shared->GetJoints().size() );
	// A link to the removeable crate, as a rope's.
	b2PhysRevoluteJointDef link;
	// This joint is made straight in the world and belongs to no pin. Removing one joint goes by
	// the pins and leaves it alone, while removing all has to find it through the body.
	link.body1 = box;
	link.body2 = removeable;
	link.anchorPoint.Set( -2.5f, 0 );
	world->CreateJoint( &link );
	// One joint for each pin and one for the link.
	ASSERT_EQ( 3, world->GetJointCount() );

	// One pin: the first that holds the box.
	EXPECT_EQ( "", Run( "PhysicsRemoveAJoint(box)" ) );
	// The pin's own list has to be emptied along with the world's joint, or the pin would keep a
	// pointer to a destroyed joint.
	EXPECT_TRUE( alone->GetJoints().empty() );
	EXPECT_EQ( 1u, shared->GetJoints().size() );
	EXPECT_EQ( 2, world->GetJointCount() );

	// All: the other pin's and the link.
	EXPECT_EQ( "", Run( "PhysicsRemoveAllJoints(box)" ) );
	EXPECT_TRUE( shared->GetJoints().empty() );
	EXPECT_EQ( 0, world->GetJointCount() );
	// The link is gone from the body as well, not only from the world's count.
	EXPECT_EQ( nullptr, box->GetJointList() );
}

TEST_F(GameplayCommandsTest, CursorsArePushedAndPoppedAndResetPopsOnlyWhatIsPushed)
{
	Run( "MousePushCursor(cursor_kickball_icon)" );
	// Pushing a cursor also stops the controller's own cursor updates; popping lets them run
	// again.
	EXPECT_FALSE( owner->cursorUpdates );
	Run( "MousePushCursor(no_such_cursor)" );
	Run( "MousePushCursor(5)" );
	// An unknown name and a number both push type 0, and they count like a known one. The count
	// has to match the pushes, since Reset goes by it alone.
	EXPECT_EQ( 3, CMousePushCursorCommand::ourPushedCount );
	CGameplayCommandSet::Reset();
	// Reset pops once for each counted push, with type 7 whatever types were pushed.
	const std::vector< std::string > calls = { "push 2", "push 0", "push 0", "pop 7", "pop 7", "pop 7" };
	EXPECT_EQ( calls, cursor.calls );
	EXPECT_EQ( 0, CMousePushCursorCommand::ourPushedCount );

	// Popping may take the count below 0; a reset then pops nothing.
	cursor.calls.clear();
	Run( "MousePushCursor(cursor_draw_rope)" );
	for( int i = 0; i < 3; ++i )
		Run( "MousePopCursor" );
	EXPECT_TRUE( owner->cursorUpdates );
	// One push and three pops: 1 - 3 = -2.
	EXPECT_EQ( -2, CMousePushCursorCommand::ourPushedCount );
	CGameplayCommandSet::Reset();
	// One push and three pops are all that was recorded, so Reset added no call for the negative
	// count.
	EXPECT_EQ( 4u, cursor.calls.size() );
	EXPECT_EQ( "push 6", cursor.calls[ 0 ] );

	const char* const names[] = { "cursor_normal_arrow", "cursor_draw_icon", "cursor_kickball_icon", "cursor_cantkickball_icon",
		"cursor_hidden_cursor", "cursor_move_arrow", "cursor_draw_rope", "cursor_anything" };
	// The place of a name in the list is its type number, so the order of the names must not
	// change. The last name gives 7, the type that the pops use.
	for( int type = 0; type < 8; ++type )
		EXPECT_EQ( type, CMousePushCursorCommand::CursorType( names[ type ] ) ) << names[ type ];
	// Names are matched with their case, and a name that does not match gives 0, the same as the
	// normal arrow.
	EXPECT_EQ( 0, CMousePushCursorCommand::CursorType( "Cursor_Draw_Icon" ) );
}

TEST_F(GameplayCommandsTest, TheGameTasksOwnOperations)
{
	// The temporary stream is closed at the end of this statement, so the file is complete on disk
	// when the command looks for it.
	std::ofstream( "data/tutorial.xml" ) << "<Tutorial/>";
	Run( "TutorialStart" );
	Run( "TutorialStart()" );
	Run( "TutorialStart(3)" );
	Run( "TutorialStart(data/tutorial.xml)" );
	Run( "TutorialStart(\"/etc/passwd\")" );
	EXPECT_EQ( 2, owner->drawABoxTutorials );
	// Only the path inside the data folder started a tutorial from a file; the number and the
	// absolute path did not get this far.
	EXPECT_EQ( std::vector< std::string >{ "data/tutorial.xml" }, owner->tutorials );
	Run( "MenuOpen" );
	Run( "MovieBarsOpen" );
	Run( "MovieBarsClose()" );
	EXPECT_EQ( 1, owner->menus );
	EXPECT_EQ( 1, owner->movieBarsOpened );
	EXPECT_EQ( 1, owner->movieBarsClosed );
}

TEST_F(GameplayCommandsTest, TimedLinesRunAtOnceOrOnTheLevelClock)
{
	// With 0 the line runs before the command answers.
	test::CTestGameTask::ourOwner = owner.get();
	test::GetTestGameTask();
	// A time of 0 or less does not go through the queue at all, so no update is needed before the
	// menu count goes up.
	GetScriptConsole()->Execute( "SetTimeout(\"Game::MenuOpen()\", 0)" );
	EXPECT_EQ( 1, owner->menus );
	GetScriptConsole()->Execute( "SetTimeout(\"Game::MenuOpen()\", -5)" );
	EXPECT_EQ( 2, owner->menus );

	// 0.9 queues for 0 ms: the next update runs it.
	GetScriptConsole()->Execute( "SetTimeout(\"Game::MenuOpen()\", 0.9)" );
	EXPECT_EQ( 2, owner->menus );
	ASSERT_EQ( 1u, Events()->GetDelayed().size() );
	// The number is cut to whole milliseconds only after the test for 0 or less, so 0.9 is queued
	// with time 0 instead of being run at once.
	EXPECT_EQ( 0u, Events()->GetDelayed().front().myTime );
	Events()->Update( 17 );
	EXPECT_EQ( 3, owner->menus );

	// 250.7 ms is 250 ms of level time.
	GetScriptConsole()->Execute( "SetTimeout(\"Game::MovieBarsOpen()\", 250.7)" );
	// The due time is the level time now plus the delay: 17 + 250 = 267.
	EXPECT_EQ( 267u, Events()->GetDelayed().front().myTime );
	GetScriptConsole()->Execute( "SetTimeAt(\"Game::MovieBarsClose()\", 1000)" );
	// The level clock already stands at 17, so time 10 has passed and the line is dropped. The
	// queue holds the delayed line and the one for 1000.
	GetScriptConsole()->Execute( "SetTimeAt(\"Game::MovieBarsClose()\", 10)" );
	EXPECT_EQ( 2u, Events()->GetDelayed().size() );
	// 15 updates bring the clock to 17 + 255 = 272, just past 267 and far from 1000. After 14 it
	// would stand at 255, too early for the first line.
	for( int i = 0; i < 15; ++i )
		Events()->Update( 17 );
	EXPECT_EQ( 1, owner->movieBarsOpened );
	EXPECT_EQ( 0, owner->movieBarsClosed );
	GetScriptConsole()->Execute( "ClearTimed" );
	// The line for 1000 was still waiting and is dropped without being run.
	EXPECT_TRUE( Events()->GetDelayed().empty() );

	// A level reset clears the queue.
	GetScriptConsole()->Execute( "SetTimeout(\"Game::MenuOpen()\", 100)" );
	// The reset also sets the level clock back to 0, so a due time from before would no longer
	// mean the same moment.
	owner->task.ResetWorld();
	EXPECT_TRUE( Events()->GetDelayed().empty() );
	EXPECT_EQ( 0u, Events()->GetTime() );
	// The static pointer would otherwise still lead to the owner after TearDown has deleted it.
	test::CTestGameTask::ourOwner = nullptr;
}

TEST_F(GameplayCommandsTest, TheTimedCommandsFollowTheNewestSetAndGoWithIt)
{
	// Building a second gameplay registers its timed commands under the same names, so from here
	// on the script console leads to the newer one.
	test::CTestGameplay* second = new test::CTestGameplay;
	GetScriptConsole()->Execute( "SetTimeout(\"Not(1)\", 100)" );
	EXPECT_TRUE( Events()->GetDelayed().empty() );
	EXPECT_EQ( 1u, second->task.GetScriptedEvents()->GetDelayed().size() );

	// The first set goes: the newest set's commands stay.
	owner.reset();
	GetScriptConsole()->Execute( "SetTimeout(\"Not(1)\", 100)" );
	// The second line lands in the same queue as the first, 1 + 1. The older set must not take the
	// names off the console when it goes, because they no longer belong to it.
	EXPECT_EQ( 2u, second->task.GetScriptedEvents()->GetDelayed().size() );

	// The newest goes too: no timed command is left to reach a deleted set.
	delete second;
	EXPECT_EQ( nullptr, GetScriptConsole()->FindCommand( "SetTimeout" ) );
	EXPECT_EQ( nullptr, GetScriptConsole()->FindCommand( "SetTimeAt" ) );
	EXPECT_EQ( nullptr, GetScriptConsole()->FindCommand( "ClearTimed" ) );
	CLogCapture log;
	// The name is unknown now, so the call ends in a single log line and touches no queue.
	GetScriptConsole()->Execute( "SetTimeout(\"Not(1)\", 100)" );
	EXPECT_EQ( 1u, log.Lines().size() );
}

TEST_F(GameplayCommandsTest, EventsAndParticles)
{
	// Moves the level clock to 500, the starting point for the emitter counted further down.
	Events()->Update( 500 );
	Run( "ClearEvent(event_levelend)" );
	// Clearing an event does not erase its entry but sets an empty script for it.
	ASSERT_EQ( 1u, Events()->GetEventScripts().size() );
	EXPECT_EQ( "", Events()->GetEventScripts().at( CScriptedEvents::EVENT_LEVELEND ) );

	CParticleSystem& particles = Events()->GetParticleSystem();
	Run( "PlayParticleEffect(100, 200, fire)" );
	ASSERT_EQ( 1, particles.GetLiveCount() );
	EXPECT_NEAR( 100.0f, particles.GetLive()[ 0 ]->GetPosition().x, 3.0f );
	// Effect names are matched with their case, so this one adds no particle.
	Run( "PlayParticleEffect(100, 200, Fire)" );
	EXPECT_EQ( 1, particles.GetLiveCount() );

	// At the body: the camera puts world (2, 1) at screen (576, 616).
	box->SetCenterPosition( b2PhysVec2( 2, 1 ), 0 );
	particles.Clear();
	Run( "PlayParticleEffectOnElement(box, fire)" );
	ASSERT_EQ( 1, particles.GetLiveCount() );
	EXPECT_NEAR( 576.0f, particles.GetLive()[ 0 ]->GetPosition().x, 3.0f );
	EXPECT_NEAR( 616.0f, particles.GetLive()[ 0 ]->GetPosition().y, 3.0f );

	// An emitter from now on: added at level time 500, it first fires once
	// the level time exceeds its 1000 ms, then again after each 1000.
	particles.Clear();
	// The time is cut to 1000. The emitter is measured against the level clock, not against the
	// moment it was added, so its first firing comes after about 500 ms.
	EXPECT_EQ( "", Run( "AddParticlesToBody(box, fire, 1000.6, 0, -1)" ) );
	EXPECT_EQ( 1, Events()->GetEmitterCount() );
	int fired = 0;
	// The clock passes 1000 in the 30th update, at 1010, then 2000 in the 89th, at 2013, and 3000
	// in the 148th, at 3016.
	for( int step = 0; step < 150; ++step )
	{
		const int before = particles.GetPeakCount();
		const int live = particles.GetLiveCount();
		Events()->Update( 17 );
		// A particle may be added in the same update in which another dies. The live count then
		// stays the same, and only the peak can show the firing.
		if( particles.GetLiveCount() > live || particles.GetPeakCount() > before )
			++fired;
	}
	// 500 + 150 * 17 = 3050 ms: fired past 1000, 2000 and 3000.
	EXPECT_EQ( 3, fired );
}

TEST_F(GameplayCommandsTest, StrokesAndRecordingsFromFilesOfTheDataFolder)
{
	std::ofstream( "data/stroke.xml" ) << "<MousePath><PathPoints><PData>10,10;20,10;20,20;10,20;</PData></PathPoints>"
		"<SimplifiedPathPoints><PData>10,10;20,20;</PData></SimplifiedPathPoints></MousePath>";
	Run( "DebugLoadShape(data/stroke.xml)" );
	Run( "DebugLoadShape(../stroke.xml)" );
	Run( "DebugLoadShape(data/missing.xml)" );
	ASSERT_EQ( 1u, owner->strokes.size() );
	// The stroke has four path points and two simplified ones, so 4 shows that the full path was
	// used.
	EXPECT_EQ( 4u, owner->strokes[ 0 ] );

	// Until the playback code installs its makers nothing can be made.
	Run( "RecordingStart" );
	// With no maker the command leaves the playback as it is, and does not even set it to null.
	EXPECT_EQ( 0, owner->playbackChanges );
	// The first maker gives a recorder, the second a player for a file. The probe keeps the file
	// name, so the checks can tell which maker ran and with what path.
	SetPlaybackMakers( []() -> IPlayback* { return new CPlaybackProbe( true, "" ); },
		[]( const std::string& file ) -> IPlayback* { return new CPlaybackProbe( false, file ); } );
	Run( "RecordingStart(debug)" );
	// Stops the test here if nothing was made, as the next check reads through the pointer.
	ASSERT_NE( nullptr, owner->playback );
	EXPECT_TRUE( owner->playback->IsRecorder() );

	std::ofstream( "data/solution.xml" ) << "<Playback/>";
	Run( "RecordingPlay(data/solution.xml)" );
	ASSERT_NE( nullptr, owner->playback );
	EXPECT_FALSE( owner->playback->IsRecorder() );
	EXPECT_NE( std::string::npos, owner->playback->GetText().find( "data/solution.xml" ) );
	Run( "RecordingPlay(/tmp/solution.xml)" );
	Run( "DebugOpenRecording(data/nothing.xml)" );
	// The recorder and the player are the two changes. A path outside the data folder and a file
	// that does not exist leave the player in place.
	EXPECT_EQ( 2, owner->playbackChanges );

	CLogCapture log;
	Run( "DebugOpenRecording" );
	// Without a file name the command logs one line and changes nothing.
	EXPECT_EQ( 1u, log.Lines().size() );
	Run( "DebugOpenRecording(data/solution.xml)" );
	Run( "RecordingStop" );
	EXPECT_EQ( nullptr, owner->playback );
	// Opening the recording is the third change and the stop, which sets null, the fourth.
	EXPECT_EQ( 4, owner->playbackChanges );
}

} // namespace
} // namespace quillo
