#ifndef TESTS_QUILLO_FULL_LEVELEDITORTESTFIXTURE_H
#define TESTS_QUILLO_FULL_LEVELEDITORTESTFIXTURE_H

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/blackfader.h"
#include "quillo_full/brushfile.h"
#include "quillo_full/camera.h"
#include "quillo_full/cheapmousecontroller.h"
#include "quillo_full/cheapwidget.h"
#include "quillo_full/editorgui.h"
#include "quillo_full/leveleditor.h"
#include "quillo_full/leveleditorimpl.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/slowdrawer.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "vorn/eventbridge.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/mouse.h"
#include "vorn/playbacktimer.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/timer/timer.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {
namespace test {

// The level editor on the in-memory back end that paints, run in the
// repository's folder so that the game's own editor files, sprites, levels
// and locale are read; the brush pictures carry their real pixels, so that
// level pictures can be made. The application clock is in the test's hand
// and the camera stays where it is unless a test asks for the editor's
// camera moves. Files the tests write go to a scratch folder of their own.
class CLevelEditorTest : public CDrawingTest
{
protected:
	void SetUp() override
	{
		CDrawingTest::SetUp();
		// The brush's grain and scatter come from both random generators,
		// which start from the clock: seeded alike in every test, a picture
		// and the checks on its ink repeat from run to run, whichever tests
		// ran before it in the program.
		vorn::CRandomSeed( 20261 );
		vorn::SeedRandomInt( 20261 );
		vorn::CGlobalAppTimer::GetSingleton();
		clock = new vorn::CPlaybackTimer;
		clock->SetTime( 100000000 );
		vorn::SetGlobalTimerImpl( clock );
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
		vorn::CEventBridge::GetSingleton()->SetMouseHardware( &hardware );
		GameplayOptions().editorZoomCamera = false;
		for( int i = 1; i <= 6; ++i )
			AddGamePicture( "data/gfx/quillo_brush_0" + std::to_string( i ) + ".png" );
		// The toolbars' pictures give their buttons their sizes.
		for( const auto& entry : std::filesystem::directory_iterator( "data/gfx/editor" ) )
			if( entry.path().extension() == ".png" )
				AddGamePicture( "data/gfx/editor/" + entry.path().filename().string() );

		scratch = std::filesystem::path( ::testing::TempDir() ) / "leveleditor";
		std::filesystem::remove_all( scratch );
		std::filesystem::create_directories( scratch );
	}

	void TearDown() override
	{
		editor.reset();
		// A fade the test started (the editor's quit) holds a picture of this
		// test's back end; the next test's fade would find it.
		delete GetBlackFaderJob();
		if( CMouseCursor::HasSingleton() )
			delete CMouseCursor::GetSingleton();
		if( vorn::CMouse::HasSingleton() )
			delete vorn::CMouse::GetSingleton();
		if( vorn::ui::CDesktopWidget::HasSingleton() )
			delete vorn::ui::CDesktopWidget::GetSingleton();
		vorn::ui::SetFocusedWidget( nullptr );
		vorn::ui::SetHoveredWidget( nullptr );
		vorn::CEventBridge::GetSingleton()->SetMouseHardware( nullptr );
		SetGlobalEditorMode( false );
		SetDrawSlowly( false, GetSlowDrawingTime() );
		GameplayOptions() = COptionsGameplay();
		CCamera::GetSingleton()->SetScale( 1 );
		CCamera::GetSingleton()->SetAngle( 0 );
		CCamera::GetSingleton()->SetOffset( CFloatPoint( 512, 384 ) );
		std::filesystem::remove_all( scratch );
		vorn::SetGlobalTimerImpl( new vorn::CGlobalTimerImplTimeH );
		clock = nullptr;
		CDrawingTest::TearDown();
	}

	void Open(const std::string& level = EMPTY_LEVEL_FILE)
	{
		editor.reset( new CLevelEditor( level ) );
	}

	CLevelEditor::CLevelEditorImpl* Impl() { return editor->GetImpl(); }
	CPhysicsTask* Task() { return editor->GetPhysicsTask(); }
	CEditorGui* Gui() { return Impl()->GetControls(); }

	// A picture of the data folder, loaded with its own pixels.
	void AddGamePicture(const std::string& file)
	{
		vorn::CPngImage picture;
		ASSERT_TRUE( vorn::ReadPngFile( file, picture ) ) << file;
		std::vector< vorn::CColor< unsigned char > > pixels;
		for( std::size_t at = 0; at + 3 < picture.rgba.size(); at += 4 )
			pixels.emplace_back( picture.rgba[ at ], picture.rgba[ at + 1 ], picture.rgba[ at + 2 ], picture.rgba[ at + 3 ] );
		paint->AddPicture( file, picture.width, picture.height, pixels );
	}

	// The player's pointer: the editor and the buttons both hear it, the
	// buttons in display pixels (the camera shows the scene as it is here).
	void Move(int x, int y)
	{
		editor->OnMouseMove( CFloatPoint( static_cast< float >( x ), static_cast< float >( y ) ) );
		Gui()->GetButtonMouse()->OnMouseMove( x, y );
	}
	void Press()
	{
		editor->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		Gui()->GetButtonMouse()->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	}
	void Release()
	{
		editor->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
		Gui()->GetButtonMouse()->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	}

	// The middle of a toolbar icon.
	static CIntPoint IconMiddle(const CCheapWidget* icon)
	{
		const vorn::CRect< int > rect = icon->GetSprite()->GetRect();
		return CIntPoint( rect.x + rect.w / 2, rect.y + rect.h / 2 );
	}

	// A hand takes hold of a toolbar icon: a press on its middle (or on
	// the point given) and a nudge of two pixels, each heard at a frame.
	// Answers the point pressed.
	CIntPoint TakeIcon(const CCheapWidget* icon) { return TakeIconAt( IconMiddle( icon ) ); }
	CIntPoint TakeIconAt(const CIntPoint& at)
	{
		Move( at.x, at.y );
		Frame();
		Press();
		Frame();
		Move( at.x + 2, at.y );
		Frame();
		return at;
	}

	// ... and carries what it took out to the point in six moves, a frame
	// after each, and lets go there.
	void DragIconTo(const CCheapWidget* icon, const CIntPoint& to) { DragIconFrom( IconMiddle( icon ), to ); }
	void DragIconFrom(const CIntPoint& at, const CIntPoint& to)
	{
		const CIntPoint from = TakeIconAt( at );
		for( int step = 1; step <= 6; ++step )
		{
			Move( from.x + ( to.x - from.x ) * step / 6, from.y + ( to.y - from.y ) * step / 6 );
			Frame();
		}
		Release();
	}

	void Advance(unsigned int ms) { clock->SetTime( clock->GetTime() + ms ); }

	// One frame of the editor after the time.
	void Frame(unsigned int ms = 20)
	{
		Advance( ms );
		editor->Update();
	}

	std::string Scratch(const std::string& name) const { return ( scratch / name ).string(); }

	// Puts the editor's pointer on a screen point.
	void PointAt(float x, float y) { editor->OnMouseMove( CFloatPoint( x, y ) ); }

	// A left-button stroke through the screen points, in steps of a few
	// pixels as a hand draws it (or drags along).
	void Stroke(const std::vector< CFloatPoint >& points)
	{
		PointAt( points.front().x, points.front().y );
		editor->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		for( std::size_t i = 1; i < points.size(); ++i )
		{
			const CFloatPoint from = points[ i - 1 ];
			const CFloatPoint to = points[ i ];
			for( int step = 1; step <= 8; ++step )
				PointAt( from.x + ( to.x - from.x ) * static_cast< float >( step ) / 8.0f,
					from.y + ( to.y - from.y ) * static_cast< float >( step ) / 8.0f );
		}
		editor->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	}

	static std::string CompactText(vorn::CXmlNode* node)
	{
		std::ostringstream text;
		vorn::CXmlStreamHandler writer;
		writer.SetCompact( true );
		writer.WriteNode( node, text );
		return text.str();
	}

	// The level as the editor would save it.
	std::string LevelText()
	{
		vorn::CXmlNode* level = Task()->GetLevelXml();
		const std::string text = CompactText( level );
		vorn::ReleaseXmlNode( level );
		return text;
	}

	// Level texts are long: a difference is shown where it starts.
	static void ExpectSameLevel(const std::string& expected, const std::string& actual)
	{
		if( expected == actual )
			return;
		const auto at = std::mismatch( expected.begin(), expected.end(), actual.begin(), actual.end() );
		const std::size_t from = static_cast< std::size_t >( at.first - expected.begin() );
		const std::size_t start = from > 80 ? from - 80 : 0;
		ADD_FAILURE() << "the levels differ at " << from << ":\n  expected ..." << expected.substr( start, 240 )
			<< "\n  actual   ..." << actual.substr( start, 240 );
	}

	vorn::CPlaybackTimer* clock = nullptr;
	CMouseHardwareProbe hardware;
	std::filesystem::path scratch;
	std::unique_ptr< CLevelEditor > editor;
};

} // end of namespace test
} // end of namespace quillo

#endif
