#ifndef QUILLO_OPTIONS_GLOBALOPTIONS_H
#define QUILLO_OPTIONS_GLOBALOPTIONS_H

#include "quillo_full/options/optionsdebug.h"
#include "quillo_full/options/optionsgame.h"
#include "quillo_full/options/optionsgameplay.h"
#include "vorn/designpatterns/singleton/singleton.h"

namespace quillo {

// The one owner of the program's three option records. Everybody reads the
// options through it, afresh at every use, so that a changed value takes
// effect at once.
class CGlobalOptions : public vorn::CSingleton< CGlobalOptions >
{
public:
	CGlobalOptions();
	~CGlobalOptions() override;

	// Reads the three option files again (a level script asks for it). The
	// reader of the option files installs itself with SetReader; until it
	// does, the compiled-in values stay.
	void Reload();
	typedef void (*Reader)(CGlobalOptions& options);
	static void SetReader(Reader reader);

	COptionsDebug& GetDebug() { return *myDebug; }
	COptionsGameplay& GetGameplay() { return *myGameplay; }
	COptionsGame& GetGame() { return *myGame; }

private:
	COptionsDebug* myDebug;
	COptionsGameplay* myGameplay;
	COptionsGame* myGame;
};

// Shorthands for the records of the one instance.
inline COptionsGameplay& GameplayOptions() { return CGlobalOptions::GetSingleton()->GetGameplay(); }
inline COptionsDebug& DebugOptions() { return CGlobalOptions::GetSingleton()->GetDebug(); }
inline COptionsGame& GameOptions() { return CGlobalOptions::GetSingleton()->GetGame(); }

} // end of namespace quillo

#endif
