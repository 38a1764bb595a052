/*
 * Maps library names to loader functions, filled by global registration objects. TaskLoad runs the
 * matching loader on the task factory's makers.
 */
#include "vorn/tasks/taskloader.h"

#include <map>

#include "vorn/log.h"

namespace vorn {

namespace {

// Built on first use, since registrations run during static initialisation
// in any order.
std::map<std::string, TaskLibraryLoader>& GetLibraries()
{
	static std::map<std::string, TaskLibraryLoader> libraries;
	return libraries;
}

} // namespace

CTaskLibraryRegistration::CTaskLibraryRegistration(const std::string& library, TaskLibraryLoader loader)
{
	// insert leaves an existing entry alone, so a later loader under the same name is dropped
	// silently.
	GetLibraries().insert(std::make_pair(library, loader));
}

void TaskLoad(const std::string& library)
{
	const std::map<std::string, TaskLibraryLoader>& libraries = GetLibraries();
	std::map<std::string, TaskLibraryLoader>::const_iterator i = libraries.find(library);
	// A null loader counts as unknown, which keeps the call below from going through a null
	// pointer.
	if (i == libraries.end() || i->second == nullptr)
	{
		CLog::GetSingleton()->Error() << "TaskLoad failed - Couldn't load task: " << library << std::endl;
		return;
	}
	i->second(CTaskFactory::GetSingleton()->GetMakers());
}

} // namespace vorn
