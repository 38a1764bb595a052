#ifndef BENCHMARKS_YARDSTICKROUNDS_H
#define BENCHMARKS_YARDSTICKROUNDS_H

// Figures of a side-by-side timing: in every round ours and the yardstick
// are each timed once, in turns (the side that goes first changes from round
// to round, so that a busy moment of the machine or a warm cache favours
// neither), and the figure of a row is the median of the rounds: of each
// side's times and of the rounds' own ratios, ours over the yardstick's.
// Times are the processor time of the calling thread, so that other
// programs on a loaded machine weigh little; where a side does work on other
// threads as well, the process's processor time is kept beside it.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace yardstick {

inline double Milliseconds(clockid_t clock)
{
	timespec now;
	clock_gettime( clock, &now );
	return static_cast< double >( now.tv_sec ) * 1e3 + static_cast< double >( now.tv_nsec ) * 1e-6;
}

inline double ThreadMilliseconds() { return Milliseconds( CLOCK_THREAD_CPUTIME_ID ); }
inline double ProcessMilliseconds() { return Milliseconds( CLOCK_PROCESS_CPUTIME_ID ); }

// The upper median: the middle of an odd count, the larger middle one of an
// even count; 0 for none.
inline double Median(std::vector< double > values)
{
	if( values.empty() )
		return 0;
	std::sort( values.begin(), values.end() );
	return values[ values.size() / 2 ];
}

// The times of one measure, both sides, round by round.
class CRounds
{
public:
	void Add(double ours, double theirs)
	{
		myOurs.push_back( ours );
		myTheirs.push_back( theirs );
		if( theirs > 0 )
			myRatios.push_back( ours / theirs );
	}

	double Ours() const { return Median( myOurs ); }
	double Theirs() const { return Median( myTheirs ); }
	double Ratio() const { return Median( myRatios ); }
	double LowestRatio() const { return myRatios.empty() ? 0 : *std::min_element( myRatios.begin(), myRatios.end() ); }
	double HighestRatio() const { return myRatios.empty() ? 0 : *std::max_element( myRatios.begin(), myRatios.end() ); }

private:
	std::vector< double > myOurs;
	std::vector< double > myTheirs;
	std::vector< double > myRatios;
};

// The load of the machine as the kernel counts it, for the report beside
// the figures.
inline void PrintLoad()
{
	double load[ 3 ] = { 0, 0, 0 };
	if( FILE* file = std::fopen( "/proc/loadavg", "r" ) )
	{
		if( std::fscanf( file, "%lf %lf %lf", &load[ 0 ], &load[ 1 ], &load[ 2 ] ) != 3 )
			load[ 0 ] = load[ 1 ] = load[ 2 ] = 0;
		std::fclose( file );
	}
	std::printf( "load average %.2f %.2f %.2f\n", load[ 0 ], load[ 1 ], load[ 2 ] );
}

} // namespace yardstick

#endif
