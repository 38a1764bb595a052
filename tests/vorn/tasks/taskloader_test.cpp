/*
 * Checks TaskLoad against two libraries that register themselves here through static objects. Both
 * offer a maker under the same type name, so a task created by that name shows whose maker is in
 * force. The counter ourLoads is shared by both tests, so each compares it with the value it had
 * at the start.
 */
#include "vorn/tasks/taskloader.h"

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"

namespace vorn {
namespace {

using test::CLogCapture;

class CLoaderWindowTask : public CTask
{
public:
	CLoaderWindowTask() : CTask(1000, "window") {}
	void Update() override {}
};

class CLoaderOtherWindowTask : public CLoaderWindowTask
{
};

int ourLoads = 0;

void RegisterTestBackEnd(CTaskFactory::MakerRegistry& makers)
{
	++ourLoads;
	makers.Register<CLoaderWindowTask>("loaderwindow");
}

void RegisterOtherBackEnd(CTaskFactory::MakerRegistry& makers)
{
	// The same type name as in RegisterTestBackEnd but a derived class, so that dynamic_cast can
	// tell the two makers apart.
	makers.Register<CLoaderOtherWindowTask>("loaderwindow");
}

CTaskLibraryRegistration ourTestLibrary("loadertest", &RegisterTestBackEnd);
CTaskLibraryRegistration ourOtherLibrary("loaderother", &RegisterOtherBackEnd);

TEST(TaskLoaderTest, UnknownLibrariesLogTheFailureLineAndRegisterNothing)
{
	// "d3d" is never built on this platform; names are compared exactly.
	const int loadsBefore = ourLoads;
	for (const char* library : { "d3d", "OpenGL", "LoaderTest", "" })
	{
		CLogCapture log;
		TaskLoad(library);
		const std::string line = std::string("TaskLoad failed - Couldn't load task: ") + library;
		EXPECT_EQ(CLog::LINE_ERROR, log.TypeOf(line)) << library;
	}
	EXPECT_EQ(loadsBefore, ourLoads);
}

TEST(TaskLoaderTest, RegisteredLibraryRegistersItsTypesAndTheFirstLibraryHolds)
{
	CLogCapture log;
	const int loadsBefore = ourLoads;
	TaskLoad("loadertest");
	TaskLoad("loaderother");
	TaskLoad("loadertest");
	EXPECT_TRUE(log.Lines().empty());
	// Each load of "loadertest" runs its function again, even with the type already registered;
	// "loaderother" does not touch this counter.
	EXPECT_EQ(loadsBefore + 2, ourLoads);

	CTask* made = CTaskFactory::GetSingleton()->GetMakers().Create("loaderwindow");
	ASSERT_NE(nullptr, made);
	EXPECT_EQ(nullptr, dynamic_cast<CLoaderOtherWindowTask*>(made));
	delete made;
}

} // namespace
} // namespace vorn
