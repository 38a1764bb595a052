/*
 * Draws each frame either in full or only for children whose depth is at most myRedrawMark. Update
 * chooses: a changed screen or a forced redraw leads to DrawAll, anything else to RedrawDirty.
 * Both walk the children from the back of the list and report each one's dirty rectangles before
 * redrawing it.
 */
#include "vorn/gfx/screenlayerdirtyrects.h"

#include "vorn/gfx/gfx.h"
#include "vorn/log.h"

namespace vorn {

CScreenLayerDirtyRects::CScreenLayerDirtyRects() : myForceRedraw( false ), myScreen( Gfx::GetScreen() )
{
	myTarget = new CScreenSprite( myScreen );
}

CScreenLayerDirtyRects::~CScreenLayerDirtyRects()
{
	delete myTarget;
	myTarget = nullptr;
}

void CScreenLayerDirtyRects::ReportDirtyRects(CSprite* sprite)
{
	for( int i = 0; i < sprite->GetDirtyRectCount(); ++i )
		myScreen->AddDirtyRect( sprite->GetDirtyRect( i ) );
}

void CScreenLayerDirtyRects::RemoveSprite(CSprite* sprite)
{
	myScreen->AddDirtyRect( myScreen->GetRect() );
	CSpriteLayer::RemoveChild( sprite );
}

void CScreenLayerDirtyRects::HideSprite(CSprite* sprite)
{
	myScreen->AddDirtyRect( myScreen->GetRect() );
	CSpriteLayer::HideChild( sprite );
}

bool CScreenLayerDirtyRects::RedrawDirty(CSprite* target)
{
	if( myChildren.empty() || myRedrawMark < myChildren.front()->GetZ() )
		return false;

	// With depths 1, 5, 9 and a mark of 5, the child at 9 is skipped, 5 and 1 are drawn, and the
	// mark ends at 0, below the front child, so the next call returns false at once.
	for( std::list< CSprite* >::reverse_iterator i = myChildren.rbegin(); i != myChildren.rend(); ++i )
	{
		CSprite* child = *i;
		if( child->GetZ() <= myRedrawMark )
		{
			ReportDirtyRects( child );
			child->RedrawOn( target );
			myRedrawMark = child->GetZ();
		}
	}
	myRedrawMark -= 1;
	return true;
}

bool CScreenLayerDirtyRects::DrawAll(CSprite* target)
{
	*CLog::GetSingleton() << "drawing all" << std::endl;
	if( myChildren.empty() )
		return false;

	// Dirtying the deepest child erases every child.
	OnSpriteDirty( myChildren.back() );
	for( std::list< CSprite* >::reverse_iterator i = myChildren.rbegin(); i != myChildren.rend(); ++i )
	{
		ReportDirtyRects( *i );
		( *i )->RedrawOn( target );
		myRedrawMark = ( *i )->GetZ();
	}
	myRedrawMark -= 1;
	return true;
}

void CScreenLayerDirtyRects::Update()
{
	myScreen = Gfx::GetScreen();
	// The cast holds because the constructor makes myTarget a CScreenSprite and SetTargetSprite
	// ignores its argument.
	CScreenSprite* target = static_cast< CScreenSprite* >( myTarget );
	if( target->GetRect() != myScreen->GetRect() || target->GetImageOf( target ) != myScreen || myForceRedraw )
	{
		myForceRedraw = false;
		target->Retarget( myScreen );
		DrawAll( target );
	}
	else
	{
		RedrawDirty( target );
	}
}

void CScreenLayerDirtyRects::DetachSprites(CSpriteLayer* layer)
{
	LetGoOfChildren( layer );
}

} // end of namespace vorn
