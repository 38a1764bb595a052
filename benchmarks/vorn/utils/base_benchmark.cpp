// Costs of the base library on the paths the game uses most: pooled objects
// against the heap, console-line splitting and log lines. Not a test: run it
// by hand, vorn_base_benchmark [--benchmark_filter=...].

#include "vorn/log.h"
#include "vorn/utils/memorypool/memorypool.h"
#include "vorn/utils/string/stringutils.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct CHeapNode
{
	virtual ~CHeapNode() { }
	char myPayload[ 48 ];
};

struct CPooledNode : public vorn::CMemoryPoolObject< CPooledNode, 5000 >
{
	char myPayload[ 48 ];
};

// Builds and frees a batch of objects, as loading and dropping an XML tree does.
template <class T>
void CreateAndDestroy( benchmark::State& state )
{
	std::vector< T* > objects( static_cast< size_t >( state.range( 0 ) ) );
	for( auto _ : state )
	{
		for( T*& object : objects )
			object = new T;
		for( T* object : objects )
			delete object;
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed( state.iterations() * state.range( 0 ) );
}
BENCHMARK_TEMPLATE( CreateAndDestroy, CHeapNode )->Arg( 1000 )->Arg( 20000 );
BENCHMARK_TEMPLATE( CreateAndDestroy, CPooledNode )->Arg( 1000 )->Arg( 20000 );

void SplitConsoleLine( benchmark::State& state )
{
	const std::string line = "Game::OpenPopUp(popup_messagebox, \"Level saved, well done\", \"Game::ClosePopUp()\", \"Editor\")";
	for( auto _ : state )
		benchmark::DoNotOptimize( vorn::SplitOutsideQuotes( ",", line ) );
}
BENCHMARK( SplitConsoleLine );

// Every line opens and closes log.txt, so that a crash loses nothing.
void LogLine( benchmark::State& state )
{
	vorn::CLog* log = vorn::CLog::GetSingleton();
	// As the program's main does; until then the lines wait in memory.
	log->Start( false );
	int i = 0;
	for( auto _ : state )
		*log << "Benchmark line " << ++i << std::endl;
}
BENCHMARK( LogLine );

} // namespace

BENCHMARK_MAIN();
