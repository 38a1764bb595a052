// Loading a level from its XML file: parsing, reading every part, building
// the bodies and preparing the level (reset places, rockets, pins), on the
// in-memory graphics back end. Drawings are not part of the levels here; their
// rasterisation is timed by quillo_drawing_benchmark.
//
// Levels timed: every file in data/levels/ and its folders (the game's own
// levels, and the solutions shipped beside them), a small
// level of the tests, and a busy level made up here: the ball, 8 stars, 45
// bodies from drawn outlines of 20 to 60 points (about 1500 triangles), 6
// wall pins, 2 rockets and 2 ropes. Run it from the source folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "quillo_full/forceobject.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/wallpin.h"
#include "tests/vorn/gfx/memorysurface.h"
#include "vorn/gfx/gfx.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {
namespace {

// A small fixed generator, so that every run builds the same level.
class CLevelRandom
{
public:
	float Next(float low, float high)
	{
		myState = myState * 1103515245u + 12345u;
		return low + ( high - low ) * static_cast< float >( ( myState >> 8 ) & 0xFFFF ) / 65535.0f;
	}

private:
	unsigned int myState = 20260101u;
};

// A round outline of the given number of points, a little uneven, as a
// hand draws it; points relative to the body's position.
std::vector< CFloatPoint > Outline(int points, float radius, CLevelRandom& random)
{
	std::vector< CFloatPoint > outline;
	for( int i = 0; i < points; ++i )
	{
		const float angle = 6.2831853f * i / points;
		const float r = radius * random.Next( 0.85f, 1.0f );
		outline.push_back( CFloatPoint( r * std::cos( angle ), r * std::sin( angle ) ) );
	}
	return outline;
}

std::string MakeBusyLevel()
{
	CPhysicsTask task;
	CLevelRandom random;
	task.AddBall( CFloatPoint( -10.0f, -8.0f ) );
	for( int i = 0; i < 8; ++i )
		task.AddCollectable( CFloatPoint( random.Next( -20, 20 ), random.Next( -15, 0 ) ) );
	for( int i = 0; i < 45; ++i )
	{
		std::vector< CFloatPoint > outline = Outline( 20 + ( i * 7 ) % 41, random.Next( 0.8f, 2.5f ), random );
		task.AddPolygonObject( b2PhysVec2( random.Next( -25, 25 ), random.Next( -20, 10 ) ), random.Next( 0, 3 ), outline, 2,
			vorn::CSmartPtr< vorn::CSprite >(), i % 5 == 0, i % 3 == 0 );
	}
	for( int i = 0; i < 6; ++i )
	{
		CWallPin* pin = new CWallPin;
		pin->SetWorldPosition( CFloatPoint( random.Next( -25, 25 ), random.Next( -20, 10 ) ) );
		task.AddWallPin( pin );
	}
	for( int i = 0; i < 2; ++i )
	{
		CForceObject* force = new CForceObject;
		force->SetPosition( CFloatPoint( random.Next( -20, 20 ), random.Next( -20, 0 ) ) );
		task.AddForceObject( force );
	}
	for( int i = 0; i < 2; ++i )
	{
		const std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( 3, 1 ), CFloatPoint( 6, 0 ), CFloatPoint( 8, 2 ) };
		task.GetImpl()->AddNamedRope( b2PhysVec2( random.Next( -20, 10 ), random.Next( -15, 0 ) ), stroke, true,
			vorn::CColor< unsigned char >( 90, 60, 30, 255 ) );
	}
	const std::string file = ( std::filesystem::temp_directory_path() / "quillo_busy_level.xml" ).string();
	task.SaveLevel( file );
	return file;
}

void LoadLevel(benchmark::State& state, const std::string& file)
{
	CPhysicsTask task;
	for( auto _ : state )
	{
		if( !task.LoadLevel( file ) )
		{
			state.SkipWithError( "the level could not be read" );
			break;
		}
	}
	int bodies = 0;
	for( b2PhysBody* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext() )
		++bodies;
	state.counters[ "bodies" ] = bodies;
	state.counters[ "bytes" ] = static_cast< double >( std::filesystem::file_size( file ) );
}

} // namespace
} // namespace quillo

int main(int argc, char** argv)
{
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );
	vorn::Gfx::SetGfxFactory( new vorn::test::CGfxFactoryMemory );

	// Named by their path under data/levels, or by their file name.
	std::vector< std::pair< std::string, std::string > > files;
	const std::filesystem::path levels( "data/levels" );
	if( std::filesystem::is_directory( levels ) )
		for( const auto& entry : std::filesystem::recursive_directory_iterator( levels ) )
			if( entry.is_regular_file() && entry.path().extension() == ".xml" )
				files.emplace_back( std::filesystem::relative( entry.path(), levels ).generic_string(), entry.path().string() );
	std::sort( files.begin(), files.end() );
	files.emplace_back( "current.xml", "tests/quillo_full/data/levels/current.xml" );
	files.emplace_back( "quillo_busy_level.xml", quillo::MakeBusyLevel() );
	for( const auto& file : files )
	{
		const std::string path = file.second;
		benchmark::RegisterBenchmark( ( "LoadLevel/" + file.first ).c_str(),
			[ path ]( benchmark::State& state ) { quillo::LoadLevel( state, path ); } )->Unit( benchmark::kMillisecond );
	}

	benchmark::Initialize( &argc, argv );
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
