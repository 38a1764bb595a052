#ifndef QUILLO_OPTIONS_OPTIONSDEBUG_H
#define QUILLO_OPTIONS_OPTIONSDEBUG_H

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// Developer switches, all off by default. Their file's root is
// "DebugOptions", one child per switch in field order.
struct COptionsDebug
{
	void Serialize(vorn::CXmlSerializer& xml);

	bool runningDebug = false;
	bool physicsShowWireframeCollisions = false;
	bool physicsCollisionsRotateBalls = false;
	bool physicsShowCollisions = false;
	bool showScriptedLinesInLog = false;
	bool physicsPrintOutImpactInfo = false;
	bool runAutomatedTests = false;
	bool saveDrawnDrawings = false;
	bool logSkippingFrames = false;
	bool automaticRecording = false;
	bool mapEditing = false;
	bool mapEditingRedrawConnections = false;
	bool mapCreateIslandPng = false;
};

} // end of namespace quillo

#endif
