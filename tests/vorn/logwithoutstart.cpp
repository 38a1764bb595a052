// A program that logs and never starts the log, as the benchmarks, the fuzz
// targets and the tools do: one line before the log is deleted (as a
// program's end deletes it), one line after. Both must reach the standard
// error by the time it has ended.
#include "tests/vorn/testenvironment.h"
#include "vorn/log.h"

int main( int, char** argv )
{
	vorn::test::TakeTheTestEnvironment( argv );
	vorn::CLog::GetSingleton()->Warning() << "A line of a program that never starts the log" << std::endl;
	vorn::CLog::Delete();
	vorn::CLog::GetSingleton()->Print( "A line of its log made anew\n" );
	return 0;
}
