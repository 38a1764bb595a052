#ifndef QUILLO_BACKGROUNDHANDLER_H
#define QUILLO_BACKGROUNDHANDLER_H

#include <string>
#include <vector>

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CBackgroundElementList;
class CQuilloDrawingData;
class CQuilloDrawingDataCollection;

// A level's background: an optional picture, drawings rasterised into one
// sprite, and the background elements that level scripts and the first pin
// show and hide. The level's physics task owns it; its XML content sits in
// the level's "Background" element: "BackgroundDrawingData" (a drawing
// collection), "BackgroundFile" (a picture of the data folder) and
// "BackgroundHandler" (the elements).
class CBackgroundHandler
{
public:
	CBackgroundHandler();
	~CBackgroundHandler();

	// Lets go of everything: drawings, sprites and elements.
	void Clear();
	// Reading starts with Clear, then shows the picture and the drawings.
	void Serialize( vorn::CXmlSerializer& xml );

	// The level editor's drawings: with a sprite of its own the sprite is
	// kept with the background; without one, the drawn background gets a
	// screen-sized surface when it has none. The drawing joins the
	// background's drawings (the handler owns it).
	void AddBackgroundDrawing( CQuilloDrawingData* drawing, const vorn::CSmartPtr< vorn::CSprite >& sprite );

	// Whether the eraser may take everything the drawn background shows:
	// none of the drawings it was drawn from is kept from erasing.
	bool IsDrawnBackgroundErasable() const;
	// Whether the eraser may take anything the drawn background shows.
	bool HoldsErasableInDrawnBackground() const;
	// Draws the drawn background anew from its drawings as they are now (as
	// reading the level would): after an erase that left its picture alone.
	void RedrawDrawnBackground();

	void OnUserPinPlaced();
	void AddElement( const std::string& file, const std::string& id );
	void HideElement( const std::string& id );
	void ShowElement( const std::string& id );

	vorn::CSprite* GetBackgroundSprite() const { return myBackgroundSprite.Get(); }
	// Older level formats name the picture themselves.
	void SetBackgroundSprite( const vorn::CSmartPtr< vorn::CSprite >& sprite ) { myBackgroundSprite = sprite; }
	vorn::CSprite* GetDrawnBackgroundSprite() const { return myDrawnBackgroundSprite.Get(); }
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetExtraSprites() const { return myExtraSprites; }
	// Null until the background has drawings (or is written).
	CQuilloDrawingDataCollection* GetDrawings() const { return myDrawings; }
	const CBackgroundElementList& GetElements() const { return *myElements; }

private:
	CBackgroundHandler( const CBackgroundHandler& ) = delete;
	CBackgroundHandler& operator=( const CBackgroundHandler& ) = delete;

	CQuilloDrawingDataCollection* Drawings();
	// Whether the drawn background shows the drawing: every drawing does
	// but those added with a sprite of their own.
	bool IsInDrawnBackground( const CQuilloDrawingData* drawing ) const;

	vorn::CSmartPtr< vorn::CSprite > myDrawnBackgroundSprite;
	vorn::CSmartPtr< vorn::CSprite > myBackgroundSprite;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > myExtraSprites;
	CQuilloDrawingDataCollection* myDrawings;
	// Not owned: members of the drawings that a sprite of their own shows.
	std::vector< const CQuilloDrawingData* > myDrawingsWithSprites;
	CBackgroundElementList* myElements;
};

} // end of namespace quillo

#endif
