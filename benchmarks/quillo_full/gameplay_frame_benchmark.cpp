// One frame of a running level through the OpenGL back end: the gameplay
// object's update (a simulation step of the world, the bridges moving their
// sprites, the mouse controller) and the drawing of the frame, with bodies
// the player drew, against the same window drawing nothing but the level's
// paper. Two levels: the end-to-end test's (tests/e2e/make_gameplay_level.py,
// written with a copy of the data folder into a scratch folder) with 0 and
// 30 drawn bodies, and the first level of the first island with 0, 30 and
// 100. Besides, loading each of the game's levels as the game task does,
// with the upload of its new pictures. Run from the repository's root on a
// display, e.g.
//   tests/e2e/with_display.sh build/vorn_display_probe build/quillo_gameplay_benchmark
// The CPU column is the main thread's CPU time per frame (or per load); the
// counter process_ms is the whole process's per frame, the software
// rasteriser's threads with it.
//
// With QUILLO_FRAME_QUADS set to a file name, the level rows write their
// last frame's quads there (each texture's size, then each quad's texture,
// colour and corners) for level_frame_floor, which draws the same quads
// with bare SDL and OpenGL: level_frame_compare.sh runs both in turns.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/mousecursor.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"

namespace quillo {
namespace {

// The whole process's CPU time so far, in milliseconds.
double ProcessCpuMs()
{
	rusage usage{};
	getrusage( RUSAGE_SELF, &usage );
	return ( static_cast< double >( usage.ru_utime.tv_sec + usage.ru_stime.tv_sec ) * 1000.0 +
			 static_cast< double >( usage.ru_utime.tv_usec + usage.ru_stime.tv_usec ) / 1000.0 );
}

// The last frame's quads, for the floor program (see the top of the file).
void WriteFrameQuads(const std::string& file)
{
	const vorn::SQuadList quads = vorn::GetQuadBatch().GetLastFrameQuads();
	std::map< unsigned int, std::pair< int, int > > sizes;
	if( vorn::CAutoList< vorn::COpenGLTexture >::HasList() )
		for( const vorn::COpenGLTexture* texture : vorn::CAutoList< vorn::COpenGLTexture >::GetList() )
			sizes[ texture->name ] = std::make_pair( texture->width, texture->height );
	std::map< unsigned int, std::pair< int, int > > used;
	for( size_t q = 0; q < quads.count; ++q )
		used[ quads.looks[ q ].texture ] = sizes.count( quads.looks[ q ].texture ) ? sizes[ quads.looks[ q ].texture ] : std::make_pair( 1, 1 );
	std::ofstream out( file );
	out << "textures " << used.size() << "\n";
	for( const auto& texture : used )
		out << texture.first << " " << texture.second.first << " " << texture.second.second << "\n";
	out << "quads " << quads.count << "\n";
	for( size_t q = 0; q < quads.count; ++q )
	{
		const vorn::SQuadLook& look = quads.looks[ q ];
		out << look.texture;
		for( float c : look.color )
			out << " " << c;
		for( int i = 0; i < 16; ++i )
			out << " " << quads.vertices[ q * 16 + i ];
		out << "\n";
	}
}

const char* const levelFile = "data/levels/drawing_test.xml";
const char* const paperFile = "data/gfx/drawing_test_paper.xml";

// A scratch folder with a copy of the data folder and the level, made once
// and entered for the whole run.
bool EnterScratchFolder()
{
	static bool entered = false;
	if( entered )
		return true;
	namespace fs = std::filesystem;
	const fs::path repo = fs::current_path();
	const fs::path scratch = fs::temp_directory_path() / ( "quillo_gameplay_benchmark_" + std::to_string( getpid() ) );
	std::error_code error;
	fs::remove_all( scratch, error );
	fs::create_directories( scratch, error );
	fs::copy( repo / "data", scratch / "data", fs::copy_options::recursive, error );
	fs::create_directories( scratch / "data" / "levels", error );
	if( error )
		return false;
	const std::string command = "python3 '" + ( repo / "tests/e2e/make_gameplay_level.py" ).string() + "' '" + ( scratch / levelFile ).string() + "' '"
		+ ( scratch / "data/gfx/drawing_test_paper.png" ).string() + "' data/gfx/drawing_test_paper.png";
	if( std::system( command.c_str() ) != 0 )
		return false;
	fs::current_path( scratch );
	setenv( "HOME", ( scratch / "home" ).c_str(), 1 );
	entered = true;
	return true;
}

// The window and the graphics task, torn down in order.
class CScene
{
public:
	explicit CScene(benchmark::State& state) : myTime( 1000 )
	{
		if( !EnterScratchFolder() )
		{
			state.SkipWithError( "no scratch folder with the level" );
			return;
		}
		vorn::CConsoleArgs size;
		size.AddNumber( 1024 );
		size.AddNumber( 768 );
		myWindow.Init( &size );
		if( !myWindow.HasScreen() )
		{
			state.SkipWithError( "no OpenGL window" );
			return;
		}
		myGfx.Init();
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
		myReady = true;
	}
	~CScene()
	{
		myGfx.OnKill();
		myWindow.OnKill();
	}

	bool IsReady() const { return myReady; }
	void Frame()
	{
		myTime.Advance( 17 );
		myGfx.Update();
	}
	vorn::test::CFakeTime& Time() { return myTime; }

private:
	vorn::test::CFakeTime myTime;
	vorn::CTaskWindowOpenGL myWindow;
	vorn::CTaskGfxOpenGL myGfx;
	bool myReady = false;
};

// A stroke of the player through the controller: a box or a circle about the
// point, as the pointer draws it.
void DrawShape(CQuilloGameplay& gameplay, int index, float cx, float cy)
{
	CMouseController* controller = gameplay.GetMouseController();
	const int points = 28;
	for( int i = 0; i <= points; ++i )
	{
		const float t = static_cast< float >( i ) / points * 6.2832f;
		float x = cx + 22.0f * std::cos( t );
		float y = cy + 22.0f * std::sin( t );
		if( index % 2 == 0 )
		{
			// Round the square's outline at the same pace.
			const float s = std::max( std::fabs( std::cos( t ) ), std::fabs( std::sin( t ) ) );
			x = cx + 22.0f * std::cos( t ) / s;
			y = cy + 18.0f * std::sin( t ) / s;
		}
		controller->OnMouseMoveClamped( CFloatPoint( x, y ) );
		if( i == 0 )
			controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	}
	controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
}

int CountDrawn(CQuilloGameplay& gameplay)
{
	int drawn = 0;
	for( b2PhysBody* body : gameplay.GetPhysicsTask()->GetBodies() )
		drawn += GetBridge( body ) && GetBridge( body )->NameContains( "removeable" );
	return drawn;
}

// The level with count bodies drawn in rows of ten from the first place,
// 60 pixels apart across and rowSpacing down; they fall and settle before
// the frames are timed.
void RunLevelWithDrawnBodies(benchmark::State& state, const char* level, float left, float top, float rowSpacing, bool whole = false)
{
	CScene scene( state );
	if( !scene.IsReady() )
		return;
	vorn::GetQuadBatch().SetChangesOnly( !whole );
	{
		CQuilloGameplay gameplay;
		gameplay.LoadLevel( level );
		const int count = static_cast< int >( state.range( 0 ) );
		for( int i = 0; i < count; ++i )
		{
			// Far apart in time: no double clicks.
			scene.Time().Advance( 1000 );
			DrawShape( gameplay, i, left + 60.0f * static_cast< float >( i % 10 ), top + rowSpacing * static_cast< float >( i / 10 ) );
		}
		state.counters[ "drawn" ] = CountDrawn( gameplay );
		for( int i = 0; i < 240; ++i )
		{
			scene.Frame();
			gameplay.Update();
		}
		const int callsBefore = vorn::GetQuadBatch().GetDrawCalls();
		const double processBefore = ProcessCpuMs();
		for( auto _ : state )
		{
			scene.Frame();
			gameplay.Update();
		}
		const double frames = std::max< double >( 1, static_cast< double >( state.iterations() ) );
		state.counters[ "process_ms" ] = ( ProcessCpuMs() - processBefore ) / frames;
		state.counters[ "kept" ] = CountDrawn( gameplay );
		state.counters[ "draw_calls" ] = static_cast< double >( vorn::GetQuadBatch().GetDrawCalls() - callsBefore ) / frames;
		state.counters[ "quads" ] = static_cast< double >( vorn::GetQuadBatch().GetLastFrameQuads().count );
		if( const char* file = std::getenv( "QUILLO_FRAME_QUADS" ) )
			WriteFrameQuads( file );
	}
	vorn::GetQuadBatch().SetChangesOnly( true );
	if( CMouseCursor::HasSingleton() )
		delete CMouseCursor::GetSingleton();
}

void BM_LevelWithDrawnBodies(benchmark::State& state)
{
	RunLevelWithDrawnBodies( state, levelFile, 360.0f, 60.0f, 60.0f );
}

// The first level: the sky above the hills holds ten rows of drawings.
void BM_Level1WithDrawnBodies(benchmark::State& state)
{
	RunLevelWithDrawnBodies( state, "data/levels/island1/level1.xml", 300.0f, 40.0f, 45.0f );
}

// The same, every frame drawn whole as if everything had changed: the
// pixels the floor program draws.
void BM_Level1WholeFrames(benchmark::State& state)
{
	RunLevelWithDrawnBodies( state, "data/levels/island1/level1.xml", 300.0f, 40.0f, 45.0f, true );
}

void BM_PaperOnly(benchmark::State& state)
{
	CScene scene( state );
	if( !scene.IsReady() )
		return;
	vorn::CSmartPtr< vorn::CSprite > paper = LoadLevelSprite( paperFile, "BM_PaperOnly" );
	for( auto _ : state )
		scene.Frame();
}

// Loading a level as the game task does, one gameplay object loading it
// again and again (the last load's pictures go with it), with the upload
// of its new pictures that the next frame makes before it draws.
void LoadShippedLevel(benchmark::State& state, const std::string& file)
{
	CScene scene( state );
	if( !scene.IsReady() )
		return;
	{
		CQuilloGameplay gameplay;
		for( auto _ : state )
		{
			gameplay.LoadLevel( file );
			vorn::OpenGL_UploadAllTextures();
		}
		state.counters[ "bodies" ] = static_cast< double >( gameplay.GetPhysicsTask()->GetBodies().size() );
	}
	if( CMouseCursor::HasSingleton() )
		delete CMouseCursor::GetSingleton();
}

BENCHMARK(BM_PaperOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWithDrawnBodies)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1WithDrawnBodies)->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1WholeFrames)->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillo

int main(int argc, char** argv)
{
	// The game's levels, from the repository's data folder before the
	// benchmarks move to their scratch copy.
	std::vector< std::string > levels;
	if( std::filesystem::is_directory( "data/levels" ) )
		for( const auto& entry : std::filesystem::recursive_directory_iterator( "data/levels" ) )
		{
			const std::string name = entry.path().generic_string();
			if( entry.is_regular_file() && entry.path().extension() == ".xml" && name.find( ".solution." ) == std::string::npos )
				levels.push_back( name );
		}
	std::sort( levels.begin(), levels.end() );
	for( const std::string& level : levels )
		benchmark::RegisterBenchmark( ( "BM_LoadShippedLevel/" + std::filesystem::path( level ).stem().string() ).c_str(),
			[ level ]( benchmark::State& state ) { quillo::LoadShippedLevel( state, level ); } )->Unit( benchmark::kMillisecond );
	benchmark::Initialize( &argc, argv );
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
