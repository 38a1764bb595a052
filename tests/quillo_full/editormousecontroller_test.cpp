// The level editor's pointer: grabbing, dropping, turning and deleting
// objects, the moving tool's selection, strokes that become pins, ropes and
// decorations, and erasing decorations. A level in editor mode on the
// in-memory back end that paints, with the undo history attached.
#include "quillo_full/editormousecontroller.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/editorselection.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/undoqueue.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/drawingxml.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/worldtestutils.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {
namespace {

using vorn::physics::b2PhysBody;

class EditorMouseControllerTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		test::CGameplayTest::SetUp();
		std::filesystem::create_directories( "data/editor" );
		for( int i = 1; i <= 5; ++i )
			AddDataSprite( "data/gfx/pin_0" + std::to_string( i ) + ".xml", "data/gfx/pin_0" + std::to_string( i ) + ".png", 10 + i, 10 + i );
		std::filesystem::create_directories( "data/gfx/editor" );
		AddDataSprite( "data/gfx/editor/center_point.xml", "data/gfx/editor/center_point.png", 20, 20 );
		AddDataSprite( "data/gfx/editor/rotation_point.xml", "data/gfx/editor/rotation_point.png", 24, 24 );
		AddDataSprite( "data/gfx/collectable.xml", "data/gfx/collectable.png", 32, 32 );
		AddDataSprite( "data/gfx/the_ball.xml", "data/gfx/the_ball.png", 48, 48 );
		// An eraser that clears 5 x 5 pixels a stamp.
		paint->AddAlphaPicture( "data/gfx/eraser.png", 5, 5, std::vector< int >( 25, 255 ) );
		Write( "data/gfx/eraser_brush.xml", "<Brush type=\"brush_eraser\"><BrushImage image_file=\"data/gfx/eraser.png\"/><Repeat>1</Repeat></Brush>" );

		task.reset( new CPhysicsTask );
		task->SetEditorMode( true );
		task->SetUndoQueue( &history );
		// A crate at the middle of the screen (512, 584) and a plank to the
		// right of it (672, 584).
		crate = AddLevelBody( "crate", 0.0f, 0.0f, 1.0f, 0.5f );
		plank = AddLevelBody( "plank", 5.0f, 0.0f, 1.5f, 0.25f );
		// Without the moving tool a press grabs the ball, rockets, pins,
		// stars and arrows, not the level's other bodies.
		task->AddBall( CFloatPoint( -8.0f, -4.0f ) );
		ball = task->FindBody( "da_ball" );
		controller.reset( new CEditorMouseController );
		controller->SetPhysicsTask( task.get() );
		Advance( 1000 );
	}

	void TearDown() override
	{
		controller.reset();
		task.reset();
		SetGlobalEditorMode( false );
		test::CGameplayTest::TearDown();
	}

	b2PhysBody* AddLevelBody(const std::string& name, float x, float y, float hx, float hy)
	{
		b2PhysBody* body = test::MakeBox( task->GetWorld(), x, y, hx, hy, 1.0f );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}

	void MoveTo(float x, float y) { controller->OnMouseMoveClamped( CFloatPoint( x, y ) ); }
	void Press(int button) { controller->OnMouseButtonDown( button ); }
	void Release(int button) { controller->OnMouseButtonUp( button ); }

	// Presses at the first point, moves through the others and releases.
	void Stroke(const std::vector< CFloatPoint >& points, int button = CMouseController::BUTTON_LEFT)
	{
		MoveTo( points.front().x, points.front().y );
		Press( button );
		for( std::size_t i = 1; i < points.size(); ++i )
			MoveTo( points[ i ].x, points[ i ].y );
		Release( button );
	}

	// A line of moves from a to b, one every 10 pixels.
	static std::vector< CFloatPoint > Line(const CFloatPoint& a, const CFloatPoint& b)
	{
		std::vector< CFloatPoint > points;
		const float length = ( b - a ).Length();
		const int steps = std::max( 1, static_cast< int >( length / 10.0f ) );
		for( int i = 0; i <= steps; ++i )
		{
			const float t = static_cast< float >( i ) / static_cast< float >( steps );
			points.push_back( CFloatPoint( a.x + ( b.x - a.x ) * t, a.y + ( b.y - a.y ) * t ) );
		}
		return points;
	}

	// Snapshots recorded since the level was set up.
	int Snapshots() const { return history.GetUndoCount() + ( history.GetPresent().IsValid() ? 1 : 0 ); }

	bool InLevel(const b2PhysBody* body)
	{
		for( b2PhysBody* each : task->GetBodies() )
			if( each == body )
				return true;
		return false;
	}

	int BodyCount() { return task->GetWorld()->GetBodyCount(); }

	std::string LevelText()
	{
		vorn::CXmlNode* level = task->GetLevelXml();
		const std::string text = vorn::CompactXmlText( level );
		vorn::ReleaseXmlNode( level );
		return text;
	}

	static int PaintedPixels(vorn::CSprite* sprite)
	{
		vorn::test::CPaintSurface* surface = SurfaceOf( sprite );
		int count = 0;
		for( int y = 0; y < surface->GetHeight(); ++y )
			for( int x = 0; x < surface->GetWidth(); ++x )
				count += surface->GetPixel( x, y ).a != 0;
		return count;
	}
	int CursorType() { return CMouseCursor::GetSingleton()->GetCursorType(); }
	static CFloatPoint Screen(float x, float y) { return CFloatPoint( 512.0f + 32.0f * x, 584.0f + 32.0f * y ); }

	CUndoQueue history;
	std::unique_ptr< CPhysicsTask > task;
	std::unique_ptr< CEditorMouseController > controller;
	b2PhysBody* crate = nullptr;
	b2PhysBody* plank = nullptr;
	b2PhysBody* ball = nullptr;
};

TEST_F(EditorMouseControllerTest, ItIsTheEditorsControllerAndDrawsLevelObjects)
{
	EXPECT_EQ( 1, controller->GetType() );
	EXPECT_TRUE( controller->IsEditorMode() );
	task->SetEditorMode( false );
	EXPECT_FALSE( controller->IsEditorMode() );
	task->SetEditorMode( true );
	EXPECT_FALSE( controller->IsDrawing() );
	EXPECT_EQ( nullptr, controller->GetSelection() );
}

// Grab the ball at its centre, move it, release: a snapshot whenever it
// moved, however few the moves (one or two moves left the level changed
// without a step, which the next undo took back with the step before). The crate, a body of the level, is not grabbed
// without the moving tool: a press on it starts a stroke.
TEST_F(EditorMouseControllerTest, ADragRecordsAnUndoSnapshotWhenTheObjectMoved)
{
	ASSERT_NE( nullptr, ball );
	for( int moves = 0; moves <= 4; ++moves )
	{
		SCOPED_TRACE( moves );
		const b2PhysVec2 start = ball->GetCenterPosition();
		const CFloatPoint at = Screen( start.x, start.y );
		MoveTo( at.x, at.y );
		Press( CMouseController::BUTTON_LEFT );
		ASSERT_TRUE( controller->IsDraggingObject() );
		EXPECT_TRUE( controller->IsDrawing() ) << "a drag counts as drawing";
		const int before = Snapshots();
		for( int i = 1; i <= moves; ++i )
			MoveTo( at.x + 8.0f * static_cast< float >( i ), at.y );
		Release( CMouseController::BUTTON_LEFT );
		EXPECT_FALSE( controller->IsDraggingObject() );
		EXPECT_EQ( nullptr, controller->GetDraggedObject() );
		EXPECT_EQ( before + ( moves > 0 ? 1 : 0 ), Snapshots() );
		EXPECT_NEAR( start.x + 0.25f * static_cast< float >( moves ), ball->GetCenterPosition().x, 1e-3f ) << "the ball follows the pointer";
	}

	MoveTo( Screen( 0, 0 ).x, Screen( 0, 0 ).y );
	Press( CMouseController::BUTTON_LEFT );
	EXPECT_FALSE( controller->IsDraggingObject() );
	EXPECT_TRUE( controller->IsDrawing() ) << "a stroke over the crate";
	Release( CMouseController::BUTTON_LEFT );
}

// A drag that brings its objects back where they were changes nothing, and
// is no step: the next undo takes back the change before it. The pointer
// lies between whole pixels, as the editor's zoomed view gives it, and the
// objects at world points that the screen's pixels do not hit exactly.
TEST_F(EditorMouseControllerTest, ADragBackToItsStartIsNoStep)
{
	struct SKind
	{
		const char* what;
		// Puts the objects in the level and takes up the tool; the world
		// point that the drag grabs.
		std::function< void() > setUp;
		CFloatPoint grab;
	};
	const CFloatPoint slab( 2.3f, -3.7f );
	const CFloatPoint star( -6.1f, -8.3f );
	const SKind kinds[] = {
		{ "ball", [] {}, CFloatPoint( -8.0f, -4.0f ) },
		{ "star", [ & ] { task->AddCollectable( star ); }, star },
		{ "player pin", [ this ] { task->AddUserPin( CFloatPoint( 3.3f, -7.7f ), CSpritePtr(), true ); }, CFloatPoint( 3.3f, -7.7f ) },
		{ "wall pin", [ this ] { task->AddWallPin( new CWallPin( CIntPoint( 300, 250 ), 2 ) ); }, CFloatPoint( ( 300 - 512 ) / 32.0f, ( 250 - 584 ) / 32.0f ) },
		{ "force arrow", [ this ] {
			CForceObject* force = new CForceObject;
			force->SetPosition( CFloatPoint( -2.7f, -9.1f ) );
			task->AddForceObject( force );
		}, CFloatPoint( -2.7f, -10.1f ) },
		{ "body with the moving tool", [ & ] {
			AddLevelBody( "slab", slab.x, slab.y, 1.0f, 0.5f );
			controller->SetMovingTool( true );
		}, slab },
		{ "rope with the moving tool", [ this ] {
			controller->SetRopeMode( true );
			Stroke( Line( Screen( -12.3f, -2.1f ), Screen( -12.1f, 2.9f ) ) );
			controller->SetRopeMode( false );
			controller->SetMovingTool( true );
		}, CFloatPoint( -12.2f, 0.4f ) },
		{ "body and star selected with shift", [ & ] {
			controller->SetMovingTool( true );
			Stroke( { Screen( slab.x, slab.y ) } );
			controller->SetMovingShiftDown( true );
			Stroke( { Screen( star.x, star.y ) } );
			controller->SetMovingShiftDown( false );
			ASSERT_EQ( 2u, controller->GetSelection()->GetMembers().size() );
		}, slab },
	};
	for( const SKind& kind : kinds )
	{
		SCOPED_TRACE( kind.what );
		kind.setUp();
		// Bodies put in by hand are no step of their own.
		task->UpdateUndoState();
		const std::string before = LevelText();
		const int snapshots = Snapshots();
		const CFloatPoint at = Screen( kind.grab.x, kind.grab.y ) + CFloatPoint( 0.37f, 0.71f );
		const CFloatPoint away( at.x + 130.25f, at.y - 95.5f );
		std::vector< CFloatPoint > there = Line( at, away );
		const std::vector< CFloatPoint > back = Line( away, at );
		there.insert( there.end(), back.begin(), back.end() );
		there.back() = at;
		Stroke( there );
		EXPECT_EQ( before, LevelText() );
		EXPECT_EQ( snapshots, Snapshots() );

		// The same drag let go a pixel off its start is a step.
		there.back() = at + CFloatPoint( 1.0f, 0.0f );
		Stroke( there );
		EXPECT_EQ( snapshots + 1, Snapshots() );
		controller->SetMovingTool( false );
	}
}

// The drop and the delete are one step: one undo brings the object back
// where the drag took it from.
TEST_F(EditorMouseControllerTest, ADropBelowTheScreenDeletesTheObject)
{
	struct Case { float y; bool deleted; };
	const Case cases[] = { { 770.0f, false }, { 771.0f, true } };
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.y );
		task->AddCollectable( CFloatPoint( -8.0f, -8.0f ) );
		const std::size_t stars = task->GetImpl()->GetStars().size();
		const std::string before = LevelText();
		const int snapshots = Snapshots();
		const CFloatPoint at = Screen( -8.0f, -8.0f );
		MoveTo( at.x, at.y );
		Press( CMouseController::BUTTON_LEFT );
		ASSERT_TRUE( controller->IsDraggingObject() );
		for( const CFloatPoint& p : Line( at, CFloatPoint( at.x, c.y ) ) )
			MoveTo( p.x, p.y );
		EXPECT_FLOAT_EQ( c.y, controller->GetMousePosition().y ) << "not clamped while dragging";
		Release( CMouseController::BUTTON_LEFT );
		EXPECT_EQ( c.deleted ? stars - 1 : stars, task->GetImpl()->GetStars().size() );

		EXPECT_EQ( snapshots + 1, Snapshots() );
		const CUndoQueue::Snapshot previous = history.Undo();
		ASSERT_TRUE( previous.IsValid() );
		task->LoadLevelXml( previous.Get() );
		EXPECT_EQ( before, LevelText() );
	}
}

TEST_F(EditorMouseControllerTest, TheWheelDuringADragTurnsAboutThePointerWithASnapshotEach)
{
	// With the moving tool the crate is grabbed as a selection of one.
	controller->SetMovingTool( true );
	const CFloatPoint at = Screen( 0.25f, 0.0f );
	MoveTo( at.x, at.y );
	Press( CMouseController::BUTTON_LEFT );
	ASSERT_TRUE( controller->IsDraggingSelection() );
	const int before = Snapshots();
	const float angle = crate->GetRotation();
	controller->RotateDragged( 0.1f );
	controller->RotateDragged( 0.1f );
	controller->RotateDragged( -0.1f );
	EXPECT_EQ( before + 3, Snapshots() );
	EXPECT_NEAR( angle + 0.1f, crate->GetRotation(), 1e-4f );
	// The crate's centre turned about the pointer, 8 pixels away.
	const CFloatPoint centre = RotateScreenPoint( Screen( 0, 0 ), at, 0.1f );
	EXPECT_NEAR( ( centre.x - 512.0f ) / 32.0f, crate->GetCenterPosition().x, 1e-3f );
	EXPECT_NEAR( ( centre.y - 584.0f ) / 32.0f, crate->GetCenterPosition().y, 1e-3f );
	// The next move keeps the crate where the turn put it, by the pointer.
	MoveTo( at.x + 1, at.y );
	EXPECT_NEAR( ( centre.x + 1 - 512.0f ) / 32.0f, crate->GetCenterPosition().x, 1e-3f );
	Release( CMouseController::BUTTON_LEFT );

	// Without a drag the wheel turns nothing.
	const int after = Snapshots();
	controller->RotateDragged( 0.1f );
	EXPECT_EQ( after, Snapshots() );

	// A single object turns the same way.
	controller->SetMovingTool( false );
	const b2PhysVec2 ballAt = ball->GetCenterPosition();
	const CFloatPoint onBall = Screen( ballAt.x + 0.25f, ballAt.y );
	MoveTo( onBall.x, onBall.y );
	Press( CMouseController::BUTTON_LEFT );
	ASSERT_TRUE( controller->IsDraggingObject() );
	controller->RotateDragged( 0.1f );
	EXPECT_EQ( after + 1, Snapshots() );
	const CFloatPoint turned = RotateScreenPoint( Screen( ballAt.x, ballAt.y ), onBall, 0.1f );
	EXPECT_NEAR( ( turned.y - 584.0f ) / 32.0f, ball->GetCenterPosition().y, 1e-3f );
	Release( CMouseController::BUTTON_LEFT );
}

TEST_F(EditorMouseControllerTest, TheMovingToolGathersASelection)
{
	controller->SetMovingTool( true );
	EXPECT_EQ( CMouseCursor::CURSOR_MOVE_ARROW, CursorType() );
	const CFloatPoint onCrate = Screen( 0, 0 );
	const CFloatPoint onPlank = Screen( 5, 0 );
	const CFloatPoint empty = Screen( -10, -10 );

	Stroke( { onCrate } );
	ASSERT_NE( nullptr, controller->GetSelection() );
	EXPECT_EQ( 1u, controller->GetSelection()->GetMembers().size() );
	EXPECT_FALSE( controller->IsDraggingSelection() );

	// Another object without shift replaces the selection.
	MoveTo( onPlank.x, onPlank.y );
	Press( CMouseController::BUTTON_LEFT );
	EXPECT_TRUE( controller->IsDraggingSelection() );
	Release( CMouseController::BUTTON_LEFT );
	ASSERT_EQ( 1u, controller->GetSelection()->GetMembers().size() );
	EXPECT_NEAR( onPlank.x, controller->GetSelection()->GetCentrePoint().x, 1e-2f );

	// With shift it joins; the centre stays where the plank put it.
	controller->SetMovingShiftDown( true );
	Stroke( { onCrate } );
	EXPECT_EQ( 2u, controller->GetSelection()->GetMembers().size() );
	EXPECT_NEAR( onPlank.x, controller->GetSelection()->GetCentrePoint().x, 1e-2f );

	// Shift on empty space: the selection stays, nothing is dragged.
	MoveTo( empty.x, empty.y );
	Press( CMouseController::BUTTON_LEFT );
	EXPECT_FALSE( controller->IsDraggingSelection() );
	Release( CMouseController::BUTTON_LEFT );
	ASSERT_NE( nullptr, controller->GetSelection() );
	EXPECT_EQ( 2u, controller->GetSelection()->GetMembers().size() );
	controller->SetMovingShiftDown( false );

	// A press on a member drags the whole selection, unchanged.
	const int before = Snapshots();
	std::vector< CFloatPoint > drag = Line( onCrate, CFloatPoint( onCrate.x, onCrate.y - 64 ) );
	Stroke( drag );
	EXPECT_EQ( 2u, controller->GetSelection()->GetMembers().size() );
	EXPECT_NEAR( -2.0f, crate->GetCenterPosition().y, 1e-3f );
	EXPECT_NEAR( -2.0f, plank->GetCenterPosition().y, 1e-3f );
	EXPECT_NEAR( 5.0f, plank->GetCenterPosition().x, 1e-3f );
	EXPECT_EQ( before + 1, Snapshots() );

	// Empty space without shift drops the selection; the objects stay.
	Stroke( { empty } );
	EXPECT_EQ( nullptr, controller->GetSelection() );
	EXPECT_TRUE( InLevel( crate ) );
	EXPECT_TRUE( InLevel( plank ) );

	controller->SetMovingTool( false );
	EXPECT_EQ( CMouseCursor::CURSOR_DRAW, CursorType() );
}

TEST_F(EditorMouseControllerTest, TheSelectionTurnsByItsHandleAndTheRightButtonDeletes)
{
	controller->SetMovingTool( true );
	Stroke( { Screen( 0, 0 ) } );
	controller->SetMovingShiftDown( true );
	Stroke( { Screen( 5, 0 ) } );
	controller->SetMovingShiftDown( false );
	CEditorSelection* selection = controller->GetSelection();
	ASSERT_NE( nullptr, selection );
	ASSERT_EQ( 2u, selection->GetMembers().size() );
	EXPECT_TRUE( selection->GetRotationSprite().IsValid() );

	// Grab the handle and sweep a quarter turn round the centre.
	const CFloatPoint centre = selection->GetCentrePoint();
	const CFloatPoint handle = selection->GetRotatePoint();
	MoveTo( handle.x + 3, handle.y );
	Press( CMouseController::BUTTON_LEFT );
	ASSERT_TRUE( controller->IsRotatingSelection() );
	const float radius = ( handle - centre ).Length();
	const float start = std::atan2( handle.y - centre.y, handle.x - centre.x );
	for( int i = 1; i <= 10; ++i )
	{
		const float a = start + 0.157079633f * static_cast< float >( i );
		MoveTo( centre.x + radius * std::cos( a ), centre.y + radius * std::sin( a ) );
	}
	Release( CMouseController::BUTTON_LEFT );
	EXPECT_FALSE( controller->IsRotatingSelection() );
	// The plank, 5 units right of the crate, now lies 5 units below it.
	EXPECT_NEAR( 0.0f, plank->GetCenterPosition().x, 0.2f );
	EXPECT_NEAR( 5.0f, plank->GetCenterPosition().y, 0.2f );

	// The right button clears the selection and deletes what is under it.
	MoveTo( Screen( 0, 0 ).x, Screen( 0, 0 ).y );
	Press( CMouseController::BUTTON_RIGHT );
	Release( CMouseController::BUTTON_RIGHT );
	EXPECT_EQ( nullptr, controller->GetSelection() );
	EXPECT_FALSE( InLevel( crate ) );
	EXPECT_TRUE( InLevel( plank ) );
}

TEST_F(EditorMouseControllerTest, InRopeModeAPressOnAnObjectStartsARope)
{
	controller->SetRopeMode( true );
	EXPECT_EQ( CMouseCursor::CURSOR_ROPE, CursorType() );
	const b2PhysVec2 ballAt = ball->GetCenterPosition();
	const CFloatPoint onBall = Screen( ballAt.x, ballAt.y );
	Stroke( Line( onBall, CFloatPoint( onBall.x, onBall.y + 160 ) ) );
	EXPECT_NEAR( ballAt.y, ball->GetCenterPosition().y, 1e-4f ) << "the ball was not grabbed";
	int ropePieces = 0;
	for( b2PhysBody* body : task->GetBodies() )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge && bridge->NameContains( "da_rope_" ) )
		{
			++ropePieces;
			EXPECT_FALSE( bridge->NameContains( "removeable" ) ) << "a level's rope, not the player's";
		}
	}
	EXPECT_GT( ropePieces, 0 );
	controller->SetRopeMode( false );
	EXPECT_EQ( CMouseCursor::CURSOR_DRAW, CursorType() );
}

TEST_F(EditorMouseControllerTest, APinSizedStrokeOnABodyMakesAWallPinAndElsewhereNothing)
{
	// A small triangle on the plank, and the same on empty space.
	const std::vector< CFloatPoint > onPlank = { Screen( 5, -0.1f ), Screen( 5.3f, 0.1f ), Screen( 4.8f, 0.15f ), Screen( 5, -0.1f ) };
	const int bodies = BodyCount();
	Stroke( onPlank );
	ASSERT_EQ( 1u, task->GetImpl()->GetWallPins().size() );
	const CWallPin* pin = task->GetImpl()->GetWallPins()[ 0 ];
	ASSERT_TRUE( pin->GetSprite().IsValid() );
	EXPECT_EQ( 12, pin->GetSprite()->GetRect().w ) << "data/gfx/pin_02.xml";
	EXPECT_EQ( bodies, BodyCount() );

	std::vector< CFloatPoint > elsewhere;
	for( const CFloatPoint& p : onPlank )
		elsewhere.push_back( CFloatPoint( p.x - 400, p.y - 300 ) );
	Advance( 1000 );
	Stroke( elsewhere );
	EXPECT_EQ( 1u, task->GetImpl()->GetWallPins().size() );
	EXPECT_EQ( bodies, BodyCount() ) << "no body either";

	// A larger stroke still becomes a body of the level.
	Advance( 1000 );
	Stroke( Line( Screen( -10, -8 ), Screen( -4, -8 ) ) );
	EXPECT_EQ( bodies + 1, BodyCount() );
}

// Object files are named as files of the data folder and written into the
// player's exports folder: the installation stays as it was shipped, and no
// per-user copy of a data file comes, which the game would read first.
TEST_F(EditorMouseControllerTest, TheSelectionIsExportedToObjectFilesOfTheDataFolderOnly)
{
	const std::string user = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA );
	const std::string written = user + "/exports/data/editor/pair.xml";
	// ctest keeps the per-test home and the working folder from run to run:
	// a file that an earlier run left would answer for this one.
	std::filesystem::remove_all( user + "/exports" );
	for( const std::string& stale : { user + "/data/editor/pair.xml", std::string( "data/editor/pair.xml" ), std::string( "../pair.xml" ),
		std::string( "pair.xml" ) } )
		std::filesystem::remove( stale );

	EXPECT_FALSE( controller->ExportSelection( "data/editor/nothing.xml" ) ) << "no selection";
	controller->SetMovingTool( true );
	Stroke( { Screen( 0, 0 ) } );
	controller->SetMovingShiftDown( true );
	Stroke( { Screen( 5, 0 ) } );
	ASSERT_NE( nullptr, controller->GetSelection() );

	ASSERT_TRUE( controller->ExportSelection( "data/editor/pair.xml" ) );
	EXPECT_FALSE( std::filesystem::exists( "data/editor/pair.xml" ) );
	EXPECT_FALSE( std::filesystem::exists( user + "/data/editor/pair.xml" ) );
	vorn::CXmlNode* root = vorn::LoadXmlTree( written );
	ASSERT_NE( nullptr, root );
	EXPECT_EQ( "6", vorn::AnyToString( root->GetAttribute( "type" ) ) );
	int members = 0;
	for( int i = 0; i < root->GetChildCount(); ++i )
		members += root->GetChild( i )->GetName() == "Draggable";
	vorn::ReleaseXmlNode( root );
	EXPECT_EQ( 2, members );
	std::filesystem::remove( written );

	const char* const refused[] = { "../pair.xml", "data/../../pair.xml", "/tmp/pair.xml", "pair.xml", "" };
	for( const char* file : refused )
		EXPECT_FALSE( controller->ExportSelection( file ) ) << file;
	EXPECT_FALSE( std::filesystem::exists( "../pair.xml" ) );
	EXPECT_FALSE( std::filesystem::exists( "pair.xml" ) );
}

std::size_t DistinctPlaces(const PointList& points)
{
	std::set< std::pair< float, float > > places;
	for( const Vec2f& p : points )
		places.insert( std::make_pair( p.x, p.y ) );
	return places.size();
}

TEST_F(EditorMouseControllerTest, DecorationsGoOnBodiesAndTheBackgroundAndTheRightButtonErasesThem)
{
	controller->SetDrawToBackground( true );
	const int bodies = BodyCount();
	const int before = Snapshots();

	// Starting on the crate: a decoration of the crate.
	Stroke( Line( Screen( -0.5f, 0 ), Screen( 0.5f, 0.2f ) ) );
	const CQuilloGraphicsBridge* bridge = GetBridge( crate );
	ASSERT_NE( nullptr, bridge->GetDrawing() );
	EXPECT_EQ( 2u, bridge->GetSprites().size() );
	EXPECT_EQ( before + 1, Snapshots() );

	// Starting on empty space: a drawing of the background.
	Advance( 1000 );
	Stroke( Line( Screen( -12, -10 ), Screen( -6, -10 ) ) );
	CBackgroundHandler* background = task->GetBackgroundHandler();
	ASSERT_NE( nullptr, background->GetDrawings() );
	ASSERT_EQ( 1u, background->GetDrawings()->GetDrawings().size() );
	ASSERT_EQ( 1u, background->GetExtraSprites().size() );
	EXPECT_EQ( before + 2, Snapshots() );
	EXPECT_EQ( bodies, BodyCount() ) << "decorations make no bodies";

	// A right stroke across the background drawing erases the pixels under
	// it at once and its points at the release.
	CQuilloDrawingData* drawing = background->GetDrawings()->GetDrawings()[ 0 ];
	vorn::CSprite* sprite = background->GetExtraSprites()[ 0 ].Get();
	const int painted = PaintedPixels( sprite );
	ASSERT_GT( painted, 0 );
	const CFloatPoint middle = Screen( -9, -10 );
	MoveTo( middle.x, middle.y - 20 );
	Press( CMouseController::BUTTON_RIGHT );
	EXPECT_TRUE( controller->IsErasing() );
	for( const CFloatPoint& p : Line( CFloatPoint( middle.x, middle.y - 20 ), CFloatPoint( middle.x, middle.y + 20 ) ) )
		MoveTo( p.x, p.y );
	EXPECT_LT( PaintedPixels( sprite ), painted );
	const PointList dense = drawing->GetDensePoints();
	Release( CMouseController::BUTTON_RIGHT );
	EXPECT_FALSE( controller->IsErasing() );
	EXPECT_TRUE( controller->GetStrokePainter().GetTargets().empty() );
	ASSERT_FALSE( drawing->GetDensePoints().empty() );
	EXPECT_LT( DistinctPlaces( drawing->GetDensePoints() ), dense.empty() ? DistinctPlaces( drawing->GetPoints() ) + 1000 : DistinctPlaces( dense ) );
	bool nearMiddle = false;
	for( const Vec2f& p : drawing->GetDensePoints() )
		nearMiddle = nearMiddle || ( std::fabs( p.x - middle.x ) < 4 && std::fabs( p.y - middle.y ) < 4 );
	EXPECT_FALSE( nearMiddle ) << "the points under the stroke are gone";
	// The erase is a step of its own; one that erased nothing is none.
	EXPECT_EQ( before + 3, Snapshots() );
	Stroke( Line( Screen( 10, -10 ), Screen( 12, -10 ) ), CMouseController::BUTTON_RIGHT );
	EXPECT_EQ( before + 3, Snapshots() );

	// The crate's decoration is erased by a stroke across it as well, and
	// the drawings stay with their owners.
	ASSERT_EQ( 1u, background->GetDrawings()->GetDrawings().size() );
	Stroke( Line( Screen( 0, -1 ), Screen( 0, 1 ) ), CMouseController::BUTTON_RIGHT );
	ASSERT_NE( nullptr, GetBridge( crate )->GetDrawing() );
	EXPECT_EQ( 1u, background->GetDrawings()->GetDrawings().size() );
}

// The level's own art (is_erasable="0") shares the drawn background's
// picture with the player's saved strokes; a right stroke across both
// leaves the picture as the level then reads back: the art whole, the
// player's stroke cut.
TEST_F(EditorMouseControllerTest, TheEraserLeavesTheBackgroundShowingWhatTheLevelHolds)
{
	const std::string kept = "<DrawData version=\"1.3.1\" is_erasable=\"0\"><Points><DrawData>100,100;300,100;</DrawData></Points></DrawData>";
	const std::string players = "<DrawData version=\"1.3.1\"><Points><DrawData>100,200;300,200;</DrawData></Points></DrawData>";
	struct SCase
	{
		const char* what;
		std::string drawings;
	};
	const SCase cases[] = {
		{ "the level's art alone", kept },
		{ "the art and a stroke of the player's", kept + players },
	};
	controller->SetDrawToBackground( true );
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		CBackgroundHandler* background = task->GetBackgroundHandler();
		test::ReadObjectText( "<Background><BackgroundDrawingData><MoveBy x=\"0\" y=\"0\"/>" + c.drawings +
			"</BackgroundDrawingData><BackgroundFile></BackgroundFile></Background>", *background );
		ASSERT_NE( nullptr, background->GetDrawnBackgroundSprite() );
		const int before = PaintedPixels( background->GetDrawnBackgroundSprite() );

		Stroke( Line( CFloatPoint( 200, 80 ), CFloatPoint( 200, 220 ) ), CMouseController::BUTTON_RIGHT );

		CBackgroundHandler readBack;
		test::ReadObjectText( test::WriteObjectText( *background, "Background" ), readBack );
		ASSERT_NE( nullptr, background->GetDrawnBackgroundSprite() );
		ASSERT_NE( nullptr, readBack.GetDrawnBackgroundSprite() );
		const int shown = PaintedPixels( background->GetDrawnBackgroundSprite() );
		EXPECT_EQ( PaintedPixels( readBack.GetDrawnBackgroundSprite() ), shown ) << "what shows is what the level holds";
		if( c.drawings == kept )
			EXPECT_EQ( before, shown ) << "nothing of the art goes";
		else
			EXPECT_LT( shown, before ) << "the player's stroke is cut";
	}
}

// A body's pictures are made once: a body whose drawings the eraser must
// not take keeps them all, on the screen as in the level.
TEST_F(EditorMouseControllerTest, TheEraserLeavesABodyWithArtKeptFromErasingWhole)
{
	controller->SetDrawToBackground( true );
	Stroke( Line( Screen( -0.5f, 0 ), Screen( 0.5f, 0.2f ) ) );
	CQuilloGraphicsBridge* bridge = GetBridge( crate );
	CQuilloDrawingData* drawing = bridge->GetDrawingWithPlacement();
	ASSERT_NE( nullptr, drawing );
	ASSERT_EQ( DRAWING_TYPE_COLLECTION, drawing->GetType() );
	for( CQuilloDrawingData* member : static_cast< CQuilloDrawingDataCollection* >( drawing )->GetDrawings() )
		member->SetErasable( false );
	ASSERT_EQ( 2u, bridge->GetSprites().size() );
	vorn::CSprite* decoration = bridge->GetSprites()[ 1 ].Get();
	const int painted = PaintedPixels( decoration );
	ASSERT_GT( painted, 0 );

	Stroke( Line( Screen( 0, -1 ), Screen( 0, 1 ) ), CMouseController::BUTTON_RIGHT );
	EXPECT_EQ( painted, PaintedPixels( decoration ) );
}

} // namespace
} // namespace quillo
