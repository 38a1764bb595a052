#ifndef TESTS_QUILLO_FULL_LEVELPLAYER_H
#define TESTS_QUILLO_FULL_LEVELPLAYER_H

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/mousepath.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/recognizedshape.h"
#include "quillo_full/shaperecognizer.h"

namespace quillo {
namespace test {

// Every level file of the game's level folder (data/levels, relative to
// the working folder), sorted by name.
inline std::vector< std::string > GameLevelFiles()
{
	std::vector< std::string > files;
	const std::filesystem::path root( "data/levels" );
	if( !std::filesystem::is_directory( root ) )
		return files;
	for( const auto& entry : std::filesystem::recursive_directory_iterator( root ) )
		if( entry.is_regular_file() && entry.path().extension() == ".xml" )
			files.push_back( entry.path().generic_string() );
	std::sort( files.begin(), files.end() );
	return files;
}

// What a player does in a level, done through the physics task as the
// pointer would ask it: a finished stroke recognised by the game's shape
// recogniser and made into a body of its kind, a pin, a rope between two
// pins, the eraser and the ball kick. Points are world units; strokes are
// walked in steps of a few pixels, as the pointer reports them.
class CLevelPlayer
{
public:
	typedef vorn::math::CVector2< float > Vec2;

	explicit CLevelPlayer( CPhysicsTask& task ) : myTask( task ), myColor( 38, 84, 170, 255 ) {}

	static Vec2 Screen( const CFloatPoint& world )
	{
		const CFloatPoint p = CCamera::GetSingleton()->WorldToScreenFloat( world );
		return Vec2( p.x, p.y );
	}

	// The stroke through the corners (world units), as the pointer moves:
	// a point every 3 pixels.
	static std::vector< Vec2 > Walk( const std::vector< CFloatPoint >& corners )
	{
		std::vector< Vec2 > points;
		for( size_t i = 0; i + 1 < corners.size(); ++i )
		{
			const Vec2 a = Screen( corners[ i ] );
			const Vec2 b = Screen( corners[ i + 1 ] );
			const float length = std::sqrt( ( b.x - a.x ) * ( b.x - a.x ) + ( b.y - a.y ) * ( b.y - a.y ) );
			const int steps = std::max( 1, static_cast< int >( length / 3.0f ) );
			for( int k = 0; k < steps; ++k )
			{
				const float t = static_cast< float >( k ) / steps;
				points.push_back( Vec2( a.x + ( b.x - a.x ) * t, a.y + ( b.y - a.y ) * t ) );
			}
		}
		if( !corners.empty() )
			points.push_back( Screen( corners.back() ) );
		return points;
	}

	// A circle of the radius about the centre, drawn once round and a little
	// over, as a hand closes it.
	static std::vector< CFloatPoint > Circle( const CFloatPoint& centre, float radius )
	{
		std::vector< CFloatPoint > corners;
		for( int i = 0; i <= 40; ++i )
		{
			const float a = 3.14159265f * 2.0f * ( i / 36.0f ) + 1.0f;
			corners.push_back( CFloatPoint( centre.x + radius * std::cos( a ), centre.y + radius * std::sin( a ) ) );
		}
		return corners;
	}

	// The body the stroke became, or null; the recognised kind is kept.
	b2PhysBody* Stroke( const std::vector< CFloatPoint >& corners )
	{
		CMousePath path;
		const std::vector< Vec2 > points = Walk( corners );
		for( const Vec2& p : points )
			path.AddPoint( p );
		CRecognizedShape shape = CShapeRecognizer( *CCamera::GetSingleton() ).Recognize( path );
		lastKind = shape.GetKind();
		const vorn::CSmartPtr< vorn::CSprite > picture = Picture( path );
		const b2PhysVec2 position( shape.GetPosition().x, shape.GetPosition().y );
		std::vector< CFloatPoint >& outline = shape.GetPoints();
		switch( shape.GetKind() )
		{
		case SHAPE_POLYGON:
			return myTask.AddPolygonObject( position, shape.GetAngle(), outline, SHAPE_POLYGON, picture, false, true );
		case SHAPE_LINE:
			return myTask.AddLineObject( position, shape.GetAngle(), outline, SHAPE_LINE, picture, false, true );
		case SHAPE_BOX:
		case SHAPE_CIRCLE:
			return myTask.AddObject( position, shape.GetAngle(), b2PhysVec2( shape.GetSize().x, shape.GetSize().y ), shape.GetKind(),
				picture, false, true, outline );
		default:
			return nullptr;
		}
	}

	bool Pin( const CFloatPoint& world ) { return myTask.AddGamePin( world, 0, myColor ); }

	// A line from one pin to another becomes a rope hanging from both.
	void Rope( const CFloatPoint& from, const CFloatPoint& to )
	{
		const std::vector< CFloatPoint > points = { CFloatPoint( 0, 0 ), CFloatPoint( to.x - from.x, to.y - from.y ) };
		myTask.AddRope( b2PhysVec2( from.x, from.y ), 0, points, vorn::CSmartPtr< vorn::CSprite >(), 0, true, myColor );
	}

	void Erase( const CFloatPoint& world ) { myTask.EraseObjectAt( world ); }

	int lastKind = SHAPE_NONE;

private:
	vorn::CSmartPtr< vorn::CSprite > Picture( const CMousePath& path )
	{
		const Vec2 low = path.GetRectMin();
		const Vec2 high = path.GetRectMax();
		const vorn::math::CVector2< int > centre( static_cast< int >( ( low.x + high.x ) / 2 ), static_cast< int >( ( low.y + high.y ) / 2 ) );
		CQuilloDrawingData drawing( path.GetPoints(), myColor, centre );
		return CreateDrawing( &drawing, 1.0f );
	}

	CPhysicsTask& myTask;
	vorn::CColor< unsigned char > myColor;
};

} // namespace test
} // namespace quillo

#endif
