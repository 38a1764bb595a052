// The Direct3D event task: SDL events into the event bridge, the pointer
// scaled to the internal screen, focus, cursors and the input waiter.
#include "vorn/gfx/d3d/taskeventd3d.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vorn/gfx/sdleventtaskfixture.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/kernel.h"

namespace vorn {
namespace {

using namespace test;
using Texts = std::vector< std::string >;

// Ties the shared SDL event cases to the Direct3D mapping between window and internal screen. That
// mapping sits in the CGlobalD3D singleton, so a size set by one test would still be there for the
// next unless it is put back.
class EventTaskD3DTest : public CSdlEventTaskTest
{
protected:
	void ResetScreenMapping() override
	{
		impl::CGlobalD3D::GetSingleton()->GetTransform() = impl::CGlobalD3D::CCoordinateTransform();
	}

	// Writes the window size straight into the mapping, with no resize event, so the listener
	// hears nothing of it. The internal size keeps its default.
	static void SetWindow(int width, int height)
	{
		impl::CGlobalD3D::CCoordinateTransform& transform = impl::CGlobalD3D::GetSingleton()->GetTransform();
		transform.myExternalWidth = width;
		transform.myExternalHeight = height;
	}
};

TEST(EventTaskD3DValues, ButtonsAndCharactersAsTheBridgeCarriesThem)
{
	ExpectButtonBitsAndKeyCharacters< CTaskEventD3D >();
}

TEST_F(EventTaskD3DTest, EventsReachTheBridge)
{
	// The task is used without Init here: HandleEvent alone is enough to reach the bridge and its
	// listener.
	CTaskEventD3D task;
	CHeardListener listener;
	task.HandleEvent( KeyEvent( SDL_KEYDOWN, SDLK_a, 97 ) );
	task.HandleEvent( KeyEvent( SDL_KEYUP, SDLK_a, 200 ) );
	// An accent composed with a dead key comes without a key.
	task.HandleEvent( KeyEvent( SDL_KEYDOWN, SDLK_UNKNOWN, 0xE9 ) );
	// Buttons arrive as bits, right as 4 and wheel down as 16. Button 7 has no bit, yet its press
	// is still told, as 0.
	task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT ) );
	task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELDOWN ) );
	task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, 7 ) );
	task.HandleEvent( ResizeEvent( 800, 600 ) );
	// Losing only the mouse focus tells the listener nothing, so the two focus events give a
	// single "blur".
	task.HandleEvent( FocusEvent( false, SDL_APPMOUSEFOCUS ) );
	task.HandleEvent( FocusEvent( false ) );
	// An event type the task has no use for must add nothing to the heard list.
	SDL_Event other = {};
	other.type = SDL_JOYAXISMOTION;
	task.HandleEvent( other );
	EXPECT_EQ( ( Texts{ "down 97 97", "up 97 200", "down 0 233", "press 4", "release 16", "press 0", "resize 800x600", "blur" } ), heard );
	EXPECT_FALSE( task.HasFocus() );

	CKernel* kernel = CKernel::GetSingleton();
	task.HandleEvent( QuitEvent() );
	EXPECT_TRUE( kernel->IsQuitting() );
	// The quit request stays on the kernel singleton, so it is deleted rather than left quitting.
	delete kernel;
}

// Positions and motions scale alike: x by internal over window width, y by
// internal over window height, cut toward zero.
TEST_F(EventTaskD3DTest, ThePointerIsScaledToTheInternalScreen)
{
	CTaskEventD3D task;
	CHeardListener listener;
	SetWindow( 2048, 1536 );
	// 1024 * 1024 / 2048 = 512 and 768 * 768 / 1536 = 384. The motion -3 becomes -1.5 and is cut
	// to -1; rounding down would give -2.
	task.HandleEvent( MotionEvent( 1024, 768, 2, -3 ) );
	SetWindow( 800, 600 );
	// 399 * 1024 / 800 = 510.72 gives 510, and 299 * 768 / 600 = 382.72 gives 382.
	task.HandleEvent( MotionEvent( 399, 299, 0, 0 ) );
	SetWindow( 1024, 768 );
	task.HandleEvent( MotionEvent( 1023, 767, 5, -5 ) );
	EXPECT_EQ( ( Texts{ "move 512,384", "rel 1,-1", "move 510,382", "rel 0,0", "move 1023,767", "rel 5,-5" } ), heard );
}

// Focus lost and found without its event is still told once.
TEST_F(EventTaskD3DTest, ARegainedFocusIsNoticedWithoutItsEvent)
{
	CTaskEventD3D task;
	CHeardListener listener;
	task.HandleEvent( FocusEvent( false ) );
	heard.clear();
	// The first Update finds the focus back and tells it; the second must stay silent.
	task.Update();
	task.Update();
	EXPECT_EQ( Texts{ "focus" }, heard ) << "SDL says the window has the focus";
	EXPECT_TRUE( task.HasFocus() );
}

TEST_F(EventTaskD3DTest, TheFramesPumpDrainsTheQueue)
{
	CTaskEventD3D task;
	CHeardListener listener;
	SDL_Event key = KeyEvent( SDL_KEYDOWN, SDLK_b, 98 );
	// SDL copies the event into its queue, so one variable can be pushed twice. A single Update
	// has to take both.
	SDL_PushEvent( &key );
	SDL_PushEvent( &key );
	task.Update();
	EXPECT_EQ( ( Texts{ "down 98 98", "down 98 98" } ), heard );
	task.Update();
	EXPECT_EQ( 2u, heard.size() );
}

TEST_F(EventTaskD3DTest, CursorsAreBuiltOncePerKind)
{
	CTaskEventD3D task;
	task.SetCursor( 1 );
	task.SetCursor( 1 );
	EXPECT_EQ( 1, task.GetCursorsBuilt() );
	task.SetCursor( 0 );
	EXPECT_EQ( 1, task.GetCursorsBuilt() ) << "kind 0 leaves the arrow on screen";
	// Kind 1 was built before, but coming back to it from kind 0 builds it anew.
	task.SetCursor( 1 );
	EXPECT_EQ( 2, task.GetCursorsBuilt() );
	task.SetCursor( 12 );
	EXPECT_EQ( 12, task.GetCursorKind() );
	EXPECT_EQ( 2, task.GetCursorsBuilt() ) << "no shape beyond the nine";
	// Eight more kinds on top of the two cursors built so far make 10.
	for( int kind = 2; kind <= 9; ++kind )
		task.SetCursor( kind );
	EXPECT_EQ( 10, task.GetCursorsBuilt() );
}

TEST_F(EventTaskD3DTest, StartAttachesToTheBridgeAndTheKernel)
{
	CKernel* kernel = CKernel::GetSingleton();
	CTaskEventD3D* task = new CTaskEventD3D;
	ASSERT_TRUE( task->Init() );
	EXPECT_EQ( task, CEventBridge::GetSingleton()->GetMouseHardware() );
	EXPECT_EQ( task, kernel->GetInputWaiter() );
	// A cursor set on the bridge is passed on to the attached task.
	CEventBridge::GetSingleton()->SetCursor( 3 );
	EXPECT_EQ( 3, task->GetCursorKind() );
	task->OnKill();
	EXPECT_EQ( nullptr, CEventBridge::GetSingleton()->GetMouseHardware() );
	EXPECT_EQ( nullptr, kernel->GetInputWaiter() );
	delete task;
	delete kernel;
}

} // namespace
} // end of namespace vorn
