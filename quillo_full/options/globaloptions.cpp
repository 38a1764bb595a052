#include "quillo_full/options/globaloptions.h"

namespace quillo {

CGlobalOptions::CGlobalOptions() :
	myDebug( new COptionsDebug ),
	myGameplay( new COptionsGameplay ),
	myGame( new COptionsGame )
{
}

CGlobalOptions::~CGlobalOptions()
{
	delete myGame;
	delete myGameplay;
	delete myDebug;
}

} // end of namespace quillo
