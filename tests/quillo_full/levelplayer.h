#ifndef TESTS_QUILLO_FULL_LEVELPLAYER_H
#define TESTS_QUILLO_FULL_LEVELPLAYER_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/mousecontroller.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/recognizedshape.h"

namespace quillo {
namespace test {

// Every level file of the game's level folder (data/levels, relative to
// the working folder), sorted by name; the saved solutions shipped beside
// them (".solution.xml") are not levels.
inline std::vector< std::string > GameLevelFiles()
{
	std::vector< std::string > files;
	const std::filesystem::path root( "data/levels" );
	if( !std::filesystem::is_directory( root ) )
		return files;
	for( const auto& entry : std::filesystem::recursive_directory_iterator( root ) )
	{
		const std::string name = entry.path().generic_string();
		const std::string solution = ".solution.xml";
		const bool isSolution = name.size() >= solution.size() && name.compare( name.size() - solution.size(), solution.size(), solution ) == 0;
		if( entry.is_regular_file() && entry.path().extension() == ".xml" && !isSolution )
			files.push_back( name );
	}
	std::sort( files.begin(), files.end() );
	return files;
}

// A player at the gameplay's pointer: strokes drawn with the left button
// down (the mouse controller makes them bodies, pins or ropes), the eraser
// on the right button. Places are world units, turned into screen pixels
// through the level camera; a stroke moves the pointer a few pixels at a
// time, as a hand does.
class CLevelPlayer
{
public:
	explicit CLevelPlayer( CQuilloGameplay& gameplay ) : myGameplay( gameplay ) {}

	static CFloatPoint Screen( const CFloatPoint& world )
	{
		return CCamera::GetSingleton()->WorldToScreenFloat( world );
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

	// A scribble a few pixels wide about the point: the player's pin.
	static std::vector< CFloatPoint > Scribble( const CFloatPoint& at )
	{
		const float d = 4.0f / 32.0f;
		return { CFloatPoint( at.x - d, at.y - d ), CFloatPoint( at.x + d, at.y - d ), CFloatPoint( at.x - d, at.y + d ),
			CFloatPoint( at.x + d, at.y + d ), CFloatPoint( at.x, at.y ) };
	}

	// Draws the stroke through the corners. The answer is the kind of the
	// body it became (SHAPE_NONE when it made no body: a pin, a rope, or
	// nothing).
	int Stroke( const std::vector< CFloatPoint >& corners )
	{
		const std::vector< b2PhysBody* > before = myGameplay.GetPhysicsTask()->GetBodies();
		myGameplay.MoveMouseTo( Screen( corners.front() ) );
		myGameplay.OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		for( size_t i = 0; i + 1 < corners.size(); ++i )
		{
			const CFloatPoint a = Screen( corners[ i ] );
			const CFloatPoint b = Screen( corners[ i + 1 ] );
			const float length = std::sqrt( ( b.x - a.x ) * ( b.x - a.x ) + ( b.y - a.y ) * ( b.y - a.y ) );
			const int steps = std::max( 1, static_cast< int >( length / 3.0f ) );
			for( int k = 1; k <= steps; ++k )
			{
				const float t = static_cast< float >( k ) / steps;
				myGameplay.MoveMouseTo( CFloatPoint( a.x + ( b.x - a.x ) * t, a.y + ( b.y - a.y ) * t ) );
			}
		}
		myGameplay.OnMouseButtonUp( CMouseController::BUTTON_LEFT );
		for( b2PhysBody* body : myGameplay.GetPhysicsTask()->GetBodies() )
		{
			if( std::find( before.begin(), before.end(), body ) != before.end() )
				continue;
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge && !bridge->NameContains( "da_rope_" ) )
				return bridge->GetShapeKind();
		}
		return SHAPE_NONE;
	}

	// A right click at the point.
	void Erase( const CFloatPoint& world )
	{
		myGameplay.MoveMouseTo( Screen( world ) );
		myGameplay.OnMouseButtonDown( CMouseController::BUTTON_RIGHT );
		myGameplay.OnMouseButtonUp( CMouseController::BUTTON_RIGHT );
	}

private:
	CQuilloGameplay& myGameplay;
};

} // namespace test
} // namespace quillo

#endif
