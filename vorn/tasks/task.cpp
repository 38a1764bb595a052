/*
 * Holds the default state and behaviour of a task. Name, priority, interval and dead flag are
 * plain values here: a setter stores its value and re-sorts no list.
 */
#include "vorn/tasks/task.h"

#include "vorn/kernel.h"

namespace vorn {

CTask::CTask()
	: myName("AnonymousTask")
	, myPriority(10)
	, myDead(false)
	, myInterval(0)
{
}

CTask::CTask(int priority, const std::string& name)
	: myName(name)
	, myPriority(priority)
	, myDead(false)
	, myInterval(0)
{
}

CTask::~CTask()
{
	// Never create a kernel here: destroying tasks after the kernel is gone
	// must not bring a new one to life.
	if (CKernel* kernel = CKernel::GetExistingSingleton())
	{
		// The derived part is already destroyed here, so an OnKill reached from this call runs the
		// empty CTask version.
		kernel->KillTask(this);
		kernel->ForgetTask(this);
	}
}

bool CTask::operator<(const CTask& other) const
{
	// Interval 0 means untimed. Between timed tasks, 20 comes before 50 whatever their priorities.
	if (myInterval != 0)
		return myInterval < other.GetInterval();
	return myPriority < other.GetPriority();
}

bool CTask::Init(const CConsoleArgs*)
{
	// Drops the arguments, so a subclass that needs none overrides only the other Init.
	return Init();
}

bool CTask::Init()
{
	return true;
}

void CTask::SetPriority(int priority)
{
	myPriority = priority;
}

int CTask::GetPriority() const
{
	return myPriority;
}

bool CTask::IsDead() const
{
	return myDead;
}

void CTask::SetDead(bool dead)
{
	myDead = dead;
}

std::string CTask::GetName() const
{
	return myName;
}

void CTask::SetName(const std::string& name)
{
	myName = name;
}

bool CTask::HandleConsoleCommand(const std::string&)
{
	return false;
}

bool CTask::IsTimed() const
{
	return myInterval != 0;
}

void CTask::SetInterval(unsigned int interval)
{
	myInterval = interval;
}

unsigned int CTask::GetInterval() const
{
	return myInterval;
}

bool CTask::PauseOnFocusLoss() const
{
	return false;
}

} // namespace vorn
