#ifndef QUILLO_UI_ISLANDSELECTOR_H
#define QUILLO_UI_ISLANDSELECTOR_H

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/cheapwidgetlist.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/ui/cameramanager.h"
#include "quillo_full/ui/islanddata.h"
#include "quillo_full/ui/searoutes.h"
#include "quillo_full/ui/simpleupdatable.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/signalslot/slottarget.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

class CCheapMouseController;
class CQuilloDrawingResourceManager;
class CXmlResourceManager;

// The sea view of the map: every island's picture with its name and a
// completed-of-total count, a star lock over each island the player cannot
// enter yet, the sea routes from the island the player comes from, and the
// boat. A click on an island refuses with a message (not enough stars),
// sends the boat along the sea route and then hands the island to the map
// (OpenIsland), or hands it over at once. After a level that raised the
// star count past an island's need, the island's lock opens with an
// animation.
//
// The sea view lives in the same map coordinates as the island view: an
// island's picture lies where that island's levels are, so the boat leaves
// from the harbour the player clicked. The sea is seen from far away (the
// camera of island 0); its drawings are drawn small and stretched, so that
// they stay light to draw at that distance.
class CIslandSelector : public vorn::CSlotTarget
{
public:
	// How small the sea's drawings are drawn and how much they are
	// stretched again; text on the sea is stretched less.
	static const float SEA_DRAWING_SCALE;
	static const float SEA_STRETCH;
	static const float SEA_TEXT_STRETCH;

	static const char* const ISLAND_DATA_FILE;
	static const char* const SEA_DRAWING_FILE;
	static const char* const SEA_ROUTES_FILE;

	CIslandSelector();
	~CIslandSelector() override;

	void SetCaches( CXmlResourceManager* xmlCache, CQuilloDrawingResourceManager* drawingCache );
	void SetCameraManager( const vorn::CSmartPtr< CCameraManager >& manager ) { myCameraManager = manager; }

	// Reads the islands through the XML cache and builds them; the flag
	// (a map built after a finished level) lets islands unlock now.
	void LoadIslandData( const std::string& file, bool starAnimation );
	void BuildIslands( bool starAnimation );

	// Whether the player's stars now open an island they had not seen open
	// (false while editing the map or without stars).
	bool HasNewlyUnlockedIsland() const;

	// Draws the routes from the island to the islands the stars open, and
	// with exit first the island's own exit route (the others 2 s later).
	void ShowRoutes( int island, bool exit );
	// Puts the boat at the point (or takes over the harbour's boat).
	void SetBoatPosition( const vorn::math::CVector2< float >& point );
	// Fades the sea view in over ms (less than a step of its animations:
	// at once); nothing when shown.
	void Show( int ms );
	// Fades it out; nothing when hidden.
	void Hide();
	void Update();
	// Keeps a stroke the player drew on the sea and marks the sea drawing
	// for saving (both may be null: only the mark).
	void AddUserDrawing( const vorn::CSmartPtr< vorn::CSprite >& sprite, CQuilloDrawingData* drawing );
	// The island button of the index was clicked.
	void OnIslandClicked( int index );
	// The boat's course: the exit route first when it is drawn, then the
	// route from the starting island to the island.
	void PlanBoatPath( int island );

	// The island the map should open (-1 none); the map resets it.
	int GetOpenIsland() const { return myOpenIsland; }
	void SetOpenIsland( int island ) { myOpenIsland = island; }
	// The island opened again once the lock animations have played.
	void SetPendingIsland( int island ) { myPendingIsland = island; }
	int GetPendingIsland() const { return myPendingIsland; }
	bool IsLockAnimationPending() const { return myLockAnimationPending; }
	void SetLockAnimationPending( bool pending ) { myLockAnimationPending = pending; }
	// Switches the island buttons' pointer input (hovering) on or off.
	void SetMouseEnabled( bool enabled );

	bool IsHidden() const { return myHidden; }
	int GetDestination() const { return myDestination; }
	int GetStartIsland() const { return myStartIsland; }
	const std::vector< CIslandEntry >& GetIslands() const { return myIslands; }
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetSeaSprites() const { return mySeaSprites; }
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetIslandSprites() const { return myIslandSprites; }
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetUnlockNames() const { return myUnlockNames; }
	CQuilloDrawingDataCollection* GetSeaDrawing() const { return mySeaDrawing; }
	const vorn::CSmartPtr< vorn::CSprite >& GetBoat() const { return myBoat; }
	const std::vector< vorn::math::CVector2< float > >& GetBoatPath() const { return myBoatPath; }
	int GetPathIndex() const { return myPathIndex; }
	const vorn::math::CVector2< float >& GetBoatPosition() const { return myBoatPosition; }
	const vorn::math::CVector2< float >& GetBoatVelocity() const { return myBoatVelocity; }
	const vorn::math::CVector2< float >& GetWalker() const { return myWalker; }
	CCheapWidgetList& GetIslandButtons() { return myIslandButtons; }
	CCheapMouseController* GetMouseController() const { return myMouseController; }
	// The island buttons take the pointer only while the desktop holds no
	// more widgets than this (the map's own; a window more covers them).
	void SetPointerThreshold( int threshold ) { myPointerThreshold = threshold; }
	CSimpleUpdatableList& GetAnimations() { return myAnimations; }
	// The count text's sprite of the island (null when it has none).
	vorn::CSmartPtr< vorn::CSprite > GetCountText( int index ) const;
	vorn::CSmartPtr< vorn::CSprite > GetLockSprite( int index ) const;
	// The route drawings: 0 the routes to open islands, 1 the exit route.
	const vorn::CSmartPtr< vorn::CSprite >& GetRouteSprite( int slot ) const { return myRoutes[ slot ].sprite; }
	CQuilloDrawingDataCollection* GetRouteDrawing( int slot ) const { return myRoutes[ slot ].drawing.Get(); }
	int GetRouteTime( int slot ) const { return myRoutes[ slot ].time; }
	// The line run at the last refused click ("" before any).
	const std::string& GetLockMessageLine() const { return myLockMessageLine; }
	// The clock's time (application milliseconds since construction).
	int GetClockMs() const;

private:
	CIslandSelector( const CIslandSelector& ) = delete;
	CIslandSelector& operator=( const CIslandSelector& ) = delete;

	struct CIslandParts
	{
		vorn::CSmartPtr< vorn::CSprite > picture;
		vorn::CSmartPtr< vorn::CSprite > lock;
		vorn::CSmartPtr< vorn::CSprite > starNumber;
		vorn::CSmartPtr< vorn::CSprite > name;
		vorn::CSmartPtr< vorn::CSprite > count;
	};

	struct CRouteEntry
	{
		vorn::CSmartPtr< CQuilloDrawingDataCollection > drawing;
		vorn::CSmartPtr< vorn::CSprite > sprite;
		int time = 0;
		// Drawn since the sea last showed (also when it gave no sprite).
		bool drawn = false;
	};

	void BuildIsland( int index, int stars );
	vorn::CSmartPtr< vorn::CSprite > MakeDrawingSprite( const CIslandEntry& island );
	void AnimateLockOpen( const vorn::CSmartPtr< vorn::CSprite >& lock, const vorn::math::CVector2< float >& point );
	void FadeSprite( const vorn::CSmartPtr< vorn::CSprite >& sprite, bool out, int ms );
	void MoveBoat();
	void DrawDueRoute();
	void DropBoat();

	bool myHidden;
	std::vector< CIslandEntry > myIslands;
	std::vector< CIslandParts > myParts;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > mySeaSprites;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > myIslandSprites;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > myUnlockNames;
	int myOpenIsland;
	int myPendingIsland;
	CQuilloDrawingDataCollection* mySeaDrawing;
	bool myLockAnimationPending;
	vorn::CSmartPtr< vorn::CSprite > myBoat;
	vorn::math::CVector2< float > myWalker;
	vorn::math::CVector2< float > myBoatVelocity;
	vorn::math::CVector2< float > myBoatPosition;
	std::vector< vorn::math::CVector2< float > > myBoatPath;
	int myPathIndex;
	int myDestination;
	int myStartIsland;
	bool myStarAnimation;
	CRouteEntry myRoutes[ 2 ];
	CSeaRoutesHandler mySeaRoutes;
	vorn::CTimer myClock;
	int myLastStep;
	CCheapWidgetList myIslandButtons;
	CCheapMouseController* myMouseController;
	int myPointerThreshold;
	vorn::CSmartPtr< CCameraManager > myCameraManager;
	CSimpleUpdatableList myAnimations;
	int myAnimationDelay;
	std::string myLockMessageLine;
	CXmlResourceManager* myXmlCache;
	CQuilloDrawingResourceManager* myDrawingCache;
};

// The message shown when the player clicks an island they lack stars for:
// "Sorry, you have to collect N stars ..." and, once both the player's
// stars and the need are above 70, "You need N stars ...".
std::string MakeIslandLockMessage( int stars, int starAmount );
// The console line that opens that message in a message box (texts
// quoted); "" when a text cannot be quoted.
std::string MakeIslandLockLine( int stars, int starAmount );

// The boat a clicked harbour hands to the sea view: the island view puts
// the harbour's sprite here, the sea view takes it (the slot is emptied).
void SetHandOverBoat( const vorn::CSmartPtr< vorn::CSprite >& boat );
vorn::CSmartPtr< vorn::CSprite > TakeHandOverBoat();

} // end of namespace quillo

#endif
