/*
 * Makes sprites for widgets and forwards placement, text, slider and animation calls to them.
 * Calls that need one kind of sprite check its type before the cast, and do nothing or answer
 * zeros for the others. The constructor fixes the z offset and whether sprites ignore the camera;
 * SetZ and CreateSprite apply them. GetDefault makes the shared adapter on demand, and FreeDefault
 * moves it to a list that is deleted when the process ends.
 */
#include "vorn/ui/widgetspriteadapter.h"

#include <algorithm>
#include <vector>

#include "vorn/gfx/slidersprite.h"
#include "vorn/gfx/spritefactory.h"
#ifdef VORN_UI_HAS_TEXT_SPRITE
#include "vorn/gfx/textsprite.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/fontalign.h"
#endif
#include "vorn/ui/widgetrouting.h"

namespace vorn {
namespace ui {

namespace {

CWidgetSpriteAdapter* ourDefault = nullptr;

// Default adapters given up while widgets may still use them; they are
// freed exactly once, when the process ends.
struct SRetiredAdapters
{
	// Runs with the static destructors. FreeDefault clears ourDefault after putting its adapter in
	// the list, so no adapter is in both places and none is deleted twice.
	~SRetiredAdapters()
	{
		for( CWidgetSpriteAdapter* adapter : adapters )
			delete adapter;
		delete ourDefault;
		// A GetDefault call later in the shutdown then finds null instead of a freed adapter.
		ourDefault = nullptr;
	}
	std::vector< CWidgetSpriteAdapter* > adapters;
} ourRetired;

} // end of anonymous namespace

CWidgetSpriteAdapter::CWidgetSpriteAdapter(int zOffset, bool screenSpace) :
	myZOffset( zOffset ),
	myScreenSpace( screenSpace )
{
}

CWidgetSpriteAdapter* CWidgetSpriteAdapter::GetDefault()
{
	// The screen-coordinate switch is read once, when the adapter is made. Flipping it later does
	// not reach this adapter; that takes FreeDefault and another GetDefault.
	if( ourDefault == nullptr )
		ourDefault = new CWidgetSpriteAdapter( 0, GetUseScreenCoordinates() );
	return ourDefault;
}

void CWidgetSpriteAdapter::FreeDefault()
{
	// Widgets made before keep their pointer to the adapter, so it is only
	// retired here, never deleted under them.
	if( ourDefault )
		ourRetired.adapters.push_back( ourDefault );
	ourDefault = nullptr;
}

CSpriteHandle CWidgetSpriteAdapter::CreateSprite(const std::string& file)
{
	CSpriteHandle sprite;
	if( file.empty() )
		return sprite;
	sprite = CSpriteFactory::GetSingleton()->LoadSprite( file );
	// A screen-space sprite must not follow the camera; under other adapters the sprite keeps the
	// setting it was loaded with.
	if( sprite.IsValid() && myScreenSpace )
		sprite->SetUseCamera( false );
	return sprite;
}

void CWidgetSpriteAdapter::SetPosition(CSpriteHandle sprite, int x, int y)
{
	if( sprite.IsValid() )
		sprite->MoveTo( x, y );
}

void CWidgetSpriteAdapter::SetSize(CSpriteHandle sprite, int w, int h)
{
	if( sprite.IsValid() && sprite->GetType() != SPRITE_TYPE_ANIMATED )
		sprite->Resize( w, h );
}

void CWidgetSpriteAdapter::SetZ(CSpriteHandle sprite, int z)
{
	if( sprite.IsValid() )
		sprite->SetZ( z + myZOffset );
}

int CWidgetSpriteAdapter::GetZ(CSpriteHandle sprite)
{
	// The sprite's z is answered as it stands, with nothing taken off: after SetZ with 5 under an
	// offset of 100 that is 105.
	return sprite.IsValid() ? sprite->GetZ() : 0;
}

CRect< int > CWidgetSpriteAdapter::GetRect(CSpriteHandle sprite)
{
	return sprite.IsValid() ? sprite->GetRect() : CRect< int >();
}

void CWidgetSpriteAdapter::PlayAnimation(CSpriteHandle sprite, const std::string& name)
{
	if( sprite.IsValid() )
		sprite->PlayAnimation( name );
}

void CWidgetSpriteAdapter::SetText(CSpriteHandle sprite, const std::string& text)
{
	if( sprite.IsValid() )
		sprite->SetText( text );
}

void CWidgetSpriteAdapter::SetSliderValue(CSpriteHandle sprite, float value)
{
	if( sprite.IsValid() && sprite->GetType() == SPRITE_TYPE_SLIDER )
		static_cast< CSliderSprite* >( sprite.Get() )->SetValue( value );
}

#ifdef VORN_UI_HAS_TEXT_SPRITE
void CWidgetSpriteAdapter::SetSingleLine(CSpriteHandle sprite, bool singleLine)
{
	if( !sprite.IsValid() || sprite->GetType() != SPRITE_TYPE_TEXT )
		return;
	CFont* font = static_cast< CTextSprite* >( sprite.Get() )->GetFont();
	if( font == nullptr )
		return;
	// An edited text needs a laid-out font to find its cursor and the
	// character under the pointer; the built-in font comes without one.
	if( font->GetAlignment() == nullptr )
		font->SetAlignment( FONT_ALIGN_LEFT );
	font->SetSingleLine( singleLine );
}

void CWidgetSpriteAdapter::SetCursorPosition(CSpriteHandle sprite, int cursor)
{
	if( sprite.IsValid() && sprite->GetType() == SPRITE_TYPE_TEXT )
		static_cast< CTextSprite* >( sprite.Get() )->SetCursorPosition( cursor );
}

math::CVector2< int > CWidgetSpriteAdapter::GetCursorPosition(CSpriteHandle sprite, int cursor)
{
	if( sprite.IsValid() && sprite->GetType() == SPRITE_TYPE_TEXT )
		return static_cast< CTextSprite* >( sprite.Get() )->GetCursorPosition( cursor );
	return math::CVector2< int >( 0, 0 );
}

int CWidgetSpriteAdapter::GetCharacterAt(CSpriteHandle sprite, const math::CVector2< int >& point)
{
	if( sprite.IsValid() && sprite->GetType() == SPRITE_TYPE_TEXT )
		return static_cast< CTextSprite* >( sprite.Get() )->GetCharacterAt( point );
	return 0;
}

void CWidgetSpriteAdapter::FitTextArea(CSpriteHandle sprite, int width, int height)
{
	if( !sprite.IsValid() || sprite->GetType() != SPRITE_TYPE_TEXT )
		return;
	CTextSprite* text = static_cast< CTextSprite* >( sprite.Get() );
	const CFont* font = text->GetFont();
	if( font == nullptr )
		return;
	CRect< int > area = text->GetFontRect();
	// The offset is held to half the widget so that both margins fit: at width 10 an offset of 20
	// becomes 5 and leaves no width for the text.
	area.x = std::max( 0, std::min( area.x, width / 2 ) );
	area.y = std::max( 0, std::min( area.y, height / 2 ) );
	area.w = std::max( 0, width - 2 * area.x );
	// At height 60 with offset 5, a single line of height 20 gets 20, while several lines get 60 -
	// 10 = 50. A single line reserves no bottom margin: at height 22 it gets 17.
	area.h = std::max( 0, font->GetSingleLine() ? std::min( font->GetLineHeight(), height - area.y ) : height - 2 * area.y );
	text->SetFontRect( area );
}

CRect< int > CWidgetSpriteAdapter::GetTextBounds(CSpriteHandle sprite)
{
	if( !sprite.IsValid() || sprite->GetType() != SPRITE_TYPE_TEXT )
		return CRect< int >();
	return static_cast< CTextSprite* >( sprite.Get() )->GetTextBounds();
}

#else
// Without text sprites these answer what the versions above answer for a sprite of another type,
// so callers need no check of their own.
void CWidgetSpriteAdapter::SetSingleLine(CSpriteHandle, bool) {}
CRect< int > CWidgetSpriteAdapter::GetTextBounds(CSpriteHandle) { return CRect< int >(); }
void CWidgetSpriteAdapter::FitTextArea(CSpriteHandle, int, int) {}
void CWidgetSpriteAdapter::SetCursorPosition(CSpriteHandle, int) {}
math::CVector2< int > CWidgetSpriteAdapter::GetCursorPosition(CSpriteHandle, int) { return math::CVector2< int >( 0, 0 ); }
int CWidgetSpriteAdapter::GetCharacterAt(CSpriteHandle, const math::CVector2< int >&) { return 0; }
#endif

} // end of namespace ui
} // end of namespace vorn
