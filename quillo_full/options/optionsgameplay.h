#ifndef QUILLO_OPTIONS_OPTIONSGAMEPLAY_H
#define QUILLO_OPTIONS_OPTIONSGAMEPLAY_H

#include <string>

#include "vorn/utils/math/vector2.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// The constants of drawing, physics, pins, ropes, the ball click, the editor
// and the map, with their compiled-in defaults. A plain record: users read
// and write its fields directly. Lengths and radii are world units, times
// milliseconds.
struct COptionsGameplay
{
	COptionsGameplay();

	// The file's root is "GameplayOptions"; its children follow their own
	// order (the editor's zoom keys after the selection buffer, for one),
	// not the order of the fields.
	void Serialize(vorn::CXmlSerializer& xml);

	int screenWidth = 1024;
	int screenHeight = 768;
	// 32 screen pixels per axis in world units (whole units, at least 1 at
	// the default camera scale).
	vorn::math::CVector2< float > userPinMaxWidths;
	bool userPinsCanBeAttachedToTheBall = false;
	bool userPinsCanBeAttachedToBackground = false;
	float userPinInGameRadius = 0.35f;
	float wallPinInGameRadius = 0.25f;
	bool userPinsAttachToMultipleBodies = true;
	bool showUserPinsAtSinglePointWallpins = true;
	bool useTheRightMouseButton = true;
	unsigned int touchpadDoubleClickTime = 750;
	unsigned int drawingAnimationDuration = 2000;
	int mouseOnlyMenu = 0;
	std::string mouseOnlyMenuExecute = "Game::EscPressed()";
	bool showOnlySinglePointWallpins = true;
	bool showMapAfterLevelFinish = true;
	bool showFloatingMovingBoat = true;
	bool showStarCounter = true;
	float physicsLineBoxThickness = 0.035f;
	float physicsDefaultDensity = 1.0f;
	float physicsDefaultRestitution = 0.15f;
	// Half the width and half the height of the world box.
	float physicsWorldWidth = 50.0f;
	float physicsWorldHeight = 50.0f;
	bool physicsDoHollowObjectsIfSomethingIsInside = true;
	bool physicsDoHollowObjectsInEditor = false;
	float editorSelectionBuffer = 0.85f;
	float forcePinBuffer = 0.85f;
	float normalPinBuffer = 0.85f;
	bool resetBallIfShapeLifting = false;
	bool gameResetThingsIfLevelFinished = false;
	bool useOnlyLineMethod = false;
	float highDetailPixelPlot = 3.0f;
	float highDetailPixelChange = 0.15f;
	float lowDetailPixelPlot = 9.0f;
	float lowDetailPixelChange = 4.5f;
	float quilloBallRadius = 0.75f;
	float quilloBallRestitution = 0.3f;
	bool ropeInUse = true;
	// x is the length of a rope piece, y its thickness.
	vorn::math::CVector2< float > ropeExtents = vorn::math::CVector2< float >( 1.0f, 0.2f );
	float ropeFriction = 0.9f;
	float ropeDensity = 0.5f;
	float ropeOverlap = 0.2f;
	float ropeUserPinExtraRadius = 0.3f;
	bool ropeOnePinRopesInUse = false;
	bool ropeAllowRopeFixing = true;
	float rocketImpactThreshold = 5.0f;
	bool ballClickForceInUse = true;
	float ballClickForceLinear = 500.0f;
	float ballClickForceAngular = 4.95f;
	unsigned int ballClickTimeout = 2500;
	bool customCursorsInUse = true;
	unsigned int waitBeforeLoadingNextLevel = 0;
	float editorMouseWheelRotationStep = 0.05f;
	bool editorZoomCamera = true;
	unsigned int editorZoomInTime = 1500;
	unsigned int editorZoomOutTime = 1500;
	int editorUndoHistorySize = 50;
	bool playSoundEffects = true;
	bool mapCanWeDrawOnZoomOut = false;
	bool mainMenuStopMotion = false;
};

} // end of namespace quillo

#endif
