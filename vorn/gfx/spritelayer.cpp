/*
 * Keeps shown children in one list sorted by z and moves them to a second list while they are
 * hidden. Adding, removing, hiding or showing a child erases the shown sprites from the front down
 * to its place and raises the redraw mark as deep as repainting is needed. RedrawOn later walks
 * the other way, from back to front, and draws from that mark on. Erasing has to come before the
 * shown list changes, because it follows the old stacking.
 */
#include "vorn/gfx/spritelayer.h"

#include <algorithm>

namespace vorn {

CSpriteLayer::CSpriteLayer() : myTarget( nullptr ), myRedrawMark( 0 )
{
}

CSpriteLayer::~CSpriteLayer()
{
	LetGoOfChildren( this );
}

void CSpriteLayer::LetGoOfChildren(const CSpriteLayer* owner)
{
	// Swapping the list out first means the loop runs over a local one, so nothing SetParent does
	// to myChildren can break the iteration.
	std::list< CSprite* > children;
	children.swap( myChildren );
	for( CSprite* child : children )
		child->SetParent( nullptr );

	for( CSprite* child : myHiddenChildren )
		child->ForgetLayer( owner );
	myHiddenChildren.clear();
}

void CSpriteLayer::Erase(CSprite* child)
{
	child->EraseFrom( myTarget );
}

bool CSpriteLayer::EraseDownTo(CSprite* child, CSprite** before)
{
	*before = nullptr;
	for( CSprite* current : myChildren )
	{
		// Erased before the comparison, so child itself goes too. When child is not in the list,
		// every shown child has been erased.
		Erase( current );
		if( current == child )
			return true;
		*before = current;
	}
	return false;
}

void CSpriteLayer::Insert(CSprite* child)
{
	std::list< CSprite* >::iterator i = myChildren.begin();
	for( ; i != myChildren.end(); ++i )
	{
		// Stopping at an equal z puts the new child ahead of its equals, so it is drawn after them
		// and lies on top. With z 1, 3, 5 a new 3 erases only the 1 and goes in before the old 3.
		if( ( *i )->GetZ() >= child->GetZ() )
			break;
		Erase( *i );
	}
	myChildren.insert( i, child );
}

void CSpriteLayer::AddChild(CSprite* child)
{
	if( child == nullptr )
		return;
	MakeDirty();
	Insert( child );
	myRedrawMark = std::max( myRedrawMark, child->GetZ() );
}

void CSpriteLayer::RemoveChild(CSprite* child)
{
	MakeDirty();
	myHiddenChildren.remove( child );
	if( std::find( myChildren.begin(), myChildren.end(), child ) == myChildren.end() )
		return;

	CSprite* before = nullptr;
	EraseDownTo( child, &before );
	// With nothing in front of child, no other sprite lost its picture and the mark can stay.
	if( before )
		myRedrawMark = std::max( myRedrawMark, before->GetZ() );
	myChildren.remove( child );
}

void CSpriteLayer::HideChild(CSprite* child)
{
	MakeDirty();
	std::list< CSprite* >::iterator found = std::find( myChildren.begin(), myChildren.end(), child );
	if( found != myChildren.end() )
	{
		CSprite* before = nullptr;
		EraseDownTo( child, &before );
		myRedrawMark = std::max( myRedrawMark, before ? before->GetZ() : child->GetZ() );
		myChildren.erase( found );
	}
	myHiddenChildren.push_back( child );
}

void CSpriteLayer::ShowChild(CSprite* child)
{
	MakeDirty();
	std::list< CSprite* >::iterator found = std::find( myHiddenChildren.begin(), myHiddenChildren.end(), child );
	if( found == myHiddenChildren.end() )
		return;

	myHiddenChildren.erase( found );
	Insert( child );
	myRedrawMark = std::max( myRedrawMark, child->GetZ() );
}

void CSpriteLayer::OnChildDirty(CSprite* child)
{
	MakeDirty();
	if( std::find( myChildren.begin(), myChildren.end(), child ) == myChildren.end() )
	{
		// A child outside the shown list gives no place to stop at, so everything is erased and
		// the mark goes to the last child's z, the deepest.
		for( CSprite* current : myChildren )
			Erase( current );
		if( !myChildren.empty() )
			myRedrawMark = myChildren.back()->GetZ();
		return;
	}

	if( child->GetZ() < myRedrawMark )
		Erase( child );
	CSprite* before = nullptr;
	EraseDownTo( child, &before );
	myRedrawMark = std::max( myRedrawMark, child->GetZ() );
}

void CSpriteLayer::OnZChanged(int z)
{
	MakeDirty();
	for( CSprite* current : myChildren )
	{
		if( current->GetZ() > z )
			break;
		Erase( current );
	}
	myRedrawMark = std::max( myRedrawMark, z );
}

void CSpriteLayer::SortChildren()
{
	// std::list::sort is stable: equal z keep their order.
	myChildren.sort( []( const CSprite* a, const CSprite* b ) { return a->GetZ() < b->GetZ(); } );
}

bool CSpriteLayer::RedrawOn(CSprite* target)
{
	if( myChildren.empty() )
		return false;

	for( std::list< CSprite* >::reverse_iterator i = myChildren.rbegin(); i != myChildren.rend(); ++i )
	{
		// With z 1, 3, 5 and a mark of 3, the 5 is skipped, then 3 and 1 are drawn and the mark
		// ends at 1. The step down to 0 below the loop keeps the next pass from drawing them
		// again.
		if( ( *i )->GetZ() <= myRedrawMark )
		{
			( *i )->RedrawOn( target );
			myRedrawMark = ( *i )->GetZ();
		}
	}
	myRedrawMark -= 1;
	myDirtyReported = false;
	return true;
}

} // end of namespace vorn
