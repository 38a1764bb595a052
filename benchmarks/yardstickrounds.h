#ifndef BENCHMARKS_YARDSTICKROUNDS_H
#define BENCHMARKS_YARDSTICKROUNDS_H

// Figures of a side-by-side timing: in every round ours and the yardstick
// are each timed once, in turns (the side that goes first changes from round
// to round, so that a busy moment of the machine or a warm cache favours
// neither), and the figure of a row is the median of the rounds' times of
// each side. The ratio, ours over the yardstick's, is taken of pairs of
// rounds, one with each side first: the side that goes first in a round
// brings the file's bytes and the heap's free blocks into the caches and
// the other one gains from it, by a quarter of a small file's time, so a
// round's own ratio leans towards whichever side went second, and the median
// of the rounds' ratios lands on one of the two sides of that lean. A pair
// carries the cost once for each side, and the ratio of its sums cancels it;
// the figure is the median of the pairs' ratios.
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
	// Rounds are added in the order they ran, so that each pair holds one
	// round with each side first.
	void Add(double ours, double theirs)
	{
		myOurs.push_back( ours );
		myTheirs.push_back( theirs );
		if( myOurs.size() % 2 == 0 )
		{
			const size_t last = myOurs.size() - 1;
			const double theirPair = myTheirs[ last - 1 ] + myTheirs[ last ];
			if( theirPair > 0 )
				myPairRatios.push_back( ( myOurs[ last - 1 ] + myOurs[ last ] ) / theirPair );
		}
	}

	double Ours() const { return Median( myOurs ); }
	double Theirs() const { return Median( myTheirs ); }
	// Of the pairs; with a single round, of that round.
	double Ratio() const { return Median( Ratios() ); }
	double LowestRatio() const
	{
		const std::vector< double > ratios = Ratios();
		return ratios.empty() ? 0 : *std::min_element( ratios.begin(), ratios.end() );
	}
	double HighestRatio() const
	{
		const std::vector< double > ratios = Ratios();
		return ratios.empty() ? 0 : *std::max_element( ratios.begin(), ratios.end() );
	}

private:
	std::vector< double > Ratios() const
	{
		if( myOurs.size() == 1 && myTheirs[ 0 ] > 0 )
			return { myOurs[ 0 ] / myTheirs[ 0 ] };
		return myPairRatios;
	}

	std::vector< double > myOurs;
	std::vector< double > myTheirs;
	std::vector< double > myPairRatios;
};

// Rounds go in pairs, one with each side first: an odd count of more than
// one is made even. A single round, as for counting instructions, stays one.
inline int PairedRounds(int rounds)
{
	return rounds > 1 ? rounds + rounds % 2 : rounds;
}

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
