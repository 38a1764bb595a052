// The things a level is played with, as the player sees them on a real
// (virtual) display through the OpenGL back end, from the game's own data:
// the red pin over a wall pin that holds one body, the player's pins in the
// drawing colour, a rope in its colour, the ball and a star; the level's own
// pins holding a plank and a rope. The pictures are kept as PNGs in the
// build tree.
#include <gtest/gtest.h>

#include <vector>

#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/rope.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/leveldisplaytestfixture.h"
#include "tests/quillo_full/worldtestutils.h"

namespace quillo {
namespace {

using namespace test;

class LevelPiecesDisplayTest : public CLevelDisplayTest
{
protected:
	b2PhysBody* AddBox(float x, float y, float hx, float hy)
	{
		b2PhysBody* body = MakeBox( task->GetWorld(), x, y, hx, hy );
		SetBridge( body, CreateGraphicsBridge( body, CSpritePtr() ) );
		return body;
	}

	// A box of the level that shows a hand-drawn outline of itself, with a
	// cross through it; density 0 makes it static.
	b2PhysBody* AddDrawnBox(float x, float y, float hx, float hy, float density, const Color& color)
	{
		b2PhysBody* body = MakeBox( task->GetWorld(), x, y, hx, hy, density );
		CCamera* camera = CCamera::GetSingleton();
		const CIntPoint a = camera->WorldToScreen( CFloatPoint( x - hx, y - hy ) );
		const CIntPoint b = camera->WorldToScreen( CFloatPoint( x + hx, y + hy ) );
		const PointList outline = { CFloatPoint( a.x, a.y ), CFloatPoint( b.x, a.y ), CFloatPoint( b.x, b.y ), CFloatPoint( a.x, b.y ),
			CFloatPoint( a.x, a.y ), CFloatPoint( b.x, b.y ) };
		CQuilloDrawingData drawing( outline, color, Vec2i( 0, 0 ) );
		CSpritePtr picture = CreateDrawing( &drawing, 1.0f );
		// The body carries the picture by its middle.
		if( picture.IsValid() )
			picture->SetCenterPoint( picture->GetRect().w / 2, picture->GetRect().h / 2 );
		SetBridge( body, CreateGraphicsBridge( body, picture ) );
		return body;
	}

	// The pixels about the world point whose channel leads the others by
	// the margin (0 red, 1 green, 2 blue).
	int CountLeading(const b2PhysVec2& world, int half, int channel, int margin) const
	{
		const CIntPoint at = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( world.x, world.y ) );
		return Count( at.x, at.y, half, [ channel, margin ]( const SRgb& p )
		{
			const int channels[ 3 ] = { p.r, p.g, p.b };
			for( int k = 0; k < 3; ++k )
				if( k != channel && channels[ channel ] < channels[ k ] + margin )
					return false;
			return true;
		} );
	}
};

TEST_F(LevelPiecesDisplayTest, PinsRopeBallAndStarShowInTheirColours)
{
	// A wall pin over one body: the level's red pin marks it.
	AddBox( -8, -4, 1, 1 );
	CWallPin* wallPin = new CWallPin;
	wallPin->SetWorldPosition( CFloatPoint( -8, -4 ) );
	task->AddWallPin( wallPin );
	task->AttachPins();
	// The player's pins in a blue and a green hand-drawn colour.
	AddBox( -4, -4, 1, 1 );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( -4, -4 ), 0, vorn::CColor< unsigned char >( 40, 70, 220, 255 ) ) );
	AddBox( 0, -7, 1, 1 );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0, -6 ), 0, vorn::CColor< unsigned char >( 30, 150, 40, 255 ) ) );
	// A green rope hung from the green pin.
	std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( 0, 4.5f ) };
	task->AddRope( b2PhysVec2( 0, -6 ), 0, stroke, CSpritePtr(), 0, true, vorn::CColor< unsigned char >( 30, 150, 40, 255 ) );
	task->AddBall( CFloatPoint( 6, -4 ) );
	task->AddCollectable( CFloatPoint( 10, -6 ) );
	task->Update( 0 );
	ShowFrames();
	SaveArtefact( "level_pieces.png" );

	struct Expected
	{
		const char* what;
		float x, y;
		// Half the side of the square looked at.
		int half;
		// The channel that must lead, by at least the margin.
		int lead;
		int margin;
	};
	// Channels: 0 red, 1 green, 2 blue.
	const Expected cases[] = {
		{ "red pin over the wall pin", -8, -4, 3, 0, 60 },
		{ "blue game pin", -4, -4, 3, 2, 60 },
		{ "green rope", 0, -4.5f, 3, 1, 40 },
		{ "ball", 6, -4, 14, 0, 60 },
	};
	for( const Expected& c : cases )
	{
		const SRgb p = Around( c.x, c.y, c.half );
		const int channels[ 3 ] = { p.r, p.g, p.b };
		for( int k = 0; k < 3; ++k )
		{
			if( k != c.lead )
			{
				EXPECT_GE( channels[ c.lead ], channels[ k ] + c.margin ) << c.what << ": " << p.r << " " << p.g << " " << p.b;
			}
		}
	}
	// The star is yellow: red and green high, blue well below.
	const SRgb star = Around( 10, -6, 3 );
	EXPECT_GT( star.r, 200 );
	EXPECT_GT( star.g, 150 );
	EXPECT_LT( star.b, star.g - 60 );

	// The rope hangs in one piece: no gap between its pieces, from the pin
	// (world y -6) to the end of its fourth piece (-2), along its middle.
	int gaps = 0;
	for( int y = 392; y < 518; ++y )
	{
		const SRgb p = At( 512, y );
		gaps += NearPaper( p, 8 );
	}
	EXPECT_EQ( 0, gaps );

	// No pixel shows the colour key.
	EXPECT_EQ( 0, CountWhole( IsColourKey ) );
}

TEST_F(LevelPiecesDisplayTest, TheLevelsOwnPinsHoldAPlankAndARope)
{
	const Color brown( 120, 70, 20, 255 );
	const Color blue( 40, 70, 220, 255 );
	const Color red( 200, 40, 30, 255 );
	// A post, and a plank whose end lies on the post's top: a pin of the
	// level over both.
	AddDrawnBox( -8, -1, 0.4f, 3, 0.0f, brown );
	b2PhysBody* plank = AddDrawnBox( -6, -3.75f, 2, 0.25f, 1.0f, blue );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( -7.9f, -3.75f ), CSpritePtr(), false ) );
	// Two pins in the air and a rope drawn in the editor from one to the
	// other.
	const b2PhysVec2 left( 2, -7 );
	const b2PhysVec2 right( 9, -7 );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( left.x, left.y ), CSpritePtr(), true ) );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( right.x, right.y ), CSpritePtr(), true ) );
	task->SetEditorMode( true );
	const std::vector< CFloatPoint > stroke = { CFloatPoint( left.x, left.y ), CFloatPoint( 5.5f, -5 ), CFloatPoint( right.x, right.y ) };
	task->AddRope( b2PhysVec2( 0, 0 ), 0, stroke, CSpritePtr(), 0, false, red );
	task->SetEditorMode( false );
	const std::vector< b2PhysBody* > rope = CRopeInfo( task->GetWorld()->GetBodyList() ).bodies;
	ASSERT_GE( rope.size(), 2u );

	// The level starts and runs for two seconds.
	task->AttachPins();
	for( int i = 0; i < 120; ++i )
		task->Update( 0.017f );
	ShowFrames();
	SaveArtefact( "level_user_pins.png" );

	// The plank swings from the pin on the post's top instead of falling.
	const b2PhysVec2 plankAt = plank->GetCenterPosition();
	EXPECT_NEAR( 1.9f, ( plankAt - b2PhysVec2( -7.9f, -3.75f ) ).Length(), 0.05f );
	EXPECT_GT( CountLeading( plankAt, 6, 2, 40 ), 5 ) << "the plank is not where the physics has it";
	// The rope hangs between its pins and ends at them, in its colour.
	const b2PhysVec2 start = rope.front()->GetWorldPoint( b2PhysVec2( -GetRopePieceHalfLength( rope.front() ), 0 ) );
	const b2PhysVec2 end = rope.back()->GetWorldPoint( b2PhysVec2( GetRopePieceHalfLength( rope.back() ), 0 ) );
	EXPECT_LT( ( start - left ).Length(), 0.05f );
	EXPECT_LT( ( end - right ).Length(), 0.05f );
	for( size_t i : { static_cast< size_t >( 0 ), rope.size() / 2, rope.size() - 1 } )
	{
		const b2PhysVec2 p = rope[ i ]->GetCenterPosition();
		EXPECT_GT( CountLeading( p, 3, 0, 40 ), 20 ) << "rope piece " << i;
	}
	EXPECT_GT( rope[ rope.size() / 2 ]->GetCenterPosition().y, left.y + 1 );
}

} // namespace
} // namespace quillo
