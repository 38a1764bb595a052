/*
 * Puts a play's record back to its starting values field by field, so a field added to the record
 * needs its own line in Reset too.
 */
#include "quillo_full/levelstats.h"

namespace quillo {

void CLevelStats::Reset()
{
	myTime = 0;
	myDrawnObjects = 0;
	myDrawnRopes = 0;
	myClickedBall = 0;
	myDrawnPins = 0;
	myDrawingUnderTheBall = 0;
	myErasedObjects = 0;
	myHasAwesomeSolution = false;
	myVersion = "1.0.0";
	myPlaybackFile.clear();
	mySerializeFiles = false;
}

CLevelStats& CLevelStats::GetSingleton()
{
	static CLevelStats record;
	return record;
}

} // end of namespace quillo
