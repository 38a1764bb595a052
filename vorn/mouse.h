#ifndef VORN_MOUSE_H
#define VORN_MOUSE_H

#include <list>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/eventbridge.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/gfx/rect.h"

namespace vorn {

namespace math {

// Half-open: a rectangle of width or height 0 contains no point.
inline bool IsPointInsideRect(const CRect< int >& rect, int x, int y)
{
	return rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h;
}

} // end of namespace math

// Turns the pointer events of the event bridge into calls on mouseables.
// Global mouseables hear every event, wherever the pointer is. Hit-tested
// mouseables hear it only while the pointer lies inside their rectangle, in
// order of registration, until one swallows it; the last swallowing one under
// the pointer is told when the pointer leaves it, and the one that swallowed
// a press always hears the release.
//
// A gesture (a stroke, a drag) lasts from a press to its release. When
// something takes the pointer from the scene while a button is held (a menu,
// a pop-up or a pause comes over it, or the window loses the focus), the
// release may never reach the scene, and the gesture would go on with no
// button held; EndGestures ends it there instead.
class CMouse : public CStaticSingleton< CMouse >, public IMouseListener, public IMouseableRegistry, public IWindowListener
{
public:
	CMouse();
	~CMouse() override;

	// No check for duplicates: an object added twice is called twice.
	void AddMouseable(IMouseable* object) override;
	// Removes it from both lists and forgets it as pressed, hovered or being
	// called.
	void RemoveMouseable(IMouseable* object) override;
	void AddGlobalMouseable(IMouseable* object) override;
	void RemoveGlobalMouseable(IMouseable* object) override;
	int GetMouseX() const override { return myX; }
	int GetMouseY() const override { return myY; }

	void HideCursor();
	void ShowCursor();

	void OnMouseMove(int x, int y) override;
	void OnMouseRelativeMove(int dx, int dy) override;
	void OnMouseButtonDown(int button) override;
	void OnMouseButtonUp(int button) override;

	// Every button still held is released to the global mouseables (the
	// scenes that draw and drag), as the player's release would; the
	// player's own release of it, when it comes, is not delivered again. A
	// hit-tested mouseable that a press made the pressed one hears no
	// release, so a button pressed when the pointer was taken clicks
	// nothing. Nothing happens while no button is held.
	void EndGestures();
	// The buttons pressed and not yet released, as bits.
	int GetHeldButtons() const { return myHeldButtons; }

	// The window losing the focus takes the pointer.
	void OnResize(int width, int height) override {}
	void OnFocus(bool focused) override;

	// A list that mouseables may change while it is being walked: an entry
	// removed during a walk is only emptied and is dropped once no walk is
	// under way, so the walk neither calls it again nor loses its place.
	class CMouseableList
	{
	public:
		typedef std::list< IMouseable* >::iterator Iterator;

		CMouseableList() : myCount( 0 ), myWalks( 0 ), myHasHoles( false ) {}

		void Add(IMouseable* object);
		// The first occurrence; false when there is none.
		bool Remove(IMouseable* object);
		void Clear();
		bool IsEmpty() const { return myCount == 0; }

		// Entries may be null while a walk is under way; callers skip them.
		Iterator Begin() { return myEntries.begin(); }
		Iterator End() { return myEntries.end(); }
		void BeginWalk() { ++myWalks; }
		void EndWalk();

	private:
		std::list< IMouseable* > myEntries;
		int myCount;
		int myWalks;
		bool myHasHoles;
	};

private:
	// Keeps a list's entries in place for the length of one walk.
	class CWalk
	{
	public:
		explicit CWalk(CMouseableList& list) : myList( list ) { myList.BeginWalk(); }
		~CWalk() { myList.EndWalk(); }

	private:
		CMouseableList& myList;
	};

	// Hands a pointer move to every global mouseable.
	template <class Deliver>
	void MoveToGlobals(Deliver deliver);
	// Offers a button to the global mouseables; the walk ends when one of
	// them is removed from the mouse while it is being called.
	void ButtonToGlobals(int button, bool down);
	// Hands an event to the mouseables under (x, y), front first, up to the
	// first that stops events, which it answers. One removed from the mouse
	// while it handles the event is asked nothing more; heard runs for each
	// one that stayed.
	template <class Deliver, class Heard>
	IMouseable* EventToHits(int x, int y, Deliver deliver, Heard heard);

	CMouseableList myHitList;
	CMouseableList myGlobalList;
	IMouseable* myPressed;
	IMouseable* myHovered;
	IMouseable* myCurrent;
	// The object being called when EndGestures began, while it runs.
	IMouseable* mySuspended;
	int myX;
	int myY;
	int myHeldButtons;
	// Buttons whose gesture EndGestures ended while they were held: their
	// release has been delivered already.
	int myEndedButtons;
};

} // end of namespace vorn

#endif
