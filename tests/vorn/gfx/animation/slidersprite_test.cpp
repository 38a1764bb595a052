/*
 * Tests how a slider sprite places and looks after its two parts, a bottom sprite and a top sprite
 * that shows the value. Rectangles, sprites and a value go in, and most checks read the parts
 * back, since that is where the slider's work shows. Later tests take sliders through XML, once
 * from a hand-written file and once written out and read into another slider.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/animation/xmltext.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/gfx/slidersprite.h"
#include "vorn/gfx/spritefactory.h"

namespace vorn {
namespace test {
namespace {

class SliderSpriteTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerImmediateMode );
		factory->AddImage( "track.png", 200, 16 );
		factory->AddImage( "knob.png", 21, 16 );
	}

	// The tests do not delete a sprite once a slider has been given it; one that stays with the
	// test is deleted there.
	CSprite* Load(const std::string& file) { return CSpriteFactory::GetSingleton()->LoadSprite( file ); }

	CLogCatcher log;
};

TEST_F(SliderSpriteTest, TheTopSpriteFillsOrMarksTheValue)
{
	// With resize the top sprite keeps its left edge and gets the value's share of the width, cut
	// to whole pixels: 200 * 0.333 = 66.6 gives 66. Without it the sprite keeps its own width and
	// only x moves: 10 + 200 * 0.5 - 10 = 100, half of 21 counting as 10. At 0 and 1 the knob
	// therefore reaches past the rectangle.
	const struct { bool resize; float value; CRect< int > top; } cases[] = {
		{ true, 0.5f, CRect< int >( 10, 20, 100, 16 ) },
		{ true, 0.0f, CRect< int >( 10, 20, 0, 16 ) },
		{ true, 0.333f, CRect< int >( 10, 20, 66, 16 ) },
		// A knob 21 pixels wide sits with its middle on the value's point.
		{ false, 0.5f, CRect< int >( 100, 20, 21, 16 ) },
		{ false, 0.0f, CRect< int >( 0, 20, 21, 16 ) },
		{ false, 1.0f, CRect< int >( 200, 20, 21, 16 ) },
	};
	for( const auto& c : cases )
	{
		CSliderSprite slider;
		slider.SetResizeRect( c.resize );
		slider.SetTopRect( CRect< int >( 10, 20, 200, 16 ) );
		slider.SetTopSprite( Load( "knob.png" ) );
		slider.SetBottomRect( CRect< int >( 5, 15, 210, 26 ) );
		slider.SetBottomSprite( Load( "track.png" ) );
		// A new slider holds 1.0, and setting the value it already holds places nothing, so
		// without this step the case of 1.0 would not put SetValue to work.
		slider.SetValue( 0.25f );
		slider.SetValue( c.value );
		EXPECT_TRUE( slider.GetTopSprite()->GetRect() == c.top ) << c.resize << " " << c.value << ": " << slider.GetTopSprite()->GetRect().x << "," << slider.GetTopSprite()->GetRect().w;
		EXPECT_TRUE( slider.GetBottomSprite()->GetRect() == CRect< int >( 5, 15, 210, 26 ) );
	}
}

TEST_F(SliderSpriteTest, ValuesAreClampedAndAnUnchangedValueDoesNothing)
{
	CSliderSprite slider;
	slider.SetTopRect( CRect< int >( 0, 0, 100, 10 ) );
	slider.SetTopSprite( Load( "knob.png" ) );
	EXPECT_FLOAT_EQ( 1.0f, slider.GetValue() );

	// The order counts: the last case leaves 1.0 stored, which the check after the loop sets
	// again.
	const struct { float asked; float stored; } cases[] = {
		{ 1.5f, 1.0f }, { -3.0f, 0.0f }, { 0.4f, 0.4f }, { 1.0f, 1.0f },
	};
	for( const auto& c : cases )
	{
		slider.SetValue( c.asked );
		EXPECT_FLOAT_EQ( c.stored, slider.GetValue() ) << c.asked;
	}

	// The stored value again does not place the parts anew.
	slider.GetTopSprite()->SetRect( CRect< int >( 1, 2, 3, 4 ) );
	slider.SetValue( 1.0f );
	EXPECT_TRUE( slider.GetTopSprite()->GetRect() == CRect< int >( 1, 2, 3, 4 ) );
	// A changed value places the top sprite from the slider's rectangle again, over the one set by
	// hand: 100 * 0.5 = 50 wide, as a slider resizes unless told otherwise.
	slider.SetValue( 0.5f );
	EXPECT_TRUE( slider.GetTopSprite()->GetRect() == CRect< int >( 0, 0, 50, 10 ) );
}

TEST_F(SliderSpriteTest, MovingShiftsBothRectanglesByTheBottomCorner)
{
	CSliderSprite slider;
	slider.SetBottomRect( CRect< int >( 0, 0, 100, 20 ) );
	slider.SetTopRect( CRect< int >( 5, 5, 90, 10 ) );
	slider.SetTopSprite( Load( "knob.png" ) );
	slider.SetBottomSprite( Load( "track.png" ) );
	// The top rectangle shifts by the same difference as the bottom one, 5 + 50 = 55 and 5 + 60 =
	// 65. The top sprite keeps the full 90 because the value is still 1.0.
	slider.MoveTo( 50, 60 );
	EXPECT_EQ( 50, slider.GetBottomRect().x );
	EXPECT_EQ( 60, slider.GetBottomRect().y );
	EXPECT_EQ( 55, slider.GetTopRect().x );
	EXPECT_EQ( 65, slider.GetTopRect().y );
	EXPECT_TRUE( slider.GetBottomSprite()->GetRect() == CRect< int >( 50, 60, 100, 20 ) );
	EXPECT_TRUE( slider.GetTopSprite()->GetRect() == CRect< int >( 55, 65, 90, 10 ) );
	// The slider's own position stays.
	EXPECT_EQ( 0, slider.GetX() );

	// With no bottom rectangle or sprite set, MoveTo leaves both rectangles where they were.
	CSliderSprite bare;
	bare.SetTopRect( CRect< int >( 5, 5, 90, 10 ) );
	bare.SetTopSprite( Load( "knob.png" ) );
	bare.MoveTo( 50, 60 );
	EXPECT_EQ( 5, bare.GetTopRect().x );
	EXPECT_EQ( 0, bare.GetBottomRect().x );
}

TEST_F(SliderSpriteTest, DepthAlphaAndLooksGoToTheParts)
{
	CSliderSprite slider;
	slider.SetTopSprite( Load( "knob.png" ) );
	slider.SetBottomSprite( Load( "track.png" ) );
	// The top part gets one less than the bottom part. The slider's own depth does not follow.
	slider.SetZ( 50 );
	EXPECT_EQ( 50, slider.GetBottomSprite()->GetZ() );
	EXPECT_EQ( 49, slider.GetTopSprite()->GetZ() );
	EXPECT_EQ( 100, slider.GetZ() );

	// Unlike the depth, the alpha is kept by the slider as well as passed on, so GetAlpha answers
	// even without parts.
	slider.SetAlpha( 77 );
	EXPECT_EQ( 77, slider.GetAlpha() );
	EXPECT_EQ( 77, slider.GetBottomSprite()->GetAlpha() );
	EXPECT_EQ( 77, slider.GetTopSprite()->GetAlpha() );

	slider.SetUseCamera( false );
	EXPECT_FALSE( slider.GetBottomSprite()->GetUseCamera() );
	EXPECT_FALSE( slider.GetTopSprite()->GetUseCamera() );

	// Resizing the slider does nothing; its parts keep their rectangles.
	const CRect< int > before = slider.GetTopSprite()->GetRect();
	slider.Resize( 3, 3 );
	EXPECT_TRUE( slider.GetTopSprite()->GetRect() == before );

	// Parts that are missing are passed over.
	CSliderSprite empty;
	empty.SetZ( 5 );
	empty.SetAlpha( 3 );
	empty.PlayAnimation( "mouse_over" );
	empty.SetUseCamera( false );
	empty.UpdateSlider();
	EXPECT_EQ( 3, empty.GetAlpha() );
}

TEST_F(SliderSpriteTest, ReadsAFileAndUsesItsValueUnclamped)
{
	const std::string file = WriteScratchFile( "bar_slider.xml",
		"<Sprite type=\"sprite_slider\" resize_rect=\"1\">"
		"<BottomRect x=\"0\" y=\"0\" w=\"220\" h=\"20\"/><TopRect x=\"10\" y=\"2\" w=\"200\" h=\"16\"/>"
		"<TopSprite>knob.png</TopSprite><BottomSprite>track.png</BottomSprite><Value>2</Value></Sprite>" );
	CSprite* sprite = Load( file );
	// The cast below is unchecked, so a wrong type has to end the test here.
	ASSERT_EQ( SPRITE_TYPE_SLIDER, sprite->GetType() );
	CSliderSprite* slider = static_cast< CSliderSprite* >( sprite );
	// The slider itself is in no layer; its parts are in the screen layer.
	EXPECT_EQ( nullptr, slider->GetParent() );
	ASSERT_NE( nullptr, slider->GetTopSprite() );
	ASSERT_NE( nullptr, slider->GetBottomSprite() );
	EXPECT_EQ( CScreenLayer::GetSingleton(), slider->GetTopSprite()->GetParent() );
	// A value from a file skips the clamping of SetValue: 2 stays 2, and the top sprite becomes
	// 200 * 2 = 400 wide.
	EXPECT_FLOAT_EQ( 2.0f, slider->GetValue() );
	EXPECT_TRUE( slider->GetTopSprite()->GetRect() == CRect< int >( 10, 2, 400, 16 ) );
	EXPECT_TRUE( slider->GetBottomSprite()->GetRect() == CRect< int >( 0, 0, 220, 20 ) );
	EXPECT_EQ( file, slider->GetName() );
	delete sprite;
}

TEST_F(SliderSpriteTest, WritesWhatItReadsAndMissingPartsStayMissing)
{
	CSliderSprite slider;
	slider.SetResizeRect( false );
	slider.SetTopRect( CRect< int >( 1, 2, 3, 4 ) );
	slider.SetBottomRect( CRect< int >( 5, 6, 7, 8 ) );
	slider.SetBottomSprite( Load( "track.png" ) );
	slider.SetValue( 0.25f );

	CXmlNode* node = ObjectToXmlNode( slider, "Sprite" );
	ASSERT_NE( nullptr, node );
	EXPECT_EQ( "sprite_slider", AnyToString( node->GetAttribute( "type" ) ) );

	CSliderSprite copy;
	copy.SetTopSprite( Load( "knob.png" ) );
	// Drops earlier messages, so that the last check sees only those of the reading.
	log.lines.clear();
	XmlNodeToObject( node, copy );
	ReleaseXmlNode( node );
	EXPECT_FALSE( copy.GetResizeRect() );
	EXPECT_TRUE( copy.GetTopRect() == CRect< int >( 1, 2, 3, 4 ) );
	EXPECT_TRUE( copy.GetBottomRect() == CRect< int >( 5, 6, 7, 8 ) );
	EXPECT_FLOAT_EQ( 0.25f, copy.GetValue() );
	ASSERT_NE( nullptr, copy.GetBottomSprite() );
	EXPECT_EQ( "track.png", copy.GetBottomSprite()->GetName() );
	// The written slider had no top sprite: the one held before is gone
	// and no empty one takes its place.
	EXPECT_EQ( nullptr, copy.GetTopSprite() );
	// The message is evaluated only when the check fails, so front() is not called on an empty
	// list.
	EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
