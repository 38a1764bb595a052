#include "vorn/tester/tester.h"

#include "vorn/log.h"

namespace vorn {
namespace tester {

CTester::CTester()
{
}

CTester::CTester(TestFunction function, const std::string& name, const std::string& file)
{
	CTester::GetSingleton()->myTests.push_back(TestEntry{ function, name, file });
	*CLog::GetSingleton() << "Registered test: " << name << std::endl;
}

CTester::~CTester()
{
}

int CTester::GetTestCount() const
{
	return static_cast<int>(myTests.size());
}

std::string CTester::GetTestName(int index) const
{
	return myTests.at(index).name;
}

std::string CTester::GetTestFile(int index) const
{
	return myTests.at(index).file;
}

int CTester::RunTest(int index)
{
	myFailedAssert.clear();
	myFailedAssertInfo.clear();
	// A copy, so that a test registering further tests cannot pull the
	// function out from under its own call.
	const std::function<int()> function = myTests.at(index).function;
	return function ? function() : 0;
}

std::string CTester::GetFailedAssert() const
{
	return myFailedAssert;
}

std::string CTester::GetFailedAssertInfo() const
{
	return myFailedAssertInfo;
}

void CTester::SetFailedAssert(const std::string& assertText, const std::string& info)
{
	myFailedAssert = assertText;
	myFailedAssertInfo = info;
}

} // namespace tester
} // namespace vorn
