// The player's pointer in a level: clicks, strokes and what they become
// (bodies, pins, ropes), the ball kick with its pause and cursors, the
// eraser, the colour wheel. Strokes are the recorded ones of the recogniser's
// tests, played through the controller as pointer moves.
#include "quillo_full/mousecontroller.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/ballkickbar.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelclock.h"
#include "quillo_full/mousecontrollerlistener.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/userpin.h"
#include "quillo_full/userpincontainer.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/worldtestutils.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using Colour = vorn::CColor< unsigned char >;
using vorn::physics::b2PhysBody;

// A rectangle as text: comparisons print it on failure.
std::string Text(const vorn::CRect< int >& r)
{
	// Gives, for example, "0,0 1x1" for a one pixel rectangle in the corner.
	return std::to_string( r.x ) + "," + std::to_string( r.y ) + " " + std::to_string( r.w ) + "x" + std::to_string( r.h );
}

// What the controller tells its listener, and the level's moments.
class CRecorderProbe : public IMouseControllerListener, public IPhysicsTaskListener
{
public:
	void OnStroke(const CMousePath& path, const Colour& color) override
	{
		// The points are copied out during the call, since the controller empties its path once
		// the stroke is over. Strokes and colours are filled together and share their index.
		strokes.push_back( path.GetSimplifiedPoints() );
		strokeColours.push_back( color );
	}
	void OnRightClick(const CIntPoint& point) override { rightClicks.push_back( point ); }
	void OnLeftClick(const CIntPoint& point) override { leftClicks.push_back( point ); }
	// The names cross over on purpose of the count: the event is named after the mouse button, the
	// counter after the way the ball goes. A right click sends it towards negative x.
	void OnBallClickLeft() override { ++kicksRight; }
	void OnBallClickRight() override { ++kicksLeft; }

	std::vector< std::vector< CFloatPoint > > strokes;
	std::vector< Colour > strokeColours;
	std::vector< CIntPoint > rightClicks;
	std::vector< CIntPoint > leftClicks;
	int kicksRight = 0;
	int kicksLeft = 0;
};

// The ground along the bottom of the screen, a static shelf that pins hold
// to, the ball resting on the ground at the left, and a controller on it.
class MouseControllerTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		test::CGameplayTest::SetUp();
		// The probe listens to the task for the kicks and to the controller for strokes and
		// clicks.
		task.reset( new CPhysicsTask );
		task->AddListener( &probe );
		// The last two numbers are half sizes. The ground's upper edge is at 5.0 - 0.5 = 4.5, as y
		// grows downwards, and the ball's centre is put 0.75 above it.
		AddLevelBody( "ground", 0.0f, 5.0f, 16.0f, 0.5f );
		// Under the tiny scribble of the recordings, at (700, 600).
		shelf = AddLevelBody( "shelf", 6.0f, 0.5f, 2.0f, 0.5f );
		task->AddBall( CFloatPoint( -8.0f, 3.75f ) );
		task->RecheckBallPosition();
		controller.reset( new CMouseController );
		// The controller keeps working on this task, so the world and the ball are set up first
		// and the controller comes last.
		controller->SetPhysicsTask( task.get() );
		controller->SetListener( &probe );
		// No release in the last moments: the first click is no double one.
		Advance( 1000 );
	}

	void TearDown() override
	{
		// The controller was given a plain pointer to the task and goes first.
		controller.reset();
		task.reset();
		test::CGameplayTest::TearDown();
	}

	// Gives a box a name and no picture. The names used here do not contain "removeable", so Drawn
	// leaves these bodies out.
	b2PhysBody* AddLevelBody(const std::string& name, float x, float y, float hx, float hy)
	{
		b2PhysBody* body = test::MakeBox( task->GetWorld(), x, y, hx, hy, 0.0f );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}

	// The clamped entry is used, so that a position outside the screen is treated as it would be
	// for a real pointer.
	void MoveTo(float x, float y) { controller->OnMouseMoveClamped( CFloatPoint( x, y ) ); }
	// Acts at the place of the last MoveTo. With no move between press and release it stays far
	// below what counts as a stroke.
	void Click(int button)
	{
		controller->OnMouseButtonDown( button );
		controller->OnMouseButtonUp( button );
	}

	// Presses at the first point, moves through the others and releases.
	void Draw(const std::vector< CFloatPoint >& points)
	{
		// Needs at least one point. The pointer is brought to the start before the press, so that
		// this jump is not part of the stroke.
		MoveTo( points.front().x, points.front().y );
		controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		for( std::size_t i = 1; i < points.size(); ++i )
			MoveTo( points[ i ].x, points[ i ].y );
		// Has to be read before the release, which clears the canvas and shrinks what it shows to
		// a single pixel.
		strokeRect = controller->GetStrokeDrawer()->GetStrokeRect();
		controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	}

	// The fine points of a recorded stroke.
	static std::vector< CFloatPoint > Recorded(const std::string& name)
	{
		// Returns the path's points and not the simplified ones, so the controller gets the
		// movement as it was recorded and does its own simplifying.
		CMousePath path;
		EXPECT_TRUE( vorn::LoadObjectFromXmlFile( path, std::string( QUILLO_MOUSE_PATH_FIXTURES ) + "/" + name, "MousePath" ) ) << name;
		return path.GetPathPoints();
	}

	// The bodies the player drew, in the world's order.
	std::vector< b2PhysBody* > Drawn()
	{
		// Drawn bodies are known by "removeable" in their name. Rope pieces are left out and
		// counted by RopePieces, so a test can tell a rope from an ordinary body. A body without a
		// bridge is passed over.
		std::vector< b2PhysBody* > bodies;
		for( b2PhysBody* body : task->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge && bridge->NameContains( "removeable" ) && !bridge->NameContains( "da_rope" ) )
				bodies.push_back( body );
		}
		return bodies;
	}

	std::vector< b2PhysBody* > RopePieces()
	{
		std::vector< b2PhysBody* > pieces;
		for( b2PhysBody* body : task->GetBodies() )
			if( GetBridge( body ) && GetBridge( body )->NameContains( "da_rope_" ) )
				pieces.push_back( body );
		return pieces;
	}

	static int PaintedPixels(vorn::CSprite* sprite)
	{
		// Looks at the whole surface and not just the part being shown, so ink left outside the
		// scroll rectangle is found too.
		vorn::test::CPaintSurface* surface = SurfaceOf( sprite );
		int count = 0;
		for( int y = 0; y < surface->GetHeight(); ++y )
			for( int x = 0; x < surface->GetWidth(); ++x )
				count += surface->GetPixel( x, y ).a != 0;
		return count;
	}

	std::size_t PinCount() { return task->GetUserPins()->GetPins().size(); }
	int CursorType() { return CMouseCursor::GetSingleton()->GetCursorType(); }

	// The screen point of a world point.
	static CFloatPoint Screen(float x, float y) { return CFloatPoint( 512.0f + 32.0f * x, 584.0f + 32.0f * y ); }

	std::unique_ptr< CPhysicsTask > task;
	std::unique_ptr< CMouseController > controller;
	CRecorderProbe probe;
	// Owned by the task's world; kept here to compare with a pin's anchor.
	b2PhysBody* shelf = nullptr;
	// The screen rectangle of the latest stroke, taken by Draw just before the release.
	vorn::CRect< int > strokeRect;
};

TEST_F(MouseControllerTest, AClickOfTwoMovesOrFewerMakesNothingAndLeavesNoInk)
{
	// Runs up to three moves, the first number that makes a stroke, so both sides of the limit are
	// covered.
	for( int moves = 0; moves <= 3; ++moves )
	{
		SCOPED_TRACE( moves );
		// Moves are 60 pixels apart, so the short rounds fail for their number of moves and not
		// for being small.
		std::vector< CFloatPoint > points = { CFloatPoint( 100, 300 ) };
		for( int i = 1; i <= moves; ++i )
			points.push_back( CFloatPoint( 100.0f + 60.0f * static_cast< float >( i ), 300.0f ) );
		// Far apart in time: no double click.
		Advance( 1000 );
		Draw( points );
		EXPECT_TRUE( controller->GetMousePath().IsEmpty() );
		EXPECT_FALSE( controller->IsDrawing() );
		vorn::CSprite* canvas = controller->GetStrokeDrawer()->GetCanvas();
		EXPECT_EQ( "0,0 1x1", Text( canvas->GetScrollRect() ) ) << "the live ink is no longer shown";
		EXPECT_EQ( 0, PaintedPixels( canvas ) ) << "nor kept for the next stroke";
		// The probe keeps its strokes over all rounds; a stroke in an earlier round would already
		// have broken the zero expected there.
		EXPECT_EQ( moves == 3 ? 1u : 0u, probe.strokes.size() );
		EXPECT_EQ( moves == 3 ? 1u : 0u, Drawn().size() );
	}
}

TEST_F(MouseControllerTest, MovesCountOnlyWhenThePointerMoved)
{
	MoveTo( 200, 200 );
	controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	for( int i = 0; i < 5; ++i )
		MoveTo( 200, 200 );
	// Five calls at the place of the press count nothing, since the position did not change.
	EXPECT_EQ( 0, controller->GetMoveCount() );
	MoveTo( 201, 200 );
	MoveTo( 201, 200 );
	// Of the two calls at 201,200 the first one counts and the repeat does not.
	EXPECT_EQ( 1, controller->GetMoveCount() );
	controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	EXPECT_TRUE( Drawn().empty() );
}

TEST_F(MouseControllerTest, WhileDrawingThePointerStaysOnTheScreen)
{
	struct CCase
	{
		CFloatPoint in;
		CFloatPoint drawing;
	};
	const CCase cases[] = {
		{ CFloatPoint( -50, 100 ), CFloatPoint( 0, 100 ) },
		{ CFloatPoint( 1100, 900 ), CFloatPoint( 1024, 768 ) },
		{ CFloatPoint( 1024, 768 ), CFloatPoint( 1024, 768 ) },
		{ CFloatPoint( 300, -1 ), CFloatPoint( 300, 0 ) },
	};
	for( const CCase& c : cases )
	{
		// Outside a stroke the point comes back unchanged, even off the screen.
		EXPECT_EQ( c.in, controller->ClampToScreen( c.in ) ) << "not drawing";
		// The press happens well inside the screen, so the clamping seen afterwards comes from the
		// move alone.
		MoveTo( 500, 400 );
		controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		MoveTo( c.in.x, c.in.y );
		// The far edges belong to the range: 1100,900 becomes 1024,768 and not 1023,767. An axis
		// already in range is left as it is.
		EXPECT_EQ( c.drawing, controller->GetMousePosition() );
		EXPECT_EQ( c.drawing, controller->ClampToScreen( c.in ) );
		controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
		// Keeps the next round's press from pairing with this release as a double click.
		Advance( 1000 );
	}
}

TEST_F(MouseControllerTest, TheWheelCyclesTheDrawingColour)
{
	controller->LoadColorScheme( "data/gfx/game_colors.xml" );
	ASSERT_EQ( 3u, controller->GetColors().GetColors().size() );
	// The three colours of the scheme in their order; drawing starts with the first.
	const Colour red( 200, 10, 20, 255 ), green( 10, 200, 20, 255 ), blue( 10, 20, 200, 255 );
	struct CTurn
	{
		int button;
		Colour colour;
	};
	// Up goes forward and wraps from blue to red. The turns down go on from there, so the first
	// one wraps backwards from red to blue.
	const CTurn turns[] = {
		{ CMouseController::BUTTON_WHEEL_UP, green },
		{ CMouseController::BUTTON_WHEEL_UP, blue },
		{ CMouseController::BUTTON_WHEEL_UP, red },
		{ CMouseController::BUTTON_WHEEL_DOWN, blue },
		{ CMouseController::BUTTON_WHEEL_DOWN, green },
	};
	for( const CTurn& turn : turns )
	{
		Click( turn.button );
		EXPECT_EQ( turn.colour, controller->GetStrokeDrawer()->GetColor() );
		EXPECT_EQ( turn.colour, CMouseCursor::GetSingleton()->GetCursorColor() ) << "the cursor's tint follows, red as red";
	}
	// The wheel arrives as a button with press and release, yet it must not start a stroke.
	EXPECT_TRUE( Drawn().empty() );
}

TEST_F(MouseControllerTest, StrokesBecomeBodiesOfTheirKindWithThePixelsWhereTheyWereDrawn)
{
	struct CCase
	{
		const char* file;
		int kind;
	};
	const CCase cases[] = {
		{ "box_upright.xml", SHAPE_BOX },
		{ "box_turned.xml", SHAPE_BOX },
		{ "circle_large.xml", SHAPE_CIRCLE },
		{ "triangle.xml", SHAPE_POLYGON },
		{ "open_line.xml", SHAPE_LINE },
	};
	const Colour ink( 220, 30, 40, 255 );
	for( const CCase& c : cases )
	{
		SCOPED_TRACE( c.file );
		// Clears the previous round's body, so that the count of one below belongs to this stroke
		// and the new body has the space to itself.
		for( b2PhysBody* body : Drawn() )
			task->GetImpl()->RemoveBody( body, true );
		// Set anew in each round; the colour is checked below in the kept drawing and in what the
		// listener was told.
		controller->SetDrawColor( ink );
		Advance( 1000 );
		Draw( Recorded( c.file ) );

		const std::vector< b2PhysBody* > bodies = Drawn();
		ASSERT_EQ( 1u, bodies.size() );
		CQuilloGraphicsBridge* bridge = GetBridge( bodies[ 0 ] );
		EXPECT_EQ( c.kind, bridge->GetShapeKind() );
		// The live stroke's own pixels, exactly where they were drawn and
		// not turned by the body's starting angle.
		vorn::CSprite* picture = bridge->GetMainSprite().Get();
		ASSERT_NE( nullptr, picture );
		// The picture must cover exactly the rectangle that the live stroke had before the
		// release.
		EXPECT_EQ( Text( strokeRect ), Text( picture->GetRect() ) );
		// Matters most for the turned box: its body starts at an angle, while its pixels were
		// already drawn tilted. Turning them by that angle too would tilt them twice.
		EXPECT_NEAR( 0.0f, picture->GetRotation(), 1e-4f );
		// The drawing the body keeps has the stroke's points and colour.
		ASSERT_NE( nullptr, bridge->GetDrawing() );
		// The drawing is held as a collection, and a single stroke puts one entry in it.
		ASSERT_EQ( 1u, static_cast< const CQuilloDrawingDataCollection* >( bridge->GetDrawing() )->GetDrawings().size() );
		const CQuilloDrawingData* drawing = static_cast< const CQuilloDrawingDataCollection* >( bridge->GetDrawing() )->GetDrawings()[ 0 ];
		EXPECT_EQ( ink, drawing->GetColor() );
		EXPECT_GT( drawing->GetPoints().size(), 10u );
		EXPECT_EQ( ink, probe.strokeColours.back() );
	}
}

TEST_F(MouseControllerTest, ATurnedBoxTurnsItsPictureAboutTheBodyAsTheBodyTurns)
{
	Draw( Recorded( "box_turned.xml" ) );
	ASSERT_EQ( 1u, Drawn().size() );
	b2PhysBody* body = Drawn()[ 0 ];
	vorn::CSprite* picture = GetBridge( body )->GetMainSprite().Get();
	// Kept as the reference: the picture's rotation is measured from this angle and not from zero.
	const float start = body->GetRotation();
	EXPECT_NE( 0.0f, start ) << "the recogniser tilted the box";
	// Its turning centre is the body's position on the screen.
	const CIntPoint centre = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( body->GetCenterPosition().x, body->GetCenterPosition().y ) );
	// The conversion gives whole pixels, so a difference of up to one pixel is rounding.
	EXPECT_NEAR( static_cast< float >( centre.x ), picture->GetCenterPos().x, 1.0f );
	EXPECT_NEAR( static_cast< float >( centre.y ), picture->GetCenterPos().y, 1.0f );

	body->SetCenterPosition( body->GetCenterPosition(), start + 0.5f );
	// The world does not step here, so the bridge is told the new position and angle by hand.
	GetBridge( body )->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0, 0 ) );
	// The body now stands at start + 0.5 and the picture at 0.5. A picture that took the body's
	// full angle would be off by start.
	EXPECT_NEAR( 0.5f, picture->GetRotation(), 1e-4f );
}

TEST_F(MouseControllerTest, ATinyClosedScribbleOfThreePointsOrMoreMakesAPin)
{
	// Recorded over the shelf.
	Draw( Recorded( "tiny_scribble.xml" ) );
	ASSERT_EQ( 1u, PinCount() );
	EXPECT_TRUE( Drawn().empty() ) << "a pin, not a body";
	const CUserPin* pin = task->GetUserPins()->GetPins()[ 0 ];
	// The pin holds to the level body beneath it, here the shelf, which spans 640 to 768 by 584 to
	// 616 on the screen.
	EXPECT_EQ( shelf, pin->GetAnchorBody() );
	// The scribble's middle, 701.5,601.5 on the screen, turned back into world units: 189.5 / 32 =
	// 5.92 and 17.5 / 32 = 0.55. The tolerance of 0.05 is 1.6 pixels.
	EXPECT_NEAR( ( 701.5f - 512.0f ) / 32.0f, pin->GetPosition().x, 0.05f );
	EXPECT_NEAR( ( 601.5f - 584.0f ) / 32.0f, pin->GetPosition().y, 0.05f );

	// Two points are never a pin, however small: here the first move is
	// too close to be kept.
	Advance( 1000 );
	// Three moves, so it is not dismissed as a click; it fails as a pin for its number of kept
	// points.
	Draw( { CFloatPoint( 650, 600 ), CFloatPoint( 651, 600 ), CFloatPoint( 650, 601 ), CFloatPoint( 653, 600 ) } );
	EXPECT_EQ( 1u, PinCount() );

	// Nor is a scribble larger than the pin limit.
	Advance( 1000 );
	// A closed outline of 40 by 20 pixels with points enough, so that its size is what decides.
	Draw( { CFloatPoint( 620, 590 ), CFloatPoint( 660, 590 ), CFloatPoint( 660, 610 ), CFloatPoint( 620, 610 ), CFloatPoint( 620, 590 ) } );
	EXPECT_EQ( 1u, PinCount() );
}

TEST_F(MouseControllerTest, ALineFromOnePinToAnotherIsARopeSnappedToBoth)
{
	const CFloatPoint first( 5.0f, 0.5f ), second( 7.5f, 0.5f );
	// Both pins lie on the shelf, which reaches from 4 to 8 in x. On the screen they are at
	// 672,600 and 752,600.
	ASSERT_TRUE( task->AddGamePin( first, 0, Colour( 0, 0, 0, 255 ) ) );
	ASSERT_TRUE( task->AddGamePin( second, 0, Colour( 0, 0, 0, 255 ) ) );
	ASSERT_EQ( 2u, PinCount() );

	// From near the first pin, sagging, to near the second one; each end a
	// few pixels off its pin.
	const CFloatPoint a = Screen( first.x, first.y ), b = Screen( second.x, second.y );
	std::vector< CFloatPoint > points;
	for( int i = 0; i <= 20; ++i )
	{
		const float t = static_cast< float >( i ) / 20.0f;
		// The x runs from 9 pixels right of the first pin to 80 - 17 + 9 = 72 pixels from it, 8
		// short of the second. Both ends are 7 pixels low and the middle sags by 60, so the line
		// goes from 681,607 to 744,607.
		points.push_back( CFloatPoint( a.x + 9.0f + t * ( b.x - a.x - 17.0f ), a.y + 7.0f + 60.0f * std::sin( t * 3.14159f ) ) );
	}
	Draw( points );

	ASSERT_EQ( 1u, probe.strokes.size() );
	const std::vector< CFloatPoint >& snapped = probe.strokes[ 0 ];
	// Compared exactly: the end points are replaced by the pins' own places and not just moved
	// nearer.
	EXPECT_EQ( CFloatPoint( 672, 600 ), snapped.front() ) << "starts on the first pin";
	EXPECT_EQ( CFloatPoint( 752, 600 ), snapped.back() ) << "ends on the second pin";
	EXPECT_TRUE( Drawn().empty() );
	const std::vector< b2PhysBody* > pieces = RopePieces();
	// At least one piece between the two that hang on the pins.
	ASSERT_GE( pieces.size(), 3u );
	// The pins hold the rope's ends.
	for( const CUserPin* pin : task->GetUserPins()->GetPins() )
	{
		// A pin may hold other bodies too, so one rope piece among them is enough.
		bool holdsRope = false;
		for( b2PhysBody* body : pin->GetAttachedBodies() )
			holdsRope = holdsRope || GetBridge( body )->NameContains( "da_rope_" );
		EXPECT_TRUE( holdsRope );
	}
}

TEST_F(MouseControllerTest, ALineStartingRightOnAPinHangsFromBothPins)
{
	// Pins on the shelf, the line drawn from just beside the first to just
	// beside the second, in steps of a few pixels as a hand moves.
	const CFloatPoint first( 5.5f, 0.5f ), second( 7.5f, 0.5f );
	ASSERT_TRUE( task->AddGamePin( first, 0, Colour( 0, 0, 0, 255 ) ) );
	ASSERT_TRUE( task->AddGamePin( second, 0, Colour( 0, 0, 0, 255 ) ) );
	const CFloatPoint a = Screen( first.x, first.y ), b = Screen( second.x, second.y );
	// With the pins at 688,600 and 752,600 this goes through 690,602, 708,640, 720,656, 732,640
	// and 750,602: close to both pins and hanging deep between them.
	const std::vector< CFloatPoint > corners = { CFloatPoint( a.x + 2, a.y + 2 ), CFloatPoint( a.x + 20, a.y + 40 ),
		CFloatPoint( ( a.x + b.x ) / 2, a.y + 56 ), CFloatPoint( b.x - 20, b.y + 40 ), CFloatPoint( b.x - 2, b.y + 2 ) };
	std::vector< CFloatPoint > points = { corners[ 0 ] };
	for( std::size_t i = 1; i < corners.size(); ++i )
	{
		const CFloatPoint& p = corners[ i - 1 ];
		const CFloatPoint& q = corners[ i ];
		// Aims at 7 pixels a step. The first side is about 42 long and gives 6 steps; the short
		// one of 20 gives 2 steps of 10. At least one step keeps the division below from being by
		// zero and makes sure the corner is reached.
		const int steps = std::max( 1, static_cast< int >( std::hypot( q.x - p.x, q.y - p.y ) / 7.0f ) );
		// Starts at 1, because the corner before is already in the list and a repeated point would
		// not count as a move.
		for( int k = 1; k <= steps; ++k )
		{
			const float t = static_cast< float >( k ) / static_cast< float >( steps );
			// Rounded, since a pointer moves in whole pixels.
			points.push_back( CFloatPoint( std::round( p.x + t * ( q.x - p.x ) ), std::round( p.y + t * ( q.y - p.y ) ) ) );
		}
	}
	Draw( points );
	ASSERT_FALSE( RopePieces().empty() );
	for( const CUserPin* pin : task->GetUserPins()->GetPins() )
	{
		bool holdsRope = false;
		for( b2PhysBody* body : pin->GetAttachedBodies() )
			holdsRope = holdsRope || GetBridge( body )->NameContains( "da_rope_" );
		EXPECT_TRUE( holdsRope ) << "the pin at " << pin->GetPosition().x;
	}
}

TEST_F(MouseControllerTest, ALineBackToTheSamePinIsARopeOnlyWhenOnePinRopesAreAllowed)
{
	const CFloatPoint pin( 5.0f, 0.5f );
	ASSERT_TRUE( task->AddGamePin( pin, 0, Colour( 0, 0, 0, 255 ) ) );
	const CFloatPoint a = Screen( pin.x, pin.y );
	// Starts on the pin and comes back to within 2 and 3 pixels of it, so both ends belong to the
	// same pin.
	const std::vector< CFloatPoint > loop = { a, CFloatPoint( a.x + 40, a.y + 80 ), CFloatPoint( a.x, a.y + 120 ),
		CFloatPoint( a.x - 40, a.y + 80 ), CFloatPoint( a.x + 2, a.y + 3 ) };
	Draw( loop );
	// As the options stand at the start, the loop is not taken for a rope.
	EXPECT_TRUE( RopePieces().empty() );

	// Whatever the first loop became is removed, so the second try starts from the pin alone.
	for( b2PhysBody* body : Drawn() )
		task->GetImpl()->RemoveBody( body, true );
	GameplayOptions().ropeOnePinRopesInUse = true;
	Advance( 1000 );
	Draw( loop );
	EXPECT_FALSE( RopePieces().empty() );
}

TEST_F(MouseControllerTest, InRopeModeEveryStrokeIsARopeUnlessRopesAreOff)
{
	controller->SetRopeMode( true );
	// Switching ropes off outweighs the rope mode: the line becomes an ordinary body.
	GameplayOptions().ropeInUse = false;
	Draw( Recorded( "open_line.xml" ) );
	EXPECT_TRUE( RopePieces().empty() );
	EXPECT_EQ( 1u, Drawn().size() );

	GameplayOptions().ropeInUse = true;
	Advance( 1000 );
	// A stroke that gives a box elsewhere, so its becoming a rope is the work of the mode and not
	// of its shape.
	Draw( Recorded( "box_upright.xml" ) );
	EXPECT_FALSE( RopePieces().empty() );
	// Still the body of the first half; the second stroke added none.
	EXPECT_EQ( 1u, Drawn().size() );
}

TEST_F(MouseControllerTest, AClickOnTheBallKicksItAndThenWaitsForTheBar)
{
	const CFloatPoint ball = Screen( -8.0f, 3.75f );
	// The ball's centre is at 256,704 on the screen. A few pixels beside it still counts as on the
	// ball.
	MoveTo( ball.x + 5, ball.y - 5 );
	EXPECT_TRUE( controller->IsBallCursor() );
	EXPECT_EQ( CMouseCursor::CURSOR_KICK_BALL, CursorType() );

	Click( CMouseController::BUTTON_LEFT );
	EXPECT_EQ( 1, probe.kicksRight );
	// The kick is reported as an ordinary left click as well.
	EXPECT_EQ( 1u, probe.leftClicks.size() );
	EXPECT_TRUE( Drawn().empty() ) << "a kick is no stroke";
	ASSERT_NE( nullptr, controller->GetKickBar() );
	EXPECT_EQ( CMouseCursor::CURSOR_CANNOT_KICK_BALL, CursorType() );

	// Within the pause a click on the ball does nothing, however much time
	// the application clock says has passed: the pause is level time. The
	// world does not step here, so the ball stays under the pointer.
	Advance( 10000 );
	// Ten seconds on the application clock and an update must not end the pause, since level time
	// has not moved.
	controller->Update();
	Click( CMouseController::BUTTON_LEFT );
	Click( CMouseController::BUTTON_RIGHT );
	EXPECT_EQ( 1, probe.kicksRight );
	EXPECT_EQ( 0, probe.kicksLeft );
	EXPECT_TRUE( Drawn().empty() );

	// 2500 ms of level time are 148 steps of 17 ms, whatever the frames.
	int steps = 0;
	// The limit ends the loop if the bar should never go, and the count below then fails.
	while( controller->GetKickBar() && steps < 400 )
	{
		SetLevelTime( GetLevelTime() + 17 );
		// The application clock jumps by 0 and 68 ms in turn, unlike the steady 17 of the level,
		// so a pause measured on the wrong clock would end after another number of steps.
		Advance( steps % 2 ? 68 : 0 );
		controller->Update();
		++steps;
	}
	// 147 steps make 2499 ms, one short of the pause, and 148 make 2516.
	EXPECT_EQ( 148, steps );
	EXPECT_EQ( CMouseCursor::CURSOR_KICK_BALL, CursorType() ) << "the kick cursor is back by itself";
	Click( CMouseController::BUTTON_LEFT );
	EXPECT_EQ( 2, probe.kicksRight );
}

TEST_F(MouseControllerTest, ARightClickOnTheBallKicksEvenWithoutTheRightButton)
{
	GameplayOptions().useTheRightMouseButton = false;
	b2PhysBody* ball = FindBall( task->GetWorld() );
	const CFloatPoint at = Screen( -8.0f, 3.75f );
	MoveTo( at.x, at.y );
	Click( CMouseController::BUTTON_RIGHT );
	EXPECT_EQ( 1, probe.kicksLeft );
	// On the ball the right click is reported although the option is off; elsewhere it would be
	// dropped.
	EXPECT_EQ( 1u, probe.rightClicks.size() );
	// The kick shows in the ball's velocity after the task has been updated.
	task->Update( 0.016f );
	EXPECT_LT( ball->GetLinearVelocity().x, -1.0f ) << "kicked towards negative x";
}

TEST_F(MouseControllerTest, TheRightButtonErasesOnlyWhenItsOptionIsOn)
{
	Draw( Recorded( "box_small.xml" ) );
	ASSERT_EQ( 1u, Drawn().size() );
	// A point inside the recorded small box, given in screen pixels.
	const CFloatPoint inside( 619, 215 );

	GameplayOptions().useTheRightMouseButton = false;
	MoveTo( inside.x, inside.y );
	Click( CMouseController::BUTTON_RIGHT );
	task->Update( 0.016f );
	EXPECT_EQ( 1u, Drawn().size() );
	// With the option off the click is not even passed on to the listener.
	EXPECT_TRUE( probe.rightClicks.empty() );

	GameplayOptions().useTheRightMouseButton = true;
	MoveTo( inside.x, inside.y );
	Click( CMouseController::BUTTON_RIGHT );
	// The world is looked at after an update in both halves, so the two results are comparable.
	task->Update( 0.016f );
	EXPECT_TRUE( Drawn().empty() );
	ASSERT_EQ( 1u, probe.rightClicks.size() );
	EXPECT_EQ( CIntPoint( 619, 215 ), probe.rightClicks[ 0 ] );
}

TEST_F(MouseControllerTest, ADoubleClickErasesWithTouchpadControls)
{
	Draw( Recorded( "box_small.xml" ) );
	ASSERT_EQ( 1u, Drawn().size() );
	MoveTo( 619, 215 );

	// Too slow: two plain clicks.
	Advance( 1000 );
	Click( CMouseController::BUTTON_LEFT );
	// 800 ms after a release is too late for a double click, while the 300 ms used below is soon
	// enough.
	Advance( 800 );
	Click( CMouseController::BUTTON_LEFT );
	task->Update( 0.016f );
	ASSERT_EQ( 1u, Drawn().size() );

	// Without touchpad controls a double click makes no body and erases
	// nothing.
	Advance( 1000 );
	// The long wait before it makes this the first click of a new pair and not the second of the
	// last one.
	Click( CMouseController::BUTTON_LEFT );
	Advance( 300 );
	Click( CMouseController::BUTTON_LEFT );
	task->Update( 0.016f );
	ASSERT_EQ( 1u, Drawn().size() );

	GameOptions().touchpadControlsInUse = true;
	Advance( 1000 );
	Click( CMouseController::BUTTON_LEFT );
	Advance( 300 );
	Click( CMouseController::BUTTON_LEFT );
	task->Update( 0.016f );
	EXPECT_TRUE( Drawn().empty() );
	// The double click reaches the listener as a right click. It is the first in this test, so the
	// earlier pairs sent none.
	EXPECT_EQ( 1u, probe.rightClicks.size() );
	// The second press leaves no started stroke behind.
	EXPECT_TRUE( controller->GetMousePath().IsEmpty() );
}

TEST_F(MouseControllerTest, TheBallCursorLeavesAScriptedCursorAlone)
{
	CMouseCursor* cursor = CMouseCursor::GetSingleton();
	const CFloatPoint ball = Screen( -8.0f, 3.75f );
	// Stops the controller from changing the cursor; it goes on noting whether the pointer is on
	// the ball.
	controller->SetCursorUpdates( false );
	cursor->PushCursor( CMouseCursor::CURSOR_MOVE_ARROW );
	MoveTo( ball.x, ball.y );
	EXPECT_TRUE( controller->IsBallCursor() );
	MoveTo( 300, 200 );
	EXPECT_FALSE( controller->IsBallCursor() );
	EXPECT_EQ( CMouseCursor::CURSOR_MOVE_ARROW, CursorType() );
	// The drawing cursor pushed by the controller and the scripted one above it. A ball cursor
	// pushed or popped in spite of the setting would change this count or the top.
	ASSERT_EQ( 2u, cursor->GetStack().size() );

	// With updates back on the ball cursor comes and goes over it.
	cursor->PopCursor( CMouseCursor::CURSOR_ANY );
	controller->SetCursorUpdates( true );
	MoveTo( ball.x, ball.y );
	EXPECT_EQ( CMouseCursor::CURSOR_KICK_BALL, CursorType() );
	MoveTo( 300, 200 );
	EXPECT_EQ( CMouseCursor::CURSOR_DRAW, CursorType() );
}

TEST_F(MouseControllerTest, TheBallCursorFollowsABallMovingUnderAStillPointer)
{
	b2PhysBody* ball = FindBall( task->GetWorld() );
	const CFloatPoint at = Screen( -8.0f, 3.75f );
	MoveTo( at.x + 60, at.y );
	EXPECT_FALSE( controller->IsBallCursor() );
	// Moves the ball by 60 / 32 = 1.875 units, which puts its centre right under the pointer at
	// 316,704.
	ball->SetCenterPosition( b2PhysVec2( -8.0f + 60.0f / 32.0f, 3.75f ), 0.0f );
	task->Update( 0.016f );
	// There is no pointer move here, so the change has to come from the controller's own update.
	controller->Update();
	EXPECT_TRUE( controller->IsBallCursor() );
	EXPECT_EQ( CMouseCursor::CURSOR_KICK_BALL, CursorType() );
}

TEST_F(MouseControllerTest, TheControllerShowsTheDrawingCursorWhileItLives)
{
	EXPECT_EQ( CMouseCursor::CURSOR_DRAW, CursorType() );
	// TearDown resets the pointer again, which does nothing on an empty one.
	controller.reset();
	EXPECT_EQ( CMouseCursor::CURSOR_SYSTEM, CursorType() );
	// The controller has to take back its own entry; one left over would stay on top for whatever
	// comes next.
	EXPECT_TRUE( CMouseCursor::GetSingleton()->GetStack().empty() );
}

TEST_F(MouseControllerTest, AHiddenCursorStartsNoStroke)
{
	// Pushed after the controller was made, so it lies over the drawing cursor and is the one in
	// force.
	CMouseCursor::GetSingleton()->PushCursor( CMouseCursor::CURSOR_HIDDEN );
	Draw( Recorded( "box_upright.xml" ) );
	EXPECT_TRUE( Drawn().empty() );
	EXPECT_TRUE( probe.strokes.empty() );
}

TEST_F(MouseControllerTest, WithTheDebugOptionEachStrokeIsSavedForTheTestRun)
{
	DebugOptions().saveDrawnDrawings = true;
	// The last part of the path is a mere placeholder: its parent, the folder of the saved
	// strokes, is what the test uses.
	const std::filesystem::path folder( vorn::CFileSystemUtils::GetAppDataPath( "data/temp/debug/x" ) );
	// Removes what earlier runs left, so that exactly one file can be expected. The controller has
	// to make the folder itself.
	std::filesystem::remove_all( folder.parent_path() );
	Draw( Recorded( "box_small.xml" ) );

	std::vector< std::filesystem::path > files;
	for( const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator( folder.parent_path() ) )
		files.push_back( entry.path() );
	ASSERT_EQ( 1u, files.size() );
	// Found at position 0 means that the name begins with it; the rest of the name is left open.
	EXPECT_EQ( 0u, files[ 0 ].filename().string().find( "mouse_path_" ) );
	CMousePath saved;
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( saved, files[ 0 ].string(), "MousePath" ) );
	// Reads the file back and compares it with what the listener received, so saving and loading
	// must keep the number of simplified points.
	EXPECT_EQ( probe.strokes[ 0 ].size(), saved.GetSimplifiedPoints().size() );
}

TEST(BoundingBoxShapeTest, IsAtLeastAFewHundredthsOfAUnitEachWay)
{
	struct CCase
	{
		std::vector< CFloatPoint > points;
		CFloatPoint position;
		CFloatPoint size;
	};
	// A side below 0.05 is widened from its lower edge and not about its middle. The single point
	// 1,2 gives a box of 0.05 whose centre is at 1 + 0.025 and 2 + 0.025. In the last case the
	// height of 0.01 grows to 0.05, with the centre at 2.025, while the width of 4 is kept.
	const CCase cases[] = {
		{ { CFloatPoint( 1, 2 ), CFloatPoint( 3, 5 ) }, CFloatPoint( 2, 3.5f ), CFloatPoint( 2, 3 ) },
		{ { CFloatPoint( 1, 2 ) }, CFloatPoint( 1.025f, 2.025f ), CFloatPoint( 0.05f, 0.05f ) },
		{ { CFloatPoint( -1, 2 ), CFloatPoint( 3, 2.01f ) }, CFloatPoint( 1, 2.025f ), CFloatPoint( 4, 0.05f ) },
	};
	for( const CCase& c : cases )
	{
		const CRecognizedShape shape = GetBoundingBoxShape( c.points );
		EXPECT_EQ( SHAPE_BOX, shape.GetKind() );
		// The box lies along the axes however the points are spread.
		EXPECT_EQ( 0.0f, shape.GetAngle() );
		EXPECT_NEAR( c.position.x, shape.GetPosition().x, 1e-5f );
		EXPECT_NEAR( c.position.y, shape.GetPosition().y, 1e-5f );
		EXPECT_NEAR( c.size.x, shape.GetSize().x, 1e-5f );
		EXPECT_NEAR( c.size.y, shape.GetSize().y, 1e-5f );
	}
}

} // namespace
} // namespace quillo
