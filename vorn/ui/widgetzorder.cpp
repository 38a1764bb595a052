/*
 * Keeps the z numbers of a widget tree, with lower numbers further in front. mySpan counts the z
 * values a widget and its descendants take, so siblings lie in blocks one after another. Restack
 * numbers the children from the back; RestackFrom adjusts siblings and ancestors after one child's
 * span changed.
 */
#include "vorn/ui/widgetzorder.h"

#include "vorn/ui/widget.h"

namespace vorn {
namespace ui {

void CWidgetZOrder::Shift(int d)
{
	if( d == 0 )
		return;
	myZ += d;
	myOwner->ApplyZ();
	for( CWidget* child : myOwner->myChildren )
		child->GetZOrder()->Shift( d );
}

void CWidgetZOrder::Restack(bool recurse, bool propagate)
{
	int c = myZ - 1;
	std::list< CWidget* >& children = myOwner->myChildren;
	for( std::list< CWidget* >::reverse_iterator i = children.rbegin(); i != children.rend(); ++i )
	{
		CWidgetZOrder* child = ( *i )->GetZOrder();
		// A child's span must be settled first, because the next sibling is placed by it.
		if( recurse )
			child->Restack( true, false );
		child->SetZ( c );
		c = child->GetZ() - child->GetSpan();
	}
	// With myZ 0 and two leaf children, the back one gets -1, the front one -2, c ends at -3 and
	// the span is 3.
	mySpan = myZ - c;

	if( propagate && myOwner->GetParent() )
		myOwner->GetParent()->GetZOrder()->RestackFrom( myOwner );
}

void CWidgetZOrder::RestackFrom(CWidget* child)
{
	CWidgetZOrder* record = this;
	while( record && child )
	{
		std::list< CWidget* >& children = record->myOwner->myChildren;
		std::list< CWidget* >::iterator at = children.begin();
		while( at != children.end() && *at != child )
			++at;

		// Siblings behind the child keep their z. If a child at -1 grows from span 1 to 3, the
		// sibling in front moves from -2 to -4.
		int c = child->GetZOrder()->GetZ() - child->GetZOrder()->GetSpan();
		if( at != children.end() )
		{
			// The siblings in front of the child lie before it in the list.
			while( at != children.begin() )
			{
				--at;
				CWidgetZOrder* sibling = ( *at )->GetZOrder();
				sibling->SetZ( c );
				c = sibling->GetZ() - sibling->GetSpan();
			}
		}
		record->mySpan = record->myZ - c;

		child = record->myOwner;
		CWidget* parent = child->GetParent();
		record = parent ? parent->GetZOrder() : nullptr;
	}
}

void CWidgetZOrder::SetSpan(int span, bool propagate)
{
	mySpan = span;
	if( propagate && myOwner->GetParent() )
		myOwner->GetParent()->GetZOrder()->RestackFrom( myOwner );
}

void CWidgetZOrder::MoveChildToFront(CWidget* child)
{
	std::list< CWidget* >& children = myOwner->myChildren;
	for( std::list< CWidget* >::iterator i = children.begin(); i != children.end(); ++i )
	{
		if( *i == child )
		{
			children.erase( i );
			children.push_front( child );
			// Reordering leaves the sum of the spans as it was, so the ancestors need no restack.
			Restack( false, false );
			return;
		}
	}
}

} // end of namespace ui
} // end of namespace vorn
