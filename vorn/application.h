#ifndef VORN_APPLICATION_H
#define VORN_APPLICATION_H

#include <string>
#include <vector>

namespace vorn {

class CKernel;

// The program's outermost frame: start-up runs the start script on the main
// console, Run runs the frame loop, and destruction shuts the engine down.
class CApplication
{
public:
	// The first argument, when given, names the start script.
	explicit CApplication(const std::vector<std::string>& arguments);
	~CApplication();

	CApplication(const CApplication&) = delete;
	CApplication& operator=(const CApplication&) = delete;

	int Run();
	bool Update();

	const std::string& GetScriptName() const { return myScriptName; }

private:
	CKernel* myKernel;
	std::string myScriptName;
};

} // namespace vorn

#endif
