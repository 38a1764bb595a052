/*
 * Loads malformed sprite descriptions, builds a sprite from each, and puts it through five ticks
 * of changes before deleting it. Broken values must not keep a sprite from being made, so each
 * file has to give a non-null one that gets through all the calls. Exact positions or pictures are
 * not checked. TearDown then expects the updater to list no sprite any more.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/animation/xmltext.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/gfx/spritefactory.h"

namespace vorn {
namespace test {
namespace {

// Damaged and hostile sprite files of the animated, slider and collection
// kinds: each gives a sprite that survives being played, moved, faded and
// ticked, and leaves nothing behind.
class HostileSpriteFilesTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerImmediateMode );
		// Gives the files one image that exists, while "nothing_here.png" stays unknown on
		// purpose.
		factory->AddImage( "sheet.png", 64, 16 );
	}

	void TearDown() override
	{
		// Asking first matters because GetSingleton would create an updater just for the check.
		if( CAnimationUpdator::HasSingleton() )
		{
			EXPECT_EQ( 0, CAnimationUpdator::GetSingleton()->GetSpriteCount() );
			delete CAnimationUpdator::GetSingleton();
		}
		CGfxTest::TearDown();
	}

	CLogCatcher log;
};

TEST_F(HostileSpriteFilesTest, GiveUsableSprites)
{
	// Between them the files hold numbers outside their range or not numbers at all, animations
	// and images that do not exist, an animation without frames, and one made only of sound
	// frames, which last no time and so give the updater no frame to wait on.
	const char* files[] = {
		// Animated sprites.
		"<Sprite type=\"sprite_animated\"><ImageFilename>sheet.png</ImageFilename><CurrentAnimation>a</CurrentAnimation>"
		"<TimeMultiply>nan</TimeMultiply><MiniumUpdateTime>-5</MiniumUpdateTime>"
		"<Animation name=\"a\" loop=\"maybe\"><Frame type=\"frame_rect\"><Rect x=\"-100\" y=\"99999\" w=\"-3\" h=\"abc\"/><FrameLength>-1</FrameLength></Frame></Animation></Sprite>",
		"<Sprite type=\"sprite_animated\"><CurrentAnimation>missing</CurrentAnimation><CurrentFrame>2147483647</CurrentFrame><Play>1</Play></Sprite>",
		"<Sprite type=\"sprite_animated\"><ImageFilename>sheet.png</ImageFilename><CurrentAnimation>x</CurrentAnimation><TimeMultiply>1e38</TimeMultiply>"
		"<Animation name=\"x\"><Frame type=\"frame_sound\"/><Frame type=\"frame_sound\" sound_file=\"\"/></Animation></Sprite>",
		"<Sprite type=\"sprite_animated\"><CurrentAnimation>e</CurrentAnimation><Animation name=\"e\"/><Animation/><Frame type=\"frame_rect\"/></Sprite>",
		"<Sprite type=\"sprite_animated\"><CurrentAnimation>w</CurrentAnimation><Animation name=\"w\"><Frame type=\"frame_rect\">"
		"<Wrapped type=\"frame_rect\"><Wrapped type=\"frame_sound\" sound_file=\"a&quot;;Quit();&quot;\"/></Wrapped></Frame></Animation></Sprite>",
		// Sliders.
		"<Sprite type=\"sprite_slider\" resize_rect=\"7\"><Value>-1e30</Value><TopSprite>sheet.png</TopSprite><TopRect w=\"2147483647\"/></Sprite>",
		"<Sprite type=\"sprite_slider\"><Value>1e30</Value><TopSprite>sheet.png</TopSprite><BottomSprite>nothing_here.png</BottomSprite><TopRect w=\"2147483647\"/></Sprite>",
		"<Sprite type=\"sprite_slider\"><BottomRect x=\"x\"/></Sprite>",
		// Collections.
		"<Sprite type=\"sprite_collection\"><SpriteEntry><CenterPos x=\"inf\" y=\"-nan\"/><SpriteFile>sheet.png</SpriteFile></SpriteEntry><SpriteEntry><CenterPos x=\"3e38\" y=\"-3e38\"/><SpriteFile>sheet.png</SpriteFile></SpriteEntry>"
		"<SpriteEntry><Sprite type=\"sprite_collection\"><SpriteEntry/></Sprite></SpriteEntry><SpriteEntry><SpriteFile></SpriteFile></SpriteEntry></Sprite>",
	};
	for( const char* text : files )
	{
		CXmlNode* root = LoadXmlTreeFromText( text );
		CSprite* sprite = CSpriteFactory::GetSingleton()->CreateSpriteFromXml( root );
		// The sprite has to live without the tree from here on, so the node goes before the first
		// use.
		ReleaseXmlNode( root );
		ASSERT_NE( nullptr, sprite ) << text;

		unsigned int now = 1000;
		for( int tick = 0; tick < 5; ++tick )
		{
			// Odd ticks ask for "a", which only the first file defines, and even ticks for
			// "mouse_over", which none does. Playing an unknown name must therefore be harmless
			// for each kind of sprite.
			sprite->PlayAnimation( tick % 2 ? "a" : "mouse_over" );
			sprite->MoveTo( tick * 7, -tick );
			sprite->SetAlpha( tick * 60 );
			sprite->SetZ( 50 - tick );
			sprite->SetUseCamera( tick % 2 == 0 );
			now += 300;
			// The clock runs from 1300 to 2500 in steps of 300.
			CAnimationUpdator::GetSingleton()->Update( now );
		}
		// Deleting the sprite must also take it off the updater's list, which TearDown checks for
		// all files together.
		delete sprite;
	}
	// The sound name that would end its quoted argument is refused.
	EXPECT_EQ( 1, log.Count( "CFrameSound - refused" ) );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
