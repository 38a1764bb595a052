#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/animation/audioprobe.h"
#include "tests/vorn/gfx/font/testpng.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/animation/animation.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/animation/framerect.h"
#include "vorn/gfx/animation/framesound.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/gfx/slidersprite.h"
#include "vorn/gfx/spritefactory.h"

namespace vorn {
namespace test {
namespace {

const std::filesystem::path ourRoot = std::filesystem::path( VORN_SOURCE_DIR );

// The width and height in a PNG file's header; (0, 0) when it is none.
std::pair< int, int > PngSize(const std::filesystem::path& file)
{
	std::ifstream in( file, std::ios::binary );
	unsigned char header[ 24 ] = {};
	in.read( reinterpret_cast< char* >( header ), sizeof( header ) );
	if( !in || header[ 1 ] != 'P' || header[ 12 ] != 'I' )
		return std::make_pair( 0, 0 );
	auto word = [ &header ]( int at ) { return ( header[ at ] << 24 ) | ( header[ at + 1 ] << 16 ) | ( header[ at + 2 ] << 8 ) | header[ at + 3 ]; };
	return std::make_pair( word( 16 ), word( 20 ) );
}

// The widget sprite files of data/gui, read from the repository with the
// pictures standing in at their real sizes.
class WidgetSpritesTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path( ourRoot );
		CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerImmediateMode );
		audio = GetAudioProbe();
		ASSERT_NE( nullptr, audio );
		audio->lines.clear();
		for( const char* picture : { "button.png", "checkbox.png", "slider_track.png", "slider_knob.png", "slider_bar.png" } )
		{
			const std::string name = std::string( "data/gui/" ) + picture;
			const std::pair< int, int > size = PngSize( name );
			ASSERT_GT( size.first, 0 ) << name;
			factory->AddImage( name, size.first, size.second );
		}
	}

	void TearDown() override
	{
		std::filesystem::current_path( myOldFolder );
		if( CAnimationUpdator::HasSingleton() )
			delete CAnimationUpdator::GetSingleton();
		CGfxTest::TearDown();
	}

	// Every rectangle frame, wrapped ones included, lies inside the sheet.
	void ExpectFramesInside(CAnimatedSprite* sprite, int w, int h)
	{
		for( int a = 0; a < sprite->GetAnimationCount(); ++a )
		{
			CAnimation* animation = sprite->GetAnimation( a );
			EXPECT_GT( animation->GetFrameCount(), 0 ) << animation->GetName();
			for( int f = 0; f < animation->GetFrameCount(); ++f )
			{
				for( IFrame* frame = animation->GetFrame( f ); frame && frame->GetType() == IFrame::frame_rect; frame = static_cast< CFrameRect* >( frame )->GetWrapped() )
				{
					const CRect< int > r = static_cast< CFrameRect* >( frame )->GetRect();
					EXPECT_TRUE( r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h )
						<< animation->GetName() << " frame " << f << ": " << r.x << "," << r.y << "," << r.w << "," << r.h;
				}
			}
		}
	}

	CLogCatcher log;
	CAudioProbe* audio = nullptr;

private:
	std::filesystem::path myOldFolder;
};

TEST_F(WidgetSpritesTest, ButtonsAndCheckBoxesHaveEveryLookTheirWidgetsPlay)
{
	const struct { const char* file; const char* picture; std::vector< std::string > looks; } cases[] = {
		{ "data/gui/button.xml", "data/gui/button.png",
			{ "mouse_over", "mouse_out", "mouse_button_down", "mouse_button_up", "select_mouse_over", "select_mouse_out" } },
		{ "data/gui/checkbox.xml", "data/gui/checkbox.png",
			{ "check_true", "check_false", "mouse_over", "mouse_out", "mouse_button_down", "mouse_button_up" } },
		{ "data/gui/slider_knob.xml", "data/gui/slider_knob.png",
			{ "mouse_over", "mouse_out", "mouse_button_down", "mouse_button_up" } },
	};
	for( const auto& c : cases )
	{
		CSprite* sprite = CSpriteFactory::GetSingleton()->LoadSprite( c.file );
		ASSERT_EQ( SPRITE_TYPE_ANIMATED, sprite->GetType() ) << c.file;
		CAnimatedSprite* animated = static_cast< CAnimatedSprite* >( sprite );
		EXPECT_TRUE( animated->IsPlaying() ) << c.file;
		const std::pair< int, int > size = PngSize( c.picture );
		ExpectFramesInside( animated, size.first, size.second );

		unsigned int now = 1000;
		for( const std::string& look : c.looks )
		{
			animated->PlayAnimation( look );
			EXPECT_EQ( look, animated->GetCurrentAnimationName() ) << c.file;
			now += 500;
			CAnimationUpdator::GetSingleton()->Update( now );
			// Each look is a still cell: shown at the first visit, then the
			// sprite leaves the updater.
			EXPECT_FALSE( animated->IsPlaying() ) << c.file << " " << look;
		}
		delete sprite;
	}
	// Pressing a button or a box clicks; the knob presses silently.
	ASSERT_EQ( 2u, audio->lines.size() );
	for( const std::string& line : audio->lines )
		EXPECT_NE( std::string::npos, line.find( "PlayEffect( \"data/sfx/menu_click.wav\" )" ) ) << line;
	EXPECT_TRUE( std::filesystem::exists( "data/sfx/menu_click.wav" ) );
	EXPECT_EQ( 0, log.Count( "[ERROR]" ) );
}

// No back end honours a colour key: what lies around a widget must be
// transparent in the picture itself.
TEST_F(WidgetSpritesTest, WidgetPicturesAreTransparentAroundTheWidget)
{
	for( const char* picture : { "button.png", "checkbox.png", "slider_track.png", "slider_knob.png", "slider_bar.png" } )
	{
		const std::string name = std::string( "data/gui/" ) + picture;
		int w = 0, h = 0;
		std::vector< CColor< unsigned char > > pixels;
		ASSERT_TRUE( ReadTestPng( name, w, h, pixels ) ) << name << " is not an RGBA picture";
		int clear = 0, keyed = 0;
		for( const CColor< unsigned char >& c : pixels )
		{
			clear += c.a == 0;
			keyed += c.a > 0 && c.r > 200 && c.g < 80 && c.b > 200;
		}
		EXPECT_EQ( 0, pixels[ 0 ].a ) << name << ": the top left corner";
		EXPECT_GT( clear, 0 ) << name;
		EXPECT_EQ( 0, keyed ) << name << ": magenta pixels";
	}
}

// A check box plays the pointer's looks over its state's look; none of them
// may cover the state, or a checked box would show unchecked once hovered.
TEST_F(WidgetSpritesTest, CheckBoxKeepsShowingItsStateUnderThePointer)
{
	CSprite* sprite = CSpriteFactory::GetSingleton()->LoadSprite( "data/gui/checkbox.xml" );
	ASSERT_EQ( SPRITE_TYPE_ANIMATED, sprite->GetType() );
	CAnimatedSprite* box = static_cast< CAnimatedSprite* >( sprite );
	unsigned int now = 1000;
	auto play = [ & ]( const std::string& look ) {
		box->PlayAnimation( look );
		now += 500;
		CAnimationUpdator::GetSingleton()->Update( now );
	};

	play( "check_false" );
	const CRect< int > unchecked = box->GetImageRect();
	play( "check_true" );
	const CRect< int > checked = box->GetImageRect();
	EXPECT_FALSE( unchecked == checked );

	for( const bool state : { true, false } )
	{
		play( state ? "check_true" : "check_false" );
		// Hover, a click (the state changes only after the release) and
		// leaving again.
		for( const char* look : { "mouse_over", "mouse_button_down", "mouse_button_up", "mouse_out", "mouse_over", "mouse_out" } )
		{
			play( look );
			EXPECT_TRUE( box->GetImageRect() == ( state ? checked : unchecked ) ) << ( state ? "checked, " : "unchecked, " ) << look;
			EXPECT_FALSE( box->IsPlaying() ) << look;
		}
	}
	// Each press still clicks.
	EXPECT_EQ( 2u, audio->lines.size() );
	delete sprite;
	EXPECT_EQ( 0, log.Count( "[ERROR]" ) );
}

TEST_F(WidgetSpritesTest, SlidersLoadBothPartsAndFollowTheirValue)
{
	CSprite* knob = CSpriteFactory::GetSingleton()->LoadSprite( "data/gui/slider.xml" );
	ASSERT_EQ( SPRITE_TYPE_SLIDER, knob->GetType() );
	CSliderSprite* slider = static_cast< CSliderSprite* >( knob );
	ASSERT_NE( nullptr, slider->GetTopSprite() );
	ASSERT_NE( nullptr, slider->GetBottomSprite() );
	EXPECT_EQ( SPRITE_TYPE_ANIMATED, slider->GetTopSprite()->GetType() );
	EXPECT_FALSE( slider->GetResizeRect() );
	// The knob's middle runs from the track's left inner end to its right
	// inner end.
	const CRect< int > track = slider->GetBottomSprite()->GetRect();
	slider->SetValue( 0.0f );
	const CRect< int > left = slider->GetTopSprite()->GetRect();
	EXPECT_GE( left.x, track.x );
	slider->SetValue( 1.0f );
	const CRect< int > right = slider->GetTopSprite()->GetRect();
	EXPECT_LE( right.x + right.w, track.x + track.w + 1 );
	EXPECT_GT( right.x, left.x );
	delete knob;

	CSprite* bar = CSpriteFactory::GetSingleton()->LoadSprite( "data/gui/slider_bar.xml" );
	ASSERT_EQ( SPRITE_TYPE_SLIDER, bar->GetType() );
	CSliderSprite* filling = static_cast< CSliderSprite* >( bar );
	EXPECT_TRUE( filling->GetResizeRect() );
	filling->SetValue( 0.5f );
	EXPECT_EQ( filling->GetTopRect().w / 2, filling->GetTopSprite()->GetRect().w );
	delete bar;
	EXPECT_EQ( 0, log.Count( "[ERROR]" ) );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
