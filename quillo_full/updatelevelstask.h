#ifndef QUILLO_UPDATELEVELSTASK_H
#define QUILLO_UPDATELEVELSTASK_H

#include <string>

#include "vorn/tasks/task.h"

namespace quillo {

// What rewriting a level needs of the level editor.
class ILevelRewriter
{
public:
	virtual ~ILevelRewriter() {}
	// False when no level was read from the file.
	virtual bool LoadLevel( const std::string& file ) = 0;
	virtual bool SaveLevel( const std::string& file ) = 0;
};

// Loads every level XML file directly in the folder ("*.xml", sub-folders
// are not visited) and saves it again under its name, in the current level
// format. A file that does not load is left as it was (one log line). A
// folder that cannot be written is left alone (one log line). The number of
// files written.
int UpdateLevels( const std::string& folder, ILevelRewriter& editor );
// The same with a level editor made for the pass.
int UpdateLevels( const std::string& folder );

// A maintenance task (type "utils_updatelevels") that brings the installed
// levels of "data/levels" up to the current format. A start-script line
// starts it; it does all its work in Init and answers false there, so the
// kernel keeps it paused.
class CUpdateLevelsTask : public vorn::CTask
{
public:
	bool Init( const vorn::CConsoleArgs* args ) override;
	bool Init() override;
	void Update() override { }
	void OnKill() override { }
	void OnPause() override { }
	void OnResume() override { }
	bool HandleConsoleCommand( const std::string& ) override { return false; }
	bool PauseOnFocusLoss() const override { return false; }
};

} // end of namespace quillo

#endif
