#include "quillo_full/options/optionsgameplay.h"

#include "quillo_full/camera.h"
#include "quillo_full/options/optionsxml.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

COptionsGameplay::COptionsGameplay()
{
	const CFloatPoint& scale = CCamera::GetSingleton()->GetWorldScale();
	userPinMaxWidths.x = static_cast< float >( vorn::math::TruncateToInt( 32.0f / scale.x ) );
	userPinMaxWidths.y = static_cast< float >( vorn::math::TruncateToInt( 32.0f / scale.y ) );
}

void COptionsGameplay::Serialize(vorn::CXmlSerializer& xml)
{
	QUILLO_OPTION( xml, screenWidth );
	QUILLO_OPTION( xml, screenHeight );
	QUILLO_OPTION( xml, userPinMaxWidths );
	QUILLO_OPTION( xml, userPinsCanBeAttachedToTheBall );
	QUILLO_OPTION( xml, userPinsCanBeAttachedToBackground );
	QUILLO_OPTION( xml, userPinInGameRadius );
	QUILLO_OPTION( xml, userPinsAttachToMultipleBodies );
	QUILLO_OPTION( xml, showUserPinsAtSinglePointWallpins );
	QUILLO_OPTION( xml, wallPinInGameRadius );
	QUILLO_OPTION( xml, useTheRightMouseButton );
	QUILLO_OPTION( xml, touchpadDoubleClickTime );
	QUILLO_OPTION( xml, mouseOnlyMenu );
	QUILLO_OPTION( xml, mouseOnlyMenuExecute );
	QUILLO_OPTION( xml, drawingAnimationDuration );
	QUILLO_OPTION( xml, physicsLineBoxThickness );
	QUILLO_OPTION( xml, physicsDefaultDensity );
	QUILLO_OPTION( xml, physicsDefaultRestitution );
	QUILLO_OPTION( xml, physicsWorldWidth );
	QUILLO_OPTION( xml, physicsWorldHeight );
	QUILLO_OPTION( xml, physicsDoHollowObjectsIfSomethingIsInside );
	QUILLO_OPTION( xml, physicsDoHollowObjectsInEditor );
	QUILLO_OPTION( xml, editorSelectionBuffer );
	QUILLO_OPTION( xml, editorZoomCamera );
	QUILLO_OPTION( xml, editorZoomInTime );
	QUILLO_OPTION( xml, editorZoomOutTime );
	QUILLO_OPTION( xml, editorUndoHistorySize );
	QUILLO_OPTION( xml, forcePinBuffer );
	QUILLO_OPTION( xml, normalPinBuffer );
	QUILLO_OPTION( xml, resetBallIfShapeLifting );
	QUILLO_OPTION( xml, showMapAfterLevelFinish );
	QUILLO_OPTION( xml, showFloatingMovingBoat );
	QUILLO_OPTION( xml, showStarCounter );
	QUILLO_OPTION( xml, showOnlySinglePointWallpins );
	QUILLO_OPTION( xml, useOnlyLineMethod );
	QUILLO_OPTION( xml, highDetailPixelPlot );
	QUILLO_OPTION( xml, highDetailPixelChange );
	QUILLO_OPTION( xml, lowDetailPixelPlot );
	QUILLO_OPTION( xml, lowDetailPixelChange );
	QUILLO_OPTION( xml, quilloBallRadius );
	QUILLO_OPTION( xml, quilloBallRestitution );
	QUILLO_OPTION( xml, gameResetThingsIfLevelFinished );
	QUILLO_OPTION( xml, ropeInUse );
	QUILLO_OPTION( xml, ropeExtents );
	QUILLO_OPTION( xml, ropeFriction );
	QUILLO_OPTION( xml, ropeDensity );
	QUILLO_OPTION( xml, ropeOverlap );
	QUILLO_OPTION( xml, ropeUserPinExtraRadius );
	QUILLO_OPTION( xml, ropeOnePinRopesInUse );
	QUILLO_OPTION( xml, ropeAllowRopeFixing );
	QUILLO_OPTION( xml, rocketImpactThreshold );
	QUILLO_OPTION( xml, ballClickForceInUse );
	QUILLO_OPTION( xml, ballClickForceLinear );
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
