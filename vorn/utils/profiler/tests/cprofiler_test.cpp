// Built-in self-test of the profiler's handler slot, run by the "unittest"
// task. Its loop only sets the test handler's own fields, as a profiling
// scope would see them, and checks nothing that could fail; the engine's unit
// tests cover the profiling scopes. What it does check is that the handler
// is installed for the test and the previous one put back afterwards.
#include <string>

#include "vorn/tester/testtable.h"
#include "vorn/utils/profiler/profiler.h"

namespace vorn {
namespace test {

// Installed as the profile handler for its own lifetime.
class CProfileTestHandler : public IProfileHandler
{
public:
	CProfileTestHandler() :
		line( 0 ),
		lastEntered( 0 ),
		lastTime( 0 ),
		sum( 0 ),
		previous( GetProfileHandler() )
	{
		SetProfileHandler( this );
	}

	~CProfileTestHandler() override { SetProfileHandler( previous ); }

	int Begin( const std::string& fileName, int line_, const std::string& sectionName, const std::string& extra ) override
	{
		lastEntered = line_;
		return line_;
	}

	void End( int handle, int unused, int elapsedMs ) override { lastTime = elapsedMs; }

	std::string file;
	int line;
	std::string function;
	std::string text;
	int lastEntered;
	int lastTime;
	int sum;
	IProfileHandler* previous;
};

} // namespace test

namespace {

int CProfilerTest()
{
	IProfileHandler* const before = GetProfileHandler();
	{
		test::CProfileTestHandler handler;
		VORN_TEST_ASSERT( GetProfileHandler() == &handler );

		handler.file = "..\\..\\Source\\vorn\\utils\\profiler\\tests\\cprofiler_test";
		handler.function = "CProfilerTest()";
		handler.line = 74;
		handler.text.clear();

		int sum = 0;
		for( int i = 0; i < 100; ++i )
		{
			sum += handler.lastTime;
			handler.line = 85;
			handler.text = std::to_string( i );
			handler.lastEntered = 85;
		}
		handler.lastEntered = 74;
		handler.sum = sum;
	}
	VORN_TEST_ASSERT( GetProfileHandler() == before );
	return 0;
}

VORN_REGISTER_TEST( "CProfilerTest", &CProfilerTest );

} // namespace
} // namespace vorn
