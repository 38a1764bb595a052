#ifndef QUILLO_UI_QUILLOLEVELMAP_H
#define QUILLO_UI_QUILLOLEVELMAP_H

#include <string>

#include "quillo_full/collectable.h"
#include "quillo_full/utils/maphints.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CPopUpHandler;
class CQuilloDrawingResourceManager;
class CXmlResourceManager;
class IQuilloLevelCallback;
class StarCounterDisplay;

// The island map screen as one object: the game task (and the map task)
// own one for their whole life and build the map in it whenever the map is
// shown. It owns the shown map (its implementation), the two caches through
// which the map reads its colours, islands, cameras and the player's
// scribbles and writes back what changed, and the map hints.
//
// While it exists it is the current map: stars the ball collects in a
// level are reported to it (it is the collectable listener) and recorded
// in the player's progress.
//
// The player's scribbles are written when the object dies and on
// ReloadMap, never during play.
class CQuilloLevelMap : public ICollectableListener
{
public:
	class CQuilloLevelMapImpl;

	// The map shown when a level to open at is missing from the map.
	static const char* const DEFAULT_LEVEL;
	static const char* const MAP_DATA_FILE;
	static const char* const MAP_HINTS_FILE;

	CQuilloLevelMap();
	~CQuilloLevelMap() override;

	// The level at which the next CreateMap opens the map.
	void SetCurrentLevel( const std::string& levelFile ) { myCurrentLevel = levelFile; }
	const std::string& GetCurrentLevel() const { return myCurrentLevel; }
	// The level whose stars are credited: "" (or "?playback?") credits none.
	void SetStarLevel( const std::string& levelFile ) { myStarLevel = levelFile; }
	const std::string& GetStarLevel() const { return myStarLevel; }
	// The owner's way out of the map; not owned, may be null.
	void SetLevelCallback( IQuilloLevelCallback* callback ) { myLevelCallback = callback; }

	// Builds a new map: mode 0 when opened from elsewhere, 1 after a finished
	// level (only then do the new-star and unlock animations play).
	void CreateMap( int mode );
	// Saves the map's files and builds the map again from them.
	void ReloadMap();
	// Deletes the shown map (before a level or a replay starts).
	void CloseMap();
	void Update();

	void RemovePathAtMousePos();
	// The player's drawing on the map is allowed (false while a menu is up).
	void SetInputEnabled( bool enabled );
	// Shows the star counter while the pointer is in the top-left corner.
	void OnMouseMove( int x, int y );
	// The star counter fades in and hides itself 5 s later.
	void ShowStarCounter();
	// A collected star is still on its way to the counter (or floating
	// away): the game task finishes the level only after it.
	bool IsStarAnimationRunning() const;

	// A star of the level being played was picked up: recorded once per
	// star of a credited level of the level list, whether or not the star
	// counter is shown;
	// with the counter a new star flies into it and any other floats away.
	void OnCollect( int index, const CFloatPoint& screenPoint ) override;

	CQuilloLevelMapImpl* GetImpl() const { return myImpl; }
	CXmlResourceManager* GetXmlCache() const { return myXmlCache; }
	CQuilloDrawingResourceManager* GetDrawingCache() const { return myDrawingCache; }
	bool HasStarCounter() const { return myStarCounter != nullptr; }
	StarCounterDisplay* GetStarCounter() const { return myStarCounter; }
	const vorn::CSmartPtr< CMapHints >& GetMapHints() const { return myMapHints; }
	// Whether the pointer was last in the star counter's corner.
	bool IsStarCounterHovered() const { return myStarCounterHovered; }

private:
	CQuilloLevelMap( const CQuilloLevelMap& ) = delete;
	CQuilloLevelMap& operator=( const CQuilloLevelMap& ) = delete;

	CQuilloLevelMapImpl* myImpl;
	// Only when the gameplay options ask for it at construction.
	StarCounterDisplay* myStarCounter;
	bool myStarCounterHovered = false;
	CXmlResourceManager* myXmlCache;
	CQuilloDrawingResourceManager* myDrawingCache;
	vorn::CSmartPtr< CMapHints > myMapHints;
	IQuilloLevelCallback* myLevelCallback;
	std::string myCurrentLevel;
	std::string myStarLevel;
};

// The map object last made and not yet destroyed; null when none.
CQuilloLevelMap* GetCurrentLevelMap();

// The current map's star counter and the shown map's own, always pinned
// one; null when there is none.
StarCounterDisplay* GetMapStarCounter();
StarCounterDisplay* GetMapImplStarCounter();
void SetMapImplStarCounter( StarCounterDisplay* counter );

// The map's own pop-up handler (the level solutions window), owned through
// this slot; null when no window is open. Setting deletes the previous one.
CPopUpHandler* GetMapPopUpHandler();
void SetMapPopUpHandler( CPopUpHandler* handler );

// A new sprite from the sprite factory.
vorn::CSmartPtr< vorn::CSprite > LoadSpriteFromFile( const std::string& file );
// The picture shown for a level: a level picture (".png") is its own
// picture, any other level its cached big thumbnail.
std::string GetLevelThumbnailFile( const std::string& levelFile );
// The level's name as the player sees it.
std::string GetLevelDisplayName( const std::string& levelFile );

} // end of namespace quillo

#endif
