#ifndef TESTS_VORN_UI_UITESTFIXTURE_H
#define TESTS_VORN_UI_UITESTFIXTURE_H

#include <string>
#include <vector>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/ui/uireset.h"
#include "vorn/playbacktimer.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/uimouse.h"
#include "vorn/ui/widgetrouting.h"

namespace vorn {
namespace test {

// A sprite that notes the animations it is asked to play.
class CAnimationProbe : public CSprite
{
public:
	void PlayAnimation(const std::string& name) override { played.push_back( name ); }
	std::vector< std::string > played;
};

// A ui mouse that notes the cursors asked for.
class CMouseProbe : public ui::IMouse
{
public:
	ui::CPoint GetPosition() const override { return ui::CPoint(); }
	ui::CPoint GetRelativeMotion() const override { return ui::CPoint(); }
	int GetButtons() const override { return 0; }
	void HideCursor() override {}
	void ShowCursor() override {}
	void SetCursor(int kind) override { cursors.push_back( kind ); }
	std::vector< int > cursors;
};

// The player's click at a screen point, through the desktop's routing: the
// pointer comes there, the left button goes down and up.
inline void Click(int x, int y)
{
	for( int kind : { ui::EVENT_MOUSE_MOVE, ui::EVENT_MOUSE_BUTTON_DOWN, ui::EVENT_MOUSE_BUTTON_UP } )
	{
		ui::CMouseEvent event( kind, x, y, kind == ui::EVENT_MOUSE_MOVE ? 0 : ui::MOUSE_BUTTON_LEFT, nullptr );
		ui::CDesktopWidget::GetSingleton()->OnEvent( &event );
	}
}

// The same in the middle of the widget, where it shows now.
inline void ClickOn(const ui::CWidget* widget)
{
	ASSERT_NE( nullptr, widget );
	const CRect< int > r = widget->GetRect();
	Click( r.x + r.w / 2, r.y + r.h / 2 );
}

// The in-memory back end, a clock the test moves by hand, and a clean ui
// state before and after each test.
class CUiTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		clock = new CPlaybackTimer;
		clock->SetTime( 1000 );
		SetGlobalTimerImpl( clock );
		ResetUi();
	}

	void TearDown() override
	{
		ResetUi();
		SetGlobalTimerImpl( new CGlobalTimerImplTimeH );
		clock = nullptr;
		CGfxTest::TearDown();
	}

	void Advance(unsigned int ms) { clock->SetTime( clock->GetTime() + ms ); }

	// A sprite handle over a probe that the widget then shows.
	CAnimationProbe* GiveProbe(ui::CWidget* widget)
	{
		CAnimationProbe* probe = new CAnimationProbe;
		widget->SetSprite( ui::CSpriteHandle( probe ) );
		return probe;
	}

	static void Mouse(ui::IEventBase* target, int kind, int x, int y, int buttons = ui::MOUSE_BUTTON_LEFT, ui::IMouse* mouse = nullptr)
	{
		ui::CMouseEvent event( kind, x, y, buttons, mouse );
		target->OnEvent( &event );
	}

	static void Key(ui::IEventBase* target, int kind, int key, int character)
	{
		ui::CKeyboardEvent event( kind, key, character );
		target->OnEvent( &event );
	}

	static ui::CDesktopWidget* Desktop()
	{
		ui::CDesktopWidget* desktop = ui::CDesktopWidget::GetSingleton();
		desktop->Resize( 1024, 768 );
		return desktop;
	}

	CPlaybackTimer* clock = nullptr;
};

} // end of namespace test
} // end of namespace vorn

#endif
