#ifndef VORN_GFX_TASKGFX_H
#define VORN_GFX_TASKGFX_H

#include "vorn/tasks/task.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

// The part of a graphics task that no back end changes: one Update advances
// every animation to the clock's time and lets the screen layer draw. The
// clock runs on the application clock, so it stands still without focus.
class CTaskGfx : public CTask
{
public:
	CTaskGfx();
	CTaskGfx(int priority, const std::string& name);
	~CTaskGfx() override;

	using CTask::Init;
	bool Init() override;
	void Update() override;
	void OnKill() override;

	const CTimer& GetClock() const { return myClock; }

private:
	CTimer myClock;
};

} // end of namespace vorn

#endif
