/*
 * Checks that a profiling scope reports its section name and extra text to the installed handler
 * on entry, and reports its end with a time, by counting mismatches over a hundred scopes.
 */
#include <string>

#include "vorn/tester/tester.h"
#include "vorn/utils/profiler/profiler.h"

namespace vorn {
namespace {

// Records what the scopes hand it; installed for its own lifetime.
class CProfileTestHandler : public IProfileHandler
{
public:
	// Both start at -1, so a time of 0 or more later shows that End ran.
	CProfileTestHandler() : myPrevious(GetProfileHandler()), myLastLine(-1), myLastTime(-1), myBegins(0), myEnds(0)
	{
		SetProfileHandler(this);
	}

	~CProfileTestHandler() override { SetProfileHandler(myPrevious); }

	int Begin(const std::string& fileName, int line, const std::string& sectionName, const std::string& extra) override
	{
		myLastLine = line;
		myLastSection = sectionName;
		myLastExtra = extra;
		++myBegins;
		return line;
	}

	void End(int handle, int unused, int elapsedMs) override
	{
		myLastTime = elapsedMs;
		++myEnds;
	}

	IProfileHandler* myPrevious;
	int myLastLine;
	int myLastTime;
	int myBegins;
	int myEnds;
	std::string myLastSection;
	std::string myLastExtra;
};

int CProfilerTest()
{
	int failures = 0;
	{
		CProfileTestHandler handler;
		for (int i = 0; i < 100; ++i)
		{
			// The scope ends with each pass, so its Begin is checked while it is still open.
			CProfileScope scope("CProfilerTest()", std::to_string(i));
			failures += handler.myLastSection == "CProfilerTest()" && handler.myLastExtra == std::to_string(i) ? 0 : 1;
		}
		// Checked after the loop, when the last scope has also called End.
		failures += handler.myBegins == 100 && handler.myEnds == 100 && handler.myLastTime >= 0 ? 0 : 1;
	}
	return failures;
}

tester::CTester ourProfilerTest(&CProfilerTest, "CProfilerTest", "vorn/utils/profiler/tests/profiler_test");

}  // namespace
}  // namespace vorn
