#ifndef QUILLO_OPTIONS_GLOBALOPTIONS_H
#define QUILLO_OPTIONS_GLOBALOPTIONS_H

#include "quillo_full/options/optionsdebug.h"
#include "quillo_full/options/optionsgame.h"
#include "quillo_full/options/optionsgameplay.h"
#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlNode;
}

namespace quillo {

// The files of the three records: the installation's defaults, and the
// settings, read from the per-user folder when the player has a copy there,
// else from the installation.
extern const char* const DEFAULT_DEBUG_OPTIONS_FILE;
extern const char* const DEFAULT_GAMEPLAY_OPTIONS_FILE;
extern const char* const DEFAULT_GAME_OPTIONS_FILE;
extern const char* const DEBUG_OPTIONS_FILE;
extern const char* const GAMEPLAY_OPTIONS_FILE;
extern const char* const GAME_OPTIONS_FILE;
extern const char* const DEBUG_OPTIONS_ROOT;
extern const char* const GAMEPLAY_OPTIONS_ROOT;
extern const char* const GAME_OPTIONS_ROOT;

// The one owner of the program's three option records. Everybody reads the
// options through it, afresh at every use, so that a changed value takes
// effect at once.
//
// The values come in layers: the compiled-in defaults, the installation's
// "default_" files (written from the compiled-in values when one is
// missing), then the settings files. At exit the three records are written
// to the per-user folder with every key.
class CGlobalOptions : public vorn::CSingleton< CGlobalOptions >
{
public:
	// Made on first use; never during static initialisation, so nothing is
	// read or written before the program starts.
	CGlobalOptions();
	// Writes the three per-user settings files; a file that cannot be
	// written logs one line and the old one stays.
	~CGlobalOptions() override;

	// Reads the three settings files again over the current values, then
	// keeps a copy of the gameplay options for RestoreGameplayOptions.
	void Reload();

	// Gives every gameplay key the value it had at the last Reload, undoing
	// what a level's scripts changed.
	void RestoreGameplayOptions();

	COptionsDebug& GetDebug() { return *myDebug; }
	COptionsGameplay& GetGameplay() { return *myGameplay; }
	COptionsGame& GetGame() { return *myGame; }

	// The gameplay options as they were at the last Reload; null before.
	const vorn::CXmlNode* GetGameplaySnapshot() const { return myGameplaySnapshot.Get(); }

private:
	CGlobalOptions( const CGlobalOptions& ) = delete;
	CGlobalOptions& operator=( const CGlobalOptions& ) = delete;

	COptionsDebug* myDebug;
	COptionsGameplay* myGameplay;
	COptionsGame* myGame;
	vorn::CSmartPtr< vorn::CXmlNode > myGameplaySnapshot;
};

// Shorthands for the records of the one instance.
inline COptionsGameplay& GameplayOptions() { return CGlobalOptions::GetSingleton()->GetGameplay(); }
inline COptionsDebug& DebugOptions() { return CGlobalOptions::GetSingleton()->GetDebug(); }
inline COptionsGame& GameOptions() { return CGlobalOptions::GetSingleton()->GetGame(); }

} // end of namespace quillo

#endif
