#ifndef QUILLO_UI_LEVELMAPWIDGET_H
#define QUILLO_UI_LEVELMAPWIDGET_H

#include <string>
#include <vector>

#include "quillo_full/cheapmousecontroller.h"
#include "quillo_full/cheapwidgetlist.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/textframe.h"
#include "quillo_full/ui/ballroller.h"
#include "quillo_full/ui/cameramanager.h"
#include "quillo_full/ui/levelboxinterface.h"
#include "quillo_full/ui/levelmapdata.h"
#include "quillo_full/ui/simpleupdatable.h"
#include "vorn/gfx/sprite.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetspriteadapter.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace ui {
class CModifiedButtonWidget;
}
}

namespace quillo {

class CQuilloDrawingResourceManager;
class CXmlResourceManager;
class IQuilloLevelCallback;

// The requests a harbour or a sea exit leaves in the island view's
// selection instead of a level file: the map then turns to the sea.
extern const char* const OPEN_SEA_MAP;
extern const char* const OPEN_SEA_MAP_EXIT;

// One level of the shown island as a box on the map: the box sprite (the
// sprite of its button in the level boxes), the level index, and for levels
// the player may enter a hover picture (the level's thumbnail on a card) and
// its name.
struct CMapLevelBox
{
	vorn::CSmartPtr< vorn::CSprite > sprite;
	int level = -1;
	vorn::CSmartPtr< vorn::CSprite > thumbnailCard;
	vorn::CSmartPtr< vorn::CSprite > thumbnail;
	std::string name;
};

// The island view of the map: the levels of one island as boxes joined by
// hand-drawn routes, the ball standing at the level last played, thumbnails
// and names on hover, solution badges on completed levels, a bobbing arrow
// over each level that can be played next, the player's scribbles, and the
// camera that follows the ball. A click on a box rolls the ball there and
// leaves the map for that level; completed levels let the ball stay.
//
// Every point given to the boxes is in map coordinates (the display point
// through the camera).
//
// With the debug option mapEditing the view edits the map data: it shows
// every island at once (island -1), every level counts as completed and has
// an edit button over its box, which the right button drags to move the
// level; a left press on one edit button and a release on another join the
// two levels. The map writes the edited data when it closes.
class CLevelMapWidget : public vorn::ui::CWidget, public ILevelBoxInterface
{
public:
	// Widget clock milliseconds before the route from the current level is
	// drawn anew: normally, and after an island was unlocked.
	enum { ROUTE_DELAY_MS = 500, ROUTE_DELAY_AFTER_UNLOCK_MS = 3500 };
	enum { LEAVE_FADE_MS = 1400 };

	CLevelMapWidget( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& name );
	~CLevelMapWidget() override;

	void SetCaches( CXmlResourceManager* xmlCache, CQuilloDrawingResourceManager* drawingCache );
	void SetLevelCallback( IQuilloLevelCallback* callback ) { myLevelCallback = callback; }

	// ILevelBoxInterface: start leaving for the level or the replay.
	void LoadLevel( const std::string& levelFile ) override;
	void PlayPlayback( const std::string& playbackFile, const std::string& levelFile ) override;
	void UpdateLevelFlag( const std::string& levelFile ) override;
	void RefreshStarCount() override;

	// The island shown (-1 all, while editing the map) and its scribbles.
	void SetIsland( int island );
	// Copies the lists and makes the boxes of the shown island.
	void SetLevels( const std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections );
	void SetCurrentLevel( const std::string& levelFile ) { myCurrentLevel = levelFile; }
	// Draws every route of the shown island; the one from the current level
	// is drawn again, slowly, after the route delay.
	void DrawConnections();
	// A big star rising from the point (after a finished level).
	void DoStarAnimation( const vorn::math::CVector2< float >& point );
	void SetupCameraManager();
	void OpenIsland( int island, bool fromBoat );
	void HideLevels( int ms );
	void ShowLevels();
	void Update();
	// Keeps a stroke the player drew on the island and marks the island's
	// drawing file for saving (both may be null: only the mark).
	void AddUserDrawing( const vorn::CSmartPtr< vorn::CSprite >& sprite, CQuilloDrawingData* drawing );
	void OnLevelClicked( int index );

	// Map editing: after the widget's own routing, a left press notes the
	// edit button under the pointer and a left release over another one
	// joins their levels.
	void OnEvent( vorn::ui::IEvent* event ) override;
	// Joins two levels unless a route joins them already (either way round);
	// indices outside the list and a level with itself are refused.
	void AddConnection( int a, int b );
	// Replaces the routes and draws them anew.
	void SetConnections( const std::vector< CLevelConnection >& connections );
	// Every edit button moves its level to the button's centre (truncated);
	// the boxes, badges and edit thumbnails follow, and the routes are drawn
	// anew unless the debug option mapEditingRedrawConnections is off.
	// Outside map editing only the routes are drawn anew.
	void OnEditButtonsMoved();
	const std::vector< vorn::ui::CModifiedButtonWidget* >& GetEditButtons() const { return myEditButtons; }
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetEditThumbnails() const { return myEditThumbnails; }
	int GetEditSource() const { return myEditSource; }

	// The pointer over the boxes, in map coordinates, for a press the map
	// is about to take: the box under it is hovered at once. Ignored while
	// the box input is off.
	void OnBoxPointerMove( const vorn::math::CVector2< float >& mapPoint );
	// The box under the point, or null.
	const CMapLevelBox* FindBoxAt( const vorn::math::CVector2< float >& mapPoint ) const;
	const CMapLevelBox* GetHoveredBox() const;
	// The level boxes as sprite buttons: hit tests, hover and clicks.
	const CCheapWidgetList& GetLevelBoxes() const { return myLevelBoxes; }
	// The boxes hear the pointer through their mouse controller, once per
	// frame in Update, and only while no window lies over the map: while the
	// desktop holds no more widgets than it did when the map was made (the
	// map and the tabs beside it).
	// Switches the boxes' pointer input on or off (off lets go of the
	// hovered box).
	void SetBoxInputEnabled( bool enabled );
	void DeleteMouseController();
	bool HasNoMouseController() const { return myMouseController == nullptr; }
	bool IsBoxInputEnabled() const { return myMouseController && myMouseController->IsEnabled(); }
	// The number of desktop widgets up to which the map takes the pointer.
	int GetPointerThreshold() const { return myPointerThreshold; }
	// Whether a window lies over the map (a menu, a pop-up).
	bool IsCovered() const;
	// The hovered box lets go of the pointer: its card and name go.
	void LetGoOfHover() { myLevelBoxes.ResetHover(); }

	// Leaving: the leave time is kept; with fade the screen fades to black.
	void StartLeaving( bool fade );
	bool IsLeaving() const { return myLeaving; }
	// Widget clock milliseconds since leaving started.
	int GetLeaveElapsed() const;

	void SetBall( const vorn::CSmartPtr< CBallRoller >& ball ) { myBall = ball; }
	const vorn::CSmartPtr< CBallRoller >& GetBall() const { return myBall; }
	const vorn::CSmartPtr< CCameraManager >& GetCameraManager() const { return myCameraManager; }
	void SetRouteDelay( int ms ) { myRouteDelay = ms; }
	int GetRouteDelay() const { return myRouteDelay; }
	const std::string& GetSelected() const { return mySelected; }
	bool IsPlayback() const { return myPlayback; }
	const std::string& GetPlaybackText() const { return myPlaybackText; }
	bool AreLevelsHidden() const { return myLevelsHidden; }
	int GetIsland() const { return myIsland; }
	const std::vector< CLevelEntry >& GetLevels() const { return myLevels; }
	const std::vector< CLevelConnection >& GetConnections() const { return myConnections; }
	const std::vector< CMapLevelBox >& GetBoxes() const { return myBoxes; }
	// The name shown under the hovered box's card.
	const vorn::CSmartPtr< vorn::CSprite >& GetHoverText() const { return myHoverText; }
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetDrawings() const { return myDrawings; }
	// The background picture of each island shown.
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetBackgrounds() const { return myBackgrounds; }
	CQuilloDrawingDataCollection* GetIslandDrawing() const { return myIslandDrawing; }
	const vorn::CSmartPtr< vorn::CSprite >& GetRouteSprite() const { return myRouteSprite; }
	const vorn::CSmartPtr< vorn::CSprite >& GetNextRouteSprite() const { return myNextRouteSprite; }
	CQuilloDrawingDataCollection* GetRouteDrawing() const { return myRouteDrawing.Get(); }
	CQuilloDrawingDataCollection* GetNextRouteDrawing() const { return myNextRouteDrawing.Get(); }
	CSimpleUpdatableList& GetAnimations() { return myAnimations; }
	// The message line composed at the last refused click ("" before any).
	const std::string& GetRefusalLine() const { return myRefusalLine; }
	// The widget clock (application time since the widget was made).
	int GetClockMs() const;

private:
	bool IsLevel( int index ) const { return index >= 0 && index < static_cast< int >( myLevels.size() ); }
	bool IsShown( const CLevelEntry& level ) const { return myIsland == -1 || level.myIslandId == myIsland; }
	void ClearBoxes();
	void AddLevelBox( int index, bool reachable, int kind );
	void AddLevelBadges( const std::string& levelFile, const vorn::math::CVector2< float >& position );
	void RemoveLevelBadges( const std::string& levelFile );
	void AddIslandBackground();
	// Map editing: the completed levels' thumbnails, faint, above their
	// boxes (made anew each time).
	void AddEditThumbnails();
	void AddEditButton( int index, bool gate );
	void ConnectLevelSlots();
	// The level of the first draggable edit button under the point, or -1.
	int FindEditButtonAt( const vorn::ui::CPoint& point ) const;
	void ShowHover( const CMapLevelBox* box, bool shown );
	// Where a click sent the ball, in the debug log.
	void LogRoute( const CLevelEntry& level, bool found ) const;
	// The harbour's boat goes to the sea view, which sails it.
	void HandOverBoat( int index );
	const CMapLevelBox* FindBox( int level ) const;
	// The level boxes' signals, with the level index.
	void OnBoxMouseOver( int level ) { ShowHover( FindBox( level ), true ); }
	void OnBoxMouseOut( int level ) { ShowHover( FindBox( level ), false ); }
	void FadeSprite( const vorn::CSmartPtr< vorn::CSprite >& sprite, bool out, int ms, int from, int to );
	void MakeMouseController();

	struct CDecoration
	{
		std::string levelFile;
		vorn::CSmartPtr< vorn::CSprite > first;
		vorn::CSmartPtr< vorn::CSprite > second;
	};

	std::vector< CDecoration > myDecorations;
	bool myLevelsHidden;
	bool myLeaving;
	int myLeaveTime;
	vorn::CTimer myClock;
	int myLastAnimationStep;
	std::string mySelected;
	std::string myRefusalLine;
	bool myPlayback;
	std::string myPlaybackText;
	int myIsland;
	int myRouteDelay;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > myBackgrounds;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > myDrawings;
	std::vector< CLevelEntry > myLevels;
	vorn::CSmartPtr< vorn::CSprite > myHoverText;
	// The plate as its file made it, which each level's name is laid out in.
	STextFrame myHoverTextFrame{ 0, 0 };
	IQuilloLevelCallback* myLevelCallback;
	std::vector< CLevelConnection > myConnections;
	vorn::CSmartPtr< vorn::CSprite > myRouteSprite;
	vorn::CSmartPtr< vorn::CSprite > myNextRouteSprite;
	CQuilloDrawingDataCollection* myIslandDrawing;
	vorn::CSmartPtr< CQuilloDrawingDataCollection > myRouteDrawing;
	vorn::CSmartPtr< CQuilloDrawingDataCollection > myNextRouteDrawing;
	std::string myCurrentLevel;
	vorn::CSmartPtr< CBallRoller > myBall;
	std::vector< CMapLevelBox > myBoxes;
	CCheapWidgetList myLevelBoxes;
	// Map editing: the edit buttons (children of this widget) draw in map
	// coordinates, in front of the boxes.
	vorn::ui::CWidgetSpriteAdapter myEditSpriteAdapter;
	std::vector< vorn::ui::CModifiedButtonWidget* > myEditButtons;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > myEditThumbnails;
	int myEditSource;
	CCheapMouseController* myMouseController;
	// A controller let go of inside its own Update (whose click may rebuild
	// the island) is deleted once that Update returns.
	CCheapMouseController* myRetiredController;
	bool myUpdatingController;
	int myPointerThreshold;
	vorn::CSmartPtr< CCameraManager > myCameraManager;
	CSimpleUpdatableList myAnimations;
	CXmlResourceManager* myXmlCache;
	CQuilloDrawingResourceManager* myDrawingCache;
};

} // end of namespace quillo

#endif
