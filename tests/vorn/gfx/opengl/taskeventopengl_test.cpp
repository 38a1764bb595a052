#include "vorn/gfx/opengl/taskeventopengl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vorn/gfx/sdleventtaskfixture.h"
#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/x11filedrop.h"
#include "vorn/gfx/x11widecharacters.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/tasks/taskloader.h"

namespace vorn {
namespace {

using namespace test;

class EventTaskTest : public CSdlEventTaskTest
{
protected:
	void ResetScreenMapping() override { impl::CGlobalOpenGL::GetSingleton()->transform = CCoordinateTransform(); }
};

TEST(EventTaskValues, ButtonsAndCharactersAsTheBridgeCarriesThem)
{
	ExpectButtonBitsAndKeyCharacters< CTaskEventOpenGL >();
}

TEST_F(EventTaskTest, StartingReportsAGainedFocusToEarlierListeners)
{
	CHeardListener listener;
	CTaskEventOpenGL task;
	EXPECT_EQ( ( std::vector< std::string >{ "blur", "focus" } ), heard );
}

TEST_F(EventTaskTest, KeysButtonsAndResizesReachTheBridge)
{
	CTaskEventOpenGL task;
	CHeardListener listener;
	task.HandleEvent( KeyEvent( SDL_KEYDOWN, SDLK_a, 97 ) );
	task.HandleEvent( KeyEvent( SDL_KEYUP, SDLK_a, 200 ) );
	// An accent composed with a dead key comes without a key.
	task.HandleEvent( KeyEvent( SDL_KEYDOWN, SDLK_UNKNOWN, 0xE9 ) );
	for( Uint8 button = 1; button <= 5; ++button )
	{
		task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, button ) );
		task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONUP, button ) );
	}
	task.HandleEvent( ResizeEvent( 800, 600 ) );

	EXPECT_EQ( ( std::vector< std::string >{ "down 97 97", "up 97 200", "down 0 233",
		"press 1", "release 1", "press 2", "release 2", "press 4", "release 4", "press 8", "release 8", "press 16", "release 16",
		"resize 800x600" } ), heard );
}

// A release ends the press that was passed on, by the physical key,
// whatever the key means by then: the layout changed while it was held, or
// a typing tool lent a spare key a letter for one press. A press of a key
// still down is its own repeat; keys held when the focus went count as
// released.
TEST_F(EventTaskTest, AReleaseEndsThePressOfItsPhysicalKey)
{
	const SDL_Event yDown = KeyEvent( SDL_KEYDOWN, SDLK_y, 'y', 29 );
	const SDL_Event zDown = KeyEvent( SDL_KEYDOWN, SDLK_z, 'z', 29 );
	const SDL_Event zUp = KeyEvent( SDL_KEYUP, SDLK_z, 0, 29 );
	const SDL_Event eAcuteDown = KeyEvent( SDL_KEYDOWN, SDLK_WORLD_73, 0xE9, 8 );
	const SDL_Event spareUp = KeyEvent( SDL_KEYUP, SDLK_UNKNOWN, 0, 8 );
	const struct
	{
		const char* what;
		std::vector< SDL_Event > events;
		std::vector< std::string > heard;
	} cases[] = {
		{ "another layout at the release", { yDown, zUp }, { "down 121 121", "up 121 0" } },
		{ "a spare key lent a letter", { eAcuteDown, spareUp, eAcuteDown, spareUp }, { "down 233 233", "up 233 0", "down 233 233", "up 233 0" } },
		{ "a press of a key still down", { yDown, zDown, zUp, zDown }, { "down 121 121", "up 121 0", "down 122 122" } },
		{ "a key held when the focus went", { yDown, FocusEvent( false ), FocusEvent( true ), zDown, zUp },
			{ "down 121 121", "blur", "focus", "down 122 122", "up 122 0" } },
		{ "two keys held", { KeyEvent( SDL_KEYDOWN, SDLK_a, 'a', 38 ), yDown, KeyEvent( SDL_KEYUP, SDLK_q, 0, 38 ), zUp },
			{ "down 97 97", "down 121 121", "up 97 0", "up 121 0" } },
		{ "a release of a key not held", { zUp, KeyEvent( SDL_KEYUP, SDLK_a, 0, 0 ) }, { "up 122 0", "up 97 0" } },
	};
	for( const auto& c : cases )
	{
		CTaskEventOpenGL task;
		CHeardListener listener;
		heard.clear();
		for( const SDL_Event& event : c.events )
			task.HandleEvent( event );
		EXPECT_EQ( c.heard, heard ) << c.what;
	}
}

// A press whose character lies beyond SDL's 16 bits never comes from SDL,
// only its release: noted as X handed it over, it reaches the bridge just
// before that release, once for each press, and not after the focus went.
TEST_F(EventTaskTest, ACharacterBeyondSixteenBitsComesWithItsKeysRelease)
{
	const int spareKey = 8;
	const SDL_Event spareUp = KeyEvent( SDL_KEYUP, SDLK_UNKNOWN, 0, spareKey );
	const SDL_Event xDown = KeyEvent( SDL_KEYDOWN, SDLK_x, 'x', 53 );
	const SDL_Event xUp = KeyEvent( SDL_KEYUP, SDLK_x, 0, 53 );
	const struct
	{
		const char* what;
		std::vector< int > noted;
		std::vector< SDL_Event > events;
		std::vector< std::string > heard;
	} cases[] = {
		{ "an emoji", { 0x1F600 }, { spareUp }, { "down 0 128512", "up 0 0" } },
		{ "a key held until it repeated", { 0x1F600, 0x1F600 }, { spareUp, spareUp }, { "down 0 128512", "up 0 0", "up 0 0" } },
		{ "the spare key lent two letters in turn", { 0x10348 }, { spareUp, spareUp, KeyEvent( SDL_KEYDOWN, SDLK_UNKNOWN, 0x4E2D, spareKey ), spareUp },
			{ "down 0 66376", "up 0 0", "up 0 0", "down 0 20013", "up 0 0" } },
		{ "another key between", { 0x1F600 }, { xDown, xUp, spareUp }, { "down 120 120", "up 120 0", "down 0 128512", "up 0 0" } },
		{ "the focus went before the release", { 0x1F600 }, { FocusEvent( false ), FocusEvent( true ), spareUp },
			{ "blur", "focus", "up 0 0" } },
		{ "nothing noted", {}, { spareUp }, { "up 0 0" } },
	};
	for( const auto& c : cases )
	{
		CTaskEventOpenGL task;
		CHeardListener listener;
		CX11WideCharacters::ForgetAll();
		for( int character : c.noted )
			CX11WideCharacters::Note( spareKey, character );
		heard.clear();
		for( const SDL_Event& event : c.events )
			task.HandleEvent( event );
		EXPECT_EQ( c.heard, heard ) << c.what;
	}
	CX11WideCharacters::ForgetAll();
}

// A noted press does not wait for its key's release: once the frame's
// events have gone, it goes, while the key is still held. Its repeats while
// held do not, as no other key's do; a press after the release does.
TEST_F(EventTaskTest, ACharacterBeyondSixteenBitsGoesOnceTheFramesEventsHaveGone)
{
	const int spareKey = 8;
	CTaskEventOpenGL task;
	CHeardListener listener;
	CX11WideCharacters::ForgetAll();
	heard.clear();
	CX11WideCharacters::Note( spareKey, 0x1F600 );
	task.Update();
	EXPECT_EQ( ( std::vector< std::string >{ "down 0 128512" } ), heard ) << "while the key is held";
	CX11WideCharacters::Note( spareKey, 0x1F600 );
	task.Update();
	task.HandleEvent( KeyEvent( SDL_KEYUP, SDLK_UNKNOWN, 0, spareKey ) );
	EXPECT_EQ( ( std::vector< std::string >{ "down 0 128512", "up 0 0" } ), heard ) << "its repeat";
	CX11WideCharacters::Note( spareKey, 0x10348 );
	task.Update();
	EXPECT_EQ( ( std::vector< std::string >{ "down 0 128512", "up 0 0", "down 0 66376" } ), heard ) << "pressed again";
	CX11WideCharacters::ForgetAll();
}

// X names a Unicode character by its code point plus 0x1000000; those SDL
// hands over itself (up to U+FFFF) and the other symbols are none of the
// notes'.
TEST(EventTaskValues, OnlyCharactersBeyondSixteenBitsAreTakenFromX)
{
	const unsigned long symbols[][ 2 ] = { { 0x101F600, 0x1F600 }, { 0x1010000, 0x10000 }, { 0x110FFFF, 0x10FFFF },
										   { 0x100FFFF, 0 }, { 0x1004E2D, 0 }, { 0x1110000, 0 }, { 0x61, 0 }, { 0xFF0D, 0 }, { 0, 0 } };
	for( const auto& s : symbols )
		EXPECT_EQ( static_cast< int >( s[ 1 ] ), CX11WideCharacters::WideCharacter( s[ 0 ] ) ) << std::hex << s[ 0 ];
}

TEST_F(EventTaskTest, PointerIsMappedIntoTheLetterboxedVirtualScreen)
{
	CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	transform.externalWidth = 960;
	transform.externalHeight = 720;
	transform.xOffset = 160;
	CTaskEventOpenGL task;
	CHeardListener listener;

	task.HandleEvent( MotionEvent( 160, 0, 15, -30 ) );
	task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT ) );
	EXPECT_EQ( ( std::vector< std::string >{ "move 0,0", "rel 16,-32", "press 1" } ), heard );
}

// SDL knows the pointer only from motion. A pointer that rests where the
// window came, unmoved, is asked of the window system before the first
// button, so that the press lands where the pointer is; once the pointer is
// known, nothing is asked again. Without an answer the button goes alone.
int pointerQueries = 0;
bool pointerAnswers = true;
bool RestingPointer(int& x, int& y)
{
	++pointerQueries;
	x = 160 + 15 * 10;
	y = 15 * 20;
	return pointerAnswers;
}

TEST_F(EventTaskTest, APointerRestingSinceTheWindowCameIsAskedForAtTheFirstButton)
{
	CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	transform.externalWidth = 960;
	transform.externalHeight = 720;
	transform.xOffset = 160;
	const CSdlEventTask::PointerQuery before = CSdlEventTask::SetPointerQuery( &RestingPointer );
	const struct
	{
		bool movedFirst;
		bool answers;
		std::vector< std::string > heard;
		int queries;
	} cases[] = {
		{ false, true, { "move 160,320", "rel 0,0", "press 1", "release 1", "press 1" }, 1 },
		{ false, false, { "press 1", "release 1", "press 1" }, 3 },
		{ true, true, { "move 0,0", "rel 16,-32", "press 1", "release 1", "press 1" }, 0 },
	};
	for( const auto& c : cases )
	{
		pointerQueries = 0;
		pointerAnswers = c.answers;
		heard.clear();
		CTaskEventOpenGL task;
		CHeardListener listener;
		heard.clear();
		if( c.movedFirst )
			task.HandleEvent( MotionEvent( 160, 0, 15, -30 ) );
		task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT ) );
		task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT ) );
		task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT ) );
		EXPECT_EQ( c.heard, heard );
		EXPECT_EQ( c.queries, pointerQueries );
	}
	CSdlEventTask::SetPointerQuery( before );
}

// A new window size maps the window's pixels anew, and a screen that opens
// asks where the pointer is: the listeners hear where it rests in the new
// picture, asked of the window system, or else where SDL last saw it; a
// pointer never seen nor answered is not reported.
TEST_F(EventTaskTest, ThePointerIsReportedAnewAfterAResizeAndWhenAScreenAsks)
{
	const CSdlEventTask::PointerQuery before = CSdlEventTask::SetPointerQuery( &RestingPointer );
	const struct
	{
		const char* what;
		bool moved;
		bool answers;
		std::vector< std::string > heard;
	} cases[] = {
		{ "answered", true, true, { "move 396,384", "rel 0,0" } },
		{ "unanswered, seen", true, false, { "move 512,384", "rel 0,0" } },
		{ "answered, never seen", false, true, { "move 396,384", "rel 0,0" } },
		{ "unanswered, never seen", false, false, {} },
	};
	for( bool resize : { true, false } )
	{
		for( const auto& c : cases )
		{
			ResetScreenMapping();
			pointerAnswers = c.answers;
			CTaskEventOpenGL task;
			task.Init();
			CHeardListener listener;
			if( c.moved )
				task.HandleEvent( MotionEvent( 400, 300, 4, 3 ) );
			heard.clear();
			// The window task's new video mode: 800 x 600 pixels show the
			// 1024 x 768 screen.
			CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
			transform.externalWidth = 800;
			transform.externalHeight = 600;
			if( resize )
				CEventBridge::GetSingleton()->OnResize( 800, 600 );
			else
				CEventBridge::GetSingleton()->ReportPointer();
			// The listener came after the task: it hears the resize last.
			std::vector< std::string > expected = c.heard;
			if( resize )
				expected.push_back( "resize 800x600" );
			EXPECT_EQ( expected, heard ) << c.what << ( resize ? ", resized" : ", asked" );
			task.OnKill();
		}
	}
	CSdlEventTask::SetPointerQuery( before );
}

TEST_F(EventTaskTest, CloseButtonEndsTheFrame)
{
	if( CKernel::HasSingleton() )
		delete CKernel::GetSingleton();
	CTaskEventOpenGL task;
	task.HandleEvent( QuitEvent() );
	EXPECT_TRUE( CKernel::GetSingleton()->IsQuitting() );
	delete CKernel::GetSingleton();
}

TEST_F(EventTaskTest, LostFocusIsReportedOnceAndRegainedByTheProbe)
{
	CTaskEventOpenGL task;
	CHeardListener listener;
	task.HandleEvent( FocusEvent( false, SDL_APPMOUSEFOCUS ) );
	EXPECT_TRUE( heard.empty() );

	task.HandleEvent( FocusEvent( false ) );
	EXPECT_EQ( std::vector< std::string >{ "blur" }, heard );

	// The gain's event never comes, but SDL's own state has the focus.
	ASSERT_NE( 0, SDL_GetAppState() & SDL_APPINPUTFOCUS );
	task.Update();
	task.Update();
	EXPECT_EQ( ( std::vector< std::string >{ "blur", "focus" } ), heard );
}

TEST_F(EventTaskTest, CursorShapesAreBuiltOncePerChange)
{
	CTaskEventOpenGL task;
	task.Init();
	EXPECT_EQ( &task, CEventBridge::GetSingleton()->GetMouseHardware() );

	struct Step { int kind; int built; };
	const Step steps[] = { { 1, 1 }, { 1, 1 }, { 0, 1 }, { 1, 2 }, { 9, 3 }, { 5, 4 }, { 5, 4 } };
	for( const Step& step : steps )
	{
		CEventBridge::GetSingleton()->SetCursor( step.kind );
		EXPECT_EQ( step.kind, task.GetCursorKind() );
		EXPECT_EQ( step.built, task.GetCursorsBuilt() ) << "after kind " << step.kind;
	}

	task.OnKill();
	EXPECT_EQ( nullptr, CEventBridge::GetSingleton()->GetMouseHardware() );
	CEventBridge::GetSingleton()->SetCursor( 2 );
	EXPECT_EQ( 5, task.GetCursorKind() );
}

TEST(OpenGLLibrary, TaskLoadRegistersTheThreeTaskTypes)
{
	TaskLoad( "opengl" );
	const CTaskFactory::MakerRegistry& makers = CTaskFactory::GetSingleton()->GetMakers();
	for( const char* type : { "window", "event", "gfx" } )
		EXPECT_TRUE( makers.IsRegistered( type ) ) << type;
	EXPECT_TRUE( makers.IsRegistered( "gfxtest" ) );
}

TEST(FileDropList, FirstLocalPathOfAUriList)
{
	struct Case { std::string list; std::string path; };
	const Case cases[] = {
		{ "file:///home/ann/level%201.png\r\nfile:///tmp/b.png\r\nfile:///tmp/c.png\r\n", "/home/ann/level 1.png" },
		{ "# comment\r\nfile:///tmp/x.png", "/tmp/x.png" },
		{ "file://laptop/tmp/y.png\n", "/tmp/y.png" },
		{ "http://example.invalid/z.png\r\n", "" },
		{ "file:///tmp/evil%00.png\r\n", "" },
		{ "file:///tmp/odd%zz.png", "/tmp/odd%zz.png" },
		{ "", "" },
		{ "file://nohost", "" },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.path, CX11FileDrop::FirstPathOfUriList( c.list ) ) << c.list;
}

} // namespace
} // namespace vorn
