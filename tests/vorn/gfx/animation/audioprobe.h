#ifndef TESTS_VORN_GFX_ANIMATION_AUDIOPROBE_H
#define TESTS_VORN_GFX_ANIMATION_AUDIOPROBE_H

#include <string>
#include <vector>

#include "vorn/tasks/task.h"

namespace vorn {
namespace test {

// Stands in for the audio task: a task named "Audio" that keeps every
// console line sent to it.
class CAudioProbe : public CTask
{
public:
	void Update() override {}
	bool HandleConsoleCommand(const std::string& line) override
	{
		lines.push_back( line );
		return true;
	}

	std::vector< std::string > lines;
};

// The probe, started under the name "Audio" on first use; it lives as long
// as the task factory.
CAudioProbe* GetAudioProbe();

} // end of namespace test
} // end of namespace vorn

#endif
