#ifndef VORN_TESTER_TESTER_H
#define VORN_TESTER_TESTER_H

#include <functional>
#include <string>
#include <vector>

#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {
namespace tester {

typedef int (*TestFunction)();

// One registered built-in test; its function returns 0 when it passed.
struct TestEntry
{
	std::function<int()> function;
	std::string name;
	std::string file;
};

// The registry of built-in tests (the singleton) and, as a global object built
// with the registering constructor, the registration of one test.
class CTester : public CStaticSingleton<CTester>
{
public:
	CTester();
	CTester(TestFunction function, const std::string& name, const std::string& file);
	~CTester() override;

	int GetTestCount() const;
	std::string GetTestName(int index) const;
	std::string GetTestFile(int index) const;
	// Forgets the failed check of the test run before.
	int RunTest(int index);

	// The check that failed in the test run last and where it stands; empty
	// when the test failed without a VORN_TEST_ASSERT.
	std::string GetFailedAssert() const;
	std::string GetFailedAssertInfo() const;
	void SetFailedAssert(const std::string& assertText, const std::string& info);

private:
	std::vector<TestEntry> myTests;
	std::string myFailedAssert;
	std::string myFailedAssertInfo;
};

} // namespace tester
} // namespace vorn

// A check inside a built-in test function: when the condition is false, the
// test records it for its failure report and returns 1.
#define VORN_TEST_ASSERT(condition) \
	do \
	{ \
		if (!(condition)) \
		{ \
			::vorn::tester::CTester::GetSingleton()->SetFailedAssert(#condition, "line " + std::to_string(__LINE__)); \
			return 1; \
		} \
	} while (false)

#endif
