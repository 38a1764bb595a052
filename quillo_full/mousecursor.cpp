/*
 * Draws the game's pointer as a sprite, with a tinted overlay for some types, and switches it
 * through a stack. Pushing saves the type and colour shown and popping brings them back, both by
 * way of SetCursor, which swaps the sprites and hides or shows the system pointer. The constructor
 * registers the object with the mouse to receive pointer events; moves place the sprites and
 * buttons play their animations. Hiding for the fader is a flag apart from the hidden type, so it
 * changes neither the type nor the stack.
 */
#include "quillo_full/mousecursor.h"

#include "quillo_full/options/globaloptions.h"
#include "vorn/gfx/pixel.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/mouse.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace quillo {

namespace {

// The look of each type that has sprites of its own.
struct CCursorLook
{
	int type;
	const char* sprite;
	// Added to the pointer position to place the sprite, so negative values shift it left and up:
	// with -1 and -70 a pointer at (200, 300) puts the sprite at (199, 230).
	int hotspotX;
	int hotspotY;
	// The part tinted with the drawing colour; null for none.
	const char* overlay;
};

const CCursorLook cursorLooks[] = {
	{ CMouseCursor::CURSOR_DRAW, "data/gfx/cursor_draw.xml", -1, -70, "data/gfx/cursor_color.xml" },
	{ CMouseCursor::CURSOR_KICK_BALL, "data/gfx/cursor_kickball.xml", -9, -10, nullptr },
	{ CMouseCursor::CURSOR_CANNOT_KICK_BALL, "data/gfx/cursor_cantkickball.xml", -10, -15, nullptr },
	{ CMouseCursor::CURSOR_MOVE_ARROW, "data/gfx/cursor_arrow.xml", -1, -1, nullptr },
	{ CMouseCursor::CURSOR_ROPE, "data/gfx/cursor_rope.xml", -6, -10, "data/gfx/cursor_rope_color.xml" },
};

// Null for the system and hidden types, which have no row, and for unknown numbers.
const CCursorLook* FindLook(int type)
{
	for( const CCursorLook& look : cursorLooks )
		if( look.type == type )
			return &look;
	return nullptr;
}

bool CustomCursorsInUse()
{
	return GameplayOptions().customCursorsInUse;
}

} // end of anonymous namespace

CMouseCursor::CMouseCursor() :
	myType( CURSOR_SYSTEM ),
	myPosition( 0, 0 ),
	myHotspot( 0, 0 ),
	myColor( 255, 255, 255, 255 ),
	myHidden( false )
{
	vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
	SetMouseCursorStack( this );
	SetFaderCursor( this );
}

CMouseCursor::~CMouseCursor()
{
	// The mouse singleton may already be gone when this object is destroyed, so it is fetched only
	// if it still exists.
	if( vorn::CMouse::HasSingleton() )
		vorn::CMouse::GetSingleton()->RemoveGlobalMouseable( this );
	// Cleared only while it still points here, so that another cursor installed since then stays
	// in place.
	if( GetMouseCursorStack() == this )
		SetMouseCursorStack( nullptr );
	if( GetFaderCursor() == this )
		SetFaderCursor( nullptr );
	myStack.clear();
	myOverlay = vorn::CSmartPtr< vorn::CSprite >();
	mySprite = vorn::CSmartPtr< vorn::CSprite >();
}

void CMouseCursor::SetCursor(int type)
{
	if( !CustomCursorsInUse() || type == myType )
		return;
	// Needed for the hidden type too, which loads no sprite and so does not reach the HideCursor
	// call in LoadCursorSprite.
	if( myType == CURSOR_SYSTEM )
		vorn::CMouse::GetSingleton()->HideCursor();
	// Dropped before the new type is set up, or a type without an overlay would keep the tinted
	// part of the last one.
	myOverlay = vorn::CSmartPtr< vorn::CSprite >();

	if( type == CURSOR_SYSTEM )
	{
		vorn::CMouse::GetSingleton()->ShowCursor();
		mySprite = vorn::CSmartPtr< vorn::CSprite >();
	}
	else if( type == CURSOR_HIDDEN )
		mySprite = vorn::CSmartPtr< vorn::CSprite >();
	else if( const CCursorLook* look = FindLook( type ) )
	{
		// The sprite goes first: loading it clears the overlay, and LoadOverlay compares its depth
		// with the sprite's.
		LoadCursorSprite( look->sprite, CIntPoint( look->hotspotX, look->hotspotY ) );
		if( look->overlay )
			LoadOverlay( look->overlay );
	}
	// Any other number keeps the sprite shown.
	myType = type;
}

void CMouseCursor::PushCursor(int type)
{
	// Saved even when SetCursor then changes nothing, so that the matching pop finds its entry.
	myStack.push_back( CStackEntry{ myType, myColor } );
	SetCursor( type );
}

void CMouseCursor::PopCursor(int type)
{
	if( myStack.empty() )
	{
		ClearCursorStack();
		return;
	}
	if( type == myType || type == CURSOR_ANY )
	{
		const CStackEntry top = myStack.back();
		myStack.pop_back();
		// Type before colour: while myType is still the hidden one, SetCursorColor would write
		// into the entry below, which is not the one being restored.
		SetCursor( top.type );
		SetCursorColor( top.color );
		return;
	}
	// A user whose type is no longer on top takes out its own entry and
	// leaves the cursor above it alone.
	for( std::size_t i = myStack.size(); i > 0; --i )
	{
		// An entry holds the type shown before a push, so a buried type sits in the entry made by
		// the push above it. Starting from the system type, pushing 1 and then 2 leaves entries 0
		// and 1; PopCursor( 1 ) removes the second, 2 stays shown, and its own pop goes straight
		// back to 0.
		if( myStack[ i - 1 ].type == type )
		{
			myStack.erase( myStack.begin() + static_cast< std::ptrdiff_t >( i - 1 ) );
			return;
		}
	}
}

void CMouseCursor::ClearCursorStack()
{
	myStack.clear();
	SetCursor( CURSOR_SYSTEM );
}

void CMouseCursor::SetCursorColor(const vorn::CColor< unsigned char >& color)
{
	// The pop restores the saved colour, so a change made while hidden would be lost if it were
	// not stored there as well.
	if( myType == CURSOR_HIDDEN && !myStack.empty() )
		myStack.back().color = color;
	myColor = color;
	if( !myOverlay.IsValid() )
		return;
	if( vorn::IPixel* image = myOverlay->GetImageOf( myOverlay.Get() ) )
		image->SetProperty( vorn::PIXEL_PROPERTY_COLOR, vorn::CAnyContainer( color ) );
}

void CMouseCursor::Hide()
{
	if( myHidden )
		return;
	if( mySprite.IsValid() )
		mySprite->SetInLayer( false );
	if( myOverlay.IsValid() )
		myOverlay->SetInLayer( false );
	myHidden = true;
}

void CMouseCursor::Show()
{
	if( !myHidden )
		return;
	// Covers sprites loaded since Hide, which PlaceNewSprite kept out of their layer.
	if( mySprite.IsValid() )
		mySprite->SetInLayer( true );
	if( myOverlay.IsValid() )
		myOverlay->SetInLayer( true );
	myHidden = false;
}

void CMouseCursor::OnMouseMove(int x, int y)
{
	if( x == myPosition.x && y == myPosition.y )
		return;
	// Kept even with no sprite loaded, so that the next one starts at the pointer.
	myPosition = CIntPoint( x, y );
	PlaceSprites();
}

void CMouseCursor::OnMouseButtonDown(int button)
{
	if( mySprite.IsValid() )
		mySprite->PlayAnimation( "mouse_down" );
	if( myOverlay.IsValid() )
		myOverlay->PlayAnimation( "mouse_down" );
}

void CMouseCursor::OnMouseButtonUp(int button)
{
	if( mySprite.IsValid() )
		mySprite->PlayAnimation( "mouse_up" );
	if( myOverlay.IsValid() )
		myOverlay->PlayAnimation( "mouse_up" );
}

void CMouseCursor::LoadCursorSprite(const std::string& file, const CIntPoint& hotspot)
{
	vorn::CMouse::GetSingleton()->HideCursor();
	myHotspot = hotspot;
	mySprite = vorn::CSmartPtr< vorn::CSprite >( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
	if( mySprite.IsValid() )
		PlaceNewSprite( mySprite.Get() );
	myOverlay = vorn::CSmartPtr< vorn::CSprite >();
}

void CMouseCursor::LoadOverlay(const std::string& file)
{
	myOverlay = vorn::CSmartPtr< vorn::CSprite >( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
	if( !myOverlay.IsValid() )
		return;
	PlaceNewSprite( myOverlay.Get() );
	// On top of the cursor it colours, whatever depth its file gives.
	if( mySprite.IsValid() && myOverlay->GetZ() >= mySprite->GetZ() )
		myOverlay->SetZ( mySprite->GetZ() - 1 );
	SetCursorColor( myColor );
}

void CMouseCursor::PlaceNewSprite(vorn::CSprite* sprite)
{
	sprite->SetUseCamera( false );
	sprite->MoveTo( myPosition.x + myHotspot.x, myPosition.y + myHotspot.y );
	if( myHidden )
		sprite->SetInLayer( false );
}

void CMouseCursor::PlaceSprites()
{
	const int x = myPosition.x + myHotspot.x;
	const int y = myPosition.y + myHotspot.y;
	if( mySprite.IsValid() )
		mySprite->MoveTo( x, y );
	if( myOverlay.IsValid() )
		myOverlay->MoveTo( x, y );
}

} // end of namespace quillo
