#ifndef QUILLO_STROKEDRAWER_H
#define QUILLO_STROKEDRAWER_H

#include <string>

#include "quillo_full/utils/colorelement.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// The live ink under the mouse while the player draws: every movement is
// stamped with the brush into one canvas that covers the screen with 50
// pixels to spare on every side, shown only through a clip rectangle that
// grows in steps of 50 pixels around the stroke. When the stroke ends, the
// part it covers is cut out into a sprite of its own. Points are integer
// pixels of the virtual screen. One stroke at a time: BeginStroke, any
// number of DrawTo, TakeStrokeSprite.
class CStrokeDrawer
{
public:
	class CStrokeDrawerImpl;

	// With useCamera the canvas is drawn through the camera, so that the
	// stroke follows the view.
	explicit CStrokeDrawer( bool useCamera );
	~CStrokeDrawer();

	// A second BeginStroke without TakeStrokeSprite only moves the pen.
	void BeginStroke( int x, int y );
	void DrawTo( int x, int y );

	// The stroke as a sprite of its own (empty when no stroke was begun);
	// the canvas is cleared in every case.
	vorn::CSmartPtr< vorn::CSprite > TakeStrokeSprite();

	// The brush's colour; an alpha of 0 stamps at full strength.
	void SetColor( const Color& color );
	Color GetColor() const;

	// Reloads the brush when the name changes.
	void SetBrushFile( const std::string& file );
	const std::string& GetBrushFile() const;

	// The canvas's depth, and the depth of the sprites cut out of it.
	void SetDepth( int z );
	void SetTakenSpriteDepth( int z );

	CStrokeDrawerImpl* GetImpl() const { return myImpl; }

	// The canvas sprite, the part of it shown (screen pixels), the area the
	// stroke covers so far, the pen, and the brush.
	vorn::CSprite* GetCanvas() const;
	vorn::CRect< int > GetClipRect() const;
	vorn::CRect< int > GetStrokeRect() const;
	vorn::math::CVector2< int > GetLastPoint() const;
	const vorn::CBrush& GetBrush() const;

private:
	CStrokeDrawer( const CStrokeDrawer& ) = delete;
	CStrokeDrawer& operator=( const CStrokeDrawer& ) = delete;

	CStrokeDrawerImpl* myImpl;
};

} // end of namespace quillo

#endif
