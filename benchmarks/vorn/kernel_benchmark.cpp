// The per-frame cost of the kernel: one update pass over the running tasks
// and one pass over the fake threads.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "vorn/kernel.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/tasks/task.h"

namespace {

// Does next to nothing, so the time measured is the kernel's own; DoNotOptimize keeps the
// increment from being dropped.
class CIdleTask : public vorn::CTask
{
public:
	explicit CIdleTask(int priority) : CTask(priority, "Idle") {}
	void Update() override { benchmark::DoNotOptimize(++myUpdates); }

private:
	int myUpdates = 0;
};

class CIdleThread : public vorn::CFakeThread
{
public:
	CIdleThread() { Restart(); }
	void Update() override { benchmark::DoNotOptimize(++mySteps); }

private:
	int mySteps = 0;
};

void KernelFrame(benchmark::State& state)
{
	vorn::CKernel* kernel = vorn::CKernel::GetSingleton();
	std::vector<std::unique_ptr<CIdleTask>> tasks;
	for (int i = 0; i < state.range(0); ++i)
	{
		// Priorities run from 0 to 6 and repeat: with 10 tasks, 0, 1 and 2 occur twice.
		tasks.emplace_back(new CIdleTask(i % 7));
		// The kernel gets a raw pointer while the vector keeps ownership; the task itself stays
		// put when the vector grows.
		kernel->AddTask(tasks.back().get());
	}
	std::vector<std::unique_ptr<CIdleThread>> threads;
	for (int i = 0; i < state.range(1); ++i)
		threads.emplace_back(new CIdleThread);

	for (auto _ : state)
		kernel->Update();

	// Threads and tasks are destroyed while the kernel still exists; the kernel goes last.
	threads.clear();
	tasks.clear();
	delete kernel;
}

BENCHMARK(KernelFrame)->Args({ 10, 0 })->Args({ 10, 50 })->Args({ 100, 200 });

} // namespace

BENCHMARK_MAIN();
