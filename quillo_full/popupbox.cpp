/*
 * Places a sliding box and its children, and makes the card taller when a label's text needs more
 * height than it has. SetChildText lays the text out within what RoomToGrow leaves, resizes the
 * label and hands its old bottom edge to GrowAt, which shifts the children below and corrects the
 * slide positions. Growth adds up over calls and is not taken back for a shorter text.
 */
#include "quillo_full/popupbox.h"

#include <algorithm>

#include "quillo_full/textframe.h"
#include "vorn/gfx/textsprite.h"

namespace quillo {

namespace {

// The screen the boxes are shown on, and what a grown card leaves free of
// it above and below.
const int SCREEN_HEIGHT = 768;
const int SCREEN_MARGIN = 8;

} // namespace

CPopUpBox::CPopUpBox( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& name,
	const std::string& backgroundFile, const Position& shown, const Position& hidden ) :
	IPopUpWindow( shown, hidden ),
	vorn::ui::CWidget( parent, rect, false, name, backgroundFile ),
	mySpriteAdapterOfBox( SPRITE_Z_OFFSET, true )
{
	SetSpriteAdapter( &mySpriteAdapterOfBox );
	// IPopUpWindow is constructed before CWidget, so the widget can be placed only from here on.
	IPopUpWindow::ApplyPosition();
}

CPopUpBox::~CPopUpBox()
{
	// The children restack their siblings through the box's sprite adapter
	// as they go, so they go while the adapter still lives.
	while( !myChildren.empty() )
	{
		vorn::ui::CWidget* child = myChildren.front();
		delete child;
		// A child may have left the list while it was deleted; popping without this check could
		// then drop a sibling undeleted.
		if( !myChildren.empty() && myChildren.front() == child )
			myChildren.pop_front();
	}
}

void CPopUpBox::MoveTo( const Position& position )
{
	SetPosition( static_cast< int >( position.x ), static_cast< int >( position.y ) );
}

vorn::ui::CButtonWidget* CPopUpBox::AddDecoration( const std::string& spriteFile, const vorn::CRect< int >& rect )
{
	vorn::ui::CButtonWidget* decoration = new vorn::ui::CButtonWidget( this, rect, true, "login_decoration", spriteFile );
	myDecorations.push_back( decoration );
	return decoration;
}

vorn::ui::CButtonWidget* CPopUpBox::AddButton( const std::string& name, const std::string& spriteFile, const vorn::CRect< int >& rect )
{
	return new vorn::ui::CButtonWidget( this, rect, true, name, spriteFile );
}

std::string CPopUpBox::SetChildText( vorn::ui::CWidget* child, const std::string& text, int room )
{
	const bool grows = std::find( myDecorations.begin(), myDecorations.end(), child ) != myDecorations.end();
	vorn::CSprite* sprite = child != nullptr ? child->GetSprite().Get() : nullptr;
	// A null child can match a null decoration, so the sprite is tested as well.
	if( !grows || sprite == nullptr || sprite->GetType() != vorn::SPRITE_TYPE_TEXT )
		return SetWidgetText( child, text );
	vorn::CTextSprite& label = *static_cast< vorn::CTextSprite* >( sprite );
	const STextFrame frame = FrameOf( label );
	const STextLayout laid = LayOutText( label, frame, text, room, frame.textHeight + RoomToGrow() );
	child->GetSpriteAdapter()->SetText( child->GetSprite(), laid.shown );
	if( laid.growth > 0 )
	{
		const vorn::CRect< int > place = child->GetRelativeRect();
		child->Resize( place.w, place.h + laid.growth );
		// With a label at y 40, 20 high, growing by 30, children at y 60 or lower move down 30.
		GrowAt( place.y + place.h, laid.growth );
	}
	return laid.shown;
}

void CPopUpBox::GrowAt( int below, int growth )
{
	for( vorn::ui::CWidget* child : myChildren )
	{
		if( child->GetRelativeRect().y >= below )
			child->MoveBy( 0, growth );
	}
	SetRect( vorn::CRect< int >( myRect.x, myRect.y, myRect.w, myRect.h + growth ) );

	// The card stays about its middle, and its hidden place as far off the
	// screen as before.
	const Position shown = myShownPosition;
	const Position hidden = myHiddenPosition;
	const float lowest = static_cast< float >( SCREEN_HEIGHT - SCREEN_MARGIN - myRect.h );
	// A card 300 high at y 234 growing by 40 goes to 214; one at y 10 would reach -10 and is held
	// at 8.
	myShownPosition.y = std::max( static_cast< float >( SCREEN_MARGIN ), std::min( shown.y - static_cast< float >( growth / 2 ), lowest ) );
	myHiddenPosition.y = hidden.y - static_cast< float >( growth );
	for( Position* place : { &myCurrentPosition, &myTargetPosition } )
	{
		// Compared with the old places: a resting box follows at once, while one in mid-slide
		// keeps its current place and only its target changes.
		if( *place == shown )
			*place = myShownPosition;
		else if( *place == hidden )
			*place = myHiddenPosition;
	}
	ApplyPosition();
}

int CPopUpBox::RoomToGrow() const
{
	return std::max( 0, SCREEN_HEIGHT - 2 * SCREEN_MARGIN - myRect.h );
}

} // end of namespace quillo
