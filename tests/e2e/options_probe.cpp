// Task type "optionsprobe" for the end-to-end test of the option files:
// built into a copy of the program, it stands in for the first task that
// reads the options. When the start script starts it, it logs how many
// option files exist already (installation defaults in the working folder,
// settings in the per-user folder), then reads an option, which makes the
// options; the program writes the per-user files when it ends.
#include <string>

#include "quillo_full/options/globaloptions.h"
#include "vorn/log.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace quillo {
namespace {

int CountOptionFiles()
{
	int count = 0;
	for( const char* file : { DEFAULT_DEBUG_OPTIONS_FILE, DEFAULT_GAMEPLAY_OPTIONS_FILE, DEFAULT_GAME_OPTIONS_FILE } )
		count += vorn::CFileSystemUtils::FileExists( file );
	for( const char* file : { DEBUG_OPTIONS_FILE, GAMEPLAY_OPTIONS_FILE, GAME_OPTIONS_FILE } )
		count += vorn::CFileSystemUtils::GetAppDataFileIfExists( file ) != file;
	return count;
}

class CTaskOptionsProbe : public vorn::CTask
{
public:
	using vorn::CTask::Init;
	bool Init() override
	{
		vorn::CLog* log = vorn::CLog::GetSingleton();
		log->Print( "OptionsProbe - option files at the start: " + std::to_string( CountOptionFiles() ) + "\n" );
		log->Print( "OptionsProbe - music volume: " + std::to_string( GameOptions().musicVolume ) + "\n" );
		return true;
	}

	void Update() override { }
};

vorn::CTaskRegistration< CTaskOptionsProbe > ourRegistration( "optionsprobe" );

} // namespace
} // namespace quillo
