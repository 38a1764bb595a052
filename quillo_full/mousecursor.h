#ifndef QUILLO_MOUSECURSOR_H
#define QUILLO_MOUSECURSOR_H

#include <string>
#include <vector>

#include "quillo_full/blackfader.h"
#include "quillo_full/camera.h"
#include "quillo_full/mousecursorstack.h"
#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/color/color.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// The game's own pointer: a sprite that follows the system pointer, with an
// optional second sprite on top tinted with the drawing colour. Users switch
// it between numbered types by pushing a type on a stack and popping it
// again, so that nested users (the drawing controller, the ball-kick cursor,
// the editor's rope mode, level scripts) restore each other's cursor. While
// the gameplay option "customCursorsInUse" is off the type never changes and
// the system pointer stays.
//
// It hears every pointer event without a hit test and never swallows one.
// It installs itself as the scripts' cursor stack and as the fader's cursor.
class CMouseCursor : public vorn::CMouseableImpl, public vorn::CStaticSingleton< CMouseCursor >,
	public IMouseCursorStack, public IFaderCursor
{
public:
	enum
	{
		CURSOR_SYSTEM = 0,
		CURSOR_DRAW = 1,
		CURSOR_KICK_BALL = 2,
		CURSOR_CANNOT_KICK_BALL = 3,
		CURSOR_HIDDEN = 4,
		CURSOR_MOVE_ARROW = 5,
		CURSOR_ROPE = 6,
		// Only as an argument of PopCursor: whatever is on top.
		CURSOR_ANY = 7
	};

	CMouseCursor();
	~CMouseCursor() override;

	// Shows the type (see the table in the source); the current type again
	// reloads nothing.
	void SetCursor(int type);
	int GetCursorType() const { return myType; }

	// Puts the current type and colour on the stack, then shows the type.
	void PushCursor(int type) override;
	// The top entry comes back when the type is the one shown or
	// CURSOR_ANY; otherwise the topmost entry of that type leaves the stack
	// and the cursor shown stays. An empty stack shows the system pointer.
	void PopCursor(int type) override;
	void ClearCursorStack();

	// The colour of the tinted overlay. While the cursor is hidden (type 4)
	// the colour also goes to the cursor that comes back at the next pop.
	void SetCursorColor(const vorn::CColor< unsigned char >& color);
	const vorn::CColor< unsigned char >& GetCursorColor() const { return myColor; }

	// The fader hides the pointer while the display is dark.
	bool IsHidden() const override { return myHidden; }
	void Hide() override;
	void Show() override;

	void OnMouseMove(int x, int y) override;
	void OnMouseButtonDown(int button) override;
	void OnMouseButtonUp(int button) override;

	struct CStackEntry
	{
		int type;
		vorn::CColor< unsigned char > color;
	};
	// Bottom first, the top last.
	const std::vector< CStackEntry >& GetStack() const { return myStack; }
	vorn::CSprite* GetSprite() const { return mySprite.Get(); }
	vorn::CSprite* GetOverlaySprite() const { return myOverlay.Get(); }
	const CIntPoint& GetPosition() const { return myPosition; }
	const CIntPoint& GetHotspot() const { return myHotspot; }

private:
	CMouseCursor(const CMouseCursor&) = delete;
	CMouseCursor& operator=(const CMouseCursor&) = delete;

	void LoadCursorSprite(const std::string& file, const CIntPoint& hotspot);
	void LoadOverlay(const std::string& file);
	// Drawn in screen pixels at the pointer plus the hotspot, out of its
	// layer while the cursor is hidden.
	void PlaceNewSprite(vorn::CSprite* sprite);
	void PlaceSprites();

	int myType;
	CIntPoint myPosition;
	vorn::CSmartPtr< vorn::CSprite > mySprite;
	CIntPoint myHotspot;
	vorn::CColor< unsigned char > myColor;
	vorn::CSmartPtr< vorn::CSprite > myOverlay;
	bool myHidden;
	std::vector< CStackEntry > myStack;
};

} // end of namespace quillo

#endif
