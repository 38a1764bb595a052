#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/strokepainter.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "vorn/gfx/brush/colormixer.h"

namespace quillo {
namespace {

using vorn::CSmartPtr;
using vorn::CSprite;

const float quarterTurn = 1.5707963f;

class StrokePainterTest : public test::CDrawingTest
{
protected:
	// An opaque canvas, so that erased pixels show.
	CSmartPtr< CSprite > OpaqueCanvas( int w, int h, int x, int y )
	{
		CSprite* sprite = NewCanvas( w, h, x, y );
		vorn::test::CPaintSurface* surface = SurfaceOf( sprite );
		for( int py = 0; py < h; ++py )
			for( int px = 0; px < w; ++px )
				surface->PutPixel( px, py, vorn::CColor< unsigned char >( 200, 10, 10, 255 ) );
		return CSmartPtr< CSprite >( sprite );
	}

	// An eraser of one size x size picture stamped every pixel.
	void UseDotEraser( CStrokePainter& painter, int size = 3 )
	{
		const std::string picture = "eraser_dot_" + std::to_string( size ) + ".png";
		paint->AddAlphaPicture( picture, size, size, std::vector< int >( static_cast< std::size_t >( size * size ), 255 ) );
		const std::string file = WriteFile( "eraser_dot_" + std::to_string( size ) + ".xml",
			"<Brush type=\"brush_eraser\"><BrushImage image_file=\"" + picture + "\"/><Repeat>1</Repeat></Brush>" );
		ASSERT_TRUE( LoadBrushFromFile( painter.GetBrush(), file ) );
	}

	static int ErasedPixels( CSprite* sprite )
	{
		const int w = sprite->GetRect().w;
		const int h = sprite->GetRect().h;
		return w * h - PaintedPixels( sprite );
	}

	static long long Stamps( CSprite* sprite )
	{
		return SurfaceOf( sprite )->blitter.stamps;
	}
};

TEST_F(StrokePainterTest, StartsWithTheEraserBrushAndNothingToErase)
{
	CStrokePainter painter;
	EXPECT_FALSE( painter.GetBrush().IsEmpty() ) << "data/gfx/eraser_brush.xml";
	EXPECT_EQ( vorn::COLOR_MIXER_ERASER, painter.GetBrush().GetMixerType() );
	EXPECT_FLOAT_EQ( 5.0f, painter.GetLineWidth() );
	EXPECT_FLOAT_EQ( 1.0f, painter.GetScale() );
	EXPECT_EQ( nullptr, painter.GetTargetDrawing() );
	EXPECT_TRUE( painter.GetTargets().empty() );
	EXPECT_TRUE( painter.GetPoints().empty() );
}

// The sprite covers 100..120 x 200..210; the test widens it by the line width
// on every side, the far edges excluded.
TEST_F(StrokePainterTest, ASegmentTouchesWithinTheLineWidthOfTheScaledRectangle)
{
	struct Case { float ax, ay, bx, by, scale; bool touches; };
	const Case cases[] = {
		{ 95, 205, 95, 205, 1, true },           // on the widened left edge
		{ 94.9f, 205, 94.9f, 205, 1, false },    // just beyond it
		{ 124.9f, 205, 124.9f, 205, 1, true },
		{ 125, 205, 125, 205, 1, false },        // the far edge is outside
		{ 110, 194.9f, 110, 194.9f, 1, false },
		{ 110, 195, 110, 195, 1, true },
		{ 110, 215, 110, 215, 1, false },
		{ 50, 150, 50, 260, 1, false },          // passes by on the left
		{ 50, 205, 300, 205, 1, true },          // crosses without an end inside
		{ 60, 160, 160, 260, 1, true },          // crosses a corner diagonally
		{ 140, 205, 140, 205, 1, false },
		{ 140, 205, 140, 205, 2, true },         // twice as wide: 100..140 + 5
		{ 144.9f, 205, 144.9f, 205, 2, true },
		{ 145, 205, 145, 205, 2, false },
		{ 110, 224, 110, 224, 2, true },         // twice as high: 200..220 + 5
	};
	CStrokePainter painter;
	for( const Case& c : cases )
	{
		CSmartPtr< CSprite > sprite( NewCanvas( 20, 10, 100, 200 ) );
		if( c.scale != 1 )
		{
			// Scaling keeps the centre: put the corner back where the case
			// expects it.
			sprite->SetScale( c.scale, c.scale );
			sprite->MoveTo( 100, 200 );
		}
		ASSERT_EQ( 100, sprite->GetX() );
		EXPECT_EQ( c.touches, painter.DoesSegmentTouchSprite( Vec2f( c.ax, c.ay ), Vec2f( c.bx, c.by ), sprite ) )
			<< c.ax << "," << c.ay << " - " << c.bx << "," << c.by << " at scale " << c.scale;
	}
	EXPECT_FALSE( painter.DoesSegmentTouchSprite( Vec2f( 0, 0 ), Vec2f( 500, 500 ), CSmartPtr< CSprite >() ) );
}

TEST_F(StrokePainterTest, AStrokeThatStaysAwayLeavesTheSpriteAlone)
{
	CStrokePainter painter;
	UseDotEraser( painter );
	CSmartPtr< CSprite > near = OpaqueCanvas( 20, 10, 100, 200 );
	CSmartPtr< CSprite > far = OpaqueCanvas( 20, 10, 300, 200 );
	painter.GetTargets().push_back( CSmartPtr< CSprite >() ); // an empty handle is skipped
	painter.GetTargets().push_back( near );
	painter.GetTargets().push_back( far );
	for( float y = 150; y <= 260; y += 10 )
		painter.AddPoint( Vec2f( 110, y ) );

	EXPECT_GT( ErasedPixels( near.Get() ), 0 );
	EXPECT_FALSE( IsPainted( near.Get(), 10, 5 ) ) << "the pixel under the pointer is erased";
	EXPECT_TRUE( IsPainted( near.Get(), 0, 5 ) ) << "away from the pointer the picture stays";
	EXPECT_EQ( 0, Stamps( far.Get() ) ) << "not a single stamp on a sprite the stroke never came near";
	EXPECT_EQ( 0, ErasedPixels( far.Get() ) );
	EXPECT_EQ( 12u, painter.GetPoints().size() );
}

TEST_F(StrokePainterTest, MovesWithinTwoPixelsStampNothingButASlowStrokeStillErases)
{
	CStrokePainter painter;
	UseDotEraser( painter );
	CSmartPtr< CSprite > sprite = OpaqueCanvas( 100, 20, 0, 0 );
	painter.GetTargets().push_back( sprite );

	painter.AddPoint( Vec2f( 10, 10 ) );
	const long long afterFirst = Stamps( sprite.Get() );
	EXPECT_GT( afterFirst, 0 ) << "the first point stamps a short segment of its own";
	EXPECT_FALSE( IsPainted( sprite.Get(), 10, 10 ) );

	// 2 pixels exactly and less: dropped, measured from the kept point.
	painter.AddPoint( Vec2f( 12, 10 ) );
	painter.AddPoint( Vec2f( 11, 11 ) );
	painter.AddPoint( Vec2f( 10.5f, 8.1f ) );
	EXPECT_EQ( afterFirst, Stamps( sprite.Get() ) );
	ASSERT_EQ( 1u, painter.GetPoints().size() );

	// A slow stroke creeps on by 1.5 pixels a move: every second move is
	// more than 2 pixels from the last kept point.
	for( float x = 11.5f; x <= 40; x += 1.5f )
		painter.AddPoint( Vec2f( x, 10 ) );
	EXPECT_GT( Stamps( sprite.Get() ), afterFirst );
	EXPECT_FALSE( IsPainted( sprite.Get(), 30, 10 ) );
	EXPECT_TRUE( IsPainted( sprite.Get(), 60, 10 ) );
	for( std::size_t i = 1; i < painter.GetPoints().size(); ++i )
	{
		const Vec2f d = painter.GetPoints()[ i ] - painter.GetPoints()[ i - 1 ];
		EXPECT_GT( d.LengthSquared(), 4.0f );
	}
}

TEST_F(StrokePainterTest, ATurnedSpriteIsTestedByItsTurnedBoundsAndErasedInItsOwnFrame)
{
	CStrokePainter painter;
	UseDotEraser( painter, 1 );
	// 10 x 40 at (100, 100), centre (105, 120); a quarter turn lies it down
	// over about 85..125 x 115..125.
	CSmartPtr< CSprite > sprite = OpaqueCanvas( 10, 40, 100, 100 );
	sprite->SetRotation( quarterTurn );
	ASSERT_NE( 0, sprite->GetRotation() );

	// x = 88 misses the upright rectangle (95..115 with the line width) but
	// crosses the turned one.
	EXPECT_TRUE( painter.DoesSegmentTouchSprite( Vec2f( 88, 80 ), Vec2f( 88, 160 ), sprite ) );
	CSmartPtr< CSprite > upright = OpaqueCanvas( 10, 40, 100, 100 );
	EXPECT_FALSE( painter.DoesSegmentTouchSprite( Vec2f( 88, 80 ), Vec2f( 88, 160 ), upright ) );
	// Above the turned box, though inside the upright one.
	EXPECT_FALSE( painter.DoesSegmentTouchSprite( Vec2f( 105, 101 ), Vec2f( 107, 101 ), sprite ) );

	// On the screen the stroke runs down x = 87.5, 17.5 pixels left of the
	// centre; turned back by a quarter turn that is 17.5 below the centre in
	// the sprite's own pixels (y = 137.5), a row across the sprite (where
	// the stamp's own centre puts it, row 36 or 37).
	painter.GetTargets().push_back( sprite );
	painter.AddPoint( Vec2f( 87.5f, 110 ) );
	painter.AddPoint( Vec2f( 87.5f, 130 ) );
	int erasedInRow = 0;
	for( int y = 36; y <= 37; ++y )
		for( int x = 0; x < 10; ++x )
			if( !IsPainted( sprite.Get(), x, y ) )
				++erasedInRow;
	EXPECT_GE( erasedInRow, 8 );
	EXPECT_EQ( erasedInRow, ErasedPixels( sprite.Get() ) ) << "only across the sprite, not down it";
}

// A drawing whose stamps lie on a grid, 1 unit apart, over 0..40 x 0..10.
std::unique_ptr< CQuilloDrawingData > GridDrawing()
{
	PointList outline;
	outline.push_back( Vec2f( 0, 0 ) );
	outline.push_back( Vec2f( 40, 10 ) );
	std::unique_ptr< CQuilloDrawingData > drawing( new CQuilloDrawingData( outline, Color( 0, 0, 0, 255 ), Vec2i( 20, 5 ) ) );
	for( int y = 0; y <= 10; ++y )
		for( int x = 0; x <= 40; ++x )
			drawing->GetDensePoints().push_back( Vec2f( static_cast< float >( x ), static_cast< float >( y ) ) );
	drawing->UpdateBoundingBox();
	return drawing;
}

// An erased stamp collapses onto the one before it: what counts is where
// stamps are, not how many entries the list has.
std::size_t DistinctPlaces( const PointList& points )
{
	std::set< std::pair< float, float > > places;
	for( const Vec2f& p : points )
		places.insert( std::make_pair( p.x, p.y ) );
	return places.size();
}

bool HasPointNear( const PointList& points, const Vec2f& p )
{
	for( const Vec2f& q : points )
		if( ( q - p ).LengthSquared() < 1e-6f )
			return true;
	return false;
}

TEST_F(StrokePainterTest, FinishErasesTheStrokeFromTheDrawingAndForgetsIt)
{
	std::unique_ptr< CQuilloDrawingData > drawing = GridDrawing();
	const std::size_t before = DistinctPlaces( drawing->GetDensePoints() );
	CStrokePainter painter;

	// Without a drawing nothing happens and the stroke stays.
	painter.AddPoint( Vec2f( 5, 5 ) );
	painter.AddPoint( Vec2f( 15, 5 ) );
	painter.Finish();
	EXPECT_EQ( 2u, painter.GetPoints().size() );

	CSmartPtr< CSprite > sprite( NewCanvas( 10, 10 ) );
	painter.GetTargets().push_back( sprite );
	painter.SetTargetDrawing( drawing.get() );
	painter.Finish();
	EXPECT_TRUE( painter.GetPoints().empty() );
	EXPECT_EQ( nullptr, painter.GetTargetDrawing() );
	EXPECT_EQ( 1u, painter.GetTargets().size() ) << "the targets stay until ClearTargets";
	EXPECT_LT( DistinctPlaces( drawing->GetDensePoints() ), before );
	EXPECT_FALSE( HasPointNear( drawing->GetDensePoints(), Vec2f( 10, 5 ) ) );
	EXPECT_FALSE( HasPointNear( drawing->GetDensePoints(), Vec2f( 5, 1 ) ) ) << "4 from the start, within the width";
	EXPECT_TRUE( HasPointNear( drawing->GetDensePoints(), Vec2f( 30, 5 ) ) );
	EXPECT_TRUE( HasPointNear( drawing->GetDensePoints(), Vec2f( 10, 0 ) ) ) << "5 away is outside the radius";

	painter.ClearTargets();
	EXPECT_TRUE( painter.GetTargets().empty() );
	EXPECT_EQ( nullptr, painter.GetTargetDrawing() );

	// An empty drawing: nothing happens, the stroke stays.
	CQuilloDrawingData empty;
	painter.SetTargetDrawing( &empty );
	painter.AddPoint( Vec2f( 5, 5 ) );
	painter.Finish();
	EXPECT_EQ( 1u, painter.GetPoints().size() );
	EXPECT_EQ( &empty, painter.GetTargetDrawing() );
}

TEST_F(StrokePainterTest, AtScaleTwoTheSamePlacesGoWithHalfTheRadiusAndSpacing)
{
	// The stroke ends far right of the drawing's box as it is, but inside it
	// once the drawing is scaled with the stroke.
	PointList stroke;
	stroke.push_back( Vec2f( 3, 3 ) );
	stroke.push_back( Vec2f( 37, 6 ) );

	std::unique_ptr< CQuilloDrawingData > scaled = GridDrawing();
	const PointList outlineBefore = scaled->GetPoints();
	CStrokePainter painter;
	painter.SetScale( 2.0f );
	painter.SetTargetDrawing( scaled.get() );
	for( const Vec2f& p : stroke )
		painter.AddPoint( p );
	painter.Finish();

	std::unique_ptr< CQuilloDrawingData > expected = GridDrawing();
	StampBrushAlongPath( expected.get(), stroke, 2.5f, 1.0f );

	ASSERT_LT( DistinctPlaces( expected->GetDensePoints() ), DistinctPlaces( GridDrawing()->GetDensePoints() ) );
	EXPECT_EQ( DistinctPlaces( expected->GetDensePoints() ), DistinctPlaces( scaled->GetDensePoints() ) );
	for( const Vec2f& p : expected->GetDensePoints() )
		EXPECT_TRUE( HasPointNear( scaled->GetDensePoints(), p ) ) << p.x << "," << p.y << " kept at its place";
	for( const Vec2f& p : scaled->GetDensePoints() )
		EXPECT_TRUE( HasPointNear( expected->GetDensePoints(), p ) ) << p.x << "," << p.y << " erased alike";
	EXPECT_FALSE( HasPointNear( scaled->GetDensePoints(), Vec2f( 36, 6 ) ) ) << "the end of the stroke is erased too";
	ASSERT_EQ( outlineBefore.size(), scaled->GetPoints().size() );
	for( std::size_t i = 0; i < outlineBefore.size(); ++i )
	{
		EXPECT_NEAR( outlineBefore[ i ].x, scaled->GetPoints()[ i ].x, 1e-4 );
		EXPECT_NEAR( outlineBefore[ i ].y, scaled->GetPoints()[ i ].y, 1e-4 );
	}
	EXPECT_FLOAT_EQ( 40.0f, scaled->GetBoundingBox().max.x ) << "the box is the drawing's own size again";

	// At scale 1 the same stroke takes more: radius 5.
	std::unique_ptr< CQuilloDrawingData > plain = GridDrawing();
	CStrokePainter unscaled;
	unscaled.SetTargetDrawing( plain.get() );
	for( const Vec2f& p : stroke )
		unscaled.AddPoint( p );
	unscaled.Finish();
	EXPECT_LT( DistinctPlaces( plain->GetDensePoints() ), DistinctPlaces( scaled->GetDensePoints() ) );
}

TEST_F(StrokePainterTest, ACollectionIsErasedInEveryMember)
{
	CQuilloDrawingDataCollection collection;
	collection.AddDrawing( GridDrawing().release() );
	std::unique_ptr< CQuilloDrawingData > second = GridDrawing();
	second->MoveBy( Vec2f( 0, 20 ) );
	second->UpdateBoundingBox();
	collection.AddDrawing( second.release() );
	collection.UpdateBoundingBox();

	CStrokePainter painter;
	painter.SetTargetDrawing( &collection );
	painter.AddPoint( Vec2f( 20, -5 ) );
	painter.AddPoint( Vec2f( 20, 35 ) );
	painter.Finish();
	ASSERT_EQ( 2u, collection.GetDrawings().size() );
	EXPECT_FALSE( HasPointNear( collection.GetDrawings()[ 0 ]->GetDensePoints(), Vec2f( 20, 5 ) ) );
	EXPECT_FALSE( HasPointNear( collection.GetDrawings()[ 1 ]->GetDensePoints(), Vec2f( 20, 25 ) ) );
	EXPECT_TRUE( HasPointNear( collection.GetDrawings()[ 1 ]->GetDensePoints(), Vec2f( 0, 25 ) ) );
}

// The eraser clears a line of the screen at once; the drawing's data lose
// every stamp whose ink reaches into that line, so that the drawing drawn
// anew (a test run, the game, the level read again) shows the gap the
// player saw.
TEST_F(StrokePainterTest, WhatTheEraserClearedStaysClearWhenTheDrawingIsDrawnAnew)
{
	// A stroke along y = 30 in a brush of 9 x 9 stamps, one every pixel;
	// the eraser's 11 x 11 stamps clear a line down x = 60.
	std::unique_ptr< CQuilloDrawingData > drawing( new CQuilloDrawingData( { Vec2f( 10, 30 ), Vec2f( 110, 30 ) }, Color( 0, 0, 0, 255 ), Vec2i( 60, 30 ) ) );
	drawing->SetBrushFile( DotBrushFile( 9 ) );
	CSmartPtr< CSprite > shown = CreateDrawing( drawing.get(), 1 );
	ASSERT_TRUE( shown.IsValid() );
	CStrokePainter painter;
	UseDotEraser( painter, 11 );
	painter.GetTargets().push_back( shown );
	painter.SetTargetDrawing( drawing.get() );
	for( const float y : { 10.0f, 30.0f, 50.0f } )
		painter.AddPoint( Vec2f( 60, y ) );
	painter.Finish();

	CSmartPtr< CSprite > anew = CreateDrawing( drawing.get(), 1 );
	ASSERT_TRUE( anew.IsValid() );
	ASSERT_EQ( shown->GetRect(), anew->GetRect() );
	int cleared = 0;
	int showing = 0;
	for( int y = 0; y < shown->GetRect().h; ++y )
		for( int x = 0; x < shown->GetRect().w; ++x )
		{
			if( std::abs( x + shown->GetX() - 60 ) > 20 || IsPainted( shown.Get(), x, y ) )
				continue;
			++cleared;
			if( IsPainted( anew.Get(), x, y ) )
				++showing;
		}
	EXPECT_GT( cleared, 0 ) << "the eraser cleared the screen";
	EXPECT_EQ( 0, showing ) << "pixels the eraser cleared that the drawing drawn anew paints";
	EXPECT_TRUE( IsPainted( anew.Get(), 30 - anew->GetX(), 30 - anew->GetY() ) ) << "the stroke stays away from the eraser";
	EXPECT_TRUE( IsPainted( anew.Get(), 90 - anew->GetX(), 30 - anew->GetY() ) ) << "the stroke stays away from the eraser";
}

} // end of anonymous namespace
} // end of namespace quillo
