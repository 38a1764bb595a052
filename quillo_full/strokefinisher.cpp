// What a finished stroke becomes: the mouse controller's FinishStroke and
// its helpers.
#include "quillo_full/mousecontroller.h"

#include <cmath>
#include <string>

#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/mousecontrollerlistener.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/shaperecognizer.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/userpin.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

typedef vorn::CSmartPtr< vorn::CSprite > SpritePtr;

// A rope end farther than this (squared world units) from its pin is moved
// onto the pin.
const float ROPE_SNAP_DISTANCE_SQUARED = 0.04f;
const float MIN_BOX_SIZE = 0.05f;
// Where the debug copies of strokes go; the automated test run reads them
// back from there.
const char* const debugStrokeFile = "data/temp/debug/mouse_path_";

// Counts the debug copies of the whole run; the first file is number 1.
int debugStrokeCount = 0;

CIntPoint Truncated(const CFloatPoint& point)
{
	return CIntPoint( static_cast< int >( point.x ), static_cast< int >( point.y ) );
}

// The world point of a screen point cut to whole pixels.
CFloatPoint WorldOfPixel(const CFloatPoint& screen)
{
	return CCamera::GetSingleton()->ScreenToWorldUnrotated( Truncated( screen ) );
}

float DistanceSquared(const CFloatPoint& a, const CFloatPoint& b)
{
	const float dx = a.x - b.x;
	const float dy = a.y - b.y;
	return dx * dx + dy * dy;
}

CFloatPoint ToFloat(const CIntPoint& point)
{
	return CFloatPoint( static_cast< float >( point.x ), static_cast< float >( point.y ) );
}

} // end of anonymous namespace

// Makes an upright box around the points by keeping the smallest and largest x and y; the start
// values are far out so that the first point replaces both.
CRecognizedShape GetBoundingBoxShape(const std::vector< CFloatPoint >& points)
{
	CRecognizedShape shape;
	shape.SetKind( SHAPE_BOX );
	shape.SetAngle( 0.0f );
	CFloatPoint low( 100000.0f, 100000.0f );
	CFloatPoint high( -100000.0f, -100000.0f );
	for( const CFloatPoint& p : points )
	{
		low.x = std::min( low.x, p.x );
		low.y = std::min( low.y, p.y );
		high.x = std::max( high.x, p.x );
		high.y = std::max( high.y, p.y );
	}
	CFloatPoint size( high.x - low.x, high.y - low.y );
	size.x = std::max( size.x, MIN_BOX_SIZE );
	size.y = std::max( size.y, MIN_BOX_SIZE );
	shape.SetSize( size );
	// The centre is taken from the widened size, so a box below the minimum grows away from low:
	// points all at x = 2 give a width of 0.05 and a centre at 2.025.
	shape.SetPosition( CFloatPoint( low.x + size.x / 2, low.y + size.y / 2 ) );
	if( DebugOptions().runningDebug )
		vorn::CLog::GetSingleton()->Error() << "GetBoundingBoxShape() - probably caused the boxing" << std::endl;
	return shape;
}

bool SaveMousePath(CMousePath& path, const std::string& file, const std::string& rootName)
{
	return vorn::SaveObjectToXmlFile( path, file, rootName );
}

//.............................................................................

void CMouseController::SnapRopeEnds(CMousePath& path) const
{
	const std::vector< CFloatPoint >& simplified = path.GetSimplifiedPoints();
	CUserPin* first = path.GetStartPin();
	if( first == nullptr || path.GetPathPoints().size() < 2 || simplified.size() < 2 || myPhysicsTask == nullptr )
		return;
	const CFloatPoint start = WorldOfPixel( simplified.front() );
	// Both ends are measured before the path is changed, so the point prepended below cannot
	// affect the test of the last one.
	const CFloatPoint end = WorldOfPixel( simplified.back() );
	CUserPin* last = myPhysicsTask->GetUserPinAt( end, GameplayOptions().ropeUserPinExtraRadius );
	if( last == nullptr || last == first )
		return;

	const b2PhysVec2 firstAt = first->GetWorldPosition();
	const b2PhysVec2 lastAt = last->GetWorldPosition();
	const CFloatPoint firstPin( firstAt.x, firstAt.y );
	const CFloatPoint lastPin( lastAt.x, lastAt.y );
	CCamera* camera = CCamera::GetSingleton();
	// 0.04 is a distance of 0.2: an end 0.3 away (0.09) gets the pin as an extra outer point, one
	// 0.1 away (0.01) stays. The drawn end is kept as the neighbour of the new point.
	if( DistanceSquared( start, firstPin ) > ROPE_SNAP_DISTANCE_SQUARED )
		path.PrependSimplifiedPoint( ToFloat( camera->WorldToScreen( firstPin ) ) );
	if( DistanceSquared( end, lastPin ) > ROPE_SNAP_DISTANCE_SQUARED )
		path.AppendSimplifiedPoint( ToFloat( camera->WorldToScreen( lastPin ) ) );
}

void CMouseController::SaveDebugCopy(const CMousePath& path) const
{
	++debugStrokeCount;
	const std::string file = vorn::CFileSystemUtils::GetAppDataPath( debugStrokeFile + std::to_string( debugStrokeCount ) + ".xml" );
	if( !file.empty() )
		SaveMousePath( const_cast< CMousePath& >( path ), file, "MousePath" );
}

SpritePtr CMouseController::TakePicture(const CMousePath& path, SpritePtr& given) const
{
	// Asked for first in every case, because taking the sprite also clears the canvas for the next
	// stroke, even if the given picture is the one used.
	SpritePtr picture = myStrokeDrawer->TakeStrokeSprite();
	if( picture.IsValid() )
		return picture;
	if( given.IsValid() )
		return given;
	// A replayed stroke without a picture of its own is drawn afresh.
	const CFloatPoint centre( ( path.GetRectMin().x + path.GetRectMax().x ) / 2, ( path.GetRectMin().y + path.GetRectMax().y ) / 2 );
	CQuilloDrawingData drawing( path.GetPoints(), myStrokeDrawer->GetColor(), Truncated( centre ) );
	drawing.SetBrushFile( myStrokeDrawer->GetBrushFile() );
	return CreateDrawing( &drawing, 1.0f );
}

// Makes a pin at the middle of the shape's extent when both sides are below the limits. A false
// answer, from the limits or from AddGamePin itself, lets FinishStroke go on and build something
// else from the same shape.
bool CMouseController::TryAddGamePin(const CRecognizedShape& shape, const SpritePtr& picture)
{
	const float width = shape.GetMaxX() - shape.GetMinX();
	const float height = shape.GetMaxY() - shape.GetMinY();
	const vorn::math::CVector2< float >& limit = GameplayOptions().userPinMaxWidths;
	if( width < 0.0f || width >= limit.x || height < 0.0f || height >= limit.y )
		return false;
	return AddGamePin( CFloatPoint( shape.GetMinX() + width / 2, shape.GetMinY() + height / 2 ), picture );
}

void CMouseController::ApplyBoxFallbacks(CRecognizedShape& shape, const std::vector< CFloatPoint >& screenPoints, const CMousePath& path) const
{
	const int kind = shape.GetKind();
	// AddBody reads the size only for boxes and circles; polygons and lines are built from their
	// points, so a zero size says nothing about them.
	if( kind != SHAPE_POLYGON && kind != SHAPE_LINE && shape.GetSize().x == 0.0f && shape.GetSize().y == 0.0f )
	{
		std::vector< CFloatPoint > world;
		world.reserve( screenPoints.size() + 2 );
		for( const CFloatPoint& p : screenPoints )
			world.push_back( WorldOfPixel( p ) );
		// The corners of the path's rectangle keep the list from being empty and make the box
		// cover that whole rectangle.
		world.push_back( WorldOfPixel( path.GetRectMin() ) );
		world.push_back( WorldOfPixel( path.GetRectMax() ) );
		shape = GetBoundingBoxShape( world );
	}
	else if( kind == SHAPE_POLYGON && shape.GetPoints().size() < 3 )
	{
		// The outline's points are relative to the shape's position; the box
		// goes round them where they lie.
		std::vector< CFloatPoint > world;
		world.reserve( shape.GetPoints().size() );
		for( const CFloatPoint& p : shape.GetPoints() )
			world.push_back( CFloatPoint( p.x + shape.GetPosition().x, p.y + shape.GetPosition().y ) );
		shape = GetBoundingBoxShape( world );
	}
}

// Rope mode makes a rope of any stroke whose shape has two points or more; otherwise both ends
// must lie on pins, the same pin counting only when the option allows it.
bool CMouseController::IsRopeStroke(const CRecognizedShape& shape) const
{
	const COptionsGameplay& options = GameplayOptions();
	const std::vector< CFloatPoint >& points = shape.GetPoints();
	if( !options.ropeInUse || points.size() < 2 || myPhysicsTask == nullptr )
		return false;
	if( myRopeMode )
		return true;
	const CFloatPoint& position = shape.GetPosition();
	// The points are relative to the shape's position, so it is added back before the pins are
	// looked up.
	const CFloatPoint start( points.front().x + position.x, points.front().y + position.y );
	const CFloatPoint end( points.back().x + position.x, points.back().y + position.y );
	CUserPin* first = myPhysicsTask->GetUserPinAt( start, options.ropeUserPinExtraRadius );
	CUserPin* last = myPhysicsTask->GetUserPinAt( end, options.ropeUserPinExtraRadius );
	return first && last && ( options.ropeOnePinRopesInUse || first != last );
}

// The kind chooses the task's builder. A null answer, for a refused object or a kind not listed,
// makes FinishStroke skip everything that needs a body.
b2PhysBody* CMouseController::AddBody(CRecognizedShape& shape, const SpritePtr& picture)
{
	const b2PhysVec2 position( shape.GetPosition().x, shape.GetPosition().y );
	const float angle = shape.GetAngle();
	std::vector< CFloatPoint >& points = shape.GetPoints();
	switch( shape.GetKind() )
	{
	case SHAPE_POLYGON:
		return myPhysicsTask->AddPolygonObject( position, angle, points, SHAPE_POLYGON, picture, myStatic, myRemoveable );
	case SHAPE_LINE:
		return myPhysicsTask->AddLineObject( position, angle, points, SHAPE_LINE, picture, myStatic, myRemoveable );
	case SHAPE_BOX:
	case SHAPE_CIRCLE:
	{
		const b2PhysVec2 size( shape.GetSize().x, shape.GetSize().y );
		b2PhysBody* body = myPhysicsTask->AddObject( position, angle, size, shape.GetKind(), picture, myStatic, myRemoveable, points );
		// The picture keeps the look it was drawn with: the body's starting
		// angle does not turn it.
		CQuilloGraphicsBridge* bridge = body ? GetBridge( body ) : nullptr;
		if( bridge && angle != 0.0f )
		{
			bridge->SetInitialRotation( 0, angle );
			bridge->UpdateSprites();
		}
		return body;
	}
	default:
		return nullptr;
	}
}

// Attaches the stroke's points, colour and brush to the body's bridge; a body without a bridge
// keeps no drawing. The points are in screen coordinates, so the body's centre is converted from
// the world to match them.
void CMouseController::KeepDrawing(b2PhysBody* body, const std::vector< CFloatPoint >& screenPoints) const
{
	CQuilloGraphicsBridge* bridge = body ? GetBridge( body ) : nullptr;
	if( bridge == nullptr )
		return;
	const CIntPoint centre = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( body->GetCenterPosition().x, body->GetCenterPosition().y ) );
	CQuilloDrawingData* drawing = new CQuilloDrawingData( screenPoints, myStrokeDrawer->GetColor(), centre );
	drawing->GetBrush() = myStrokeDrawer->GetBrush();
	drawing->SetBrushFile( myStrokeDrawer->GetBrushFile() );
	bridge->AddStrokeDrawing( drawing );
}

// Turns a finished stroke into a pin, a rope or a body and answers whether it was used; false
// means it was recognised as nothing, there is no physics task, or a touchpad double click erased
// instead. The path must not be null and is cleared before every return.
bool CMouseController::FinishStroke(bool doubleClick, CMousePath* path, SpritePtr& sprite)
{
	const COptionsGameplay& options = GameplayOptions();
	// Done first, so that the debug copy, the listener and the recogniser all see the snapped
	// ends.
	if( !doubleClick && options.ropeAllowRopeFixing )
		SnapRopeEnds( *path );
	if( DebugOptions().saveDrawnDrawings && path == &myMousePath )
		SaveDebugCopy( *path );
	if( myListener )
		myListener->OnStroke( *path, myStrokeDrawer->GetColor() );

	// A copy, because the path is cleared before KeepDrawing needs the points.
	const std::vector< CFloatPoint > screenPoints = path->GetPoints();
	CRecognizedShape shape = CShapeRecognizer( *CCamera::GetSingleton() ).Recognize( *path );
	// Taken before the early returns, so that the canvas is cleared even when the stroke comes to
	// nothing.
	SpritePtr picture = TakePicture( *path, sprite );

	if( GameOptions().touchpadControlsInUse && doubleClick )
	{
		path->Clear();
		EraseAt( MousePoint() );
		if( myListener )
			myListener->OnRightClick( MousePoint() );
		return false;
	}
	if( shape.GetKind() == SHAPE_NONE || myPhysicsTask == nullptr )
	{
		path->Clear();
		return false;
	}
	// A small scribble pins, whatever it was recognised as.
	if( screenPoints.size() >= 3 && TryAddGamePin( shape, picture ) )
	{
		path->Clear();
		return true;
	}
	// Still needs the path's rectangle, so it must come before the path is cleared.
	ApplyBoxFallbacks( shape, screenPoints, *path );
	path->Clear();

	if( IsRopeStroke( shape ) )
		shape.SetKind( SHAPE_ROPE );

	// Noted before the body is made, since making it may move or turn the sprite.
	const vorn::CRect< int > drawn = picture.IsValid() ? picture->GetRect() : vorn::CRect< int >( 0, 0, 0, 0 );
	if( shape.GetKind() == SHAPE_ROPE )
	{
		Color color = myStrokeDrawer->GetColor();
		// The drawing colour may have an alpha of 0, which the brush stamps at full strength; the
		// rope is given full alpha explicitly.
		color.a = 255;
		const b2PhysVec2 position( shape.GetPosition().x, shape.GetPosition().y );
		myPhysicsTask->AddRope( position, shape.GetAngle(), shape.GetPoints(), picture, myStatic, myRemoveable, color );
		return true;
	}

	b2PhysBody* body = AddBody( shape, picture );
	if( body )
	{
		KeepDrawing( body, screenPoints );
		myPhysicsTask->UpdateUndoState();
		if( picture.IsValid() )
		{
			// The pixels stay exactly where they were drawn; the body turns
			// them about its own position.
			const int dx = picture->GetX() + drawn.w / 2 - drawn.x;
			const int dy = picture->GetY() + drawn.h / 2 - drawn.y;
			// For example, drawn at (100, 200) with a size of 40 x 20 and now at (90, 195): dx =
			// 90 + 20 - 100 = 10 and dy = 195 + 10 - 200 = 5. Pixel (10, 5) is then placed at
			// (110, 205), which puts the corner back at (100, 200).
			picture->SetCenterPoint( dx, dy );
			picture->SetCenterPos( drawn.x + dx, drawn.y + dy );
		}
	}
	// Also when the task refused the object (too small to be a body).
	return true;
}

} // end of namespace quillo
