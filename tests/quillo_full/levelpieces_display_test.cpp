// The things a level is played with, as the player sees them on a real
// (virtual) display through the OpenGL back end, from the game's own data:
// the red pin over a wall pin that holds one body, the player's pins in the
// drawing colour, a rope in its colour, the ball and a star. The picture is
// kept as a PNG in the build tree.
#include <gtest/gtest.h>

#include <vector>

#include "quillo_full/graphicsbridgefactory.h"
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
};

TEST_F(LevelPiecesDisplayTest, PinsRopeBallAndStarShowInTheirColours)
{
	// A wall pin over one body: the level's red pin marks it.
	AddBox( -8, -4, 1, 1 );
	CWallPin* wallPin = new CWallPin;
	wallPin->SetWorldPosition( CFloatPoint( -8, -4 ) );
	task->AddWallPin( wallPin );
	task->AttachPins();
	// The player's pins in a blue and a green crayon.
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

} // namespace
} // namespace quillo
