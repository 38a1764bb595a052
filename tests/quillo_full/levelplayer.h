#ifndef TESTS_QUILLO_FULL_LEVELPLAYER_H
#define TESTS_QUILLO_FULL_LEVELPLAYER_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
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

// A player at the gameplay's pointer, at a person's pace: the pointer moves
// once a frame of 60 Hz, and the level runs a frame (the frame function)
// after each move. A stroke is drawn with the left button down over at
// least a second (the mouse controller makes it a body, a pin or a rope);
// before it the pointer glides from where it was to the stroke's start. The
// eraser is a right click, a kick a left click on the ball. Places are world
// units, turned into screen pixels through the level camera.
class CLevelPlayer
{
public:
	// Frames of a second at 60 Hz: the least a stroke takes.
	static constexpr int STROKE_FRAMES = 60;
	// Frames the pointer takes to glide to where the next stroke or click
	// begins.
	static constexpr int GLIDE_FRAMES = 20;
	// The farthest the pointer goes in one move while drawing (pixels).
	static constexpr float LONGEST_MOVE = 6.0f;

	CLevelPlayer( CQuilloGameplay& gameplay, std::function< void() > frame ) : myGameplay( gameplay ), myFrame( std::move( frame ) ) {}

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

	// The points a hand passes through along the corners (screen pixels):
	// evenly spaced, at least a second's worth of moves, none longer than
	// LONGEST_MOVE.
	static std::vector< CFloatPoint > Moves( const std::vector< CFloatPoint >& corners )
	{
		std::vector< CFloatPoint > screen;
		for( const CFloatPoint& c : corners )
			screen.push_back( Screen( c ) );
		if( screen.size() == 1 )
			screen.push_back( screen.front() );
		std::vector< float > along( 1, 0.0f );
		for( size_t i = 1; i < screen.size(); ++i )
			along.push_back( along.back() + Distance( screen[ i - 1 ], screen[ i ] ) );
		const int count = std::max( STROKE_FRAMES, static_cast< int >( std::ceil( along.back() / LONGEST_MOVE ) ) );
		std::vector< CFloatPoint > moves;
		size_t piece = 1;
		for( int k = 1; k <= count; ++k )
		{
			const float at = along.back() * k / count;
			while( piece + 1 < screen.size() && along[ piece ] < at )
				++piece;
			const float length = along[ piece ] - along[ piece - 1 ];
			const float t = length > 0.0f ? std::clamp( ( at - along[ piece - 1 ] ) / length, 0.0f, 1.0f ) : 1.0f;
			const CFloatPoint& a = screen[ piece - 1 ];
			const CFloatPoint& b = screen[ piece ];
			moves.push_back( CFloatPoint( a.x + ( b.x - a.x ) * t, a.y + ( b.y - a.y ) * t ) );
		}
		return moves;
	}

	// The level's frames with the pointer at rest.
	void Wait( int frames )
	{
		for( int i = 0; i < frames; ++i )
			myFrame();
	}

	// Draws the stroke through the corners. The answer is the kind of the
	// body it became (SHAPE_NONE when it made no body: a pin, a rope, or
	// nothing).
	int Stroke( const std::vector< CFloatPoint >& corners )
	{
		const std::vector< b2PhysBody* > before = myGameplay.GetPhysicsTask()->GetBodies();
		GlideTo( Screen( corners.front() ) );
		myGameplay.OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		for( const CFloatPoint& move : Moves( corners ) )
			MoveTo( move );
		myGameplay.OnMouseButtonUp( CMouseController::BUTTON_LEFT );
		myFrame();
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
	void Erase( const CFloatPoint& world ) { Click( world, CMouseController::BUTTON_RIGHT ); }

	// A left click on the ball where it lies: a kick to the right.
	void Kick( const CFloatPoint& ball ) { Click( ball, CMouseController::BUTTON_LEFT ); }

private:
	static float Distance( const CFloatPoint& a, const CFloatPoint& b ) { return std::hypot( b.x - a.x, b.y - a.y ); }

	void MoveTo( const CFloatPoint& screen )
	{
		myGameplay.MoveMouseTo( screen );
		myPointer = screen;
		myFrame();
	}

	// The pointer glides from where it was to the point.
	void GlideTo( const CFloatPoint& screen )
	{
		const CFloatPoint from = myPointer;
		for( int k = 1; k <= GLIDE_FRAMES; ++k )
		{
			const float t = static_cast< float >( k ) / GLIDE_FRAMES;
			MoveTo( CFloatPoint( from.x + ( screen.x - from.x ) * t, from.y + ( screen.y - from.y ) * t ) );
		}
	}

	// Pressed for a few frames, as a finger clicks.
	void Click( const CFloatPoint& world, int button )
	{
		GlideTo( Screen( world ) );
		myGameplay.OnMouseButtonDown( button );
		Wait( 4 );
		myGameplay.OnMouseButtonUp( button );
		myFrame();
	}

	CQuilloGameplay& myGameplay;
	std::function< void() > myFrame;
	CFloatPoint myPointer{ 512.0f, 384.0f };
};

} // namespace test
} // namespace quillo

#endif
