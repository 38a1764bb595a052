/*
 * Creates tasks from registered types, owns them, and passes pause, resume, stop and console
 * commands to them by instance name. StartTask files a new task in the name map, or in the unnamed
 * list when the name is taken, and then hands it to the kernel. The methods that take a name
 * search only the map.
 */
#include "vorn/tasks/taskfactory.h"

#include <algorithm>

#include "vorn/applicationfactory.h"
#include "vorn/kernel.h"
#include "vorn/log.h"

namespace vorn {

void LogTaskRegistration(const std::string& type)
{
	CLog::GetSingleton()->Debug() << "Registered task: " << type << "\n";
}

CTaskFactory::CTaskFactory()
	: myKernel(CKernel::GetSingleton())
	, myLog(CApplicationFactory::GetSingleton()->GetLog())
{
}

CTaskFactory::~CTaskFactory()
{
	// Each delete runs ~CTask, which takes the task out of the kernel if one still exists.
	for (auto& entry : myInstances)
		delete entry.second;
	myInstances.clear();
	for (CTask* task : myUnnamed)
		delete task;
	myUnnamed.clear();
}

// The kernel and the log are fetched on every use rather than through the
// pointers taken at construction: the application deletes both at shut-down
// while this factory lives on.

bool CTaskFactory::StartTask(const std::string& type, const std::string& name, int priority, const CConsoleArgs* args)
{
	CTask* task = myMakers.Create(type);
	if (task == nullptr)
	{
		CLog::GetSingleton()->Printf("[ERROR] Trying to start a task %s that doesn't exist.\n", type.c_str());
		return false;
	}

	// Set before the kernel gets the task, since its running list is ordered by priority. Both
	// values replace what the task's constructor chose.
	task->SetPriority(priority);
	task->SetName(name);
	// A name that is taken keeps reaching the earlier task.
	if (!myInstances.insert(std::make_pair(name, task)).second)
		myUnnamed.push_back(task);
	CKernel::GetSingleton()->AddTask(task, args);
	// True means only that the type was known; how the kernel took the task is not reported.
	return true;
}

CTask* CTaskFactory::FindTask(const std::string& name) const
{
	std::map<std::string, CTask*>::const_iterator i = myInstances.find(name);
	return i != myInstances.end() ? i->second : nullptr;
}

void CTaskFactory::PauseTask(const std::string& name)
{
	if (CTask* task = FindTask(name))
		CKernel::GetSingleton()->PauseTask(task);
	else
		CLog::GetSingleton()->Printf("[ERROR] Trying to pause a task %s that doesn't exist.\n", name.c_str());
}

void CTaskFactory::ResumeTask(const std::string& name)
{
	if (CTask* task = FindTask(name))
		CKernel::GetSingleton()->ResumeTask(task);
	else
		CLog::GetSingleton()->Printf("[ERROR] Trying to resume a task %s that doesn't exist.\n", name.c_str());
}

// Erases nothing from the map itself: the name stays taken until the entry goes through
// RemoveDeadTasks or RemoveTask.
void CTaskFactory::StopTask(const std::string& name)
{
	*CLog::GetSingleton() << "CTaskFactory::StopTask() called" << std::endl;
	if (CTask* task = FindTask(name))
		CKernel::GetSingleton()->KillTask(task);
	else
		CLog::GetSingleton()->Printf("[ERROR] Trying to stop a task %s that doesn't exist.\n", name.c_str());
}

// False has two meanings: no such task, or a task that did not take the line. Only the first is
// logged.
bool CTaskFactory::SendCommand(const std::string& name, const std::string& line)
{
	if (CTask* task = FindTask(name))
		return task->HandleConsoleCommand(line);
	CLog::GetSingleton()->Printf("[ERROR] Sorry the namespace or task %s doesn't exist.\n", name.c_str());
	return false;
}

// Deletes on the spot, so it must not be called from inside a method of a task that is already
// marked dead.
void CTaskFactory::RemoveDeadTasks()
{
	for (std::map<std::string, CTask*>::iterator i = myInstances.begin(); i != myInstances.end();)
	{
		if (i->second->IsDead())
		{
			delete i->second;
			i = myInstances.erase(i);
		}
		else
		{
			++i;
		}
	}
	for (std::vector<CTask*>::iterator i = myUnnamed.begin(); i != myUnnamed.end();)
	{
		if ((*i)->IsDead())
		{
			delete *i;
			i = myUnnamed.erase(i);
		}
		else
		{
			++i;
		}
	}
}

// Gives up ownership without deleting; the task is then the caller's to destroy. StartTask files a
// task in one container only, so the first match ends the search.
void CTaskFactory::RemoveTask(CTask* task)
{
	for (std::map<std::string, CTask*>::iterator i = myInstances.begin(); i != myInstances.end(); ++i)
	{
		if (i->second == task)
		{
			myInstances.erase(i);
			return;
		}
	}
	std::vector<CTask*>::iterator unnamed = std::find(myUnnamed.begin(), myUnnamed.end(), task);
	if (unnamed != myUnnamed.end())
	{
		myUnnamed.erase(unnamed);
		return;
	}
	CLog::GetSingleton()->Printf("[ERROR] You tried to remove a task that doesn't exist.\n");
}

} // namespace vorn
