// What the player sees of pins, ropes, the ball and the stars, on the
// in-memory graphics back end: the pieces' cuts of the rope pictures, the
// pins' sprites and tints, and the drawing of a whole level.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/collisionpairtable.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/rope.h"
#include "quillo_full/userpincontainer.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "tests/quillo_full/levelgfxtest.h"
#include "tests/quillo_full/worldtestutils.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

using namespace test;

// Each test gets a fresh level task on top of the graphics and data folder of the base fixture.
// The task lives strictly inside the base fixture's lifetime: made after its set-up, deleted
// before its tear-down.
class LevelGraphicsTest : public CLevelGfxTest
{
protected:
	void SetUp() override
	{
		CLevelGfxTest::SetUp();
		// Built last, so that the graphics, the working folder and the engine's camera are in
		// place before any level code runs.
		task = new CPhysicsTask;
	}

	void TearDown() override
	{
		delete task;
		// The gameplay options are shared by the whole process, so they go back to their defaults
		// here and a test that changes them cannot affect the next one.
		GameplayOptions() = COptionsGameplay();
		CLevelGfxTest::TearDown();
	}

	CPhysicsTask* task = nullptr;
};

TEST_F(LevelGraphicsTest, EveryRopePieceShowsAFortyPixelCutOfARopePicture)
{
	// Two long pictures, two short ones and one that fits.
	const int widths[] = { 64, 56, 30, 36, 40 };
	for( int i = 0; i < 5; ++i )
		AddDataImage( "data/gfx/rope_piece_0" + std::to_string( i + 1 ) + ".png", widths[ i ], 12 );
	// A fixed seed makes the random choices repeatable. The checks at the end that both kinds of
	// piece turned up depend on it.
	vorn::SeedRandomInt( 7 );
	std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( 20.2f, 0 ) };
	const vorn::CColor< unsigned char > red( 200, 20, 20, 255 );
	task->AddRope( b2PhysVec2( -10, 0 ), 0, stroke, CSpritePtr(), 0, true, red );

	int cut = 0;
	int whole = 0;
	for( b2PhysBody* body : task->GetBodies() )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		// Bodies without a bridge have no sprite to check and stay out of the count.
		if( bridge == nullptr )
			continue;
		const CSpritePtr sprite = bridge->GetMainSprite();
		ASSERT_TRUE( sprite.IsValid() );
		const vorn::CRect< int > image = sprite->GetImageRect();
		const std::string file = sprite->GetName();
		// The picture's number is the character just before ".png". For "rope_piece_03.png" that
		// is '3', giving index 2 and a width of 30. This holds only while the names end in one
		// digit from 1 to 5.
		const int width = widths[ file[ file.size() - 5 ] - '1' ];
		if( width > 40 )
		{
			// A random window of the picture, 40 wide and its full height.
			EXPECT_EQ( 40, image.w ) << file;
			EXPECT_EQ( 12, image.h ) << file;
			EXPECT_GE( image.x, 0 ) << file;
			// The window must end inside the picture: a 64 pixel picture allows a left edge from 0
			// to 24, a 56 pixel one from 0 to 16.
			EXPECT_LE( image.x, width - 40 ) << file;
			++cut;
		}
		else
		{
			// Pictures of 40 pixels or less are used whole, including the one of exactly 40.
			EXPECT_EQ( width, image.w ) << file;
			++whole;
		}
		// The rope's colour, and the piece stretched along its body.
		EXPECT_EQ( ( std::vector< float >{ 200 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1.0f } ), sprite->GetImageOf( sprite.Get() )->GetColor() );
		EXPECT_GE( sprite->GetRect().w * sprite->GetScaleX(), 38.0f ) << file;
	}
	// The total also guards the loop, which would pass without checking anything if no body had a
	// bridge.
	EXPECT_EQ( 20, cut + whole );
	EXPECT_GT( cut, 0 );
	EXPECT_GT( whole, 0 );
}

TEST_F(LevelGraphicsTest, PinsShowTheirSpritesAtTheirPlaceTintedAsAsked)
{
	AddDataSprite( "data/gfx/game_pin_00.xml", "data/gfx/game_pin_00.png", 22, 22 );
	AddDataSprite( "data/gfx/game_pin_01.xml", "data/gfx/game_pin_01.png", 22, 22 );
	b2PhysBody* body = MakeBox( task->GetWorld(), 0, 0, 2, 2, 0.0f );
	SetBridge( body, CreateGraphicsBridge( body, CSpritePtr() ) );

	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0, 0 ), 0, vorn::CColor< unsigned char >( 10, 200, 30, 255 ) ) );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 1, 1 ), 0, vorn::CColor< unsigned char >( 250, 120, 0, 255 ) ) );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( -1, 1 ), CSpritePtr(), false ) );
	// Game pins and user pins share one list in the order they were added, so 0 and 1 are the game
	// pins and 2 is the user pin.
	const std::vector< CUserPin* >& pins = task->GetUserPins()->GetPins();
	ASSERT_EQ( 3u, pins.size() );
	// The drawing colour as it is, each pin its own.
	EXPECT_EQ( "data/gfx/game_pin_00.xml", pins[ 0 ]->GetSprite()->GetName() );
	EXPECT_EQ( ( std::vector< float >{ 10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1.0f } ), pins[ 0 ]->GetSprite()->GetImageOf( pins[ 0 ]->GetSprite().Get() )->GetColor() );
	EXPECT_EQ( ( std::vector< float >{ 250 / 255.0f, 120 / 255.0f, 0.0f, 1.0f } ), pins[ 1 ]->GetSprite()->GetImageOf( pins[ 1 ]->GetSprite().Get() )->GetColor() );
	EXPECT_EQ( "data/gfx/game_pin_01.xml", pins[ 2 ]->GetSprite()->GetName() );
	// World (1, 1) is the screen point (544, 616).
	EXPECT_EQ( vorn::math::CVector2< float >( 544, 616 ), pins[ 1 ]->GetSprite()->GetCenterPos() );
}

TEST_F(LevelGraphicsTest, TheLevelDrawingPutsTheBallAndStarDrawingsOnTheirSprites)
{
	// The copy helper exists only when QUILLO_SOURCE_DIR is defined, so this test needs that
	// definition to compile.
	CopySourceData( "data/gfx/drawing_theball.xml" );
	CopySourceData( "data/gfx/drawing_thestar.xml" );
	AddDataSprite( "data/gfx/the_ball.xml", "data/gfx/the_ball.png", 54, 54 );
	AddDataSprite( "data/gfx/collectable.xml", "data/gfx/collectable.png", 64, 64 );
	task->AddBall( CFloatPoint( 2, -3 ) );
	task->AddCollectable( CFloatPoint( -4, 1 ) );
	task->AddCollectable( CFloatPoint( 6, 1 ) );
	// Index 1 is the star at (6, 1). The one at (-4, 1) stays, and its strokes are the ones
	// expected below.
	task->GetImpl()->CollectOrRemoveStar( 1, false );
	task->Update( 0 );

	CQuilloDrawingDataCollection ballFile;
	CQuilloDrawingDataCollection starFile;
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( ballFile, "data/gfx/drawing_theball.xml", "DrawingData" ) );
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( starFile, "data/gfx/drawing_thestar.xml", "DrawingData" ) );
	// The stroke counts come from the files themselves, so the drawings can be redone without
	// touching the numbers here.
	const size_t ballStrokes = ballFile.GetDrawings().size();
	const size_t starStrokes = starFile.GetDrawings().size();
	ASSERT_GT( ballStrokes, 0u );
	ASSERT_GT( starStrokes, 0u );

	vorn::CSmartPtr< CQuilloDrawingData > drawing = task->CreateLevelDrawing();
	// The list is a reference into the level drawing, so the smart pointer must outlive its use.
	// The cast is unchecked and relies on the level drawing being a collection.
	const std::vector< CQuilloDrawingData* >& members = static_cast< CQuilloDrawingDataCollection* >( drawing.Get() )->GetDrawings();
	// The ball's strokes, those of the star left uncollected, the corners.
	ASSERT_EQ( ballStrokes + starStrokes + 2, members.size() );
	const CSpritePtr ball = GetBridge( FindBall( task->GetWorld() ) )->GetMainSprite();
	// The strokes are cloned into a collection of their own, so that the bounding box covers the
	// ball alone.
	CQuilloDrawingDataCollection ballDrawing;
	for( size_t i = 0; i < ballStrokes; ++i )
		ballDrawing.AddDrawing( CloneDrawingData( members[ i ] ) );
	ballDrawing.UpdateBoundingBox();
	// Moved by whole pixels: within one of the sprite's corner.
	EXPECT_NEAR( ball->GetX(), ballDrawing.GetTopLeft().x, 1.0f );
	EXPECT_NEAR( ball->GetY(), ballDrawing.GetTopLeft().y, 1.0f );
	CQuilloDrawingDataCollection starDrawing;
	// The star's strokes follow the ball's: with 3 ball strokes and 2 star strokes they would be
	// members 3 and 4, and the corners 5 and 6.
	for( size_t i = 0; i < starStrokes; ++i )
		starDrawing.AddDrawing( CloneDrawingData( members[ ballStrokes + i ] ) );
	starDrawing.UpdateBoundingBox();
	const CSpritePtr star = task->GetImpl()->GetStars()[ 0 ].sprite;
	EXPECT_NEAR( star->GetX(), starDrawing.GetTopLeft().x, 1.0f );
	EXPECT_NEAR( star->GetY(), starDrawing.GetTopLeft().y, 1.0f );
	// The last two members mark opposite corners, which makes the drawing's extent at least 1024
	// by 768 wherever the pieces lie.
	EXPECT_EQ( Vec2f( 0, 0 ), members[ members.size() - 2 ]->GetPoints()[ 0 ] );
	EXPECT_EQ( Vec2f( 1024, 768 ), members.back()->GetPoints()[ 0 ] );
}

} // namespace
} // namespace quillo
