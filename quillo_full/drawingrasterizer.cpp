/*
 * Turns stored stroke points into sprites. CreateDrawing picks the path by drawing type; each path
 * measures the points with SCanvasBox, has CreateDrawingCanvas make a surface of that size and
 * colour the brush, and then either stamps the points at once or hands the canvas to a slow
 * drawer. The order matters: a brush has to be loaded before its radius is read as the margin, and
 * coloured before anything is stamped.
 */
#include "quillo_full/drawingrasterizer.h"

#include <algorithm>
#include <cmath>

#include "quillo_full/brushfile.h"
#include "quillo_full/slowdrawer.h"
#include "vorn/gfx/brush/brushdrawing.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/log.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::CSmartPtr;
using vorn::CSprite;
using vorn::math::TruncateToInt;

namespace {

const int DRAWING_DEPTH = 110;
const float CANVAS_BOX_START = 10000;
// A stamp closer than this share of the brush's stamp distance to the one
// before it adds nothing; an eraser collapses erased stamps onto one spot.
const float DENSE_STAMP_SHARE = 0.33f;
// Larger canvases come only from damaged files; a surface of that size
// would take hundreds of megabytes in the graphics back end.
const double LARGEST_CANVAS_SIDE = 4096;

// Starts inside out, so the first Add pulls both corners onto that point. Without an Add, max
// stays below min. The box fits tightly only for coordinates within 10000 of the origin on either
// side.
struct SCanvasBox
{
	Vec2f min = Vec2f( CANVAS_BOX_START, CANVAS_BOX_START );
	Vec2f max = Vec2f( -CANVAS_BOX_START, -CANVAS_BOX_START );

	// With this argument order a NaN coordinate loses every comparison and leaves the box as it
	// was.
	void Add( const Vec2f& p )
	{
		min.x = std::min( min.x, p.x );
		min.y = std::min( min.y, p.y );
		max.x = std::max( max.x, p.x );
		max.y = std::max( max.y, p.y );
	}
};

Vec2i TruncatePoint( const Vec2f& p )
{
	return Vec2i( TruncateToInt( p.x ), TruncateToInt( p.y ) );
}

// The centre comes in the same coordinates as the sprite's position and is stored relative to the
// sprite, so the sprite must already be in place: with the sprite at x 90 and the centre at 120,
// the stored value is 30.
void SetRotationCentre( CSprite* sprite, const Vec2i& centre )
{
	sprite->SetCenterPoint( centre.x - sprite->GetX(), centre.y - sprite->GetY() );
}

CSmartPtr< CSprite > CreateSlowSingleDrawing( CQuilloDrawingData* drawing, unsigned int time )
{
	drawing->LoadBrushIfEmpty();
	if( drawing->GetPoints().empty() )
		return CSmartPtr< CSprite >();
	// The canvas of a slow single drawing is made at scale 1. A refused canvas gets no drawing
	// job.
	CSmartPtr< CSprite > canvas( CreateDrawingCanvas( drawing->GetPoints(), drawing->GetBrush(), drawing->GetColor(), drawing->GetBrush().GetRadius(), 1 ) );
	if( canvas.IsValid() )
		StartSlowDrawer( drawing, time, canvas );
	return canvas;
}

CSmartPtr< CSprite > CreateSingleDrawing( CQuilloDrawingData* drawing, float scale )
{
	if( GetDrawSlowly() )
		return CreateSlowSingleDrawing( drawing, GetSlowDrawingTime() );

	// The radius read on the next line is the canvas margin, so the brush has to be there first.
	drawing->LoadBrushIfEmpty();
	CSprite* sprite = CreateDrawnCanvas( drawing->GetPoints(), drawing->GetDensePoints(), drawing->GetBrush(), drawing->GetColor(), drawing->GetBrush().GetRadius(), scale );
	if( sprite == nullptr )
		return CSmartPtr< CSprite >();
	SetRotationCentre( sprite, drawing->GetCenter() );
	return CSmartPtr< CSprite >( sprite );
}

// The collection's MoveBy offset is added to copies of the members' points:
// the stored points never change, so a picture saved after it was drawn is
// not shifted again when it is loaded.
CSmartPtr< CSprite > CreateCollectionDrawing( CQuilloDrawingDataCollection* collection, float scale )
{
	collection->LoadBrushIfEmpty();
	const std::vector< CQuilloDrawingData* >& members = collection->GetDrawings();
	if( members.empty() )
		return CSmartPtr< CSprite >();

	const Vec2i moveBy = collection->GetMoveByOffset();
	const Vec2f offset( static_cast< float >( moveBy.x ), static_cast< float >( moveBy.y ) );
	SCanvasBox box;
	bool hasCentre = false;
	Vec2i centre( 0, 0 );
	// The box spans all members, so they share one canvas. The last member that has points and a
	// shifted centre other than (0, 0) decides the rotation centre; if there is none, the sprite's
	// own centre is left alone.
	for( const CQuilloDrawingData* member : members )
	{
		if( member->GetPoints().empty() )
			continue;
		for( const Vec2f& p : member->GetPoints() )
			box.Add( p + offset );
		const Vec2i moved = member->GetCenter() + moveBy;
		if( moved.x != 0 || moved.y != 0 )
		{
			hasCentre = true;
			centre = moved;
		}
	}

	// Two opposite corners give the same box as all the points would. If no member had points, the
	// corners are still the start values, 20000 apart, which at scale 1 is beyond the largest side
	// and is refused.
	const PointList corners = { box.min, box.max };
	CSmartPtr< CSprite > canvas( CreateDrawingCanvas( corners, collection->GetBrush(), Color( 0, 0, 0, 255 ), collection->GetBrush().GetRadius(), scale ) );
	if( !canvas.IsValid() )
		return canvas;

	const bool slowly = GetDrawSlowly();
	const bool moved = offset.x != 0 || offset.y != 0;
	PointList outline;
	PointList dense;
	for( CQuilloDrawingData* member : members )
	{
		member->LoadBrushIfEmpty();
		// Creating the canvas coloured only the collection's brush; each member is stamped with
		// its own brush and needs its own colour.
		member->GetBrush().SetColor( member->GetColor() );
		if( slowly )
		{
			// The slow drawer is given the offset itself instead of shifted copies of the points.
			StartSlowDrawer( member, GetSlowDrawingTime(), canvas, offset );
			continue;
		}
		if( !moved )
		{
			DrawDrawingPoints( member->GetPoints(), member->GetDensePoints(), member->GetBrush(), canvas.Get() );
			continue;
		}
		// Both lists live outside the loop, so their storage can be reused from one member to the
		// next.
		outline = member->GetPoints();
		dense = member->GetDensePoints();
		for( Vec2f& p : outline )
			p = p + offset;
		for( Vec2f& p : dense )
			p = p + offset;
		DrawDrawingPoints( outline, dense, member->GetBrush(), canvas.Get() );
	}

	if( hasCentre )
		SetRotationCentre( canvas.Get(), centre );
	return canvas;
}

} // end of anonymous namespace

CSmartPtr< CSprite > CreateDrawing( CQuilloDrawingData* drawing, float scale )
{
	if( drawing != nullptr && drawing->GetType() == DRAWING_TYPE_SINGLE )
		return CreateSingleDrawing( drawing, scale );
	// A drawing that claims to be a collection but fails the cast ends in the error below, just
	// like null or an unknown type.
	if( drawing != nullptr && drawing->GetType() == DRAWING_TYPE_COLLECTION )
		if( CQuilloDrawingDataCollection* collection = dynamic_cast< CQuilloDrawingDataCollection* >( drawing ) )
			return CreateCollectionDrawing( collection, scale );
	vorn::CLog::GetSingleton()->Error() << "CreateDrawing - couldn't recognize the type of CQuilloDrawingData" << std::endl;
	return CSmartPtr< CSprite >();
}

CSprite* CreateDrawingCanvas( const PointList& points, vorn::CBrush& brush, const Color& color, int margin, float scale )
{
	if( points.empty() )
		return nullptr;
	SCanvasBox box;
	for( const Vec2f& p : points )
		box.Add( p );

	// The extent is divided by the scale but the margin is not. With x from 10 to 110, scale 2 and
	// margin 5, the surface is 50 + 10 = 60 pixels wide, and Resize later stretches the sprite to
	// 120.
	const double w = std::trunc( ( static_cast< double >( box.max.x ) - box.min.x ) / scale ) + 2.0 * margin;
	const double h = std::trunc( ( static_cast< double >( box.max.y ) - box.min.y ) / scale ) + 2.0 * margin;
	// Written as a negated range so that NaN, for which each comparison is false, is refused too.
	// Testing the doubles first keeps the casts to int below within range.
	if( !( w >= 0 && w <= LARGEST_CANVAS_SIDE && h >= 0 && h <= LARGEST_CANVAS_SIDE ) )
	{
		vorn::CLog::GetSingleton()->Error() << "CreateDrawingCanvas - a drawing of " << w << " x " << h << " pixels is larger than "
			<< LARGEST_CANVAS_SIDE << " x " << LARGEST_CANVAS_SIDE << ", it is not drawn" << std::endl;
		return nullptr;
	}
	const int width = static_cast< int >( w );
	const int height = static_cast< int >( h );

	// New buffers are transparent: no clean on top. Small ones share their
	// texture with the other drawings, so that they draw together.
	vorn::IPixel* surface = vorn::Gfx::NewSharedBuffer( width, height );
	brush.SetColor( color );

	CSprite* sprite = new CSprite( surface );
	sprite->MoveTo( TruncateToInt( box.min.x ) - margin, TruncateToInt( box.min.y ) - margin );
	sprite->Resize( TruncateToInt( width * scale ), TruncateToInt( height * scale ) );
	sprite->SetZ( DRAWING_DEPTH );
	sprite->SetParent( vorn::CScreenLayer::GetSingleton() );
	return sprite;
}

// Dense points take precedence over the outline. A null sprite is accepted because
// CreateDrawnCanvas passes on a refused canvas unchecked. Without dense points, an outline of a
// single point draws nothing, since a line needs two.
void DrawDrawingPoints( const PointList& outline, const PointList& dense, vorn::CBrush& brush, CSprite* sprite )
{
	if( sprite == nullptr )
		return;
	if( !dense.empty() )
	{
		for( const Vec2f& d : DenseStampPlaces( dense, brush, sprite->GetScaleX() ) )
			vorn::BrushDrawPoint( TruncatePoint( d ), &brush, sprite );
		return;
	}
	for( std::size_t i = 1; i < outline.size(); ++i )
		vorn::BrushDrawLine( TruncatePoint( outline[ i - 1 ] ), TruncatePoint( outline[ i ] ), &brush, sprite );
}

PointList DenseStampPlaces( const PointList& dense, const vorn::CBrush& brush, float scale )
{
	const float near = DENSE_STAMP_SHARE * brush.GetStep();
	// Comparing squares avoids a root, and the scale multiplies the square: a scale of 4 doubles
	// the distance. With a step of 10 at scale 1 the limit is 3.3 squared, about 10.9, so a point
	// 3 away (9) is left out and one 4 away (16) is kept.
	const float nearSquared = near * near * scale;
	PointList places;
	places.reserve( dense.size() );
	// The distance is taken to the previous point in the list, even if that one was itself left
	// out.
	for( std::size_t i = 0; i < dense.size(); ++i )
		if( i == 0 || ( dense[ i ] - dense[ i - 1 ] ).LengthSquared() > nearSquared )
			places.push_back( dense[ i ] );
	return places;
}

CSprite* CreateDrawnCanvas( const PointList& outline, const PointList& dense, vorn::CBrush& brush, const Color& color, int margin, float scale )
{
	CSprite* sprite = CreateDrawingCanvas( outline, brush, color, margin, scale );
	DrawDrawingPoints( outline, dense, brush, sprite );
	return sprite;
}

} // end of namespace quillo
