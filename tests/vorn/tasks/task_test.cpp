/*
 * Checks the defaults of the base task and its ordering operator through a subclass whose update
 * does nothing. Untimed tasks are ordered by priority and timed ones by interval.
 */
#include "vorn/tasks/task.h"

#include <climits>

#include <gtest/gtest.h>

#include "vorn/consoleargs.h"

namespace vorn {
namespace {

class CPlainTask : public CTask
{
public:
	CPlainTask() {}
	// An interval of 0 leaves the task untimed, so the same constructor serves both kinds of
	// order.
	CPlainTask(int priority, unsigned int interval)
	{
		SetPriority(priority);
		SetInterval(interval);
	}
	void Update() override {}
};

TEST(TaskTest, DefaultsOfAnUnnamedTask)
{
	CPlainTask task;
	EXPECT_EQ("AnonymousTask", task.GetName());
	EXPECT_EQ(10, task.GetPriority());
	EXPECT_FALSE(task.IsDead());
	EXPECT_FALSE(task.IsTimed());
	EXPECT_FALSE(task.PauseOnFocusLoss());
	EXPECT_FALSE(task.HandleConsoleCommand("Anything()"));
}

TEST(TaskTest, BaseInitIgnoresItsArguments)
{
	CPlainTask task;
	CConsoleArgs args;
	args.AddString("x");
	args.AddNumber(3);
	EXPECT_TRUE(task.Init(&args));
	EXPECT_TRUE(task.Init());
}

struct OrderCase
{
	int priorityA;
	unsigned int intervalA;
	int priorityB;
	unsigned int intervalB;
	bool aBeforeB;
	bool bBeforeA;
};

class TaskOrderTest : public ::testing::TestWithParam<OrderCase>
{
};

// Both directions are compared because equal tasks must give false each way, as sorting with this
// operator requires.
TEST_P(TaskOrderTest, OrdersByPriorityOrInterval)
{
	const OrderCase& c = GetParam();
	CPlainTask a(c.priorityA, c.intervalA);
	CPlainTask b(c.priorityB, c.intervalB);
	EXPECT_EQ(c.aBeforeB, a < b);
	EXPECT_EQ(c.bBeforeA, b < a);
}

// With intervals 1 and 4294967295 the first task sorts first despite its higher priority number.
// Read as a signed value, the large interval would be -1 and turn the order round.
INSTANTIATE_TEST_SUITE_P(Cases, TaskOrderTest,
	::testing::Values(
		OrderCase{ 100, 0, 100, 0, false, false },        // equal priorities: neither sorts first
		OrderCase{ -5, 0, 0, 0, true, false },            // signed comparison
		OrderCase{ 0, 0, 10, 0, true, false },
		OrderCase{ INT_MIN, 0, INT_MAX, 0, true, false },
		OrderCase{ 50, 1, 1, 4294967295u, true, false },  // timed: unsigned interval, priority ignored
		OrderCase{ 1, 4294967295u, 50, 1, false, true },
		OrderCase{ 1, 7, 2, 7, false, false }));

} // namespace
} // namespace vorn
