#ifndef VORN_TASKS_TASK_H
#define VORN_TASKS_TASK_H

#include <string>

namespace vorn {

class CConsoleArgs;

// A unit of work that the kernel runs on the main thread: initialised once,
// then updated every frame (or every interval milliseconds for a timed task)
// in ascending priority until it is killed.
class CTask
{
public:
	CTask();
	CTask(int priority, const std::string& name);
	// Kills the task with the kernel (if one exists) and makes every list of
	// the kernel forget it, so that no list keeps a dangling pointer.
	virtual ~CTask();

	// The order of the kernel's running list: timed tasks by interval,
	// others by priority.
	virtual bool operator<(const CTask& other) const;

	virtual bool Init(const CConsoleArgs* args);
	virtual bool Init();
	virtual void Update() = 0;
	virtual void OnKill() {}
	virtual void OnPause() {}
	virtual void OnResume() {}

	virtual void SetPriority(int priority);
	virtual int GetPriority() const;
	virtual bool IsDead() const;
	virtual void SetDead(bool dead);
	virtual std::string GetName() const;
	virtual void SetName(const std::string& name);

	// Receives the part of a namespaced console line behind "::".
	virtual bool HandleConsoleCommand(const std::string& line);

	virtual bool IsTimed() const;
	virtual void SetInterval(unsigned int interval);
	virtual unsigned int GetInterval() const;

	virtual bool PauseOnFocusLoss() const;

private:
	std::string myName;
	int myPriority;
	bool myDead;
	unsigned int myInterval;
};

} // namespace vorn

#endif
