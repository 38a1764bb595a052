#include "quillo_full/popupbox.h"

namespace quillo {

CPopUpBox::CPopUpBox( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& name,
	const std::string& backgroundFile, const Position& shown, const Position& hidden ) :
	IPopUpWindow( shown, hidden ),
	vorn::ui::CWidget( parent, rect, false, name, backgroundFile ),
	mySpriteAdapterOfBox( SPRITE_Z_OFFSET, true )
{
	SetSpriteAdapter( &mySpriteAdapterOfBox );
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

void CPopUpBox::SetChildText( vorn::ui::CWidget* child, const std::string& text )
{
	if( child != nullptr )
		child->GetSpriteAdapter()->SetText( child->GetSprite(), text );
}

} // end of namespace quillo
