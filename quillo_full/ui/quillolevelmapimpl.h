#ifndef QUILLO_UI_QUILLOLEVELMAPIMPL_H
#define QUILLO_UI_QUILLOLEVELMAPIMPL_H

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/mousepath.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/strokepainter.h"
#include "quillo_full/ui/ballroller.h"
#include "quillo_full/ui/levelmapdata.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/utils/colorcollection.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/ui/ownedwidget.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CIslandSelector;
class CLevelMapWidget;
class CMapHints;

// The player's pen on the map: the stroke's points in map coordinates, the
// live ink under the pointer, and whether a stroke or an erase runs. While
// not enabled (a menu is open over the map) nothing starts or goes on.
class CMapDrawingInput : public CMousePath
{
public:
	CMapDrawingInput();

	void BeginStroke( const CIntPoint& display, const CFloatPoint& map );
	void ContinueStroke( const CIntPoint& display, const CFloatPoint& map );
	// The stroke's sprite, taken from the ink; empty when no stroke ran.
	vorn::CSmartPtr< vorn::CSprite > EndStroke();
	// What the next erase clears: the sprites (as they show) and the drawing
	// they were made from (so that the change is saved), at the scale of
	// drawing units per map pixel.
	void SetEraseTarget( const std::vector< vorn::CSmartPtr< vorn::CSprite > >& sprites, CQuilloDrawingData* drawing, float scale );
	void BeginErase( const CFloatPoint& map );
	void ContinueErase( const CFloatPoint& map );
	void EndErase();

	CStrokeDrawer& GetDrawer() { return myDrawer; }
	bool IsStrokeActive() const { return myStrokeActive; }
	bool IsEraseActive() const { return myEraseActive; }
	void SetEnabled( bool enabled ) { myEnabled = enabled; }
	bool IsEnabled() const { return myEnabled; }

private:
	CStrokeDrawer myDrawer;
	std::unique_ptr< CStrokePainter > myEraser;
	bool myStrokeActive;
	bool myEraseActive;
	bool myEnabled;
};

// The island map while it is on screen: it reads the map data, builds the
// island view of the current level's island with the ball on that level,
// leaves the map for the chosen level once (through the owner's callback,
// 1400 ms into the fade to black), and lets the player scribble on the map
// with the left button in a colour chosen with the wheel or the middle
// button. It hears every pointer event (a global mouseable).
class CQuilloLevelMap::CQuilloLevelMapImpl : public vorn::CMouseableImpl
{
public:
	CQuilloLevelMapImpl( IQuilloLevelCallback* callback, CXmlResourceManager* xmlCache, CQuilloDrawingResourceManager* drawingCache );
	~CQuilloLevelMapImpl() override;

	void SetCurrentLevel( const std::string& levelFile ) { myCurrentLevel = levelFile; }
	const std::string& GetCurrentLevel() const { return myCurrentLevel; }
	void SetMapHints( const vorn::CSmartPtr< CMapHints >& hints ) { myMapHints = hints; }

	// Reads the map data and builds the map; mode 1 after a finished level.
	void LoadMapData( const std::string& fileName, int mode );
	void BuildMap( const std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections, int mode );
	void Update();
	// After a level that opened an island: the sea at once, the locks
	// opening, then back to the island.
	void ShowUnlockedIslands( int island );
	// Map editing: drops the route nearest to the pointer (within 500 px).
	void RemovePathAtMousePos();
	void SelectNextColor();
	void SelectPrevColor();
	void SetDrawColor( const Color& color );
	// Off while a menu lies over the map: no stroke starts, and the box under
	// the pointer lets go.
	void SetInputEnabled( bool enabled );
	// Copies every level's island into the level list.
	void StoreIslandIds();
	// Both star counters (the map object's and this one) read the total
	// again, after the bonus stars were recounted.
	void RecountStars();
	// The map position of the level; (0, 0) outside the list.
	CFloatPoint GetLevelPosition( int id ) const;

	void OnMouseMove( int x, int y ) override;
	void OnMouseButtonDown( int button ) override;
	void OnMouseButtonUp( int button ) override;

	CLevelMapWidget* GetWidget() const { return myWidget.Get(); }
	StarCounterDisplay* GetStarCounter() const { return myStarCounter; }
	CIslandSelector* GetSeaView() const { return mySeaView; }
	const vorn::CSmartPtr< CBallRoller >& GetBall() const { return myBall; }
	const std::vector< CLevelEntry >& GetLevels() const { return myLevels; }
	const std::vector< CLevelConnection >& GetConnections() const { return myConnections; }
	const CColorCollection& GetColors() const { return myColors; }
	bool HasLevelCallback() const { return myLevelCallback != nullptr; }
	bool IsDrawing() const { return myDrawing; }
	bool IsErasing() const { return myErasing; }
	CMapDrawingInput& GetDrawingInput() { return myDrawingInput; }

private:
	CQuilloLevelMapImpl( const CQuilloLevelMapImpl& ) = delete;
	CQuilloLevelMapImpl& operator=( const CQuilloLevelMapImpl& ) = delete;

	bool IsOnMap( const std::string& levelFile ) const;
	// The level the map opens at: the current one when the map has it, else
	// the level list's first uncompleted level on the map, else the
	// default level.
	void ChooseOpeningLevel();
	// Whether a press at the pointer may start a stroke.
	bool CanDrawHere();
	// The view the pen draws on: the island view unless its levels are
	// hidden (the sea shows).
	bool IsSeaActive() const;
	void SetViewInputActive( bool active );
	void TurnToSea( bool exit );

	vorn::ui::COwnedWidget< CLevelMapWidget > myWidget;
	// Shown pinned while the map is up; made when the map data load.
	StarCounterDisplay* myStarCounter;
	CIslandSelector* mySeaView;
	vorn::CSmartPtr< CBallRoller > myBall;
	IQuilloLevelCallback* myLevelCallback;
	std::string myCurrentLevel;
	vorn::CSmartPtr< vorn::CSprite > myBackground;
	std::string myMapDataFile;
	std::vector< CLevelEntry > myLevels;
	std::vector< CLevelConnection > myConnections;
	CMapDrawingInput myDrawingInput;
	CIntPoint myMousePosition;
	CFloatPoint myMouseMapPosition;
	bool myDrawing;
	bool myErasing;
	CColorCollection myColors;
	// Whether the scheme was read; only then is it written back.
	bool myColorsRead = false;
	vorn::CSmartPtr< CMapHints > myMapHints;
	CXmlResourceManager* myXmlCache;
	CQuilloDrawingResourceManager* myDrawingCache;
};

} // end of namespace quillo

#endif
