/*
 * Moves a wrapped sprite with the pointer from a left press to the release. The press records the
 * grab offset and joins the registry's receive-all list, so moves still arrive when the pointer
 * leaves the sprite's rectangle; the release leaves that list again.
 */
#include "vorn/gfx/guielement.h"

namespace vorn {
namespace z3gui {

namespace {

const int LEFT_BUTTON = 1;

} // end of anonymous namespace

CGuiElement::CGuiElement(CSprite* sprite) :
	mySprite( sprite ),
	myDragging( false ),
	myGrabOffsetX( 0 ),
	myGrabOffsetY( 0 ),
	myDraggable( sprite != nullptr )
{
	if( IMouseableRegistry* mouse = GetMouseableRegistry() )
		mouse->AddMouseable( this );
}

CGuiElement::CGuiElement() :
	mySprite( nullptr ),
	myDragging( false ),
	myGrabOffsetX( 0 ),
	myGrabOffsetY( 0 ),
	myDraggable( false )
{
}

CGuiElement::~CGuiElement()
{
	// Unregister before deleting the sprite, because GetRect and GetZ read it.
	if( IMouseableRegistry* mouse = GetMouseableRegistry() )
		mouse->RemoveMouseable( this );
	delete mySprite;
	mySprite = nullptr;
}

int CGuiElement::GetZ() const
{
	return mySprite ? mySprite->GetZ() : 0;
}

CRect< int > CGuiElement::GetRect() const
{
	return mySprite ? mySprite->GetRect() : CRect< int >( 0, 0, 0, 0 );
}

void CGuiElement::OnMouseMove(int x, int y)
{
	if( myDragging && mySprite )
		mySprite->MoveTo( x + myGrabOffsetX, y + myGrabOffsetY );
}

void CGuiElement::OnMouseButtonDown(int button)
{
	if( !myDraggable || button != LEFT_BUTTON || mySprite == nullptr )
		return;

	IMouseableRegistry* mouse = GetMouseableRegistry();
	if( mouse == nullptr )
		return;

	myDragging = true;
	// Keeps the grabbed point under the pointer: sprite at 100, pointer at 130 gives -30, so a
	// move to 150 puts the sprite at 120.
	myGrabOffsetX = mySprite->GetX() - mouse->GetMouseX();
	myGrabOffsetY = mySprite->GetY() - mouse->GetMouseY();
	mouse->AddGlobalMouseable( this );
}

void CGuiElement::OnMouseButtonUp(int button)
{
	if( !myDraggable || button != LEFT_BUTTON || !myDragging )
		return;

	myDragging = false;
	if( IMouseableRegistry* mouse = GetMouseableRegistry() )
		mouse->RemoveGlobalMouseable( this );
}

} // end of namespace z3gui
} // end of namespace vorn
