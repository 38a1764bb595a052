/*
 * Works out the one gameplay default that is no constant and carries the whole record to and from
 * XML. Making a record already reaches for the camera, whose world scale gives the pin widths.
 * Serialize runs one list of keys for both directions: writing appends a child per key, reading
 * overwrites just the fields whose child is found and accepted. Since absent and refused keys
 * leave their fields alone, several files can be read over one another in layers.
 */
#include "quillo_full/options/optionsgameplay.h"

#include <limits>

#include "quillo_full/camera.h"
#include "quillo_full/options/optionsxml.h"
#include "vorn/gfx/windowarguments.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

COptionsGameplay::COptionsGameplay()
{
	const CFloatPoint& scale = CCamera::GetSingleton()->GetWorldScale();
	// The division turns 32 pixels into world units and the cut drops the fraction: a scale of 20
	// gives 1.6 and so 1, a scale of 40 gives 0.8 and so 0. The scale must not be 0.
	userPinMaxWidths.x = static_cast< float >( vorn::math::TruncateToInt( 32.0f / scale.x ) );
	userPinMaxWidths.y = static_cast< float >( vorn::math::TruncateToInt( 32.0f / scale.y ) );
}

// The order of the lines is the order of the children in a written file, and reading tries the
// expected place first. Each key is the field's own name as text, so after renaming a field, files
// with the old name no longer set it.
void COptionsGameplay::Serialize(vorn::CXmlSerializer& xml)
{
	// Sizes, lengths, densities, bounces, frictions, thresholds and forces
	// are never below 0; a menu mode is 0 (none), 1 (shown) or 2 (shown
	// under the pointer); the screen is a window the window takes. The
	// unsigned times and the bools have their types for range, the two
	// signed steps (the angular kick, the wheel rotation) any float.
	const float ANY_SIZE = std::numeric_limits< float >::max();
	// Bounds need the field's exact type, because one template parameter is deduced from the value
	// and both bounds: int limits for int fields, 0.0f rather than 0 for floats.
	const int ANY_COUNT = std::numeric_limits< int >::max();
	QUILLO_RANGED_OPTION( xml, screenWidth, 1, vorn::maxWindowSide );
	QUILLO_RANGED_OPTION( xml, screenHeight, 1, vorn::maxWindowSide );
	// Takes the overload for 2-D values, which judges each coordinate alone: x="-1" y="2" keeps
	// the old x and sets y to 2.
	QUILLO_RANGED_OPTION( xml, userPinMaxWidths, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, userPinsCanBeAttachedToTheBall );
	QUILLO_OPTION( xml, userPinsCanBeAttachedToBackground );
	QUILLO_RANGED_OPTION( xml, userPinInGameRadius, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, userPinsAttachToMultipleBodies );
	QUILLO_OPTION( xml, showUserPinsAtSinglePointWallpins );
	QUILLO_RANGED_OPTION( xml, wallPinInGameRadius, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, useTheRightMouseButton );
	QUILLO_OPTION( xml, touchpadDoubleClickTime );
	QUILLO_RANGED_OPTION( xml, mouseOnlyMenu, 0, 2 );
	QUILLO_OPTION( xml, mouseOnlyMenuExecute );
	QUILLO_OPTION( xml, drawingAnimationDuration );
	QUILLO_RANGED_OPTION( xml, physicsLineBoxThickness, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, physicsDefaultDensity, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, physicsDefaultRestitution, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, physicsWorldWidth, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, physicsWorldHeight, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, physicsDoHollowObjectsIfSomethingIsInside );
	QUILLO_OPTION( xml, physicsDoHollowObjectsInEditor );
	QUILLO_RANGED_OPTION( xml, editorSelectionBuffer, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, editorZoomCamera );
	QUILLO_OPTION( xml, editorZoomInTime );
	QUILLO_OPTION( xml, editorZoomOutTime );
	QUILLO_RANGED_OPTION( xml, editorUndoHistorySize, 0, ANY_COUNT );
	QUILLO_RANGED_OPTION( xml, forcePinBuffer, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, normalPinBuffer, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, resetBallIfShapeLifting );
	QUILLO_OPTION( xml, showMapAfterLevelFinish );
	QUILLO_OPTION( xml, showFloatingMovingBoat );
	QUILLO_OPTION( xml, showStarCounter );
	QUILLO_OPTION( xml, showOnlySinglePointWallpins );
	QUILLO_OPTION( xml, useOnlyLineMethod );
	QUILLO_RANGED_OPTION( xml, highDetailPixelPlot, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, highDetailPixelChange, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, lowDetailPixelPlot, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, lowDetailPixelChange, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, quilloBallRadius, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, quilloBallRestitution, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, gameResetThingsIfLevelFinished );
	QUILLO_OPTION( xml, ropeInUse );
	QUILLO_RANGED_OPTION( xml, ropeExtents, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, ropeFriction, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, ropeDensity, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, ropeOverlap, 0.0f, ANY_SIZE );
	QUILLO_RANGED_OPTION( xml, ropeUserPinExtraRadius, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, ropeOnePinRopesInUse );
	QUILLO_OPTION( xml, ropeAllowRopeFixing );
	QUILLO_RANGED_OPTION( xml, rocketImpactThreshold, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, ballClickForceInUse );
	QUILLO_RANGED_OPTION( xml, ballClickForceLinear, 0.0f, ANY_SIZE );
	QUILLO_OPTION( xml, ballClickForceAngular );
	QUILLO_OPTION( xml, ballClickTimeout );
	QUILLO_OPTION( xml, customCursorsInUse );
	QUILLO_OPTION( xml, waitBeforeLoadingNextLevel );
	QUILLO_OPTION( xml, editorMouseWheelRotationStep );
	QUILLO_OPTION( xml, playSoundEffects );
	QUILLO_OPTION( xml, mapCanWeDrawOnZoomOut );
	QUILLO_OPTION( xml, mainMenuStopMotion );
}

} // end of namespace quillo
