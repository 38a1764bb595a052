#ifndef VORN_TASKS_TASKLOADER_H
#define VORN_TASKS_TASKLOADER_H

#include <string>

#include "vorn/tasks/taskfactory.h"

namespace vorn {

// Registers the task types of a back end ("opengl", "d3d", "sdl_mixer") with
// the task factory; the start script chooses the back ends with taskload.
// A library that no module provides logs the loader's failure line.
void TaskLoad(const std::string& library);

// What a back end provides: a function that registers its task types on the
// factory's makers.
typedef void (*TaskLibraryLoader)(CTaskFactory::MakerRegistry& makers);

// The registration of one task library, as a global object in the back end's
// module. The first registration of a library name holds.
class CTaskLibraryRegistration
{
public:
	CTaskLibraryRegistration(const std::string& library, TaskLibraryLoader loader);
};

} // namespace vorn

#endif
