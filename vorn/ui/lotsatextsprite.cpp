/*
 * Shows a scrollable part of a text that a drawer paints into the sprite's own buffer. The scroll
 * value and the drawer's current text height give the view; the timed step lets the drawer skip an
 * unchanged view, while scrolling and resizing force it to paint.
 */
#include "vorn/ui/lotsatextsprite.h"

#include "vorn/gfx/gfx.h"
#include "vorn/ui/loglistenerforconsole.h"

namespace vorn {

CLotsATextSprite::CLotsATextSprite(int width, int height) :
	CSprite( Gfx::NewBuffer( width, height ) ),
	myDrawer( nullptr ),
	myScroll( 1.0f )
{
	Restart();
	SetInterval( REDRAW_INTERVAL );
	SetUseCamera( false );
}

CLotsATextSprite::~CLotsATextSprite()
{
}

CRect< int > CLotsATextSprite::GetViewRect() const
{
	const int w = myRect.w;
	const int h = myRect.h;
	const int span = ( myDrawer ? myDrawer->GetLineCount() : 0 ) - h;
	// A text of 1000 rows in a height of 200 leaves 800 to scroll, so 0.5 starts at row 400. A
	// text of 150 rows starts at -50 whatever the scroll value, which puts it at the bottom.
	const int y = span <= 0 ? span : static_cast< int >( myScroll * static_cast< float >( span ) );
	return CRect< int >( 0, y, w, h );
}

void CLotsATextSprite::SetScroll(float scroll)
{
	if( scroll == myScroll )
		return;
	myScroll = scroll;
	if( myDrawer && myImage && !myImage->IsNull() )
	{
		myDrawer->Draw( myImage, GetViewRect(), true );
		MakeDirty();
	}
}

void CLotsATextSprite::OnThreadStep()
{
	if( myDrawer == nullptr || myImage == nullptr || myImage->IsNull() )
		return;
	if( myDrawer->Draw( myImage, GetViewRect(), false ) )
		MakeDirty();
}

void CLotsATextSprite::Resize(int w, int h)
{
	if( myImage && w == myRect.w && h == myRect.h )
		return;

	MakeDirty();
	SetImage( Gfx::NewBuffer( w, h ) );
	SetUseCamera( false );
	// Forced, because the drawer compares views and not surfaces, and the new buffer has no text
	// yet.
	if( myDrawer && myImage && !myImage->IsNull() )
		myDrawer->Draw( myImage, GetViewRect(), true );
}

} // end of namespace vorn
