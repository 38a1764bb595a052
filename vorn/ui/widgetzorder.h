#ifndef VORN_UI_WIDGETZORDER_H
#define VORN_UI_WIDGETZORDER_H

namespace vorn {
namespace ui {

class CWidget;

// The depth of a widget and of its subtree. Lower z is in front; a widget's
// subtree occupies the span values just below its own z, the first child
// (the frontmost) taking the lowest. Trees may reach negative z.
class CWidgetZOrder
{
public:
	enum { DEFAULT_Z = 25 };

	explicit CWidgetZOrder(CWidget* owner) : myZ( DEFAULT_Z ), mySpan( 1 ), myOwner( owner ) {}

	int GetZ() const { return myZ; }
	int GetSpan() const { return mySpan; }

	// Moves the whole subtree by d and re-applies every sprite's z.
	void Shift(int d);
	void SetZ(int z) { Shift( z - myZ ); }
	// Lays the children out below this z, back to front.
	void Restack(bool recurse, bool propagate);
	// Lays out the siblings in front of the child, then does the same one
	// level up, to the root.
	void RestackFrom(CWidget* child);
	void SetSpan(int span, bool propagate);
	void MoveChildToFront(CWidget* child);

private:
	int myZ;
	int mySpan;
	CWidget* myOwner;
};

} // end of namespace ui
} // end of namespace vorn

#endif
