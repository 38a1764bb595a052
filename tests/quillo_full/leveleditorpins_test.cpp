// The pins of a level in the editor go with the bodies they pin: however a
// body is moved or turned its pins keep their place on it, on the screen,
// in the saved level, in a test run and in the game; a body that goes takes
// its pins along, and an undo puts both back.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/draggable.h"
#include "quillo_full/editormousecontroller.h"
#include "quillo_full/editorselection.h"
#include "quillo_full/editortoolbars.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/undoqueue.h"
#include "quillo_full/userpin.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/leveleditortestfixture.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {
namespace {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;

// Where the ball and its wall pin are put: the pin a quarter of a unit right
// of the ball's middle, so that a turn of the ball moves it.
const CFloatPoint BALL_AT( 300, 300 );
const CFloatPoint PIN_AT( 308, 300 );
// On the ball and away from its pin: a press there takes the ball.
const CFloatPoint BALL_GRIP( 290, 300 );

float Distance(const b2PhysVec2& a, const b2PhysVec2& b)
{
	return ( a - b ).Length();
}

b2PhysVec2 ToVec(const CFloatPoint& p)
{
	return b2PhysVec2( p.x, p.y );
}

class LevelEditorPinsTest : public test::CLevelEditorTest
{
protected:
	b2PhysBody* Ball() { return Task()->FindBody( BALL_NAME ); }
	std::vector< CWallPin* >& WallPins() { return Task()->GetImpl()->GetWallPins(); }
	const std::vector< CUserPin* >& UserPins() { return Task()->GetUserPins()->GetPins(); }

	// The ball with a wall pin on it, as O and W put them in; answers the
	// pin's place in the ball's own frame.
	b2PhysVec2 PinnedBall()
	{
		PointAt( BALL_AT.x, BALL_AT.y );
		editor->AddBallAtMouse();
		PointAt( PIN_AT.x, PIN_AT.y );
		editor->AddWallPinAtMouse();
		Frame();
		EXPECT_EQ( 1u, WallPins().size() );
		return Ball()->GetLocalPoint( ToVec( WallPins().front()->GetWorldPosition() ) );
	}

	// The pin shows, and lies, on the body at its place there.
	static void ExpectOn(const CWallPin& pin, const b2PhysBody* body, const b2PhysVec2& local)
	{
		const b2PhysVec2 at = ToVec( pin.GetWorldPosition() );
		EXPECT_LT( Distance( body->GetWorldPoint( local ), at ), 1e-3f ) << "the pin lies at (" << at.x << ", " << at.y << ")";
		ASSERT_TRUE( pin.GetSprite().IsValid() );
		const CFloatPoint shown = pin.GetSprite()->GetCenterPos();
		const CFloatPoint screen = DraggableWorldToScreen( pin.GetWorldPosition() );
		EXPECT_NEAR( screen.x, shown.x, 1.0f );
		EXPECT_NEAR( screen.y, shown.y, 1.0f );
	}

	// A drag through the screen points that starts with a press on the first.
	void Drag(const std::vector< CFloatPoint >& points) { Stroke( points ); }

	void Click(int button, const CFloatPoint& at)
	{
		PointAt( at.x, at.y );
		editor->OnMouseButtonDown( button );
		editor->OnMouseButtonUp( button );
	}

	// Test play for most of a second: where the body's point under the pin
	// and its middle went, from where they were.
	struct SPlayed
	{
		float pinnedPointMoved;
		float middleMoved;
	};
	static SPlayed Played(b2PhysBody* body, const b2PhysVec2& local, const std::function< void() >& frame)
	{
		const b2PhysVec2 point = body->GetWorldPoint( local );
		const b2PhysVec2 middle = body->GetCenterPosition();
		for( int i = 0; i < 40; ++i )
			frame();
		return SPlayed{ Distance( body->GetWorldPoint( local ), point ), Distance( body->GetCenterPosition(), middle ) };
	}

	// The saved picture as the game reads it, its pins attached.
	static std::unique_ptr< CPhysicsTask > TheGameOf(const std::string& picture)
	{
		vorn::CXmlNode* level = ReadLevelPngXml( picture );
		EXPECT_NE( nullptr, level );
		std::unique_ptr< CPhysicsTask > game( new CPhysicsTask );
		game->LoadLevelXml( level );
		vorn::ReleaseXmlNode( level );
		// The game's task made its own mode the one of the whole program.
		SetGlobalEditorMode( true );
		return game;
	}

	// The ball of the saved picture after most of a second in the game.
	SPlayed BallPlayedInTheGame(const std::string& picture, const b2PhysVec2& local)
	{
		std::unique_ptr< CPhysicsTask > game = TheGameOf( picture );
		b2PhysBody* ball = game->FindBody( BALL_NAME );
		if( ball == nullptr )
		{
			ADD_FAILURE() << "the game has no ball";
			return SPlayed{ 0, 0 };
		}
		CPhysicsTask* played = game.get();
		return Played( ball, local, [ played ]() { played->Update( 1 ); } );
	}

	// A box drawn with the drawing tool round the screen point, 80 pixels
	// wide and 60 high, away from other bodies where it starts; answers its
	// body.
	b2PhysBody* DrawBox(const CFloatPoint& middle)
	{
		const size_t before = Task()->GetBodies().size();
		// From its top right corner: a press on a body there would drag it.
		Stroke( { CFloatPoint( middle.x + 40, middle.y - 30 ), CFloatPoint( middle.x + 40, middle.y + 30 ), CFloatPoint( middle.x - 40, middle.y + 30 ),
			CFloatPoint( middle.x - 40, middle.y - 30 ), CFloatPoint( middle.x + 36, middle.y - 30 ) } );
		EXPECT_EQ( before + 1, Task()->GetBodies().size() );
		return Task()->GetBodyAt( DraggableScreenToWorld( middle ) );
	}

	int UndoCount() { return Impl()->GetUndoQueue()->GetUndoCount(); }
};

// O at a point, W on the ball and the ball moved: the pin is drawn on the
// ball at its new place and keeps its place on it; the test run holds the
// ball there, the saved level holds the pin there (the game too holds the
// ball), the level loaded back shows it so, and the undo of the move puts
// the pin back with the ball.
TEST_F(LevelEditorPinsTest, AWallPinGoesWithTheBallHoweverTheBallIsMoved)
{
	struct SMove
	{
		const char* what;
		std::function< void() > move;
	};
	const SMove moves[] = {
		{ "O at another point", [ this ]() { PointAt( 600, 300 ); editor->AddBallAtMouse(); } },
		{ "the ball's icon dragged into the level", [ this ]() { DragIconTo( Gui()->GetBasicToolbar()->GetBallButton(), CIntPoint( 600, 250 ) ); } },
		{ "dragged with the drawing tool", [ this ]() {
			Drag( { BALL_GRIP, CFloatPoint( 450, 330 ), CFloatPoint( 590, 300 ) } );
		} },
		{ "dragged with the moving tool", [ this ]() {
			editor->SetMovingTool( true );
			Drag( { BALL_GRIP, CFloatPoint( 450, 330 ), CFloatPoint( 590, 300 ) } );
			editor->SetMovingTool( false );
		} },
		{ "turned with the wheel while dragged", [ this ]() {
			PointAt( BALL_GRIP.x, BALL_GRIP.y );
			editor->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
			for( int x = 300; x <= 440; x += 10 )
				PointAt( static_cast< float >( x ), 300 );
			for( int notch = 0; notch < 3; ++notch )
			{
				editor->OnMouseButtonDown( CMouseController::BUTTON_WHEEL_UP );
				editor->OnMouseButtonUp( CMouseController::BUTTON_WHEEL_UP );
				Frame();
			}
			for( int x = 450; x <= 590; x += 10 )
				PointAt( static_cast< float >( x ), 300 );
			editor->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
		} },
		{ "turned a quarter by the selection's handle", [ this ]() {
			editor->SetMovingTool( true );
			Click( CMouseController::BUTTON_LEFT, BALL_GRIP );
			const CEditorSelection* selection = editor->GetEditorMouseController()->GetSelection();
			ASSERT_NE( nullptr, selection );
			const CFloatPoint centre = selection->GetCentrePoint();
			const CFloatPoint handle = selection->GetRotatePoint();
			const float radius = ( handle - centre ).Length();
			const float from = std::atan2( handle.y - centre.y, handle.x - centre.x );
			std::vector< CFloatPoint > arc;
			for( int i = 0; i <= 12; ++i )
			{
				const float angle = from + 1.5708f * static_cast< float >( i ) / 12.0f;
				arc.push_back( CFloatPoint( centre.x + radius * std::cos( angle ), centre.y + radius * std::sin( angle ) ) );
			}
			Drag( arc );
			editor->SetMovingTool( false );
		} },
	};
	for( const SMove& move : moves )
	{
		SCOPED_TRACE( move.what );
		Open();
		const b2PhysVec2 local = PinnedBall();
		const b2PhysVec2 pinBefore = ToVec( WallPins().front()->GetWorldPosition() );
		const std::string before = LevelText();
		const int undos = UndoCount();

		move.move();
		Frame();
		ASSERT_NE( nullptr, Ball() );
		ASSERT_EQ( 1u, WallPins().size() );
		const b2PhysVec2 pinAfter = ToVec( WallPins().front()->GetWorldPosition() );
		EXPECT_GT( Distance( pinAfter, pinBefore ), 0.2f ) << "the pin stayed where the ball was";
		ExpectOn( *WallPins().front(), Ball(), local );
		const std::string after = LevelText();

		// Undone step by step, the pin is back where the ball is back; done
		// again, with the ball again.
		ASSERT_GT( UndoCount(), undos );
		while( UndoCount() > undos )
			editor->Undo();
		ExpectSameLevel( before, LevelText() );
		ExpectOn( *WallPins().front(), Ball(), local );
		while( Impl()->GetUndoQueue()->GetRedoCount() > 0 )
			editor->Redo();
		ExpectSameLevel( after, LevelText() );
		ExpectOn( *WallPins().front(), Ball(), local );

		// The test run holds the ball by the pin: its point under the pin
		// stays where it was (a ball let go falls two units meanwhile).
		editor->ToggleSimulation();
		const SPlayed run = Played( Ball(), local, [ this ]() { Frame(); } );
		EXPECT_LT( run.pinnedPointMoved, 0.05f );
		EXPECT_LT( run.middleMoved, 0.6f );
		editor->ToggleSimulation();
		ExpectSameLevel( after, LevelText() );

		// Saved, the level holds the pin on the ball: the game holds it too,
		// and the level loaded back shows it there.
		ASSERT_TRUE( editor->SaveLevel( Scratch( "pinned.png" ) ) );
		const std::string saved = LevelText();
		const SPlayed game = BallPlayedInTheGame( Scratch( "pinned.png" ), local );
		EXPECT_LT( game.pinnedPointMoved, 0.05f );
		EXPECT_LT( game.middleMoved, 0.6f );
		ASSERT_TRUE( editor->LoadLevel( Scratch( "pinned.png" ) ) );
		ASSERT_EQ( 1u, WallPins().size() );
		ExpectOn( *WallPins().front(), Ball(), local );
		ExpectSameLevel( saved, LevelText() );
	}
}

// A drag that brings the ball back to where it started leaves the level as
// it was, the pin's place included to the last digit: no step of the
// history.
TEST_F(LevelEditorPinsTest, ABallDraggedBackToItsStartLeavesItsPinExactlyWhereItWas)
{
	Open();
	PinnedBall();
	// Turned a little and read again: the pin takes its place on a turned
	// ball from the file, a place that its point in the ball's frame does
	// not give back to the last digit.
	PointAt( BALL_GRIP.x, BALL_GRIP.y );
	editor->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	editor->OnMouseButtonDown( CMouseController::BUTTON_WHEEL_UP );
	editor->OnMouseButtonUp( CMouseController::BUTTON_WHEEL_UP );
	editor->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	ASSERT_NE( 0.0f, Ball()->GetRotation() );
	ASSERT_TRUE( editor->SaveLevel( Scratch( "turned.xml" ) ) );
	ASSERT_TRUE( editor->LoadLevel( Scratch( "turned.xml" ) ) );
	Frame();
	const std::string before = LevelText();
	const int undos = UndoCount();
	Drag( { BALL_GRIP, CFloatPoint( 500, 260 ), CFloatPoint( 640, 420 ), CFloatPoint( 400, 310 ), BALL_GRIP } );
	Frame();
	ExpectSameLevel( before, LevelText() );
	EXPECT_EQ( undos, UndoCount() );
}

// A pin on a body goes with the body, and goes when the body goes: a drawn
// box moved with the moving tool and deleted with a right click, the ball
// dragged and dropped below the screen. No pin stays in the air where a
// body was; an undo gives back both.
TEST_F(LevelEditorPinsTest, APinOnABodyGoesWhereTheBodyGoes)
{
	struct SCase
	{
		const char* what;
		// Puts the body in, with a wall pin on it; answers the body.
		std::function< b2PhysBody*() > make;
		// Moves the body by the point to the next.
		std::function< void( const CFloatPoint&, const CFloatPoint& ) > move;
		std::function< void( const CFloatPoint& ) > remove;
		CFloatPoint grip;
	};
	const SCase cases[] = {
		{ "a drawn box",
			[ this ]() {
				b2PhysBody* box = DrawBox( CFloatPoint( 600, 200 ) );
				PointAt( 620, 210 );
				editor->AddWallPinAtMouse();
				return box;
			},
			[ this ]( const CFloatPoint& from, const CFloatPoint& to ) {
				editor->SetMovingTool( true );
				Drag( { from, CFloatPoint( ( from.x + to.x ) / 2 + 30, ( from.y + to.y ) / 2 ), to } );
				editor->SetMovingTool( false );
			},
			[ this ]( const CFloatPoint& at ) { Click( CMouseController::BUTTON_RIGHT, at ); },
			CFloatPoint( 580, 190 ) },
		{ "the ball",
			[ this ]() {
				PinnedBall();
				return Ball();
			},
			[ this ]( const CFloatPoint& from, const CFloatPoint& to ) { Drag( { from, CFloatPoint( ( from.x + to.x ) / 2 + 30, ( from.y + to.y ) / 2 ), to } ); },
			// Below the screen and below the level's ground, where the drop
			// finds the ball nearest.
			[ this ]( const CFloatPoint& at ) { Drag( { at, CFloatPoint( at.x, 700 ), CFloatPoint( at.x, 800 ) } ); },
			BALL_GRIP },
	};
	const CFloatPoint movedGrip( 400, 300 );
	for( const SCase& each : cases )
	{
		SCOPED_TRACE( each.what );
		Open();
		b2PhysBody* body = each.make();
		ASSERT_NE( nullptr, body );
		ASSERT_EQ( 1u, WallPins().size() );
		const b2PhysVec2 local = body->GetLocalPoint( ToVec( WallPins().front()->GetWorldPosition() ) );
		const b2PhysVec2 start = body->GetCenterPosition();

		each.move( each.grip, movedGrip );
		Frame();
		ASSERT_GT( Distance( body->GetCenterPosition(), start ), 3.0f ) << "the body was not moved";
		ExpectOn( *WallPins().front(), body, local );
		const std::string moved = LevelText();
		const b2PhysVec2 middle = body->GetCenterPosition();

		const std::string name = GetBridge( body )->GetName();
		const size_t bodies = Task()->GetBodies().size();
		each.remove( movedGrip );
		Frame();
		EXPECT_EQ( nullptr, Task()->FindBody( name ) ) << "the body is still there";
		EXPECT_EQ( bodies - 1, Task()->GetBodies().size() );
		EXPECT_TRUE( WallPins().empty() ) << "a pin stayed where the body was";

		editor->Undo();
		ExpectSameLevel( moved, LevelText() );
		ASSERT_EQ( 1u, WallPins().size() );
		body = Task()->FindBody( name );
		ASSERT_NE( nullptr, body );
		EXPECT_EQ( middle, body->GetCenterPosition() );
		ExpectOn( *WallPins().front(), body, local );
	}
}

// A pin through two boxes joins them: the one that goes leaves the pin to
// the other, which it then holds to the background.
TEST_F(LevelEditorPinsTest, APinThroughTwoBodiesStaysWithTheOneLeft)
{
	for( const bool first : { true, false } )
	{
		SCOPED_TRACE( first ? "the first box goes" : "the second box goes" );
		Open();
		b2PhysBody* boxes[ 2 ] = { DrawBox( CFloatPoint( 560, 200 ) ), DrawBox( CFloatPoint( 620, 220 ) ) };
		ASSERT_NE( nullptr, boxes[ 0 ] );
		ASSERT_NE( nullptr, boxes[ 1 ] );
		ASSERT_NE( boxes[ 0 ], boxes[ 1 ] );
		PointAt( 590, 215 );
		editor->AddWallPinAtMouse();
		const b2PhysVec2 at = ToVec( WallPins().front()->GetWorldPosition() );
		// A right click on the box where the other one is not.
		Click( CMouseController::BUTTON_RIGHT, first ? CFloatPoint( 530, 190 ) : CFloatPoint( 650, 240 ) );
		Frame();
		b2PhysBody* left = boxes[ first ? 1 : 0 ];
		ASSERT_EQ( 1u, WallPins().size() );
		EXPECT_LT( Distance( at, ToVec( WallPins().front()->GetWorldPosition() ) ), 1e-4f );
		const b2PhysVec2 local = left->GetLocalPoint( at );
		// It rides on the box left.
		editor->SetMovingTool( true );
		Drag( { first ? CFloatPoint( 650, 240 ) : CFloatPoint( 530, 190 ), CFloatPoint( 500, 400 ) } );
		editor->SetMovingTool( false );
		Frame();
		ExpectOn( *WallPins().front(), left, local );
	}
}

// A user pin (P) where the ball lies on a box is the box's, never the
// ball's: the ball moved away leaves it on the box, the box moved takes it
// along, and so the test run and the game have it, on the box, while the
// ball falls free.
TEST_F(LevelEditorPinsTest, AUserPinBetweenTheBallAndABodyGoesWithTheBody)
{
	Open();
	b2PhysBody* box = DrawBox( CFloatPoint( 600, 300 ) );
	ASSERT_NE( nullptr, box );
	PointAt( 640, 300 );
	editor->AddBallAtMouse();
	PointAt( 630, 300 );
	editor->AddGamePinAtMouse();
	ASSERT_EQ( 1u, UserPins().size() );
	const b2PhysVec2 at = UserPins().front()->GetPosition();
	const std::vector< b2PhysBody* > under = GetBodiesAtPoint( CFloatPoint( at.x, at.y ), Task()->GetWorld(), true );
	ASSERT_EQ( 2u, under.size() ) << "the pin is not on both the ball and the box";
	const b2PhysVec2 local = box->GetLocalPoint( at );

	PointAt( 300, 200 );
	editor->AddBallAtMouse();
	Frame();
	EXPECT_EQ( at, UserPins().front()->GetPosition() ) << "the pin went with the ball";

	editor->SetMovingTool( true );
	Drag( { CFloatPoint( 580, 290 ), CFloatPoint( 500, 360 ), CFloatPoint( 420, 420 ) } );
	editor->SetMovingTool( false );
	Frame();
	const b2PhysVec2 carried = UserPins().front()->GetPosition();
	EXPECT_LT( Distance( box->GetWorldPoint( local ), carried ), 1e-3f ) << "the pin stayed where the box was";
	const CFloatPoint shown = UserPins().front()->GetSprite()->GetCenterPos();
	const CFloatPoint screen = DraggableWorldToScreen( CFloatPoint( carried.x, carried.y ) );
	EXPECT_NEAR( screen.x, shown.x, 1.0f );
	EXPECT_NEAR( screen.y, shown.y, 1.0f );

	// The test run, which reads the level anew: the pin rides on the box,
	// and the ball falls free of it.
	const std::string name = GetBridge( box )->GetName();
	editor->ToggleSimulation();
	box = Task()->FindBody( name );
	ASSERT_NE( nullptr, box );
	const b2PhysVec2 ballMiddle = Ball()->GetCenterPosition();
	for( int i = 0; i < 40; ++i )
		Frame();
	ASSERT_EQ( 1u, UserPins().size() );
	EXPECT_EQ( box, UserPins().front()->GetAnchorBody() );
	EXPECT_LT( Distance( box->GetWorldPoint( local ), UserPins().front()->GetPosition() ), 1e-3f );
	EXPECT_GT( Distance( Ball()->GetCenterPosition(), ballMiddle ), 1.0f ) << "the ball did not fall";
	editor->ToggleSimulation();

	// The saved level: the game anchors the pin on the box, where it was.
	EXPECT_LT( Distance( Task()->FindBody( name )->GetWorldPoint( local ), UserPins().front()->GetPosition() ), 1e-3f );
	ASSERT_TRUE( editor->SaveLevel( Scratch( "user pin.png" ) ) );
	std::unique_ptr< CPhysicsTask > game = TheGameOf( Scratch( "user pin.png" ) );
	ASSERT_EQ( 1u, game->GetUserPins()->GetPins().size() );
	const CUserPin* played = game->GetUserPins()->GetPins().front();
	ASSERT_NE( nullptr, played->GetAnchorBody() );
	EXPECT_EQ( game->FindBody( name ), played->GetAnchorBody() );
	EXPECT_LT( Distance( played->GetAnchorBody()->GetWorldPoint( local ), played->GetPosition() ), 1e-3f );
}

// A pin dragged off its ball stays where it is let go, and the ball moved
// then leaves it there; dragged back onto the ball, it goes with it again.
TEST_F(LevelEditorPinsTest, APinDraggedOffItsBodyStaysWhereItIsLetGo)
{
	Open();
	const b2PhysVec2 local = PinnedBall();
	Drag( { PIN_AT, CFloatPoint( 500, 200 ), CFloatPoint( 700, 150 ) } );
	Frame();
	const b2PhysVec2 dropped = ToVec( WallPins().front()->GetWorldPosition() );
	EXPECT_LT( Distance( ToVec( DraggableScreenToWorld( CFloatPoint( 700, 150 ) ) ), dropped ), 0.05f );
	PointAt( 200, 400 );
	editor->AddBallAtMouse();
	Frame();
	EXPECT_EQ( dropped, ToVec( WallPins().front()->GetWorldPosition() ) );

	// Onto the ball again, at the same place on it, and the ball moved.
	const CFloatPoint onBall = DraggableWorldToScreen( CFloatPoint( Ball()->GetWorldPoint( local ).x, Ball()->GetWorldPoint( local ).y ) );
	Drag( { CFloatPoint( 700, 150 ), CFloatPoint( 400, 300 ), onBall } );
	Frame();
	const b2PhysVec2 again = Ball()->GetLocalPoint( ToVec( WallPins().front()->GetWorldPosition() ) );
	PointAt( 600, 300 );
	editor->AddBallAtMouse();
	Frame();
	ExpectOn( *WallPins().front(), Ball(), again );
}

// A body dragged across a pin in the air does not pick it up on its way;
// let go under the pin, it takes the pin on from then.
TEST_F(LevelEditorPinsTest, ABodyDraggedAcrossAPinInTheAirLeavesItThere)
{
	Open();
	PointAt( BALL_AT.x, BALL_AT.y );
	editor->AddBallAtMouse();
	PointAt( 600, 300 );
	editor->AddWallPinAtMouse();
	const b2PhysVec2 air = ToVec( WallPins().front()->GetWorldPosition() );
	Drag( { BALL_GRIP, CFloatPoint( 450, 300 ), CFloatPoint( 600, 300 ), CFloatPoint( 750, 300 ), CFloatPoint( 800, 320 ) } );
	Frame();
	EXPECT_EQ( air, ToVec( WallPins().front()->GetWorldPosition() ) );

	// Let go with the pin on it, 10 pixels right of its middle.
	Drag( { CFloatPoint( 800, 320 ), CFloatPoint( 700, 310 ), CFloatPoint( 590, 300 ) } );
	Frame();
	const b2PhysVec2 local = Ball()->GetLocalPoint( air );
	ASSERT_LT( local.Length(), 0.75f );
	PointAt( 300, 450 );
	editor->AddBallAtMouse();
	Frame();
	ExpectOn( *WallPins().front(), Ball(), local );
}

// The moving tool's selection of the ball and its pin moves the pin once,
// with the ball.
TEST_F(LevelEditorPinsTest, ASelectionOfTheBallAndItsPinMovesThePinWithTheBall)
{
	Open();
	const b2PhysVec2 local = PinnedBall();
	editor->SetMovingTool( true );
	Click( CMouseController::BUTTON_LEFT, BALL_GRIP );
	editor->GetEditorMouseController()->SetMovingShiftDown( true );
	Click( CMouseController::BUTTON_LEFT, PIN_AT );
	editor->GetEditorMouseController()->SetMovingShiftDown( false );
	ASSERT_EQ( 2u, editor->GetEditorMouseController()->GetSelection()->GetMembers().size() );
	Drag( { BALL_GRIP, CFloatPoint( 450, 330 ), CFloatPoint( 590, 300 ) } );
	Frame();
	editor->SetMovingTool( false );
	// The pin's handle puts it on whole pixels: within one of its place.
	const b2PhysVec2 at = ToVec( WallPins().front()->GetWorldPosition() );
	EXPECT_LT( Distance( Ball()->GetWorldPoint( local ), at ), 1.5f / 32.0f );
	EXPECT_GT( Distance( ToVec( DraggableScreenToWorld( PIN_AT ) ), at ), 5.0f );
	// And it rides on the ball from there.
	const b2PhysVec2 now = Ball()->GetLocalPoint( at );
	PointAt( 300, 450 );
	editor->AddBallAtMouse();
	Frame();
	ExpectOn( *WallPins().front(), Ball(), now );
}

// A rocket's pin lies on its force arrow, where the test run makes the
// rocket of the body under it: it stays with the arrow when the body alone
// is dragged away, and holds nothing there.
TEST_F(LevelEditorPinsTest, ARocketsPinStaysOnItsArrow)
{
	Open();
	PointAt( 500, 300 );
	editor->ImportObjectAtMouse( "data/editor/rocket_object.xml" );
	b2PhysBody* rocket = Task()->FindBody( "da_rocket" );
	ASSERT_NE( nullptr, rocket );
	ASSERT_EQ( 1u, WallPins().size() );
	const b2PhysVec2 at = ToVec( WallPins().front()->GetWorldPosition() );
	const CFloatPoint grip = DraggableWorldToScreen( CFloatPoint( rocket->GetWorldPoint( b2PhysVec2( -0.6f, 0 ) ).x,
		rocket->GetWorldPoint( b2PhysVec2( -0.6f, 0 ) ).y ) );
	ASSERT_GT( Distance( ToVec( DraggableScreenToWorld( grip ) ), at ), 0.3f );
	Drag( { grip, CFloatPoint( grip.x, grip.y + 100 ), CFloatPoint( grip.x, grip.y + 200 ) } );
	Frame();
	EXPECT_GT( Distance( rocket->GetCenterPosition(), at ), 5.0f );
	EXPECT_EQ( at, ToVec( WallPins().front()->GetWorldPosition() ) );
}

} // end of anonymous namespace
} // end of namespace quillo
