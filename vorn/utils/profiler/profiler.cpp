#include "vorn/utils/profiler/profiler.h"

namespace vorn {

namespace {

IProfileHandler* g_handler = nullptr;

// The identity handed to Begin. Only named scopes write the section name;
// nothing writes the file name or the line, so sections go by name.
std::string g_fileName;
int g_line = 0;
std::string g_sectionName;

}  // namespace

void SetProfileHandler(IProfileHandler* handler)
{
	g_handler = handler;
}

IProfileHandler* GetProfileHandler()
{
	return g_handler;
}

CProfileScope::CProfileScope() : m_handle(0)
{
	Begin(std::string());
}

CProfileScope::CProfileScope(const std::string& sectionName) : m_handle(0)
{
	g_sectionName = sectionName;
	Begin(std::string());
}

CProfileScope::CProfileScope(const std::string& sectionName, const std::string& extra) : m_handle(0)
{
	g_sectionName = sectionName;
	Begin(extra);
}

CProfileScope::~CProfileScope()
{
	if (g_handler != nullptr)
	{
		g_handler->End(m_handle, 0, static_cast<int>(m_timer.GetTime()));
	}
}

void CProfileScope::Begin(const std::string& extra)
{
	if (g_handler != nullptr)
	{
		m_handle = g_handler->Begin(g_fileName, g_line, g_sectionName, extra);
	}
}

}  // namespace vorn
