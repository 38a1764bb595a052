#ifndef TESTS_QUILLO_FULL_GAMEPLAYTESTFIXTURE_H
#define TESTS_QUILLO_FULL_GAMEPLAYTESTFIXTURE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quillo_full/brushfile.h"
#include "quillo_full/camera.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/options/globaloptions.h"
#include "tests/vorn/gfx/brush/painttestfixture.h"
#include "vorn/eventbridge.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/mouse.h"
#include "vorn/playbacktimer.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {
namespace test {

// The system pointer as the cursor shows and hides it.
class CMouseHardwareProbe : public vorn::IMouseHardware
{
public:
	void ShowCursor() override { calls.push_back( "show" ); }
	void HideCursor() override { calls.push_back( "hide" ); }
	void SetCursor(int kind) override {}
	void GrabInput(bool grab) override {}

	std::vector< std::string > calls;
};

// The in-memory back end that paints as the shipped ones do, a data folder of
// the test's own as the working folder (a dot brush as the drawing brush, a
// sprite for every cursor and the kick bar, a colour scheme), the level
// camera, and the application clock in the test's hand.
class CGameplayTest : public vorn::test::CPaintTest
{
protected:
	void SetUp() override
	{
		vorn::test::CPaintTest::SetUp();
		// The application clock runs from the start, as in the program.
		vorn::CGlobalAppTimer::GetSingleton();
		clock = new vorn::CPlaybackTimer;
		// Far ahead of the real clock, so that timers made before keep
		// running forward.
		clock->SetTime( 100000000 );
		vorn::SetGlobalTimerImpl( clock );

		myOldFolder = std::filesystem::current_path();
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		myFolder = std::filesystem::path( scratch ? scratch : std::filesystem::temp_directory_path().string() ) / "gameplay";
		std::filesystem::remove_all( myFolder );
		std::filesystem::create_directories( myFolder / "data" / "gfx" );
		std::filesystem::current_path( myFolder );
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
		vorn::CEventBridge::GetSingleton()->SetMouseHardware( &hardware );

		paint->AddAlphaPicture( "data/gfx/dot.png", 3, 3, std::vector< int >( 9, 255 ) );
		Write( DEFAULT_BRUSH_FILE, "<Brush type=\"brush_normal_alpha\"><BrushImage image_file=\"data/gfx/dot.png\"/><Repeat>1</Repeat></Brush>" );
		const char* const cursors[] = { "cursor_draw", "cursor_color", "cursor_kickball", "cursor_cantkickball", "cursor_arrow",
			"cursor_rope", "cursor_rope_color" };
		for( const char* cursor : cursors )
			AddDataSprite( std::string( "data/gfx/" ) + cursor + ".xml", std::string( "data/gfx/" ) + cursor + ".png", 32, 32 );
		AddDataSprite( "data/gfx/ballkick_bar.xml", "data/gfx/ballkick_bar.png", 200, 20 );
		Write( "data/gfx/game_colors.xml", "<ColorScheme><CurrentColor>0</CurrentColor>"
			"<Color r=\"200\" g=\"10\" b=\"20\" a=\"255\"/><Color r=\"10\" g=\"200\" b=\"20\" a=\"255\"/>"
			"<Color r=\"10\" g=\"20\" b=\"200\" a=\"255\"/></ColorScheme>" );
	}

	void TearDown() override
	{
		if( CMouseCursor::HasSingleton() )
			delete CMouseCursor::GetSingleton();
		if( vorn::CMouse::HasSingleton() )
			delete vorn::CMouse::GetSingleton();
		vorn::CEventBridge::GetSingleton()->SetMouseHardware( nullptr );
		GameplayOptions() = COptionsGameplay();
		DebugOptions() = COptionsDebug();
		GameOptions() = COptionsGame();
		ClearBrushCache();
		std::filesystem::current_path( myOldFolder );
		std::filesystem::remove_all( myFolder );
		vorn::SetGlobalTimerImpl( new vorn::CGlobalTimerImplTimeH );
		clock = nullptr;
		vorn::test::CPaintTest::TearDown();
	}

	// Every frame draws every sprite, so that a test sees all that shows.
	void DrawEverySprite() { vorn::CScreenLayer::GetSingleton()->SetStrategy( new vorn::CScreenLayerImmediateMode ); }

	// Moves the application clock on.
	void Advance(unsigned int ms) { clock->SetTime( clock->GetTime() + ms ); }

	static void Write(const std::string& name, const std::string& text)
	{
		std::ofstream( name ) << text;
	}

	// A sprite file of the data folder that shows an image of the size.
	void AddDataSprite(const std::string& name, const std::string& image, int w, int h)
	{
		std::ofstream( image ) << "image";
		factory->AddImage( image, w, h );
		Write( name, "<Sprite type=\"sprite_base\"><ImageFilename>" + image + "</ImageFilename></Sprite>" );
	}

	vorn::CPlaybackTimer* clock = nullptr;
	CMouseHardwareProbe hardware;

private:
	std::filesystem::path myOldFolder;
	std::filesystem::path myFolder;
};

} // namespace test
} // namespace quillo

#endif
