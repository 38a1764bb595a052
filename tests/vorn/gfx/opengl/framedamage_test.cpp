#include "vorn/gfx/opengl/framedamage.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

// A frame of upright quads, each a whole texture at a place of its own.
class CFrame
{
public:
	CFrame& Quad(unsigned int texture, float x, float y, float w, float h, float alpha = 1.0f)
	{
		SQuadLook look{ texture, { 1.0f, 1.0f, 1.0f, alpha }, SScreenBox{ x, y, x + w, y + h } };
		looks.push_back( look );
		const float corners[ 4 ][ 4 ] = { { x, y, 0, 0 }, { x, y + h, 0, 1 }, { x + w, y, 1, 0 }, { x + w, y + h, 1, 1 } };
		for( const auto& corner : corners )
			vertices.insert( vertices.end(), corner, corner + 4 );
		return *this;
	}

	// The last quad turned a little about its first corner.
	CFrame& Turned()
	{
		float* v = vertices.data() + vertices.size() - 16;
		v[ 4 ] += 3.0f;
		v[ 8 ] -= 0.5f;
		v[ 9 ] += 2.0f;
		v[ 12 ] += 2.5f;
		SQuadLook& look = looks.back();
		look.box.right += 3.0f;
		look.box.bottom += 2.0f;
		return *this;
	}

	SQuadList List() const { return SQuadList{ looks.data(), vertices.data(), looks.size() }; }

	std::vector< SQuadLook > looks;
	std::vector< float > vertices;
};

bool Covers(const std::vector< SScreenBox >& boxes, const SScreenBox& area)
{
	for( const SScreenBox& box : boxes )
		if( box.left <= area.left && box.top <= area.top && box.right >= area.right && box.bottom >= area.bottom )
			return true;
	return false;
}

bool Touches(const std::vector< SScreenBox >& boxes, const SScreenBox& area)
{
	for( const SScreenBox& box : boxes )
		if( box.Meets( area ) )
			return true;
	return false;
}

// Ten quads in a row, far apart: the scene most cases change one thing of.
CFrame Row(int skip = -1)
{
	CFrame frame;
	for( int i = 0; i < 10; ++i )
		if( i != skip )
			frame.Quad( 1 + i % 3, 100.0f * i, 10.0f, 40.0f, 30.0f );
	return frame;
}

SScreenBox BoxOf(int i) { return SScreenBox{ 100.0f * i, 10.0f, 100.0f * i + 40.0f, 40.0f }; }

TEST(FrameDamageTest, AnUnchangedFrameHasNothingToDrawAgain)
{
	CFrameDamage damage;
	const CFrame before = Row(), now = Row();
	damage.Compare( before.List(), now.List(), {} );
	EXPECT_TRUE( damage.GetBoxes().empty() );
	EXPECT_EQ( 0.0f, damage.GetArea() );
}

// What changed is drawn again, what did not is left alone: each case
// changes the row of ten quads and names the quads whose places must be
// drawn again.
TEST(FrameDamageTest, OnlyWhatChangedIsDrawnAgain)
{
	struct Case
	{
		const char* what;
		CFrame before;
		CFrame now;
		std::vector< SScreenBox > changed;
	};
	CFrame moved = Row();
	moved.looks[ 4 ].box = SScreenBox{ 420.0f, 15.0f, 460.0f, 45.0f };
	for( int c = 0; c < 4; ++c )
	{
		moved.vertices[ 4 * 16 + c * 4 ] += 20.0f;
		moved.vertices[ 4 * 16 + c * 4 + 1 ] += 5.0f;
	}
	CFrame faded = Row();
	faded.looks[ 2 ].color[ 3 ] = 0.5f;
	// A patch over the sixth quad, drawn after it and then before it.
	CFrame patched, underneath;
	for( int i = 0; i < 10; ++i )
	{
		if( i == 6 )
			underneath.Quad( 8, 610.0f, 20.0f, 60.0f, 10.0f );
		patched.Quad( 1 + i % 3, 100.0f * i, 10.0f, 40.0f, 30.0f );
		underneath.Quad( 1 + i % 3, 100.0f * i, 10.0f, 40.0f, 30.0f );
		if( i == 6 )
			patched.Quad( 8, 610.0f, 20.0f, 60.0f, 10.0f );
	}
	CFrame added = Row();
	CFrame withSpark;
	for( int i = 0; i < 10; ++i )
	{
		withSpark.Quad( 1 + i % 3, 100.0f * i, 10.0f, 40.0f, 30.0f );
		if( i == 3 )
			withSpark.Quad( 9, 350.0f, 60.0f, 8.0f, 8.0f );
	}
	const std::vector< Case > cases = {
		{ "a quad moved", Row(), moved, { BoxOf( 4 ), SScreenBox{ 420.0f, 15.0f, 460.0f, 45.0f } } },
		{ "a quad faded", Row(), faded, { BoxOf( 2 ) } },
		{ "two quads changed places in the order", patched, underneath, { SScreenBox{ 610.0f, 20.0f, 640.0f, 30.0f } } },
		{ "a quad went", Row(), Row( 5 ), { BoxOf( 5 ) } },
		{ "a quad came", Row(), withSpark, { SScreenBox{ 350.0f, 60.0f, 358.0f, 68.0f } } },
		{ "the last quad went", Row(), Row( 9 ), { BoxOf( 9 ) } },
	};
	for( const Case& c : cases )
	{
		CFrameDamage damage( 8 );
		damage.Compare( c.before.List(), c.now.List(), {} );
		for( const SScreenBox& box : c.changed )
			EXPECT_TRUE( Covers( damage.GetBoxes(), box ) ) << c.what;
		// The quads that stayed as they were are not drawn again.
		for( int i = 0; i < 10; ++i )
		{
			bool changed = false;
			for( const SScreenBox& box : c.changed )
				changed = changed || box.Meets( BoxOf( i ) );
			if( !changed )
			{
				EXPECT_FALSE( Touches( damage.GetBoxes(), BoxOf( i ) ) ) << c.what << ", quad " << i;
			}
		}
	}
}

// A stretch of quads longer than the comparison looks ahead is taken as
// changed, and so is everything it displaced: nothing that differs is left
// out.
TEST(FrameDamageTest, ALongStretchOfNewQuadsIsCoveredWithEverythingItDisplaced)
{
	CFrame before = Row(), now;
	for( int i = 0; i < 10; ++i )
	{
		now.Quad( 1 + i % 3, 100.0f * i, 10.0f, 40.0f, 30.0f );
		if( i == 1 )
			for( int k = 0; k < 20; ++k )
				now.Quad( 7, 5.0f * k, 200.0f, 4.0f, 4.0f );
	}
	CFrameDamage damage( 4 );
	damage.Compare( before.List(), now.List(), {} );
	ASSERT_LE( damage.GetBoxes().size(), 4u );
	for( int k = 0; k < 20; ++k )
		EXPECT_TRUE( Covers( damage.GetBoxes(), SScreenBox{ 5.0f * k, 200.0f, 5.0f * k + 4.0f, 204.0f } ) ) << k;
}

// Many small changes far apart make no more boxes than asked for, and the
// boxes still hold every change.
TEST(FrameDamageTest, ManyChangesAreJoinedIntoTheBoxesAllowed)
{
	CFrame before, now;
	for( int i = 0; i < 30; ++i )
	{
		before.Quad( 1, 30.0f * i, 20.0f * ( i % 7 ), 10.0f, 10.0f );
		now.Quad( 1, 30.0f * i + 2.0f, 20.0f * ( i % 7 ), 10.0f, 10.0f );
	}
	CFrameDamage damage( 3 );
	damage.Compare( before.List(), now.List(), {} );
	ASSERT_LE( damage.GetBoxes().size(), 3u );
	for( int i = 0; i < 30; ++i )
		EXPECT_TRUE( Covers( damage.GetBoxes(), SScreenBox{ 30.0f * i, 20.0f * ( i % 7 ), 30.0f * i + 12.0f, 20.0f * ( i % 7 ) + 10.0f } ) ) << i;
	// No two boxes overlap, so the area counts each pixel once.
	for( size_t a = 0; a < damage.GetBoxes().size(); ++a )
		for( size_t b = a + 1; b < damage.GetBoxes().size(); ++b )
			EXPECT_FALSE( damage.GetBoxes()[ a ].Meets( damage.GetBoxes()[ b ] ) );
}

// A frame that changed more than the area given is given up on: the caller
// draws it whole. One that changed less is compared to its end.
TEST(FrameDamageTest, AComparisonGivesUpPastTheAreaGiven)
{
	CFrame before = Row(), now;
	for( int i = 0; i < 10; ++i )
		now.Quad( 1 + i % 3, 100.0f * i + 5.0f, 10.0f, 40.0f, 30.0f );
	// Room for a box per moved quad: their area is that of the ten.
	CFrameDamage damage( 16 );
	EXPECT_FALSE( damage.Compare( before.List(), now.List(), {}, 3.0f * 45.0f * 30.0f ) );
	EXPECT_TRUE( damage.Compare( before.List(), now.List(), {}, 10.0f * 45.0f * 30.0f ) );
	for( int i = 0; i < 10; ++i )
		EXPECT_TRUE( Covers( damage.GetBoxes(), SScreenBox{ 100.0f * i, 10.0f, 100.0f * i + 45.0f, 40.0f } ) ) << i;
	EXPECT_TRUE( damage.Compare( before.List(), Row().List(), {}, 0.0f ) ) << "nothing changed";
}

// A change of a texture's pixels is drawn again where a quad shows it: the
// changed part of an upright quad, the whole of a turned one, nothing where
// the quad shows other pixels of the texture.
TEST(FrameDamageTest, ChangedTexturePixelsAreDrawnAgainWhereTheyShow)
{
	CFrame frame;
	frame.Quad( 5, 100.0f, 100.0f, 200.0f, 100.0f );
	frame.Quad( 6, 400.0f, 100.0f, 100.0f, 100.0f ).Turned();
	frame.Quad( 7, 600.0f, 100.0f, 100.0f, 100.0f );
	// The third quad shows only the left half of its texture.
	for( int c : { 2, 3 } )
		frame.vertices[ 2 * 16 + c * 4 + 2 ] = 0.5f;

	CFrameDamage damage;
	damage.Compare( frame.List(), frame.List(),
		{ STextureChange{ 5, 0.5f, 0.0f, 0.75f, 0.5f }, STextureChange{ 6, 0.0f, 0.0f, 0.1f, 0.1f }, STextureChange{ 7, 0.6f, 0.0f, 1.0f, 1.0f } } );
	EXPECT_TRUE( Covers( damage.GetBoxes(), SScreenBox{ 200.0f, 100.0f, 250.0f, 150.0f } ) );
	EXPECT_FALSE( Touches( damage.GetBoxes(), SScreenBox{ 100.0f, 151.0f, 199.0f, 200.0f } ) ) << "the unchanged part of the upright quad";
	EXPECT_TRUE( Covers( damage.GetBoxes(), frame.looks[ 1 ].box ) ) << "the turned quad whole";
	EXPECT_FALSE( Touches( damage.GetBoxes(), frame.looks[ 2 ].box ) ) << "pixels the quad does not show";
}

} // namespace
} // namespace vorn
