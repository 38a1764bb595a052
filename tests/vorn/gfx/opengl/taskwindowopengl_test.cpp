/*
 * Starts the window task under a video driver name that SDL does not have, then sends it
 * fullscreen and resize requests while watching the log and SDL's video surface.
 */
#include "vorn/gfx/opengl/taskwindowopengl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/vorn/tasks/logcapture.h"
#include "vorn/eventbridge.h"

namespace vorn {
namespace {

// Without a video driver the window task says why, stays paused and leaves
// every later request harmless.
TEST(WindowTaskWithoutVideo, FailedStartIsLoggedAndLaterRequestsDoNothing)
{
	setenv( "SDL_VIDEODRIVER", "no_such_video_driver", 1 );
	test::CLogCapture log;
	CTaskWindowOpenGL* window = new CTaskWindowOpenGL;
	EXPECT_FALSE( window->Init( nullptr ) );
	EXPECT_TRUE( log.Contains( "Error on initialing video or timer." ) );
	EXPECT_TRUE( log.Contains( "Exiting on error " ) );
	EXPECT_FALSE( log.Contains( "Initializing video [OK]" ) );

	// Counted after the failed start, so that a mode change that logs anything raises the number.
	const size_t lines = log.Lines().size();
	window->SetFullscreen( 1 );
	window->ToggleFullscreen();
	CEventBridge::GetSingleton()->OnResize( 800, 600 );
	EXPECT_EQ( lines, log.Lines().size() ) << "no screen mode is tried without video";
	EXPECT_EQ( nullptr, SDL_GetVideoSurface() );

	delete window;
	// The bridge outlives the task; a resize sent now would reach a listener left registered.
	CEventBridge::GetSingleton()->OnResize( 640, 480 );
	unsetenv( "SDL_VIDEODRIVER" );
	SDL_Quit();
}

} // namespace
} // namespace vorn
