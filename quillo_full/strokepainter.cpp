#include "quillo_full/strokepainter.h"

#include <cmath>

#include "quillo_full/brushfile.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/utils/rotatedrectbounds.h"
#include "vorn/gfx/brush/brushdrawing.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::math::Vec2;

const char* const ERASER_BRUSH_FILE = "data/gfx/eraser_brush.xml";

namespace {

// Points closer than this to the last kept point (squared pixels) add
// nothing: the stamps would fall on the same pixels.
const float MIN_MOVE_SQUARED = 4.0f;
// How far apart the drawing is erased along the stroke, in its units.
const float ERASE_SPACING = 2.0f;
const float SCALE_EPSILON = 0.00001f;

Vec2i TruncatePoint( const Vec2& p )
{
	return Vec2i( vorn::math::TruncateToInt( p.x ), vorn::math::TruncateToInt( p.y ) );
}

} // end of anonymous namespace

CStrokePainter::CStrokePainter() :
	myTargetDrawing( nullptr ),
	myLineWidth( 5.0f ),
	myScale( 1.0f )
{
	LoadEraserBrush();
}

CStrokePainter::~CStrokePainter()
{
}

void CStrokePainter::LoadEraserBrush()
{
	LoadBrushFromFile( myBrush, ERASER_BRUSH_FILE );
}

void CStrokePainter::AddPoint( const Vec2& point )
{
	const Vec2 previous = myPoints.empty() ? point + Vec2( 1, 1 ) : myPoints.back();
	if( !myPoints.empty() && ( point - previous ).LengthSquared() <= MIN_MOVE_SQUARED )
		return;

	for( const vorn::CSmartPtr< vorn::CSprite >& target : myTargets )
	{
		if( target.Get() != nullptr && DoesSegmentTouchSprite( previous, point, target ) )
			EraseSegmentFromSprite( previous, point, target.Get() );
	}
	myPoints.push_back( point );
}

void CStrokePainter::EraseSegmentFromSprite( Vec2 a, Vec2 b, vorn::CSprite* sprite )
{
	const float rotation = sprite->GetRotation();
	if( rotation != 0 )
	{
		// Into the sprite's own unturned frame, where its pixels lie, so that
		// the erased trail follows the pointer on the screen.
		const vorn::CRect< int > rect = sprite->GetRect();
		const Vec2 centre( rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f );
		const float cosine = std::cos( -rotation );
		const float sine = std::sin( -rotation );
		a = vorn::math::RotateAround( a, centre, cosine, sine );
		b = vorn::math::RotateAround( b, centre, cosine, sine );
	}
	vorn::BrushDrawLine( TruncatePoint( a ), TruncatePoint( b ), &myBrush, sprite );
}

bool CStrokePainter::DoesSegmentTouchSprite( const Vec2& a, const Vec2& b, const vorn::CSmartPtr< vorn::CSprite >& sprite ) const
{
	if( sprite.Get() == nullptr )
		return false;
	vorn::CRect< int > r = sprite->GetRect();
	const float rotation = sprite->GetRotation();
	if( rotation != 0 )
		r = RotatedRectBounds( r, rotation );
	const int w = vorn::math::TruncateToInt( static_cast< double >( sprite->GetScaleX() ) * r.w );
	const int h = vorn::math::TruncateToInt( static_cast< double >( sprite->GetScaleY() ) * r.h );

	const Vec2 low( static_cast< float >( r.x ) - myLineWidth, static_cast< float >( r.y ) - myLineWidth );
	const Vec2 high( static_cast< float >( r.x ) + static_cast< float >( w ) + myLineWidth,
		static_cast< float >( r.y ) + static_cast< float >( h ) + myLineWidth );
	return vorn::math::SegmentIntersectsRect( a, b, low, high );
}

void CStrokePainter::Finish()
{
	if( myTargetDrawing == nullptr || myTargetDrawing->IsEmpty() || myPoints.empty() )
		return;

	// The drawing is brought to the stroke's scale about its corner and back
	// again, so that the radius and the spacing shrink with it.
	const Vec2 corner = myTargetDrawing->GetTopLeft();
	const bool scaled = std::fabs( myScale - 1.0f ) >= SCALE_EPSILON;
	PointList points = myPoints;
	// Scaling leaves the drawing's box behind, and erasing skips points
	// outside the box: it is brought along both ways.
	if( scaled )
	{
		myTargetDrawing->Scale( Vec2( myScale, myScale ), corner );
		myTargetDrawing->UpdateBoundingBox();
		for( Vec2& p : points )
			p = myScale * ( p - corner ) + corner;
	}

	// A stamp puts ink up to its brush's radius around its point: the stamps
	// whose ink reaches into the line the eraser cleared on the screen go,
	// so that the drawing drawn anew (a test run, the game, the level read
	// again) shows the gap the player saw.
	myTargetDrawing->LoadBrushIfEmpty();
	const float reach = static_cast< float >( myTargetDrawing->GetBrush().GetRadius() ) * myScale;
	StampBrushAlongPath( myTargetDrawing, points, myLineWidth + reach, ERASE_SPACING );

	if( scaled )
	{
		myTargetDrawing->Scale( Vec2( 1.0f / myScale, 1.0f / myScale ), corner );
		myTargetDrawing->UpdateBoundingBox();
	}

	myPoints.clear();
	myTargetDrawing = nullptr;
}

void CStrokePainter::ClearTargets()
{
	myTargetDrawing = nullptr;
	myTargets.clear();
}

} // end of namespace quillo
