// The level editor core: loading and saving level XML and level pictures
// with fresh metadata, the undo history of a load, the two modes with test
// play that leaves no trace, the drawing colours, and adding objects from
// the toolbars and at the pointer.
#include "quillo_full/leveleditor.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/editormousecontroller.h"
#include "quillo_full/editortoolbars.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/gameversion.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/locales.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/undoqueue.h"
#include "quillo_full/userpin.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/userid.h"
#include "quillo_full/utils/levelmetadata.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/wallpin.h"
#include "quillo_full/webinterface.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/unopenedfiles.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "tests/vorn/utils/filesystem/fulldisk.h"
#include "tests/quillo_full/leveleditortestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {
namespace {

using vorn::physics::b2PhysBody;

class LevelEditorTest : public test::CLevelEditorTest
{
protected:
	std::vector< b2PhysBody* > Balls()
	{
		std::vector< b2PhysBody* > balls;
		for( b2PhysBody* body : Task()->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge && bridge->HasName( "da_ball" ) )
				balls.push_back( body );
		}
		return balls;
	}

	static int Count(const std::string& text, const std::string& part)
	{
		int count = 0;
		for( std::size_t at = text.find( part ); at != std::string::npos; at = text.find( part, at + part.size() ) )
			++count;
		return count;
	}

	static std::string FileStart(const std::string& file, std::size_t count)
	{
		std::ifstream in( file.c_str(), std::ios::binary );
		std::string text( count, '\0' );
		in.read( &text[ 0 ], static_cast< std::streamsize >( count ) );
		text.resize( static_cast< std::size_t >( in.gcount() ) );
		return text;
	}

	// The screen box (left, top, right, bottom) of the red ink of the drawn
	// bodies' pictures.
	std::vector< int > RedInkOnScreen()
	{
		std::vector< int > box = { 100000, 100000, -100000, -100000 };
		for( b2PhysBody* body : Task()->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge == nullptr || bridge->GetDrawing() == nullptr )
				continue;
			vorn::CSprite* sprite = bridge->GetMainSprite().Get();
			const vorn::IPixel* image = sprite ? sprite->GetImageOf( sprite ) : nullptr;
			if( image == nullptr )
				continue;
			for( int y = 0; y < image->GetHeight(); ++y )
				for( int x = 0; x < image->GetWidth(); ++x )
				{
					const vorn::CColor< unsigned char > c = image->GetPixel( x, y );
					if( c.a > 128 && c.r > 150 && c.g < 110 && c.b < 110 )
					{
						box[ 0 ] = std::min( box[ 0 ], sprite->GetX() + x );
						box[ 1 ] = std::min( box[ 1 ], sprite->GetY() + y );
						box[ 2 ] = std::max( box[ 2 ], sprite->GetX() + x );
						box[ 3 ] = std::max( box[ 3 ], sprite->GetY() + y );
					}
				}
		}
		return box;
	}

	Color DrawingColor() { return Impl()->GetEditorMouseController()->GetStrokeDrawer()->GetColor(); }

	// An object of the level and where it shows: its kind (a body with its
	// name) and its screen point.
	struct SPlaced
	{
		std::string what;
		CFloatPoint at;
	};
	std::vector< SPlaced > Placed()
	{
		std::vector< SPlaced > placed;
		const auto screen = []( float x, float y ) { return DraggableWorldToScreen( CFloatPoint( x, y ) ); };
		for( b2PhysBody* body : Task()->GetBodies() )
			if( const CQuilloGraphicsBridge* bridge = GetBridge( body ) )
				placed.push_back( { "body " + bridge->GetName(), screen( body->GetCenterPosition().x, body->GetCenterPosition().y ) } );
		for( const CWallPin* pin : Task()->GetImpl()->GetWallPins() )
			placed.push_back( { "wall pin", DraggableWorldToScreen( pin->GetWorldPosition() ) } );
		for( const CUserPin* pin : Task()->GetUserPins()->GetPins() )
			placed.push_back( { "user pin", screen( pin->GetPosition().x, pin->GetPosition().y ) } );
		for( const CForceObject* force : Task()->GetImpl()->GetForceObjects() )
			placed.push_back( { "force arrow", DraggableWorldToScreen( force->GetPosition() ) } );
		for( const CCollectable& star : Task()->GetImpl()->GetStars() )
			placed.push_back( { "star", DraggableWorldToScreen( star.position ) } );
		return placed;
	}

	static bool SamePlace(const SPlaced& a, const SPlaced& b)
	{
		return a.what == b.what && ( a.at - b.at ).Length() < 0.05f;
	}

	// What lies in the second level and nowhere alike in the first.
	static std::vector< SPlaced > CameOrMoved(const std::vector< SPlaced >& before, const std::vector< SPlaced >& after)
	{
		std::vector< SPlaced > changed;
		for( const SPlaced& part : after )
			if( std::none_of( before.begin(), before.end(), [ &part ]( const SPlaced& was ) { return SamePlace( was, part ); } ) )
				changed.push_back( part );
		return changed;
	}

	static void ExpectSamePlaces(const std::vector< SPlaced >& expected, const std::vector< SPlaced >& actual)
	{
		EXPECT_EQ( expected.size(), actual.size() );
		for( const SPlaced& part : CameOrMoved( expected, actual ) )
			ADD_FAILURE() << part.what << " at (" << part.at.x << ", " << part.at.y << ") lies nowhere alike before";
	}

};

TEST_F(LevelEditorTest, ANewLevelStartsInEditingWithItsLoadAsTheOnlyHistory)
{
	Open();
	EXPECT_TRUE( editor->IsEditing() );
	EXPECT_TRUE( IsGlobalEditorMode() );
	EXPECT_TRUE( Task()->IsEditorMode() );
	EXPECT_EQ( std::string( EMPTY_LEVEL_FILE ), editor->GetFileName() );
	ASSERT_NE( nullptr, editor->GetEditorMouseController() );
	ASSERT_NE( nullptr, Impl()->GetUndoQueue() );
	EXPECT_EQ( 0, Impl()->GetUndoQueue()->GetUndoCount() );
	EXPECT_TRUE( Impl()->GetUndoQueue()->GetPresent().IsValid() );
	// The empty level has its ground and nothing of the player's.
	EXPECT_FALSE( Task()->GetBodies().empty() );
	EXPECT_TRUE( Balls().empty() );

	const std::string before = LevelText();
	editor->Undo();
	ExpectSameLevel( before, LevelText() );

	// An added ball is undone, and done again.
	PointAt( 300, 300 );
	editor->AddBallAtMouse();
	ASSERT_EQ( 1u, Balls().size() );
	editor->Undo();
	EXPECT_TRUE( Balls().empty() );
	editor->Redo();
	EXPECT_EQ( 1u, Balls().size() );
}

// A level being made has no ball until one is put in: opening the editor,
// editing, undoing, a test run and saving log no error line. The same level
// read as the game reads a level to play is one without its ball, and says
// so.
TEST_F(LevelEditorTest, ALevelInTheMakingLacksItsBallWithoutAnErrorLine)
{
	vorn::test::CLogCapture log;
	Open();
	PointAt( 400, 300 );
	editor->AddCollectableAtMouse();
	editor->Undo();
	editor->Redo();
	editor->ToggleSimulation();
	Frame();
	editor->ToggleSimulation();
	ASSERT_TRUE( editor->SaveLevel( Scratch( "no ball.png" ) ) );
	ASSERT_TRUE( editor->SaveLevel( Scratch( "no ball.xml" ) ) );
	ASSERT_TRUE( editor->LoadLevel( Scratch( "no ball.png" ) ) );
	ASSERT_TRUE( editor->LoadLevel( EMPTY_LEVEL_FILE ) );
	for( const auto& line : log.Lines() )
		EXPECT_NE( vorn::CLog::LINE_ERROR, line.second ) << line.first;
	ASSERT_TRUE( Balls().empty() );

	const std::string missing = "CPhysicsTask::RecheckBallPosition() - couldn't find any reference to the ball in this level.";
	for( const char* name : { "no ball.png", "no ball.xml" } )
	{
		SCOPED_TRACE( name );
		log.Clear();
		CPhysicsTask game;
		if( std::string( name ).find( ".png" ) != std::string::npos )
		{
			vorn::CXmlNode* level = ReadLevelPngXml( Scratch( name ) );
			ASSERT_NE( nullptr, level );
			game.LoadLevelXml( level );
			vorn::ReleaseXmlNode( level );
		}
		else
			ASSERT_TRUE( game.LoadLevel( Scratch( name ) ) );
		EXPECT_EQ( vorn::CLog::LINE_ERROR, log.TypeOf( missing ) );
	}
}

TEST_F(LevelEditorTest, TheFileNameDecidesBetweenLevelXmlAndALevelPicture)
{
	Open();
	PointAt( 300, 300 );
	editor->AddBallAtMouse();
	struct Case { const char* name; bool xml; };
	const Case cases[] = { { "plain.xml", true }, { "capital.XML", true }, { "mixed.XmL", true },
		{ "picture.png", false }, { "noextension", false }, { "other.txt", false }, { "dotted.xml.png", false } };
	for( const Case& each : cases )
	{
		vorn::test::CLogCapture log;
		const std::string file = Scratch( each.name );
		EXPECT_TRUE( editor->SaveLevel( file ) ) << each.name;
		EXPECT_EQ( file, editor->GetFileName() );
		EXPECT_EQ( each.xml ? std::string( "<Level" ) : std::string( "\x89PNG", 4 ), FileStart( file, each.xml ? 6 : 4 ) ) << each.name;
		const std::vector< std::string > lines = log.Texts();
		const auto update = std::find( lines.begin(), lines.end(), "Update meta data" );
		ASSERT_NE( lines.end(), update ) << each.name;
		EXPECT_NE( lines.end(), std::find( update, lines.end(), "Update meta data done" ) );
	}
	// A picture holds the level: it loads back with its ball.
	Open( Scratch( "picture.png" ) );
	EXPECT_EQ( 1u, Balls().size() );
	vorn::CXmlNode* level = ReadLevelPngXml( Scratch( "noextension" ) );
	EXPECT_NE( nullptr, level );
	vorn::ReleaseXmlNode( level );
}

TEST_F(LevelEditorTest, SavingWritesFreshMetadataEveryTime)
{
	Open();
	CLevelMetadata& metadata = Task()->GetLevelMetadata();
	metadata.levelName = "My level";
	metadata.dateCreated = "long ago";
	ASSERT_TRUE( editor->SaveLevel( Scratch( "meta.xml" ) ) );

	EXPECT_EQ( GetUserId(), metadata.uid );
	EXPECT_EQ( "", metadata.author );
	EXPECT_TRUE( metadata.fullVersion );
	EXPECT_EQ( std::string( GAME_VERSION ), metadata.gameVersion );
	EXPECT_EQ( "My level", metadata.levelName );
	EXPECT_TRUE( metadata.editable );
	EXPECT_TRUE( std::regex_match( metadata.dateCreated, std::regex( "[A-Z][a-z]{2},[A-Z][a-z]{2} [0-9]{2},[0-9]{2}:[0-9]{2} (AM|PM)" ) ) )
		<< metadata.dateCreated;

	// Read back from the file, the same values.
	const std::string date = metadata.dateCreated;
	Open( Scratch( "meta.xml" ) );
	const CLevelMetadata& read = Task()->GetLevelMetadata();
	EXPECT_EQ( date, read.dateCreated );
	EXPECT_EQ( "My level", read.levelName );
	EXPECT_EQ( std::string( GAME_VERSION ), read.gameVersion );
}

TEST_F(LevelEditorTest, AFailedSaveAnswersFalseAndLeavesTheOldFileWhole)
{
	Open();
	for( const char* name : { "kept.xml", "kept.png" } )
	{
		const std::string file = Scratch( name );
		std::ofstream( file.c_str() ) << "old";
		vorn::test::CLogCapture log;
		{
			// No room for the new file.
			const vorn::test::CFullDisk full;
			EXPECT_FALSE( editor->SaveLevel( file ) ) << name;
		}
		EXPECT_EQ( "old", FileStart( file, 100 ) ) << name;
		EXPECT_TRUE( log.Contains( "CLevelEditor::SaveLevel - the level was not saved to " + file ) ) << log.Joined();
	}
}

TEST_F(LevelEditorTest, LoadingAnswersWhetherALevelWasRead)
{
	Open();
	PointAt( 300, 300 );
	editor->AddBallAtMouse();
	ASSERT_TRUE( editor->SaveLevel( Scratch( "with_ball.png" ) ) );
	const std::string whole = FileStart( Scratch( "with_ball.png" ), 1 << 20 );
	std::ofstream( Scratch( "cut.png" ).c_str(), std::ios::binary ) << whole.substr( 0, whole.size() / 2 );
	std::ofstream( Scratch( "broken.png" ).c_str() ) << "not a picture";
	std::ofstream( Scratch( "notes.txt" ).c_str() ) << "<Level/>";
	std::ofstream( Scratch( "cut.xml" ).c_str() ) << "<Level version=\"1.8.0\"><World><Bodies>";
	// Edited since the save.
	PointAt( 600, 300 );
	editor->AddCollectableAtMouse();
	const std::string edited = LevelText();
	const int history = Impl()->GetUndoQueue()->GetUndoCount();

	// Nothing is loaded: the level, its history and its file name stay as
	// they were, and the refused file is not touched.
	for( const char* name : { "broken.png", "cut.png", "missing.png", "notes.txt", "cut.xml", "missing.xml" } )
	{
		SCOPED_TRACE( name );
		const std::string bytes = FileStart( Scratch( name ), 1 << 20 );
		editor->ToggleSimulation();
		EXPECT_FALSE( editor->LoadLevel( Scratch( name ) ) );
		EXPECT_EQ( Scratch( "with_ball.png" ), editor->GetFileName() );
		ExpectSameLevel( edited, LevelText() );
		EXPECT_EQ( history, Impl()->GetUndoQueue()->GetUndoCount() );
		EXPECT_TRUE( editor->IsEditing() );
		EXPECT_EQ( bytes, FileStart( Scratch( name ), 1 << 20 ) );
	}

	EXPECT_TRUE( editor->LoadLevel( EMPTY_LEVEL_FILE ) );
	EXPECT_TRUE( Balls().empty() );
	EXPECT_EQ( 0, Impl()->GetUndoQueue()->GetUndoCount() );
	EXPECT_TRUE( editor->LoadLevel( Scratch( "with_ball.png" ) ) );
	EXPECT_EQ( 1u, Balls().size() );
	EXPECT_EQ( Scratch( "with_ball.png" ), editor->GetFileName() );

	// An editor opened on a file that is no level has no file of its own.
	Open( Scratch( "cut.png" ) );
	EXPECT_EQ( "", editor->GetFileName() );
	EXPECT_NE( nullptr, Impl()->GetUndoQueue() );
}

// A level of the player's, as XML or as a picture, that could not be
// opened or read through may be whole: the editor opened on it starts from
// an empty level, and a save of that level over the file, asked for by the
// player, leaves the file as it was, byte for byte, with one line that
// says why. Once the file is read, it is saved over again.
TEST_F(LevelEditorTest, ALevelThatCouldNotBeReadIsNotSavedOverUntilItIsRead)
{
	if( !vorn::test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	for( const char* name : { "mine.png", "mine.xml" } )
	{
		Open();
		PointAt( 300, 300 );
		editor->AddBallAtMouse();
		const std::string file = std::filesystem::weakly_canonical( Scratch( name ) ).string();
		ASSERT_TRUE( editor->SaveLevel( file ) ) << name;
		const std::string whole = FileStart( file, 1 << 20 );
		for( const vorn::test::CReadFailure& failure : vorn::test::ReadFailures() )
		{
			SCOPED_TRACE( std::string( name ) + ", " + failure.what );
			vorn::unopenedfiles::ForgetAll();
			{
				vorn::test::CFileCalls calls( scratch.string() );
				calls.Fail( file, failure );
				Open( file );
				EXPECT_EQ( 0, calls.FailuresLeft() ) << "the level was not read";
			}
			EXPECT_TRUE( Balls().empty() );
			vorn::test::CLogCapture log;
			EXPECT_FALSE( editor->SaveLevel( file ) );
			EXPECT_TRUE( whole == FileStart( file, 1 << 20 ) ) << "written over";
			EXPECT_FALSE( std::filesystem::exists( file + ".part" ) );
			const std::vector< std::string > lines = log.Texts();
			EXPECT_EQ( 1, std::count_if( lines.begin(), lines.end(), [ &file ]( const std::string& line ) {
				return line.rfind( "Not saved " + file + ": it could not be opened when it was read", 0 ) == 0;
			} ) ) << log.Joined();
		}
		Open( file );
		EXPECT_EQ( 1u, Balls().size() ) << name;
		PointAt( 600, 300 );
		editor->AddBallAtMouse();
		EXPECT_TRUE( editor->SaveLevel( file ) ) << name;
		EXPECT_NE( whole, FileStart( file, 1 << 20 ) ) << name;
	}
	vorn::unopenedfiles::ForgetAll();
}

TEST_F(LevelEditorTest, TestPlayLeavesNoTraceAndLoadingEndsIt)
{
	Open();
	PointAt( 300, 200 );
	editor->AddBallAtMouse();
	PointAt( 600, 200 );
	editor->AddCollectableAtMouse();
	// Reading a level gives a new ball its bounce: the level as test play
	// reads it is the one to come back.
	editor->ToggleSimulation();
	editor->ToggleSimulation();
	const std::string before = LevelText();
	const int history = Impl()->GetUndoQueue()->GetUndoCount();
	const float startY = Balls().front()->GetCenterPosition().y;

	editor->ToggleSimulation();
	EXPECT_FALSE( editor->IsEditing() );
	EXPECT_FALSE( IsGlobalEditorMode() );
	EXPECT_FALSE( Task()->IsEditorMode() );
	ASSERT_NE( nullptr, Impl()->GetTestPlay() );
	EXPECT_EQ( Task(), Impl()->GetTestPlay()->GetPhysicsTask() );
	EXPECT_FALSE( Impl()->GetUndoQueue()->IsRecording() );

	// The ball falls; a star added during test play is not recorded (a
	// level has one ball: a second one would move the first).
	for( int i = 0; i < 30; ++i )
		Frame();
	EXPECT_GT( Balls().front()->GetCenterPosition().y, startY + 0.5f );
	const int stars = Count( LevelText(), "<Collectable" );
	editor->AddCollectableAtMouse();
	EXPECT_EQ( stars + 1, Count( LevelText(), "<Collectable" ) );
	EXPECT_EQ( history, Impl()->GetUndoQueue()->GetUndoCount() );
	editor->Undo();
	EXPECT_EQ( stars + 1, Count( LevelText(), "<Collectable" ) );

	editor->ToggleSimulation();
	EXPECT_TRUE( editor->IsEditing() );
	EXPECT_EQ( nullptr, Impl()->GetTestPlay() );
	EXPECT_TRUE( Impl()->GetUndoQueue()->IsRecording() );
	ExpectSameLevel( before, LevelText() );
	EXPECT_EQ( history, Impl()->GetUndoQueue()->GetUndoCount() );

	// Loading during test play returns to editing.
	editor->ToggleSimulation();
	EXPECT_TRUE( editor->LoadLevel( EMPTY_LEVEL_FILE ) );
	EXPECT_TRUE( editor->IsEditing() );
	EXPECT_EQ( nullptr, Impl()->GetTestPlay() );
	EXPECT_TRUE( Task()->IsEditorMode() );
}

TEST_F(LevelEditorTest, ResetRestartsTestPlayFromItsStartAndReachesNobodyWhileEditing)
{
	Open();
	PointAt( 300, 200 );
	editor->AddBallAtMouse();
	const std::string before = LevelText();
	const float startY = Balls().front()->GetCenterPosition().y;

	// While editing the line goes nowhere.
	editor->HandleCommand( "Reset()" );
	ExpectSameLevel( before, LevelText() );
	EXPECT_TRUE( editor->IsEditing() );

	editor->ToggleSimulation();
	for( int i = 0; i < 30; ++i )
		Frame();
	ASSERT_GT( Balls().front()->GetCenterPosition().y, startY + 0.5f );
	editor->HandleCommand( "Reset()" );
	EXPECT_FALSE( editor->IsEditing() );
	ASSERT_EQ( 1u, Balls().size() );
	EXPECT_FLOAT_EQ( startY, Balls().front()->GetCenterPosition().y );
	// And it plays on from there.
	for( int i = 0; i < 30; ++i )
		Frame();
	EXPECT_GT( Balls().front()->GetCenterPosition().y, startY + 0.5f );
}

TEST_F(LevelEditorTest, SwitchingToTheCurrentModeChangesNothingNotEvenTheCamera)
{
	GameplayOptions().editorZoomCamera = true;
	Open();
	for( int i = 0; i < 60; ++i )
		Frame();
	ASSERT_TRUE( Impl()->GetCameraAnimator().IsIdle() );
	const CFloatPoint offset = CCamera::GetSingleton()->GetOffset();
	const int history = Impl()->GetUndoQueue()->GetUndoCount();

	Impl()->SetEditing( true );
	EXPECT_TRUE( Impl()->GetCameraAnimator().IsIdle() );
	EXPECT_EQ( nullptr, Impl()->GetTestPlay() );
	EXPECT_EQ( history, Impl()->GetUndoQueue()->GetUndoCount() );

	Impl()->SetEditing( false );
	EXPECT_FALSE( Impl()->GetCameraAnimator().IsIdle() );
	CQuilloGameplay* play = Impl()->GetTestPlay();
	for( int i = 0; i < 100; ++i )
		Frame();
	Impl()->SetEditing( false );
	EXPECT_TRUE( Impl()->GetCameraAnimator().IsIdle() );
	EXPECT_EQ( play, Impl()->GetTestPlay() );
	Impl()->SetEditing( true );
	for( int i = 0; i < 100; ++i )
		Frame();
	EXPECT_FLOAT_EQ( offset.y, CCamera::GetSingleton()->GetOffset().y );
}

TEST_F(LevelEditorTest, TheColoursMoveOnEveryNotchAndAnEmptyListGivesBlack)
{
	Open();
	CColorCollection& colors = Impl()->GetColors();
	ASSERT_GT( colors.GetColors().size(), 2u );
	EXPECT_EQ( colors.GetCurrentColor(), DrawingColor() );

	const int count = static_cast< int >( colors.GetColors().size() );
	const int start = colors.GetCurrent();
	// A notch is a press and a release of the wheel's button: one step,
	// shown in the editor's current colour.
	const auto notch = [ this ]( int button )
	{
		editor->OnMouseButtonDown( button );
		editor->OnMouseButtonUp( button );
	};
	notch( CMouseController::BUTTON_WHEEL_UP );
	EXPECT_EQ( ( start + 1 ) % count, colors.GetCurrent() );
	EXPECT_EQ( colors.GetCurrentColor(), DrawingColor() );
	notch( CMouseController::BUTTON_WHEEL_UP );
	EXPECT_EQ( ( start + 2 ) % count, colors.GetCurrent() );
	EXPECT_EQ( colors.GetCurrentColor(), DrawingColor() );
	notch( CMouseController::BUTTON_WHEEL_DOWN );
	EXPECT_EQ( ( start + 1 ) % count, colors.GetCurrent() );
	EXPECT_EQ( colors.GetCurrentColor(), DrawingColor() );
	editor->HandleCommand( "NextDrawingColor()" );
	EXPECT_EQ( ( start + 2 ) % count, colors.GetCurrent() );
	editor->HandleCommand( "PrevDrawingColor()" );
	EXPECT_EQ( ( start + 1 ) % count, colors.GetCurrent() );

	// A mode switch applies the current colour again.
	editor->SetDrawColor( Color( 1, 2, 3, 4 ) );
	editor->ToggleSimulation();
	EXPECT_EQ( colors.GetCurrentColor(), DrawingColor() );
	editor->ToggleSimulation();

	const Color black( 0, 0, 0, 255 );
	colors = CColorCollection();
	editor->SetDrawColor( Color( 1, 2, 3, 4 ) );
	editor->LoadLevel( EMPTY_LEVEL_FILE );
	EXPECT_EQ( black, DrawingColor() );
	editor->SetDrawColor( Color( 1, 2, 3, 4 ) );
	editor->ToggleSimulation();
	EXPECT_EQ( black, DrawingColor() );
	editor->SetDrawColor( Color( 1, 2, 3, 4 ) );
	editor->ToggleSimulation();
	EXPECT_EQ( black, DrawingColor() );
}

TEST_F(LevelEditorTest, TheWheelTurnsWhatIsDraggedWhileItChangesTheColour)
{
	Open();
	PointAt( 300, 200 );
	Impl()->AddBallOnDrag( 1, 2 );
	CEditorMouseController* controller = editor->GetEditorMouseController();
	ASSERT_TRUE( controller->IsDraggingObject() );
	const float angle = Balls().front()->GetRotation();
	const int colour = Impl()->GetColors().GetCurrent();
	editor->OnMouseButtonDown( CMouseController::BUTTON_WHEEL_UP );
	editor->OnMouseButtonUp( CMouseController::BUTTON_WHEEL_UP );
	EXPECT_NE( colour, Impl()->GetColors().GetCurrent() );
	editor->Update();
	EXPECT_NEAR( angle + 0.1f, Balls().front()->GetRotation(), 1e-4f );
}

TEST_F(LevelEditorTest, DragAddingPutsOneObjectUnderThePointerAndCarriesIt)
{
	Open();
	PointAt( 300, 200 );
	vorn::test::CLogCapture log;
	Impl()->AddBallOnDrag( 140, 820 );
	ASSERT_EQ( 1u, Balls().size() );
	// The pointer's whole pixels through the world offset and scale.
	EXPECT_FLOAT_EQ( ( 300.0f - 512.0f ) / 32.0f, Balls().front()->GetCenterPosition().x );
	EXPECT_FLOAT_EQ( ( 200.0f - 584.0f ) / 32.0f, Balls().front()->GetCenterPosition().y );
	EXPECT_TRUE( log.Contains( "AddBallOnDrag(140, 820) - called!" ) );
	EXPECT_EQ( CEditorGui::AWAY, Gui()->GetToolbarHover().target );

	// Further drag signals of the gesture find the controller busy.
	CEditorMouseController* controller = editor->GetEditorMouseController();
	ASSERT_TRUE( controller->IsDrawing() );
	Impl()->AddBallOnDrag( 141, 821 );
	Impl()->AddCollectableOnDrag( 141, 821 );
	Impl()->AddObjectOnDrag( "data/editor/force_object.xml", 141, 821 );
	EXPECT_EQ( 1u, Balls().size() );
	EXPECT_FALSE( log.Contains( "AddBallOnDrag(141, 821) - called!" ) );

	PointAt( 320.7f, 250.9f );
	editor->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	EXPECT_FALSE( controller->IsDrawing() );
	EXPECT_NEAR( ( 320.0f - 512.0f ) / 32.0f, Balls().front()->GetCenterPosition().x, 0.05f );
}

// Whatever the gesture on a toolbar icon, it is at most one step of the
// history, the add included: one undo gives back the level as it was before
// it (nothing left at the button, where a star could never be taken), one
// redo the level as it was after it. An object let go over the toolbars is
// not added, and the history stays as it was; one let go in the level is
// there, however fast the pointer left its icon.
TEST_F(LevelEditorTest, AGestureOnAToolbarIconIsOneStepOrNothing)
{
	struct SKind
	{
		const char* what;
		// What the level holds once for each object of the kind.
		const char* mark;
		std::function< CCheapWidget*( CEditorGui* ) > icon;
	};
	const SKind kinds[] = {
		{ "star", "<Collectable", []( CEditorGui* gui ) { return gui->GetBasicToolbar()->GetStarButton(); } },
		{ "wall pin", "<WallPin", []( CEditorGui* gui ) { return gui->GetBasicToolbar()->GetPinsButton(); } },
		{ "player pin", "<UserPin", []( CEditorGui* gui ) { return gui->GetAdvancedToolbar()->GetUserPinsButton(); } },
		{ "ball", "da_ball", []( CEditorGui* gui ) { return gui->GetBasicToolbar()->GetBallButton(); } },
		{ "rocket", "da_rocket", []( CEditorGui* gui ) { return gui->GetAdvancedToolbar()->GetRocketButton(); } },
	};
	// The pointer's places after the press: "nudge" stays on the icon (two
	// pixels to the right), "out" is the level's middle. The toolbars hear
	// the pointer at the next frame: a quick press is followed by the next
	// event before that frame, and a release may come in the frame of the
	// last move. The gestures within a frame are played after another step
	// only, as they differ from the others only in their timing.
	struct SGesture
	{
		const char* what;
		bool nudge;
		int stepsOut;
		bool quick;
		bool letGoInTheMovesFrame;
	};
	const SGesture gestures[] = {
		{ "click", false, 0, false, false },
		{ "quick click", false, 0, true, false },
		{ "flick on the icon", true, 0, false, false },
		{ "one move", false, 1, false, false },
		{ "two moves", true, 1, false, false },
		{ "long drag", true, 12, false, false },
		{ "one move in the press's frame", false, 1, true, false },
		{ "one move let go in its frame", false, 1, false, true },
		{ "press, move and release in one frame", false, 1, true, true },
	};
	const CIntPoint out( 420, 330 );
	for( const SKind& kind : kinds )
		for( const SGesture& gesture : gestures )
			for( const bool first : { true, false } )
			{
				if( first && ( gesture.quick || gesture.letGoInTheMovesFrame ) && gesture.stepsOut > 0 )
					continue;
				SCOPED_TRACE( std::string( kind.what ) + ", " + gesture.what + ( first ? ", first action" : ", after another step" ) );
				Open();
				const std::string empty = LevelText();
				if( !first )
				{
					PointAt( 700, 250 );
					editor->AddCollectableAtMouse();
				}
				const std::string before = LevelText();
				const int undos = Impl()->GetUndoQueue()->GetUndoCount();

				const vorn::CRect< int > rect = kind.icon( Gui() )->GetSprite()->GetRect();
				const CIntPoint icon( rect.x + rect.w / 2, rect.y + rect.h / 2 );
				Move( icon.x, icon.y );
				Frame();
				Press();
				if( !gesture.quick )
					Frame();
				if( gesture.nudge )
				{
					Move( icon.x + 2, icon.y );
					Frame();
				}
				for( int step = 1; step <= gesture.stepsOut; ++step )
				{
					Move( icon.x + ( out.x - icon.x ) * step / gesture.stepsOut, icon.y + ( out.y - icon.y ) * step / gesture.stepsOut );
					if( step < gesture.stepsOut || !gesture.letGoInTheMovesFrame )
						Frame();
				}
				Release();
				Frame();
				EXPECT_FALSE( editor->GetEditorMouseController()->IsDrawing() );
				const std::string after = LevelText();

				const bool added = gesture.stepsOut > 0;
				EXPECT_EQ( Count( before, kind.mark ) + ( added ? 1 : 0 ), Count( after, kind.mark ) );
				if( added )
				{
					EXPECT_EQ( undos + 1, Impl()->GetUndoQueue()->GetUndoCount() );
					editor->Undo();
					ExpectSameLevel( before, LevelText() );
					editor->Redo();
					ExpectSameLevel( after, LevelText() );
				}
				else
				{
					ExpectSameLevel( before, after );
					EXPECT_EQ( undos, Impl()->GetUndoQueue()->GetUndoCount() );
					// The step before the gesture is the one undone.
					editor->Undo();
					ExpectSameLevel( first ? before : empty, LevelText() );
				}
			}
}

// Whatever an icon of the toolbars puts in lands whole where it is let go,
// with the drawing tool and with the moving tool, in an empty level and in
// one whose ball is pinned to the wall through its middle: every part of it
// (the ball with the pin on it, the rocket's body, pin and arrow) lies at the
// drop, and nothing else in the level moved. The test run starts with it
// there, the saved level holds it there, an undo takes all of it back and a
// redo gives all of it again.
TEST_F(LevelEditorTest, WhatIsDraggedFromAToolbarLandsWholeWhereItIsLetGo)
{
	struct SIcon
	{
		const char* what;
		std::function< CIntPoint( CEditorGui* ) > press;
		// What it puts in, sorted.
		std::vector< std::string > parts;
		// It moves the ball of a level that has one, and the ball's pin.
		bool movesTheBall;
	};
	const auto basic = []( CEditorGui* gui ) { return gui->GetBasicToolbar(); };
	const auto advanced = []( CEditorGui* gui ) { return gui->GetAdvancedToolbar(); };
	// The three pins of each pins icon are pressed where the toolbars tell
	// them apart.
	const SIcon icons[] = {
		{ "first wall pin", []( CEditorGui* ) { return CIntPoint( 42, 821 ); }, { "wall pin" }, false },
		{ "second wall pin", []( CEditorGui* ) { return CIntPoint( 77, 808 ); }, { "wall pin" }, false },
		{ "third wall pin", []( CEditorGui* ) { return CIntPoint( 75, 839 ); }, { "wall pin" }, false },
		{ "ball", [ basic ]( CEditorGui* gui ) { return IconMiddle( basic( gui )->GetBallButton() ); }, { "body da_ball" }, true },
		{ "star", [ basic ]( CEditorGui* gui ) { return IconMiddle( basic( gui )->GetStarButton() ); }, { "star" }, false },
		{ "first user pin", []( CEditorGui* ) { return CIntPoint( 468, 833 ); }, { "user pin" }, false },
		{ "second user pin", []( CEditorGui* ) { return CIntPoint( 449, 803 ); }, { "user pin" }, false },
		{ "third user pin", []( CEditorGui* ) { return CIntPoint( 485, 803 ); }, { "user pin" }, false },
		{ "rocket", [ advanced ]( CEditorGui* gui ) { return IconMiddle( advanced( gui )->GetRocketButton() ); },
			{ "body da_rocket", "force arrow", "wall pin" }, false },
		{ "force arrow", [ advanced ]( CEditorGui* gui ) { return IconMiddle( advanced( gui )->GetForceButton() ); },
			{ "force arrow" }, false },
	};
	const CIntPoint drop( 600, 400 );
	const std::vector< std::string > pinnedBall = { "body da_ball", "wall pin" };
	for( const SIcon& icon : icons )
		for( const bool withBall : { false, true } )
			for( const bool movingTool : { false, true } )
			{
				SCOPED_TRACE( std::string( icon.what ) + ( withBall ? ", a pinned ball in the level" : ", an empty level" )
					+ ( movingTool ? ", the moving tool" : ", the drawing tool" ) );
				Open();
				if( withBall )
				{
					PointAt( 300, 300 );
					editor->AddBallAtMouse();
					editor->AddWallPinAtMouse();
				}
				editor->SetMovingTool( movingTool );
				Frame();
				const std::vector< SPlaced > before = Placed();
				const std::string levelBefore = LevelText();

				DragIconFrom( icon.press( Gui() ), drop );
				Frame();
				editor->SetMovingTool( false );
				const std::vector< SPlaced > after = Placed();
				const std::string levelAfter = LevelText();

				const bool ballMoves = withBall && icon.movesTheBall;
				std::vector< std::string > landed;
				for( const SPlaced& part : CameOrMoved( before, after ) )
				{
					landed.push_back( part.what );
					EXPECT_LT( ( part.at - CFloatPoint( drop.x, drop.y ) ).Length(), 16.0f )
						<< part.what << " at (" << part.at.x << ", " << part.at.y << ")";
				}
				std::sort( landed.begin(), landed.end() );
				EXPECT_EQ( ballMoves ? pinnedBall : icon.parts, landed );
				std::vector< std::string > left;
				for( const SPlaced& part : CameOrMoved( after, before ) )
					left.push_back( part.what );
				std::sort( left.begin(), left.end() );
				EXPECT_EQ( ballMoves ? pinnedBall : std::vector< std::string >(), left );

				// One step of the history.
				editor->Undo();
				ExpectSameLevel( levelBefore, LevelText() );
				ExpectSamePlaces( before, Placed() );
				editor->Redo();
				ExpectSameLevel( levelAfter, LevelText() );
				ExpectSamePlaces( after, Placed() );
				// The test run starts from it, and the saved level holds it.
				editor->ToggleSimulation();
				ExpectSamePlaces( after, Placed() );
				editor->ToggleSimulation();
				ASSERT_TRUE( editor->SaveLevel( Scratch( "dropped.xml" ) ) );
				ASSERT_TRUE( editor->LoadLevel( Scratch( "dropped.xml" ) ) );
				ExpectSamePlaces( after, Placed() );
			}
}

// With the moving tool an object taken out of the toolbars joins the
// selection and moves with it: the same one step, or nothing when it is let
// go over the toolbars again. In rope mode it is carried as with the
// drawing tool, and no rope starts at the icon.
TEST_F(LevelEditorTest, WithTheMovingToolOrTheRopeAToolbarDragIsOneStepOrNothing)
{
	for( const bool rope : { false, true } )
	for( const bool back : { false, true } )
	{
		SCOPED_TRACE( std::string( rope ? "rope mode, " : "moving tool, " ) + ( back ? "let go over the toolbars" : "let go in the level" ) );
		Open();
		if( rope )
			editor->SetRopeMode( true );
		else
			editor->SetMovingTool( true );
		const std::string before = LevelText();
		const int undos = Impl()->GetUndoQueue()->GetUndoCount();
		const CIntPoint icon = TakeIcon( Gui()->GetBasicToolbar()->GetStarButton() );
		ASSERT_TRUE( rope ? editor->GetEditorMouseController()->IsDraggingObject() : editor->GetEditorMouseController()->IsDraggingSelection() );
		for( int step = 1; step <= 6; ++step )
		{
			Move( icon.x + step * 30, icon.y - step * 70 );
			Frame();
		}
		if( back )
			Move( icon.x, icon.y );
		Release();
		Frame();
		const std::string after = LevelText();
		if( back )
		{
			ExpectSameLevel( before, after );
			EXPECT_EQ( undos, Impl()->GetUndoQueue()->GetUndoCount() );
			continue;
		}
		EXPECT_EQ( Count( before, "<Collectable" ) + 1, Count( after, "<Collectable" ) );
		EXPECT_EQ( Count( before, "da_rope_" ), Count( after, "da_rope_" ) );
		EXPECT_EQ( undos + 1, Impl()->GetUndoQueue()->GetUndoCount() );
		editor->Undo();
		ExpectSameLevel( before, LevelText() );
		editor->Redo();
		ExpectSameLevel( after, LevelText() );
	}
}

// O, T, W, P, Ctrl+Z and Ctrl+Y while an object is carried out of the
// toolbars change nothing and say so on screen, not only in the log: what
// they added went with the carried object when it was let go over the
// toolbars, or joined its step. Let go, the keys add again.
TEST_F(LevelEditorTest, KeysChangeNothingWhileAnObjectIsCarriedFromTheToolbars_AndSaySoOnScreen)
{
	Open();
	PointAt( 500, 600 );
	editor->AddBallAtMouse();
	const std::vector< std::pair< const char*, std::function< void() > > > keys = {
		{ "no ball is added", [ this ] { editor->AddBallAtMouse(); } },
		{ "no star is added", [ this ] { editor->AddCollectableAtMouse(); } },
		{ "no wall pin is added", [ this ] { editor->AddWallPinAtMouse(); } },
		{ "no player pin is added", [ this ] { editor->AddGamePinAtMouse(); } },
		{ "nothing is undone", [ this ] { editor->Undo(); } },
		{ "nothing is redone", [ this ] { editor->Redo(); } },
	};
	const std::string reason = Localize( "LOL_LET_GO_FIRST" );
	ASSERT_NE( "LOL_LET_GO_FIRST", reason ) << "the reason has its text";
	vorn::CSprite* note = Gui()->GetNoteText().GetSprite().Get();
	ASSERT_NE( nullptr, note );
	EXPECT_EQ( nullptr, note->GetParent() ) << "no note before a key is refused";
	const vorn::CRect< int > rect = Gui()->GetBasicToolbar()->GetStarButton()->GetSprite()->GetRect();
	const CIntPoint icon( rect.x + rect.w / 2, rect.y + rect.h / 2 );
	for( const bool overToolbars : { true, false } )
	{
		SCOPED_TRACE( overToolbars ? "let go over the toolbars" : "let go in the level" );
		const std::string before = LevelText();
		const int undos = Impl()->GetUndoQueue()->GetUndoCount();
		Move( icon.x, icon.y );
		Frame();
		Press();
		Frame();
		Move( 300, 300 );
		Frame();
		ASSERT_TRUE( editor->GetEditorMouseController()->IsAddingFromToolbars() );
		const std::string carried = LevelText();
		for( const auto& key : keys )
		{
			vorn::test::CLogCapture log;
			key.second();
			EXPECT_TRUE( log.Contains( std::string( "CLevelEditor - " ) + key.first
				+ " while an object from the toolbars is carried: " + reason ) ) << key.first << "\n" << log.Joined();
			EXPECT_EQ( reason, Gui()->GetNote() ) << key.first;
			EXPECT_EQ( reason, note->GetText() ) << key.first;
			EXPECT_NE( nullptr, note->GetParent() ) << key.first << ": the note shows";
			EXPECT_FALSE( note->GetUseCamera() ) << "on the display, wherever the camera looks";
		}
		ExpectSameLevel( carried, LevelText() );
		if( overToolbars )
			Move( icon.x, icon.y );
		Release();
		Frame();
		if( overToolbars )
		{
			ExpectSameLevel( before, LevelText() );
			EXPECT_EQ( undos, Impl()->GetUndoQueue()->GetUndoCount() );
			continue;
		}
		EXPECT_EQ( Count( before, "<Collectable" ) + 1, Count( LevelText(), "<Collectable" ) );
		EXPECT_EQ( Count( before, "<WallPin" ), Count( LevelText(), "<WallPin" ) );
		EXPECT_EQ( Count( before, "<UserPin" ), Count( LevelText(), "<UserPin" ) );
		EXPECT_EQ( undos + 1, Impl()->GetUndoQueue()->GetUndoCount() );
		editor->Undo();
		ExpectSameLevel( before, LevelText() );
	}

	const int stars = Count( LevelText(), "<Collectable " );
	PointAt( 700, 300 );
	editor->AddCollectableAtMouse();
	EXPECT_EQ( stars + 1, Count( LevelText(), "<Collectable " ) );
}

// During a test run Ctrl+Z and Ctrl+Y change nothing (the run records no
// history) and say so on screen; the note goes after a while. O and T act
// where the pointer is in the run, not where it was when the run began.
TEST_F(LevelEditorTest, ATestRunRefusesTheHistoryOnScreen_AndAddsAtItsOwnPointer)
{
	Open();
	PointAt( 300, 200 );
	editor->AddCollectableAtMouse();
	editor->ToggleSimulation();
	ASSERT_FALSE( editor->IsEditing() );
	const std::string reason = Localize( "LOL_STOP_THE_TEST_RUN_FIRST" );
	ASSERT_NE( "LOL_STOP_THE_TEST_RUN_FIRST", reason );
	vorn::CSprite* note = Gui()->GetNoteText().GetSprite().Get();
	ASSERT_NE( nullptr, note );
	for( const bool undo : { true, false } )
	{
		const std::string before = LevelText();
		vorn::test::CLogCapture log;
		undo ? editor->Undo() : editor->Redo();
		ExpectSameLevel( before, LevelText() );
		EXPECT_TRUE( log.Contains( std::string( "CLevelEditor - nothing is " ) + ( undo ? "undone" : "redone" )
			+ " during a test run: " + reason ) ) << log.Joined();
		EXPECT_EQ( reason, Gui()->GetNote() );
		EXPECT_NE( nullptr, note->GetParent() );
	}
	Frame( CEditorGui::NOTE_MS );
	EXPECT_EQ( reason, Gui()->GetNote() ) << "not before its time";
	Frame( 1 );
	EXPECT_EQ( "", Gui()->GetNote() );
	EXPECT_EQ( nullptr, note->GetParent() ) << "the note has gone";

	Move( 700, 260 );
	editor->AddBallAtMouse();
	ASSERT_EQ( 1u, Balls().size() );
	EXPECT_FLOAT_EQ( ( 700.0f - 512.0f ) / 32.0f, Balls().front()->GetCenterPosition().x );
	EXPECT_FLOAT_EQ( ( 260.0f - 584.0f ) / 32.0f, Balls().front()->GetCenterPosition().y );
	EXPECT_EQ( "", Gui()->GetNote() ) << "an add that acts says nothing";
}

// A level plays one ball: a second ball, by the key or from the toolbar,
// moves the one there in one step of the history. A level that holds two
// balls already still loads with both.
TEST_F(LevelEditorTest, AddingABallWhereThereIsOneMovesIt)
{
	Open();
	PointAt( 300, 200 );
	editor->AddBallAtMouse();
	const std::string first = LevelText();
	PointAt( 500, 260 );
	editor->AddBallAtMouse();
	ASSERT_EQ( 1u, Balls().size() );
	EXPECT_FLOAT_EQ( ( 500.0f - 512.0f ) / 32.0f, Balls().front()->GetCenterPosition().x );
	EXPECT_FLOAT_EQ( ( 260.0f - 584.0f ) / 32.0f, Balls().front()->GetCenterPosition().y );
	const std::string moved = LevelText();
	editor->Undo();
	ExpectSameLevel( first, LevelText() );
	editor->Redo();
	ExpectSameLevel( moved, LevelText() );

	// The ball's icon dragged into the level picks up the one there.
	const vorn::CRect< int > rect = Gui()->GetBasicToolbar()->GetBallButton()->GetSprite()->GetRect();
	DragIconTo( Gui()->GetBasicToolbar()->GetBallButton(), CIntPoint( rect.x + rect.w / 2 + 240, rect.y + rect.h / 2 - 480 ) );
	ASSERT_EQ( 1u, Balls().size() );
	EXPECT_NEAR( ( static_cast< float >( rect.x + rect.w / 2 + 240 ) - 512.0f ) / 32.0f, Balls().front()->GetCenterPosition().x, 0.05f );
	editor->Undo();
	ExpectSameLevel( moved, LevelText() );

	// Two balls put in by the physics task itself, as an older level holds
	// them, load as they are.
	Task()->AddBall( CFloatPoint( -8.0f, -6.0f ) );
	Task()->AddBall( CFloatPoint( 4.0f, -6.0f ) );
	ASSERT_EQ( 3u, Balls().size() );
	ASSERT_TRUE( editor->SaveLevel( Scratch( "balls.xml" ) ) );
	vorn::test::CLogCapture log;
	ASSERT_TRUE( editor->LoadLevel( Scratch( "balls.xml" ) ) );
	EXPECT_EQ( 3u, Balls().size() );
}

TEST_F(LevelEditorTest, TheEditorsObjectFilesImportAndForeignNamesAreRefused)
{
	Open();
	const std::size_t bodies = Task()->GetBodies().size();
	PointAt( 400, 300 );
	const int history = Impl()->GetUndoQueue()->GetUndoCount();
	editor->ImportObjectAtMouse( "data/editor/rocket_object.xml" );
	EXPECT_EQ( bodies + 1, Task()->GetBodies().size() );
	EXPECT_NE( nullptr, Task()->FindBody( "da_rocket" ) );
	EXPECT_EQ( history + 1, Impl()->GetUndoQueue()->GetUndoCount() );

	PointAt( 600, 300 );
	Impl()->AddObjectOnDrag( "data/editor/force_object.xml", 0, 0 );
	EXPECT_TRUE( editor->GetEditorMouseController()->IsDrawing() );
	editor->OnMouseButtonUp( CMouseController::BUTTON_LEFT );

	// The rocket pushes in test play.
	const float startX = Task()->FindBody( "da_rocket" )->GetCenterPosition().x;
	editor->ToggleSimulation();
	for( int i = 0; i < 40; ++i )
		Frame();
	EXPECT_GT( Task()->FindBody( "da_rocket" )->GetCenterPosition().x, startX + 0.2f );
	editor->ToggleSimulation();

	vorn::test::CLogCapture log;
	const std::string before = LevelText();
	for( const std::string& name : { std::string( "/etc/passwd" ), std::string( "data/../data/editor/rocket_object.xml" ),
		Scratch( "elsewhere.xml" ) } )
		editor->ImportObjectAtMouse( name );
	ExpectSameLevel( before, LevelText() );
}

// Every kind of object, put in with the editor's own operations: the level
// as built is the level as read back, from level XML and from a level
// picture, and test play starts from it.
TEST_F(LevelEditorTest, ALevelBuiltWithEveryKindOfObjectReadsBackAsItWasBuilt)
{
	Open();
	PointAt( 300, 200 );
	editor->AddBallAtMouse();
	PointAt( 760, 260 );
	editor->AddCollectableAtMouse();
	// A rope hung from a pin of the game, before the bodies drawn after it.
	PointAt( 620, 120 );
	editor->AddGamePinAtMouse();
	editor->SetRopeMode( true );
	Stroke( { CFloatPoint( 620, 120 ), CFloatPoint( 630, 200 ), CFloatPoint( 640, 280 ) } );
	editor->SetRopeMode( false );
	// A static ramp, a box that falls and a wall pin on the box.
	editor->SetDrawingStatic( true );
	Stroke( { CFloatPoint( 150, 420 ), CFloatPoint( 420, 520 ), CFloatPoint( 150, 540 ), CFloatPoint( 150, 425 ) } );
	editor->SetDrawingStatic( false );
	Stroke( { CFloatPoint( 470, 300 ), CFloatPoint( 551, 300 ), CFloatPoint( 551, 371 ), CFloatPoint( 470, 371 ), CFloatPoint( 470, 304 ) } );
	PointAt( 510, 335 );
	editor->AddWallPinAtMouse();
	// The editor's rocket and force arrow, and a drawing on the background.
	PointAt( 250, 640 );
	editor->ImportObjectAtMouse( "data/editor/rocket_object.xml" );
	PointAt( 820, 600 );
	editor->ImportObjectAtMouse( "data/editor/force_object.xml" );
	editor->SetDrawingToBackground( true );
	Stroke( { CFloatPoint( 80, 100 ), CFloatPoint( 200, 130 ), CFloatPoint( 260, 90 ) } );
	editor->SetDrawingToBackground( false );

	const std::string text = LevelText();
	for( const char* part : { "da_ball", "<Collectable", "<UserPin", "<RBody", "<WallPin", "da_rocket", "<ForceObject", "<BackgroundDrawing" } )
		EXPECT_NE( std::string::npos, text.find( part ) ) << part;

	for( const char* name : { "built.xml", "built.png" } )
	{
		ASSERT_TRUE( editor->SaveLevel( Scratch( name ) ) ) << name;
		const std::string built = LevelText();
		const float bounce = Balls().front()->GetShapeList()->m_restitution;
		ASSERT_TRUE( editor->LoadLevel( Scratch( name ) ) ) << name;
		SCOPED_TRACE( name );
		ExpectSameLevel( built, LevelText() );
		EXPECT_EQ( bounce, Balls().front()->GetShapeList()->m_restitution );
	}
	EXPECT_EQ( GameplayOptions().quilloBallRestitution, Balls().front()->GetShapeList()->m_restitution );

	const std::string built = LevelText();
	editor->ToggleSimulation();
	ExpectSameLevel( built, CompactText( Impl()->GetTestPlaySnapshot().Get() ) );
	editor->ToggleSimulation();
	ExpectSameLevel( built, LevelText() );
}

TEST_F(LevelEditorTest, AStrokeDrawnRedIsRedInTheSavedPicture)
{
	Open();
	editor->SetDrawColor( Color( 230, 20, 20, 255 ) );
	PointAt( 200, 300 );
	editor->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	for( int x = 200; x <= 800; x += 10 )
		PointAt( static_cast< float >( x ), 300.0f + static_cast< float >( ( x / 10 ) % 3 ) );
	editor->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	ASSERT_TRUE( editor->SaveLevel( Scratch( "red.png" ) ) );

	vorn::CPngImage picture;
	ASSERT_TRUE( vorn::ReadPngFile( Scratch( "red.png" ), picture ) );
	int red = 0;
	int blue = 0;
	for( std::size_t at = 0; at + 3 < picture.rgba.size(); at += 4 )
	{
		const int r = picture.rgba[ at ], g = picture.rgba[ at + 1 ], b = picture.rgba[ at + 2 ], a = picture.rgba[ at + 3 ];
		if( a > 128 && r > 150 && g < 110 && b < 110 )
			++red;
		if( a > 128 && b > 150 && r < 110 && g < 110 )
			++blue;
	}
	EXPECT_GT( red, 20 );
	EXPECT_EQ( 0, blue );
}

// A drawn body shows its ink where it was drawn, also once its level has
// been read again: the picture turns about the body's point, wherever the
// margins of its canvas lie.
TEST_F(LevelEditorTest, ADrawnBodyShowsWhereItWasDrawnAfterItsLevelIsReadAgain)
{
	Open();
	editor->SetDrawColor( Color( 230, 20, 20, 255 ) );
	// A triangle: its body's point lies a third of the way up, far from the
	// middle of its box.
	Stroke( { CFloatPoint( 300, 300 ), CFloatPoint( 700, 500 ), CFloatPoint( 300, 500 ), CFloatPoint( 300, 305 ) } );
	const std::vector< int > drawn = RedInkOnScreen();
	ASSERT_LT( drawn[ 0 ], drawn[ 2 ] );
	ASSERT_TRUE( editor->SaveLevel( Scratch( "triangle.png" ) ) );
	ASSERT_TRUE( editor->LoadLevel( Scratch( "triangle.png" ) ) );
	const std::vector< int > read = RedInkOnScreen();
	// The brush picks one of its grains for each stamp and scatters it by
	// under a pixel, so the edge of the strong ink moves by up to 3 pixels
	// between two rasterisations of one stroke; a picture placed by the
	// middle of its box instead of the body's point would be 33 pixels off
	// vertically and 67 across.
	for( int side = 0; side < 4; ++side )
		EXPECT_NEAR( drawn[ side ], read[ side ], 5 ) << "side " << side;
}

// A straight line shows its ink where it was drawn after a test run and
// once its level has been read again, fixed or falling, flat or slanted: a
// flat line's picture has no height to place its turning point by, so the
// body's point must lie on the line.
TEST_F(LevelEditorTest, AStraightLineShowsWhereItWasDrawnAfterATestRunAndOnceItsLevelIsReadAgain)
{
	struct SLine
	{
		const char* what;
		CFloatPoint to;
		bool fixed;
	};
	const SLine lines[] = {
		{ "flat and fixed", CFloatPoint( 400, 200 ), true },
		{ "slanted and fixed", CFloatPoint( 400, 300 ), true },
		{ "flat and falling", CFloatPoint( 400, 200 ), false },
	};
	for( const SLine& line : lines )
	{
		SCOPED_TRACE( line.what );
		Open();
		editor->SetDrawColor( Color( 230, 20, 20, 255 ) );
		editor->SetDrawingStatic( line.fixed );
		Stroke( { CFloatPoint( 300, 200 ), line.to } );
		editor->SetDrawingStatic( false );
		const std::vector< int > drawn = RedInkOnScreen();
		ASSERT_LT( drawn[ 0 ], drawn[ 2 ] );

		editor->ToggleSimulation();
		editor->ToggleSimulation();
		const std::vector< int > stopped = RedInkOnScreen();
		ASSERT_TRUE( editor->SaveLevel( Scratch( "line.png" ) ) );
		ASSERT_TRUE( editor->LoadLevel( Scratch( "line.png" ) ) );
		const std::vector< int > read = RedInkOnScreen();
		// As above, the ink's edges move by up to 3 pixels between two
		// rasterisations; the misplaced flat line was 200 pixels up.
		for( int side = 0; side < 4; ++side )
		{
			EXPECT_NEAR( drawn[ side ], stopped[ side ], 5 ) << "after the test run, side " << side;
			EXPECT_NEAR( drawn[ side ], read[ side ], 5 ) << "read again, side " << side;
		}
	}
}

TEST_F(LevelEditorTest, TheUploadSavesAPictureInThePerUserTemporaryFolderAndAsksForALoginFirst)
{
	Open();
	PointAt( 300, 300 );
	editor->AddBallAtMouse();
	// A service is named (and never reached): without one the game plays
	// offline. The client reads the server file of the working folder once.
	const std::filesystem::path repository = std::filesystem::current_path();
	const char* scratch = std::getenv( "TEST_TMPDIR" );
	const std::filesystem::path folder = std::filesystem::path( scratch ? scratch : "/tmp" ) / "leveleditor_upload";
	std::filesystem::create_directories( folder / "updates" );
	std::ofstream( folder / "updates/server.xml" ) << "<Server crypted=\"0\"><ServerAddress>http://127.0.0.1:9/</ServerAddress></Server>";
	CWebApiData::Delete();
	std::filesystem::current_path( folder );
	CWebApiData::GetSingleton();
	std::filesystem::current_path( repository );
	std::vector< std::string > lines;
	CWebInterface::GetSingleton()->SetLineRunner( [ &lines ]( const std::string& line ) { lines.push_back( line ); } );
	const bool uploaded = editor->UploadLevel();
	CWebApiData::Delete();
	ASSERT_TRUE( uploaded );
	CWebInterface::GetSingleton()->SetLineRunner( nullptr );

	// Nobody is logged in: the login first, the upload waits.
	ASSERT_EQ( 1u, lines.size() );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_login\")", lines.front() );
	std::smatch found;
	const std::string pending = CWebInterface::GetSingleton()->GetPendingLine();
	ASSERT_TRUE( std::regex_match( pending, found, std::regex( "Game::OpenPopUp\\(\"popup_upload\", \"(.*/temp/[0-9A-Za-z]{8}zql\\.png)\"\\)" ) ) )
		<< pending;
	const std::string file = found[ 1 ];
	EXPECT_EQ( vorn::CFileSystemUtils::GetTempPath( std::filesystem::path( file ).filename().string() ), file );
	vorn::CXmlNode* level = ReadLevelPngXml( file );
	EXPECT_NE( nullptr, level );
	vorn::ReleaseXmlNode( level );
	// The metadata were brought up to date for it, and the editor keeps its
	// own file name.
	EXPECT_EQ( std::string( GAME_VERSION ), Task()->GetLevelMetadata().gameVersion );
	EXPECT_EQ( std::string( EMPTY_LEVEL_FILE ), editor->GetFileName() );
	std::filesystem::remove( file );
	CWebInterface::Delete();
	CWebApiData::Delete();
}

} // end of anonymous namespace
} // end of namespace quillo
