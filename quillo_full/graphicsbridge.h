#ifndef QUILLO_GRAPHICSBRIDGE_H
#define QUILLO_GRAPHICSBRIDGE_H

#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/graphicsbridgeinterface.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/color/color.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CQuilloDrawingData;
class ICollisionListener;
struct CResetRecord;

typedef vorn::CSmartPtr< vorn::CSprite > CSpritePtr;

// The link between a level body and what the player sees and hears of it:
// the body's sprites, colour and object name, its optional collision
// listener, its rope neighbours and the record that makes it resettable.
// At every physics step it moves and turns its sprites, but only when the
// body's position or angle changed.
//
// The object name is how scripts, collision rules and the physics task find
// the body: "da_ball" is the ball, "da_rope_" and a number the pieces of a
// rope, names containing "removeable" bodies that the player and scripts may
// remove. A body with a collision listener gets a per-load number appended
// to its name so that the names of such bodies are unique; the stored name
// stays apart from it, so saving and loading never piles numbers up.
class CQuilloGraphicsBridge : public IGraphicsBridge
{
public:
	explicit CQuilloGraphicsBridge(const CSpritePtr& sprite);
	// Lets the rope neighbours go, deletes the listener and the reset record,
	// and fades the sprites out first when asked to.
	~CQuilloGraphicsBridge() override;

	void Update(const b2PhysVec2& position, float angle, const b2PhysVec2& extra) override;
	void Serialize(vorn::CXmlSerializer& xml) override;
	void SetShapeKind(int kind) override { myShapeKind = kind; }
	int GetShapeKind() const { return myShapeKind; }

	// The stored name with the per-load number of a listener body.
	std::string GetName() const { return myName + myNameSuffix; }
	// GetName() == name and GetName() contains part, without making the
	// name: the physics step asks every body.
	bool HasName(const std::string& name) const;
	bool NameContains(const std::string& part) const;
	// Sets the stored name; any per-load number is dropped.
	void SetName(const std::string& name);
	const std::string& GetStoredName() const { return myName; }

	void SetBody(b2PhysBody* body);
	b2PhysBody* GetBody() const { return myBody; }

	// Deletes the previous listener and takes ownership of the new one.
	void SetCollisionListener(ICollisionListener* listener);
	ICollisionListener* GetCollisionListener() const override { return myCollisionListener; }

	void SetNextRopeBody(b2PhysBody* body);
	void SetPrevRopeBody(b2PhysBody* body);
	b2PhysBody* GetNextRopeBody() const { return myNextRopeBody; }
	b2PhysBody* GetPrevRopeBody() const { return myPrevRopeBody; }
	bool HasRopeNeighbour() const { return myNextRopeBody != nullptr || myPrevRopeBody != nullptr; }

	// Takes ownership; the old record is deleted. Null makes the body not
	// resettable.
	void SetResetRecord(CResetRecord* record);
	CResetRecord* GetResetRecord() const { return myResetRecord; }

	// Tints every sprite with the colour.
	void SetColor(const vorn::CColor< unsigned char >& color);
	const vorn::CColor< unsigned char >& GetColor() const { return myColor; }

	void SetFadeOut(bool fadeOut) { myFadeOut = fadeOut; }
	void SetRotate(bool rotate) { myRotate = rotate; }

	// Adds a sprite that turns about the main sprite's centre.
	void AddSprite(const CSpritePtr& sprite, float initialRotation);
	// The body angle at which sprite index shows its picture unturned.
	void SetInitialRotation(std::size_t index, float initialRotation);
	// A sprite that follows the body on top of the others (the editor's
	// selection outline); an empty handle removes it.
	void SetOverlaySprite(const CSpritePtr& sprite);
	// The editor's selection look: 0 none, 1 an outline that follows the
	// body, 2 an outline that flashes and fades.
	void SetSelectionHighlight(int mode);
	// Turns and places a sprite as the main sprite is placed.
	void FitSpriteToBody(vorn::CSprite* sprite) const;
	void UpdateSprites();

	// Takes ownership of the drawing and keeps it in the body's unmoved,
	// unturned frame, in the bridge's collection of drawings; null is ignored.
	void AddDrawing(CQuilloDrawingData* drawing);
	// The drawing the body was made from, added as above; its centre, in the
	// whole pixels a level stores, becomes the creation centre, as reading
	// the level makes it: the body writes the same turning centre before and
	// after its level is read.
	void AddStrokeDrawing(CQuilloDrawingData* drawing);
	// The drawings with their placement brought up to date (the editor's
	// export); owned by the bridge, null without drawings.
	CQuilloDrawingData* GetDrawingWithPlacement();
	// A copy of the drawings where the body shows them now; the caller owns
	// it; null without drawings.
	CQuilloDrawingData* CopyPlacedDrawing() const;
	const CQuilloDrawingData* GetDrawing() const { return myDrawing; }

	CSpritePtr GetMainSprite() const { return mySprites.empty() ? CSpritePtr() : mySprites[ 0 ]; }
	const std::vector< CSpritePtr >& GetSprites() const { return mySprites; }
	const CSpritePtr& GetOverlaySprite() const { return myOverlaySprite; }
	const b2PhysVec2& GetLastPosition() const { return myLastPosition; }
	float GetLastAngle() const { return myLastAngle; }
	const CFloatPoint& GetCreationCentre() const { return myCreationCentre; }
	// Level time (levelclock.h) when the bridge was made.
	unsigned int GetCreationTime() const { return myCreationTime; }
	// The scripted collision rules count an impact double only once, early in
	// a body's life, and mark it so by moving the time back.
	void SetCreationTime(unsigned int time) { myCreationTime = time; }

private:
	CQuilloGraphicsBridge(const CQuilloGraphicsBridge&) = delete;
	CQuilloGraphicsBridge& operator=(const CQuilloGraphicsBridge&) = delete;

	bool HasMainSprite() const { return !mySprites.empty() && mySprites[ 0 ].IsValid(); }
	// Stretches every sprite between the rope neighbours; false when the
	// piece is not drawn as a stretched rope piece.
	bool StretchRopePiece();
	void SetDrawing(CQuilloDrawingData* drawing);
	// Where the main sprite's turning centre lies, as a fraction of the
	// drawing's box or of the sprite.
	CFloatPoint GetRelativeCentre();
	void ReadSprite(vorn::CXmlSerializer& xml, const std::string& type);

	std::vector< CSpritePtr > mySprites;
	CSpritePtr myOverlaySprite;
	vorn::CColor< unsigned char > myColor;
	b2PhysVec2 myLastPosition;
	float myLastAngle;
	bool myRotate;
	b2PhysVec2 myLastExtra;
	std::vector< float > myInitialRotations;
	CFloatPoint myCreationCentre;
	int myShapeKind;
	unsigned int myCreationTime;
	std::string myName;
	std::string myNameSuffix;
	bool myFadeOut;
	b2PhysBody* myBody;
	bool myRopeLinked;
	b2PhysBody* myNextRopeBody;
	b2PhysBody* myPrevRopeBody;
	CQuilloDrawingData* myDrawing;
	ICollisionListener* myCollisionListener;
	CResetRecord* myResetRecord;
};

// Fades the sprite out over a second and releases it a little later.
void FadeOutSprite(const CSpritePtr& sprite);

// The bridge of a body, or null for a body without one (the ground body).
CQuilloGraphicsBridge* GetBridge(const b2PhysBody* body);

} // end of namespace quillo

#endif
