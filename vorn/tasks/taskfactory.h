#ifndef VORN_TASKS_TASKFACTORY_H
#define VORN_TASKS_TASKFACTORY_H

#include <map>
#include <string>
#include <vector>

#include "vorn/designpatterns/factory/factory.h"
#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/tasks/task.h"

namespace vorn {

class CConsoleArgs;
class CKernel;
class CLog;

// Creates tasks by type name, names them, hands them to the kernel and keeps
// them under their instance names, through which the console reaches them.
class CTaskFactory : public CStaticSingleton<CTaskFactory>
{
public:
	typedef CFactory<std::string, CTask> MakerRegistry;

	CTaskFactory();
	~CTaskFactory() override;

	MakerRegistry& GetMakers() { return myMakers; }

	bool StartTask(const std::string& type, const std::string& name, int priority, const CConsoleArgs* args);
	CTask* FindTask(const std::string& name) const;
	void PauseTask(const std::string& name);
	void ResumeTask(const std::string& name);
	void StopTask(const std::string& name);
	bool SendCommand(const std::string& name, const std::string& line);
	void RemoveDeadTasks();
	void RemoveTask(CTask* task);

private:
	MakerRegistry myMakers;
	CKernel* myKernel;
	CLog* myLog;
	std::map<std::string, CTask*> myInstances;
	// Started under a name that was taken: still ours to delete.
	std::vector<CTask*> myUnnamed;
};

// The registration of one task type, as a global object: registers the type
// with the task factory before main runs.
template <class T>
class CTaskRegistration
{
public:
	explicit CTaskRegistration(const std::string& type);
};

void LogTaskRegistration(const std::string& type);

template <class T>
CTaskRegistration<T>::CTaskRegistration(const std::string& type)
{
	LogTaskRegistration(type);
	CTaskFactory::GetSingleton()->GetMakers().template Register<T>(type);
}

} // namespace vorn

#endif
