/*
 * Gives the engine its heap access, a process-wide overload flag and its log output.
 */
#include "vorn/physics/box2d/Source/Common/b2Settings.h"

#include <cstdlib>

#include "vorn/log.h"

namespace vorn {
namespace physics {

namespace {
// One flag for the whole program, not one per world; it holds until set again.
bool s_worldOverloaded = false;
}

void* b2PhysAlloc(std::size_t size)
{
    return std::malloc(size);
}

void b2PhysFree(void* mem)
{
    if (mem)
        std::free(mem);
}

void b2SetWorldOverloaded(bool overloaded)
{
    s_worldOverloaded = overloaded;
}

bool b2IsWorldOverloaded()
{
    return s_worldOverloaded;
}

// Any type other than e_logWarning is written at debug level.
void b2Log(const char* line, b2LogType type)
{
    CLog* log = CLog::GetSingleton();
    if (type == e_logWarning)
        log->Warning() << line << std::endl;
    else
        log->Debug() << line << std::endl;
}

} // namespace physics
} // namespace vorn
