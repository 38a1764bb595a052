/*
 * Checks how a slider turns pointer positions into a value from 0 to 1 and when it signals. The
 * fixture puts one slider on the desktop and connects a listener to its two signals; the tests
 * then press, drag and release through the desktop, or set the value directly.
 */
#include <gtest/gtest.h>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/gfx/slidersprite.h"
#include "vorn/ui/sliderwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {
namespace test {
namespace {

using namespace ui;
typedef CRect< int > R;

class CSliderListener : public CSlotTarget
{
public:
	void Changed(float value) { values.push_back( value ); }
	void Released() { ++releases; }
	std::vector< float > values;
	int releases = 0;
};

// The track is narrower than the widget: x 110 to 210 inside 100 to 300.
class SliderTest : public CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		desktop = Desktop();
		slider = new CSliderWidget( desktop, R( 100, 100, 200, 20 ), false, "slider", "", R( 110, 100, 100, 20 ) );
		slider->myOnValueChanged.Connect( new CSlotConnection( &listener, &CSliderListener::Changed ) );
		slider->myOnReleased.Connect( new CSlotConnection( &listener, &CSliderListener::Released ) );
	}

	CDesktopWidget* desktop = nullptr;
	CSliderWidget* slider = nullptr;
	CSliderListener listener;
};

// 1.5 clamps to 1, the value it already has, so no signal comes; -2 clamps to 0 and gives one.
// ApplyValue() changes the value silently.
TEST_F(SliderTest, SetValueClampsAndSignalsChangesOnly)
{
	EXPECT_FLOAT_EQ( 1.0f, slider->GetValue() );
	slider->SetValue( 1.5f );
	EXPECT_TRUE( listener.values.empty() );
	slider->SetValue( -2.0f );
	EXPECT_EQ( std::vector< float >( { 0.0f } ), listener.values );
	slider->ApplyValue( 0.5f );
	EXPECT_EQ( 1u, listener.values.size() );
	EXPECT_FLOAT_EQ( 0.5f, slider->GetValue() );
}

TEST_F(SliderTest, PressMapsThePointerAlongTheTrack)
{
	// The value is (x - 110) / 100, clamped: 160 gives 0.5, while 290 and 105 lie on the widget
	// but beside the track.
	struct { int x; float value; } cases[] = { { 110, 0.0f }, { 160, 0.5f }, { 210, 1.0f }, { 290, 1.0f }, { 105, 0.0f } };
	for( const auto& c : cases )
	{
		Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, c.x, 110 );
		EXPECT_FLOAT_EQ( c.value, slider->GetValue() ) << c.x;
		Mouse( desktop, EVENT_MOUSE_BUTTON_UP, c.x, 110 );
	}
}

TEST_F(SliderTest, TrackOfWidthZeroKeepsTheValue)
{
	// With no width there is nothing to divide by, so a press must leave the value alone.
	slider->SetTrackRect( R( 110, 100, 0, 20 ) );
	slider->SetValue( 0.3f );
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 150, 110 );
	EXPECT_FLOAT_EQ( 0.3f, slider->GetValue() );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 150, 110 );
}

TEST_F(SliderTest, DragFollowsOutsideAndReleasesOnce)
{
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 160, 110 );
	EXPECT_TRUE( IsMouseReceiverRegistered( slider ) );
	// y 500 is far off the widget, but during a drag only x counts: (135 - 110) / 100 = 0.25.
	Mouse( desktop, EVENT_MOUSE_MOVE, 135, 500 );
	EXPECT_FLOAT_EQ( 0.25f, slider->GetValue() );
	Mouse( desktop, EVENT_MOUSE_MOVE, 185, 110 );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 185, 110 );
	EXPECT_FLOAT_EQ( 0.75f, slider->GetValue() );
	// The button goes up over the slider while it is also a registered receiver, yet the release
	// is signalled once.
	EXPECT_EQ( 1, listener.releases );
	EXPECT_FALSE( slider->IsDragging() );
	EXPECT_FALSE( IsMouseReceiverRegistered( slider ) );
}

TEST_F(SliderTest, ReleaseWithAnotherButtonKeepsTheDrag)
{
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 160, 110 );
	// Button 4 did not start the drag, so its release does not end it.
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 160, 110, 4 );
	EXPECT_EQ( 0, listener.releases );
	EXPECT_TRUE( slider->IsDragging() );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 160, 110 );
	EXPECT_FALSE( slider->IsDragging() );
}

TEST_F(SliderTest, TrackMovesWithTheWidget)
{
	slider->MoveBy( 10, 5 );
	EXPECT_EQ( R( 120, 105, 100, 20 ), slider->GetTrackRect() );
	EXPECT_EQ( R( 110, 105, 200, 20 ), slider->GetRect() );
}

TEST_F(SliderTest, SliderSpriteShowsTheValue)
{
	CSliderSprite* sprite = new CSliderSprite;
	slider->SetSprite( CSpriteHandle( sprite ) );
	slider->SetValue( 0.25f );
	EXPECT_FLOAT_EQ( 0.25f, sprite->GetValue() );
}

TEST_F(SliderTest, DefaultTrackIsTheWidgetAndStartsFull)
{
	CSliderWidget* plain = new CSliderWidget( desktop, R( 0, 0, 50, 10 ), false, "", "", R() );
	// An empty track rectangle in the constructor stands for the whole widget.
	EXPECT_EQ( R( 0, 0, 50, 10 ), plain->GetTrackRect() );
	EXPECT_FLOAT_EQ( 1.0f, plain->GetValue() );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
