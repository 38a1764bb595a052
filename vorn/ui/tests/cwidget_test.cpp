/*
 * Builds small widget trees, puts them through the widget calls and deletes them again.
 * RunWidgetTests runs the groups in order: creation, geometry, depth order, layout expressions and
 * events. The trees are made of testers whose constructor and destructor keep a shared live count
 * and whose handlers note the events that reach them. The event group also works on the desktop
 * singleton, so it has to put the desktop's size back when it is done.
 */
#include "vorn/ui/tests/cwidget_test.h"

#include "vorn/tester/testtable.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"

namespace vorn {
namespace ui {
namespace test {

int CWidgetTester::ourLiveCount = 0;

CWidgetTester::CWidgetTester(CWidget* parent, const CRect< int >& rect, bool relativeToParent, int value_) :
	CWidget( parent, rect, relativeToParent, "", "" ),
	value( value_ ),
	lastKind( 0 ),
	previousKind( 0 )
{
	// The count is shared by the testers and drops again in the destructor, so a tree deleted as a
	// whole brings it back to its value before the tree was built.
	++ourLiveCount;
}

CWidgetTester::~CWidgetTester()
{
	--ourLiveCount;
}

namespace {

// The four numbers are x, y, width and height.
typedef CRect< int > R;

// Covers a wide tree, one root with eight children, and a deep one, a chain nine widgets long.
// Deleting the root is enough for both, since a widget deletes its children.
void TestWidgetCreation()
{
	delete new CWidgetTester( nullptr, R( 0, 0, 0, 0 ), false );

	CWidgetTester* root = new CWidgetTester( nullptr, R( 0, 0, 0, 0 ), false );
	for( int i = 0; i < 8; ++i )
		new CWidgetTester( root, R( 0, 0, 0, 0 ), false );
	delete root;

	root = new CWidgetTester( nullptr, R( 0, 0, 0, 0 ), false );
	CWidget* parent = root;
	// The newest widget becomes the next parent, which makes a chain instead of siblings.
	for( int i = 0; i < 8; ++i )
		parent = new CWidgetTester( parent, R( 0, 0, 0, 0 ), false );
	delete root;
}

void TestWidgetGeometry()
{
	delete new CWidgetTester( nullptr, R( 0, 1, 2, 3 ), false );

	// With absolute rectangles the child stays at 11, 12. It ends at 24, 26, and the grandchild
	// (21 + 3, 22 + 4) ends at that same corner.
	CWidgetTester* r = new CWidgetTester( nullptr, R( 10, 10, 20, 20 ), false );
	CWidgetTester* child = new CWidgetTester( r, R( 11, 12, 13, 14 ), false );
	new CWidgetTester( child, R( 21, 22, 3, 4 ), false );
	delete r;

	// A relative rectangle has the parent's position added: 1, 2 under a parent at 10, 10 becomes
	// 11, 12.
	r = new CWidgetTester( nullptr, R( 10, 10, 20, 20 ), false );
	new CWidgetTester( r, R( 1, 2, 13, 14 ), true );
	delete r;

	CWidgetTester* h = new CWidgetTester( nullptr, R( 10, 10, 20, 20 ), false );
	new CWidgetTester( h, R( 1, 2, 13, 14 ), true );
	// Going to 0, 0 is a move by -10, -10 that takes the child from 11, 12 to 1, 2. The move by 5,
	// 5 then puts it at 6, 7.
	h->SetPosition( 0, 0 );
	h->MoveBy( 5, 5 );
	delete h;

	// The parent's width and height grow and shrink apart and together while its children are in
	// the default LAYOUT_SCALE mode. The child v is also resized by itself in between, so later
	// parent sizes start from a changed child.
	CWidgetTester* t = new CWidgetTester( nullptr, R( 0, 0, 100, 1000 ), false );
	t->Resize( 1000, 10000 );
	CWidgetTester* v = new CWidgetTester( t, R( 0, 0, 10, 11 ), true );
	v->Resize( 100, 1000 );
	t->Resize( 1000, 100 );
	v->Resize( 100, 100 );
	t->Resize( 100, 100 );
	t->Resize( 100, 1000 );
	t->Resize( 1000, 1000 );
	// Touches the parent's far corner: 900 + 100 and 100 + 900 are both 1000.
	new CWidgetTester( t, R( 900, 100, 100, 900 ), true );
	t->Resize( 100, 100 );
	new CWidgetTester( v, R( 1, 2, 3, 4 ), true );
	t->Resize( 1000, 1000 );
	delete t;
}

void TestWidgetDepthOrder()
{
	const R unit( 0, 0, 1, 1 );
	CWidgetTester* root = new CWidgetTester( nullptr, unit, false );
	CWidgetTester* a = new CWidgetTester( root, unit, false );
	new CWidgetTester( root, unit, false );
	new CWidgetTester( a, unit, false );
	delete root;

	CWidgetTester* c = new CWidgetTester( nullptr, unit, false );
	// A first child that goes at once makes the parent restack an empty list.
	delete new CWidgetTester( c, unit, false );
	CWidgetTester* g = new CWidgetTester( c, unit, false );
	new CWidgetTester( c, unit, false );
	new CWidgetTester( g, unit, false );
	// Takes a child with a child of its own out from behind a sibling that stays.
	delete g;
	delete c;

	CWidgetTester* o = new CWidgetTester( nullptr, unit, false );
	CWidgetTester* u = new CWidgetTester( o, unit, false );
	CWidgetTester* v = new CWidgetTester( o, unit, false );
	// New children enter at the front, so v covers u until this call. The second call meets a
	// widget that is already frontmost.
	u->BringToFront();
	u->BringToFront();
	v->BringToFront();
	CWidgetTester* uChild = new CWidgetTester( u, unit, false );
	uChild->BringToFront();
	u->BringToFront();
	// A root has no parent to reorder it, so this call changes nothing.
	o->BringToFront();
	delete o;
}

void TestWidgetLayoutExpressions()
{
	CWidgetTester* w = new CWidgetTester( nullptr, R( 0, 0, 100, 100 ), false );
	CWidgetTester* child = new CWidgetTester( w, R( 1, 2, 3, 4 ), false );
	// Under a parent of 0, 0, 100, 100 this works out to 10, 11, 10, 10. The next two calls centre
	// the child: 45, 45 at size 10, then 5, 5 at size 90.
	child->SetGeometry( "parent.x + 10", "parent.y + 11", "parent.w / 10", "parent.h / 10" );
	child->SetGeometry( "parent.x + (parent.w / 2 - 5)", "parent.y + (parent.h / 2 - 5)", "10", "10" );
	child->SetGeometry( "parent.x + ( parent.w / 2 - ( parent.w * 0.9 / 2 ) )", "parent.y + ( parent.h / 2 - ( parent.h * 0.9 / 2 ) )", "parent.w * 0.9", "parent.h * 0.9" );
	// These expressions stay in force for the moves and sizes below. For a parent of 10 by 10 they
	// work out to a size of 7 by 6.
	child->SetGeometry( "parent.x + 1", "parent.y + 2", "parent.w - 3", "parent.h - 4" );
	w->SetPosition( 10, 10 );
	w->MoveBy( 1, 2 );
	w->SetPosition( 0, 1 );
	w->SetPosition( 10, 10 );
	w->Resize( 10, 10 );
	w->Resize( 100, 10 );
	w->Resize( 10, 100 );
	w->Resize( 100, 100 );
	delete w;
}

// The event lives on the stack, so it is valid just for the length of the OnEvent call.
void Send(CWidget* target, int kind, int x, int y, int buttons)
{
	CMouseEvent event( kind, x, y, buttons, nullptr );
	target->OnEvent( &event );
}

void TestWidgetEvents()
{
	CWidgetTester* root = new CWidgetTester( nullptr, R( 0, 0, 100, 100 ), false );
	Send( root, EVENT_MOUSE_BUTTON_DOWN, 10, 10, 1 );
	Send( root, EVENT_MOUSE_BUTTON_UP, 10, 10, 1 );
	Send( root, EVENT_MOUSE_MOVE, 10, 10, 1 );
	delete root;

	// Three nested widgets with values 0, 1 and 2. The point 5, 5 lies in a alone, 10, 10 is the
	// corner of b, and 20, 20 is the corner of c.
	CWidgetTester* a = new CWidgetTester( nullptr, R( 0, 0, 100, 100 ), false );
	CWidgetTester* b = new CWidgetTester( a, R( 10, 10, 80, 80 ), false, 1 );
	CWidgetTester* c = new CWidgetTester( b, R( 20, 20, 10, 10 ), false, 2 );
	Send( a, EVENT_MOUSE_MOVE, 5, 5, 0 );
	Send( a, EVENT_MOUSE_MOVE, 10, 10, 0 );
	Send( a, EVENT_MOUSE_MOVE, 20, 20, 0 );
	Send( a, EVENT_MOUSE_MOVE, 5, 5, 0 );
	// The loop counts through the event kinds, so it relies on their constants running without a
	// gap from move to enter. With them ignored, c lets the events at 20, 20 go on to what lies
	// behind it.
	for( int kind = EVENT_MOUSE_MOVE; kind <= EVENT_MOUSE_ENTER; ++kind )
		c->SetEventIgnored( kind, true );
	Send( a, EVENT_MOUSE_MOVE, 20, 20, 0 );
	Send( a, EVENT_MOUSE_BUTTON_DOWN, 20, 20, 0 );
	for( int kind = EVENT_MOUSE_MOVE; kind <= EVENT_MOUSE_ENTER; ++kind )
		c->SetEventIgnored( kind, false );
	Send( a, EVENT_MOUSE_MOVE, 20, 20, 0 );
	delete a;

	CDesktopWidget* desktop = CDesktopWidget::GetSingleton();
	// The desktop is shared beyond this test, so its rectangle is kept to restore the size at the
	// end.
	const CRect< int > saved = desktop->GetRect();
	desktop->Resize( 500, 500 );

	CWidgetTester* d = new CWidgetTester( desktop, R( 0, 0, 100, 100 ), false );
	// Widgets ignore focus events from construction on. They must be let in before the tester can
	// note them.
	d->SetEventIgnored( EVENT_FOCUS_GAINED, false );
	d->SetEventIgnored( EVENT_FOCUS_LOST, false );
	Send( desktop, EVENT_MOUSE_MOVE, 5, 5, 0 );
	Send( desktop, EVENT_MOUSE_BUTTON_DOWN, 10, 10, 1 );
	// The point 101, 101 is outside d, which is 100 wide and high, but inside the desktop of 500
	// by 500.
	Send( desktop, EVENT_MOUSE_BUTTON_DOWN, 101, 101, 1 );
	// Goes while it may still be hovered or focused. The events sent next must not reach the
	// deleted widget.
	delete d;
	Send( desktop, EVENT_MOUSE_MOVE, 5, 5, 0 );
	Send( desktop, EVENT_MOUSE_BUTTON_DOWN, 10, 10, 1 );

	CWidgetTester* e = new CWidgetTester( desktop, R( 0, 0, 100, 100 ), false );
	CWidgetTester* f = new CWidgetTester( e, R( 10, 10, 50, 50 ), false );
	f->SetEventIgnored( EVENT_FOCUS_GAINED, false );
	f->SetEventIgnored( EVENT_FOCUS_LOST, false );
	// The presses go to e, to f inside it, and back to e, so the focus enters and leaves a nested
	// widget. Of the two, f alone has its focus events let in.
	Send( desktop, EVENT_MOUSE_BUTTON_DOWN, 5, 5, 1 );
	Send( desktop, EVENT_MOUSE_BUTTON_DOWN, 11, 11, 1 );
	Send( desktop, EVENT_MOUSE_BUTTON_DOWN, 5, 5, 1 );

	desktop->Resize( saved.w, saved.h );
	delete e;
}

} // end of anonymous namespace

int RunWidgetTests()
{
	// Testers have no sprite file, so no image load is tried or logged.
	TestWidgetCreation();
	TestWidgetGeometry();
	TestWidgetDepthOrder();
	TestWidgetLayoutExpressions();
	TestWidgetEvents();

	// Comes last because root testers take the default adapter in their constructor and hand it
	// down to their children. The testers of the groups above are deleted by now.
	CWidgetSpriteAdapter::FreeDefault();
	return 0;
}

namespace {

VORN_REGISTER_TEST( "CWidgetTest", &RunWidgetTests );

} // end of anonymous namespace

} // end of namespace test
} // end of namespace ui
} // end of namespace vorn
