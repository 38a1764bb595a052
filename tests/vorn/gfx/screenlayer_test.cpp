#include <gtest/gtest.h>

#include <functional>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/screenlayerdirtyrects.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
namespace test {
namespace {

class ScreenLayerTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		for( const char* name : { "a.png", "b.png", "c.png", "d.png" } )
			factory->AddImage( name, 10, 10 );
	}

	// A sprite over the image, in the screen layer, as the factory makes it.
	CSprite* Add(const std::string& file, int z)
	{
		CSprite* sprite = new CSprite( Gfx::LoadImage( file, Gfx::ColorKey() ) );
		sprite->SetName( file );
		sprite->SetZ( z );
		sprite->SetParent( CScreenLayer::GetSingleton() );
		return sprite;
	}

	void UseImmediateMode() { CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerImmediateMode ); }
	void UseDirtyRects() { CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerDirtyRects ); }

	typedef std::vector< std::string > Names;
};

TEST_F(ScreenLayerTest, DrawsDeepestFirstAndEqualDepthsInTheOrderTheyCame)
{
	UseImmediateMode();
	CSprite* a = Add( "a.png", 100 );
	CSprite* b = Add( "b.png", 50 );
	CSprite* c = Add( "c.png", 100 );
	DrawFrame();
	EXPECT_EQ( Names( { "a.png", "c.png", "b.png" } ), DrawnNames() );

	// A larger z moves a sprite behind the others; equal z keep their order.
	b->SetZ( 200 );
	DrawFrame();
	EXPECT_EQ( Names( { "b.png", "a.png", "c.png" } ), DrawnNames() );

	// Moved in front one after the other, the one moved last is behind.
	a->SetZ( 10 );
	c->SetZ( 10 );
	DrawFrame();
	EXPECT_EQ( Names( { "b.png", "c.png", "a.png" } ), DrawnNames() );
	delete a;
	delete b;
	delete c;
}

TEST_F(ScreenLayerTest, HiddenSpritesAreNotDrawnAndComeBackBeforeTheirEquals)
{
	UseImmediateMode();
	CSprite* a = Add( "a.png", 100 );
	CSprite* b = Add( "b.png", 100 );
	CSprite* c = Add( "c.png", 100 );

	a->SetInLayer( false );
	EXPECT_EQ( nullptr, a->GetParent() );
	DrawFrame();
	EXPECT_EQ( Names( { "b.png", "c.png" } ), DrawnNames() );

	a->SetInLayer( true );
	EXPECT_EQ( CScreenLayer::GetSingleton(), a->GetParent() );
	DrawFrame();
	// Shown again in front of the sprites of equal z: drawn last.
	EXPECT_EQ( Names( { "b.png", "c.png", "a.png" } ), DrawnNames() );

	// Showing a sprite that is not hidden changes nothing.
	b->SetInLayer( true );
	DrawFrame();
	EXPECT_EQ( 3u, DrawnNames().size() );
	delete a;
	delete b;
	delete c;
}

// Every change to the scene between two frames shows in the next one, after
// frames that drew the sprites as they were.
TEST_F(ScreenLayerTest, EveryChangeBetweenFramesShowsInTheNextFrame)
{
	UseImmediateMode();
	CSprite* a = Add( "a.png", 100 );
	CSprite* b = Add( "b.png", 100 );
	CSprite* c = Add( "c.png", 100 );
	CSprite* d = nullptr;
	DrawFrame();
	ASSERT_EQ( Names( { "a.png", "b.png", "c.png" } ), DrawnNames() );

	const struct
	{
		const char* change;
		std::function< void() > make;
		Names drawn;
	} steps[] = {
		{ "the middle one deleted", [ & ] { delete b; b = nullptr; }, { "a.png", "c.png" } },
		{ "a new one", [ & ] { d = Add( "d.png", 150 ); }, { "d.png", "a.png", "c.png" } },
		{ "one hidden", [ & ] { a->SetInLayer( false ); }, { "d.png", "c.png" } },
		{ "shown again", [ & ] { a->SetInLayer( true ); }, { "d.png", "c.png", "a.png" } },
		{ "moved to the front", [ & ] { d->SetZ( 10 ); }, { "c.png", "a.png", "d.png" } },
		{ "the first one deleted", [ & ] { delete c; c = nullptr; }, { "a.png", "d.png" } },
	};
	for( const auto& step : steps )
	{
		step.make();
		DrawFrame();
		EXPECT_EQ( step.drawn, DrawnNames() ) << step.change;
		DrawFrame();
		EXPECT_EQ( step.drawn, DrawnNames() ) << step.change << ", the frame after";
	}
	delete a;
	delete d;
}

// Only the sprites that stay put and are drawn before every other are the
// layers a back end may keep.
TEST_F(ScreenLayerTest, TheFirstSpritesThatStayPutAreMarkedToTheScreen)
{
	UseImmediateMode();
	CSprite* paper = Add( "a.png", 1000 );
	CSprite* ground = Add( "b.png", 500 );
	CSprite* body = Add( "c.png", 110 );
	CSprite* frame = Add( "d.png", 50 );
	const struct
	{
		bool paper, ground, body, frame;
		std::vector< size_t > marks;
	} cases[] = {
		{ false, false, false, false, {} },
		{ true, false, false, false, { 1 } },
		{ true, true, false, false, { 2 } },
		// One that stays put in front of one that does not is not kept.
		{ true, true, false, true, { 2 } },
		{ false, true, false, true, {} },
		{ true, true, true, true, { 4 } },
	};
	for( const auto& c : cases )
	{
		paper->SetStaysPut( c.paper );
		ground->SetStaysPut( c.ground );
		body->SetStaysPut( c.body );
		frame->SetStaysPut( c.frame );
		CScreenLayer::GetSingleton()->MakeDirty();
		DrawFrame();
		ASSERT_EQ( Names( { "a.png", "b.png", "c.png", "d.png" } ), DrawnNames() );
		EXPECT_EQ( c.marks, screen->staticEnds ) << c.paper << c.ground << c.body << c.frame;
	}
	delete paper;
	delete ground;
	delete body;
	delete frame;
}

TEST_F(ScreenLayerTest, ImmediateModeDrawsNothingUntilTheFirstSpriteThenEveryFrame)
{
	UseImmediateMode();
	DrawFrame();
	EXPECT_TRUE( screen->draws.empty() );

	CSprite* a = Add( "a.png", 100 );
	for( int frame = 0; frame < 3; ++frame )
	{
		DrawFrame();
		EXPECT_EQ( Names( { "a.png" } ), DrawnNames() ) << "frame " << frame;
	}
	EXPECT_FALSE( screen->myDirtyRects.empty() );
	EXPECT_TRUE( screen->myDirtyRects.back() == CRect< int >( 0, 0, 1024, 768 ) );
	delete a;

	DrawFrame();
	EXPECT_TRUE( screen->draws.empty() );
}

TEST_F(ScreenLayerTest, ScreenSurfaceChangesRetargetTheScreenSprite)
{
	UseImmediateMode();
	CSprite* a = Add( "a.png", 100 );
	a->MoveTo( 40, 30 );
	DrawFrame();

	// The window grew: the screen surface reports a larger rectangle.
	screen->SetRect( CRect< int >( 0, 0, 1280, 960 ) );
	DrawFrame();
	EXPECT_TRUE( CScreenLayer::GetSingleton()->GetTargetSprite()->GetRect() == CRect< int >( 0, 0, 1280, 960 ) );
	EXPECT_EQ( Names( { "a.png" } ), DrawnNames() );

	// A new screen surface replaces the old one; the old one is not freed by
	// the sprites, its owner frees it.
	CPixelMemory* other = new CPixelMemory( 800, 600, true );
	Gfx::SetScreen( other );
	CScreenLayer::GetSingleton()->Update();
	ASSERT_EQ( 1u, other->draws.size() );
	EXPECT_TRUE( other->draws[ 0 ].dst == CRect< int >( 40, 30, 10, 10 ) );
	delete a;
	delete CScreenLayer::GetSingleton();
	Gfx::SetScreen( screen );
	delete other;
}

TEST_F(ScreenLayerTest, DeletingTheScreenLayerDetachesItsSprites)
{
	UseImmediateMode();
	CSprite* shown = Add( "a.png", 100 );
	CSprite* hidden = Add( "b.png", 100 );
	hidden->SetInLayer( false );

	delete CScreenLayer::GetSingleton();
	EXPECT_FALSE( CScreenLayer::HasSingleton() );
	EXPECT_EQ( nullptr, shown->GetParent() );
	EXPECT_EQ( nullptr, hidden->GetHiddenFrom() );
	// Neither reaches the deleted layer now.
	hidden->SetInLayer( true );
	delete shown;
	delete hidden;
}

TEST_F(ScreenLayerTest, ADestroyedHiddenSpriteLeavesNoTrace)
{
	UseImmediateMode();
	CSprite* hidden = Add( "a.png", 100 );
	hidden->SetInLayer( false );
	delete hidden;

	CScreenLayerImmediateMode* strategy = static_cast< CScreenLayerImmediateMode* >( CScreenLayer::GetSingleton()->GetStrategy() );
	EXPECT_TRUE( strategy->GetHiddenSprites().empty() );
	EXPECT_TRUE( strategy->GetSprites().empty() );
}

// Sprites leave in any order, shown or hidden, added twice or never: the
// others keep their order, and a sprite added again is drawn once.
TEST_F(ScreenLayerTest, SpritesLeaveInAnyOrderAndTheRestKeepTheirOrder)
{
	UseImmediateMode();
	CScreenLayerImmediateMode* strategy = static_cast< CScreenLayerImmediateMode* >( CScreenLayer::GetSingleton()->GetStrategy() );
	std::vector< CSprite* > sprites;
	for( int i = 0; i < 60; ++i )
	{
		factory->AddImage( std::to_string( i ), 10, 10 );
		sprites.push_back( Add( std::to_string( i ), 100 - i % 7 ) );
	}
	for( int i = 0; i < 60; i += 5 )
		sprites[ i ]->SetInLayer( false );
	CScreenLayer::GetSingleton()->RemoveChild( nullptr );
	CSprite stranger;
	CScreenLayer::GetSingleton()->RemoveChild( &stranger );

	// Every third one goes, from the middle outwards.
	std::vector< std::string > kept;
	for( int step = 0; step < 60; ++step )
	{
		const int i = step % 2 == 0 ? 30 + step / 2 : 29 - step / 2;
		if( i % 3 == 0 )
		{
			delete sprites[ i ];
			sprites[ i ] = nullptr;
		}
	}
	// The drawing order: the deepest first, equal depths as they came.
	for( int z = 100; z > 93; --z )
		for( int i = 0; i < 60; ++i )
			if( sprites[ i ] && i % 5 != 0 && 100 - i % 7 == z )
				kept.push_back( std::to_string( i ) );
	DrawFrame();
	EXPECT_EQ( kept, DrawnNames() );
	EXPECT_EQ( kept.size(), strategy->GetSprites().size() );

	size_t hidden = 0;
	for( int i = 0; i < 60; i += 5 )
		hidden += sprites[ i ] != nullptr;
	EXPECT_EQ( hidden, strategy->GetHiddenSprites().size() );
	for( CSprite* sprite : sprites )
		delete sprite;
	EXPECT_TRUE( strategy->GetSprites().empty() );
	EXPECT_TRUE( strategy->GetHiddenSprites().empty() );

	// Added twice, drawn once, and gone with one removal.
	CSprite* twice = Add( "b.png", 100 );
	CScreenLayer::GetSingleton()->AddChild( twice );
	DrawFrame();
	EXPECT_EQ( Names( { "b.png" } ), DrawnNames() );
	delete twice;
	EXPECT_TRUE( strategy->GetSprites().empty() );
}

TEST_F(ScreenLayerTest, ReleasingTheLastHandleOfASpriteTakesItOutOfTheScene)
{
	UseImmediateMode();
	{
		CSmartPtr< CSprite > first( Add( "a.png", 100 ) );
		CSmartPtr< CSprite > second( first );
		first = nullptr;
		DrawFrame();
		EXPECT_EQ( 1u, screen->draws.size() );
	}
	DrawFrame();
	EXPECT_TRUE( screen->draws.empty() );
}

TEST_F(ScreenLayerTest, SetStrategyDeletesTheOldOneOnlyWhenReplaced)
{
	CScreenLayer* layer = CScreenLayer::GetSingleton();
	EXPECT_EQ( SPRITE_TYPE_SCREENLAYER, layer->GetType() );
	EXPECT_TRUE( layer->HasNoImage() );

	IScreenLayer* strategy = new CScreenLayerImmediateMode;
	layer->SetStrategy( strategy );
	layer->SetStrategy( strategy );
	EXPECT_EQ( strategy, layer->GetStrategy() );
	layer->SetStrategy( new CScreenLayerNull );
	// ASan reports a double delete or a leak of the strategies here.
}

TEST_F(ScreenLayerTest, NullStrategyDrawsNothing)
{
	CSprite* a = Add( "a.png", 100 );
	DrawFrame();
	EXPECT_TRUE( screen->draws.empty() );
	EXPECT_FALSE( CScreenLayer::GetSingleton()->DrawAll( nullptr ) );
	delete a;
}

//-----------------------------------------------------------------------------
// The dirty-rectangle strategy repaints only what changed; it needs the
// sprites' background surfaces.

class DirtyRectsTest : public ScreenLayerTest
{
protected:
	void SetUp() override
	{
		ScreenLayerTest::SetUp();
		Gfx::SetUseBackgroundSurfaces( true );
		UseDirtyRects();
	}
};

TEST_F(DirtyRectsTest, FirstFrameDrawsAllThenOnlyWhatChanged)
{
	CLogCatcher log;
	CSprite* back = Add( "a.png", 100 );
	CSprite* middle = Add( "b.png", 50 );
	CSprite* front = Add( "c.png", 10 );
	DrawFrame();
	EXPECT_EQ( Names( { "a.png", "b.png", "c.png" } ), DrawnNames() );

	DrawFrame();
	EXPECT_TRUE( screen->draws.empty() );

	// Moving the front sprite redraws that sprite only.
	front->MoveTo( 200, 200 );
	DrawFrame();
	EXPECT_EQ( Names( { "c.png" } ), DrawnNames() );

	// Moving the back sprite redraws every sprite in front of it as well.
	back->MoveTo( 300, 300 );
	DrawFrame();
	EXPECT_EQ( Names( { "a.png", "b.png", "c.png" } ), DrawnNames() );

	middle->SetAlpha( 20 );
	DrawFrame();
	EXPECT_EQ( Names( { "b.png", "c.png" } ), DrawnNames() );

	CScreenLayer::GetSingleton()->ForceRedraw();
	DrawFrame();
	EXPECT_EQ( Names( { "a.png", "b.png", "c.png" } ), DrawnNames() );
	EXPECT_EQ( 1, log.Count( "drawing all" ) );
	delete back;
	delete middle;
	delete front;
}

TEST_F(DirtyRectsTest, TheOldPlaceIsReportedAsChanged)
{
	CSprite* a = Add( "a.png", 100 );
	DrawFrame();
	screen->myDirtyRects.clear();

	a->MoveTo( 50, 60 );
	DrawFrame();
	ASSERT_EQ( 2u, screen->myDirtyRects.size() );
	EXPECT_TRUE( screen->myDirtyRects[ 0 ] == CRect< int >( 50, 60, 10, 10 ) );
	EXPECT_TRUE( screen->myDirtyRects[ 1 ] == CRect< int >( 0, 0, 10, 10 ) );
	delete a;
}

TEST_F(DirtyRectsTest, RemovingASpriteMarksTheWholeScreen)
{
	CSprite* a = Add( "a.png", 100 );
	CSprite* b = Add( "b.png", 100 );
	DrawFrame();
	screen->myDirtyRects.clear();
	delete a;
	ASSERT_FALSE( screen->myDirtyRects.empty() );
	EXPECT_TRUE( screen->myDirtyRects[ 0 ] == CRect< int >( 0, 0, 1024, 768 ) );
	DrawFrame();
	EXPECT_EQ( Names( { "b.png" } ), DrawnNames() );
	delete b;
}

//-----------------------------------------------------------------------------
// A sprite layer of its own, painting onto an off-screen canvas.

class SpriteLayerTest : public ScreenLayerTest
{
protected:
	void SetUp() override
	{
		ScreenLayerTest::SetUp();
		Gfx::SetUseBackgroundSurfaces( true );
		canvas = new CSprite( Gfx::NewBuffer( 64, 64 ) );
		layer = new CSpriteLayer;
		layer->SetTargetSprite( canvas );
	}

	void TearDown() override
	{
		delete layer;
		delete canvas;
		ScreenLayerTest::TearDown();
	}

	CSprite* Child(const std::string& file, int z, int x)
	{
		CSprite* sprite = new CSprite( Gfx::LoadImage( file, Gfx::ColorKey() ) );
		sprite->SetZ( z );
		sprite->MoveTo( x, 0 );
		sprite->SetParent( layer );
		return sprite;
	}

	IPixel* Pixels() { return canvas->GetImageOf( canvas ); }

	CSprite* canvas = nullptr;
	CSpriteLayer* layer = nullptr;
};

TEST_F(SpriteLayerTest, PaintsChildrenDeepestFirstAndErasesWithTheirBackgrounds)
{
	factory->AddImage( "red.png", 10, 10, CColor< unsigned char >( 255, 0, 0, 255 ) );
	factory->AddImage( "blue.png", 10, 10, CColor< unsigned char >( 0, 0, 255, 255 ) );
	CSprite* red = Child( "red.png", 50, 0 );
	CSprite* blue = Child( "blue.png", 100, 5 );
	EXPECT_EQ( red, layer->GetChildren().front() );

	ASSERT_TRUE( layer->RedrawOn( canvas ) );
	EXPECT_EQ( 255, Pixels()->GetPixel( 7, 5 ).r );  // red on top where they overlap
	EXPECT_EQ( 255, Pixels()->GetPixel( 12, 5 ).b );
	EXPECT_LT( layer->GetRedrawMark(), 50 );

	// An unchanged scene redraws nothing.
	EXPECT_FALSE( red->IsErased() );
	layer->RedrawOn( canvas );

	red->MoveTo( 40, 0 );
	EXPECT_TRUE( red->IsErased() );
	layer->RedrawOn( canvas );
	EXPECT_EQ( 255, Pixels()->GetPixel( 7, 5 ).b );
	EXPECT_EQ( 255, Pixels()->GetPixel( 45, 5 ).r );
	EXPECT_EQ( 0, Pixels()->GetPixel( 2, 5 ).a );  // the old place is clean again

	delete red;
	delete blue;
	EXPECT_TRUE( layer->HasNoImage() );
}

TEST_F(SpriteLayerTest, DirtyChildErasesEveryChildInFrontOfIt)
{
	CSprite* back = Child( "a.png", 100, 0 );
	CSprite* middle = Child( "b.png", 50, 0 );
	CSprite* front = Child( "c.png", 10, 0 );
	layer->RedrawOn( canvas );

	middle->SetAlpha( 9 );
	EXPECT_FALSE( back->IsErased() );
	EXPECT_TRUE( middle->IsErased() );
	EXPECT_TRUE( front->IsErased() );
	EXPECT_EQ( 50, layer->GetRedrawMark() );
	layer->RedrawOn( canvas );
	EXPECT_FALSE( front->IsErased() );

	middle->SetInLayer( false );
	EXPECT_EQ( 2u, layer->GetChildren().size() );
	EXPECT_EQ( 1u, layer->GetHiddenChildren().size() );
	middle->SetInLayer( true );
	EXPECT_EQ( 3u, layer->GetChildren().size() );
	EXPECT_TRUE( layer->GetHiddenChildren().empty() );
	delete back;
	delete middle;
	delete front;
}

TEST_F(SpriteLayerTest, ADeletedLayerLetsGoOfItsChildren)
{
	CSprite* child = Child( "a.png", 100, 0 );
	CSprite* hidden = Child( "b.png", 100, 0 );
	hidden->SetInLayer( false );
	delete layer;
	layer = nullptr;
	EXPECT_EQ( nullptr, child->GetParent() );
	EXPECT_EQ( nullptr, hidden->GetHiddenFrom() );
	delete child;
	delete hidden;
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
