#ifndef VORN_UTILS_PROFILER_PROFILER_H
#define VORN_UTILS_PROFILER_PROFILER_H

#include <string>

#include "vorn/utils/timer/timer.h"

namespace vorn {

// Receives the sections that profiling scopes enter and leave.
class IProfileHandler
{
public:
	virtual ~IProfileHandler() {}
	// A section is entered; the handle comes back with its End.
	virtual int Begin(const std::string& fileName, int line, const std::string& sectionName,
					  const std::string& extra) = 0;
	// The innermost entered section is left after elapsedMs milliseconds.
	virtual void End(int handle, int unused, int elapsedMs) = 0;
};

// One handler at a time; installing neither takes ownership nor deletes the
// previous one. Null uninstalls.
void SetProfileHandler(IProfileHandler* handler);
IProfileHandler* GetProfileHandler();

// Marks a section for the length of its life on the stack. Without an
// installed handler it only runs its timer.
class CProfileScope
{
public:
	CProfileScope();
	explicit CProfileScope(const std::string& sectionName);
	CProfileScope(const std::string& sectionName, const std::string& extra);
	~CProfileScope();

	CProfileScope(const CProfileScope&) = delete;
	CProfileScope& operator=(const CProfileScope&) = delete;

private:
	void Begin(const std::string& extra);

	int m_handle;
	CTimer m_timer;
};

}  // namespace vorn

#endif
