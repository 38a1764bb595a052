#include <string>
#include <vector>

#include "vorn/application.h"

int main(int argc, char* argv[])
{
	vorn::CApplication* application = nullptr;
	{
		std::vector<std::string> arguments;
		for (int i = 1; i < argc; ++i)
			arguments.push_back(argv[i]);
		application = new vorn::CApplication(arguments);
	}
	application->Run();
	delete application;
	return 0;
}
