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
	int RunTest(int index) const;

	std::string GetFailedAssert() const;
	std::string GetFailedAssertInfo() const;

private:
	std::vector<TestEntry> myTests;
};

} // namespace tester
} // namespace vorn

#endif
