/*
 * Moves the developer switches to and from XML through one list of keys that serves both
 * directions; on reading, a key that is absent or does not read whole as a bool leaves its switch
 * as it was.
 */
#include "quillo_full/options/optionsdebug.h"

#include "quillo_full/options/optionsxml.h"

namespace quillo {

void COptionsDebug::Serialize(vorn::CXmlSerializer& xml)
{
	QUILLO_OPTION( xml, runningDebug );
	QUILLO_OPTION( xml, physicsShowWireframeCollisions );
	QUILLO_OPTION( xml, physicsCollisionsRotateBalls );
	QUILLO_OPTION( xml, physicsShowCollisions );
	QUILLO_OPTION( xml, showScriptedLinesInLog );
	QUILLO_OPTION( xml, physicsPrintOutImpactInfo );
	QUILLO_OPTION( xml, runAutomatedTests );
	QUILLO_OPTION( xml, saveDrawnDrawings );
	QUILLO_OPTION( xml, logSkippingFrames );
	QUILLO_OPTION( xml, automaticRecording );
	QUILLO_OPTION( xml, mapEditing );
	QUILLO_OPTION( xml, mapEditingRedrawConnections );
	QUILLO_OPTION( xml, mapCreateIslandPng );
}

} // end of namespace quillo
