/*
 * Checks how widgets keep their rectangles, depth, child lists and sprites in step while they are
 * moved, resized, reparented and deleted, and how layout formulas become pixel values. The tests
 * build small trees: the children are allocated with new and belong to their parent, so the end of
 * the root ends the whole tree. A new child goes to the front of its parent's list, and that order
 * decides both depth and search results. The expression tests call the geometry functions
 * directly, while the layout tests reach formulas through SetGeometry and a Resize of the parent.
 */
#include <gtest/gtest.h>

#include <climits>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetgeometry.h"

namespace vorn {
namespace test {
namespace {

using ui::CWidget;
typedef CRect< int > R;

class WidgetTest : public CUiTest {};

TEST_F(WidgetTest, RelativeChildIsPlacedFromItsParent)
{
	CWidget root( nullptr, R( 10, 10, 100, 100 ), false, "root", "" );
	// The fourth argument makes the rectangle relative: (1, 2) from a parent at (10, 10) lands on
	// (11, 12), the same place that the absolute sibling names outright.
	CWidget* relative = new CWidget( &root, R( 1, 2, 5, 5 ), true, "", "" );
	CWidget* absolute = new CWidget( &root, R( 11, 12, 5, 5 ), false, "", "" );
	EXPECT_EQ( R( 11, 12, 5, 5 ), relative->GetRect() );
	EXPECT_EQ( R( 11, 12, 5, 5 ), absolute->GetRect() );
	EXPECT_EQ( R( 1, 2, 5, 5 ), relative->GetRelativeRect() );
}

TEST_F(WidgetTest, MovesCarryChildrenAndClampedMovesChangeNothing)
{
	ui::CDesktopWidget* desktop = Desktop();
	CWidget* window = new CWidget( desktop, R( 0, 0, 100, 100 ), false, "", "" );
	CWidget* child = new CWidget( window, R( 10, 10, 5, 5 ), false, "", "" );

	window->MoveBy( 30, 40 );
	EXPECT_EQ( R( 30, 40, 100, 100 ), window->GetRect() );
	EXPECT_EQ( R( 40, 50, 5, 5 ), child->GetRect() );

	// From (0, 0) a move by (-5, -5) would leave the desktop, so the window stays. The child must
	// stay at (10, 10) too: passing on the requested move instead of the one really made would put
	// it at (5, 5).
	window->SetPosition( 0, 0 );
	window->MoveBy( -5, -5 );
	EXPECT_EQ( R( 0, 0, 100, 100 ), window->GetRect() );
	EXPECT_EQ( R( 10, 10, 5, 5 ), child->GetRect() );
}

TEST_F(WidgetTest, ChildThatGoesWhileItMovesLeavesTheOthersMoving)
{
	// A child that deletes itself from inside the calls a parent makes on its children. The
	// parent's loop must therefore not touch a child, or a list position that depends on it, after
	// the call returns.
	struct CLeaving : public CWidget
	{
		explicit CLeaving(CWidget* parent) : CWidget( parent, R( 10, 10, 5, 5 ), false, "", "" ) {}
		void MoveBy(const ui::CPoint&) override { delete this; }
		void OnParentResized(const R&) override { delete this; }
	};
	// The newest child is first, so the list reads leaving, first, leaving, last. Each ordinary
	// child thus comes right after one that vanishes, and a loop that loses its place would skip
	// it.
	CWidget root( nullptr, R( 0, 0, 100, 100 ), false, "", "" );
	CWidget* last = new CWidget( &root, R( 10, 10, 5, 5 ), false, "", "" );
	new CLeaving( &root );
	CWidget* first = new CWidget( &root, R( 10, 10, 5, 5 ), false, "", "" );
	new CLeaving( &root );

	root.MoveBy( 3, 4 );
	ASSERT_EQ( 2u, root.GetChildren().size() );
	EXPECT_EQ( R( 13, 14, 5, 5 ), first->GetRect() );
	EXPECT_EQ( R( 13, 14, 5, 5 ), last->GetRect() );

	new CLeaving( &root );
	root.Resize( 200, 200 );
	ASSERT_EQ( 2u, root.GetChildren().size() );
	// The root is now at (3, 4) and doubles in size. The offset of 10 becomes 20 and the size 5
	// becomes 10, which gives x = 3 + 20 and y = 4 + 20.
	EXPECT_EQ( R( 23, 24, 10, 10 ), first->GetRect() );
	EXPECT_EQ( R( 23, 24, 10, 10 ), last->GetRect() );
}

TEST_F(WidgetTest, DeletingARootDeletesItsSubtree)
{
	// Counts the live instances through a counter owned by the test, which has to outlive the
	// widgets because the destructor writes to it.
	struct CCounted : public CWidget
	{
		CCounted(CWidget* parent, int* count) : CWidget( parent, R(), false, "", "" ), myCount( count ) { ++*myCount; }
		~CCounted() override { --*myCount; }
		int* myCount;
	};
	int live = 0;
	CCounted* root = new CCounted( nullptr, &live );
	CCounted* a = new CCounted( root, &live );
	new CCounted( a, &live );
	new CCounted( root, &live );
	EXPECT_EQ( 4, live );
	// Deleting a takes its own child along, so the count drops by two, and a also leaves the
	// root's list, where one child remains.
	delete a;
	EXPECT_EQ( 2, live );
	EXPECT_EQ( 1u, root->GetChildren().size() );
	delete root;
	EXPECT_EQ( 0, live );
}

TEST_F(WidgetTest, DepthOrderPlacesSubtreesBelowTheirParent)
{
	CWidget root( nullptr, R( 0, 0, 1, 1 ), false, "", "" );
	CWidget* a = new CWidget( &root, R( 0, 0, 1, 1 ), false, "", "" );
	CWidget* b = new CWidget( &root, R( 0, 0, 1, 1 ), false, "", "" );
	CWidget* a1 = new CWidget( a, R( 0, 0, 1, 1 ), false, "", "" );

	// Depth counts down from 25 at a root without a parent. The subtree of a is numbered
	// completely before its sibling b, so a1 gets 23 and b 22. A span counts the widget itself and
	// its descendants: 4 for the root, 2 for a.
	EXPECT_EQ( 25, root.GetZ() );
	EXPECT_EQ( 24, a->GetZ() );
	EXPECT_EQ( 23, a1->GetZ() );
	EXPECT_EQ( 22, b->GetZ() );
	EXPECT_EQ( 4, root.GetZOrder()->GetSpan() );
	EXPECT_EQ( 2, a->GetZOrder()->GetSpan() );
}

TEST_F(WidgetTest, BringToFrontGivesTheLowestZAndKeepsTheSpan)
{
	CWidget root( nullptr, R( 0, 0, 1, 1 ), false, "", "" );
	CWidget* first = new CWidget( &root, R(), false, "", "" );
	CWidget* second = new CWidget( &root, R(), false, "", "" );
	CWidget* third = new CWidget( &root, R(), false, "", "" );
	const int span = root.GetZOrder()->GetSpan();

	// The first child created is last in the list, so it has the longest way to go. Reordering
	// adds no widget, hence the span must not change.
	first->BringToFront();
	EXPECT_EQ( first, root.GetChildren().front() );
	EXPECT_LT( first->GetZ(), second->GetZ() );
	EXPECT_LT( first->GetZ(), third->GetZ() );
	EXPECT_EQ( span, root.GetZOrder()->GetSpan() );
}

TEST_F(WidgetTest, ChildSpritesTakeTheirDepthWhenAdded)
{
	CWidget root( nullptr, R( 0, 0, 10, 10 ), false, "", "" );
	CWidget* child = new CWidget( nullptr, R( 0, 0, 10, 10 ), false, "", "" );
	CAnimationProbe* sprite = GiveProbe( child );
	// Without a parent the child is a root itself and its sprite sits at 25. SetParent has to
	// renumber the child and hand the new depth on to the sprite it already shows.
	EXPECT_EQ( 25, sprite->GetZ() );
	child->SetParent( &root );
	EXPECT_EQ( 24, sprite->GetZ() );
}

TEST_F(WidgetTest, AdapterOffsetLiftsTheSprite)
{
	// Declared before the root, so that it is destroyed after the widget that was given its
	// address. The offset is added to the widget's depth: 25 - 40 = -15.
	ui::CWidgetSpriteAdapter lifted( -40, true );
	CWidget root( nullptr, R( 0, 0, 10, 10 ), false, "", "" );
	CAnimationProbe* sprite = GiveProbe( &root );
	root.SetSpriteAdapter( &lifted );
	EXPECT_EQ( -15, sprite->GetZ() );
}

TEST_F(WidgetTest, IgnoredKindsAreListedOnce)
{
	CWidget widget;
	EXPECT_TRUE( widget.IsEventIgnored( ui::EVENT_FOCUS_GAINED ) );
	EXPECT_TRUE( widget.IsEventIgnored( ui::EVENT_FOCUS_LOST ) );
	widget.SetEventIgnored( ui::EVENT_FOCUS_GAINED, false );
	EXPECT_FALSE( widget.IsEventIgnored( ui::EVENT_FOCUS_GAINED ) );
	widget.SetEventIgnored( ui::EVENT_FOCUS_GAINED, true );
	// Ignoring a kind twice must not store it twice, or the single removal that follows would
	// leave one entry behind and the event would still be ignored.
	widget.SetEventIgnored( ui::EVENT_FOCUS_GAINED, true );
	widget.SetEventIgnored( ui::EVENT_FOCUS_GAINED, false );
	EXPECT_FALSE( widget.IsEventIgnored( ui::EVENT_FOCUS_GAINED ) );
}

TEST_F(WidgetTest, FindByNameSearchesDepthFirst)
{
	CWidget root( nullptr, R( 0, 0, 100, 100 ), false, "root", "" );
	CWidget* a = new CWidget( &root, R( 0, 0, 50, 50 ), false, "a", "" );
	CWidget* deep = new CWidget( a, R( 0, 0, 10, 10 ), false, "x", "" );
	new CWidget( &root, R( 0, 0, 50, 50 ), false, "x", "" );
	// The later child is first in the list, so its "x" is found first.
	EXPECT_NE( deep, root.FindByName( "x" ) );
	EXPECT_EQ( a, root.FindByName( "a" ) );
	// Names are compared with case. In the point lookups, (60, 60) lies outside both 50 by 50
	// children, so the root itself is the deepest hit, and x = 100 is already outside a root of
	// width 100.
	EXPECT_EQ( nullptr, root.FindByName( "X" ) );
	EXPECT_EQ( &root, root.FindDeepestAt( ui::CPoint( 60, 60 ) ) );
	EXPECT_EQ( nullptr, root.FindDeepestAt( ui::CPoint( 100, 0 ) ) );
}

TEST_F(WidgetTest, AnimatedSpritesKeepTheirSizeButMove)
{
	class CAnimatedProbe : public CSprite
	{
	public:
		int GetType() const override { return SPRITE_TYPE_ANIMATED; }
	};
	CWidget widget( nullptr, R( 0, 0, 10, 10 ), false, "", "" );
	CAnimatedProbe* sprite = new CAnimatedProbe;
	sprite->SetRect( R( 0, 0, 7, 7 ) );
	widget.SetSprite( ui::CSpriteHandle( sprite ) );
	widget.SetRect( R( 20, 30, 50, 50 ) );
	// The sprite follows the widget's position but keeps its own 7 by 7 size instead of being
	// stretched to 50 by 50.
	EXPECT_EQ( R( 20, 30, 7, 7 ), sprite->GetRect() );
}

//=============================================================================

TEST(LayoutExpression, Evaluates)
{
	CWidget parent( nullptr, R( 10, 20, 300, 200 ), false, "", "" );
	// Results are cut to whole numbers, as 200 / 7 gives 28. Powers group from the left, so 2 ^ 3
	// ^ 2 is 8 ^ 2 = 64. Results that are infinite or not a number become 0, while a finite value
	// too large for an int stops at the largest int.
	struct { const char* text; int expected; } cases[] = {
		{ "parent.x + parent.w - 50", 260 },
		{ "parent.y + (parent.h / 2 - 5)", 115 },
		{ "parent.w * 0.9", 270 },
		{ "parent.h / 7", 28 },
		{ "20", 20 },
		{ "10 / 0", 0 },
		{ "2 ^ 3 ^ 2", 64 },
		{ "sqrt(0 - 4)", 0 },
		{ "", 0 },
		{ "nonsense", 0 },
		{ "-5 + parent.x", 5 },
		{ "1e300 * 1e300", 0 },
		{ "99999999999", 2147483647 },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.expected, ui::EvaluateGeometryExpression( c.text, nullptr, &parent ) ) << c.text;
}

TEST(LayoutExpression, NamesWithoutAWidgetStayAndAreSkipped)
{
	// With no parent widget the name is not replaced, and the calculator passes over it, which
	// leaves the 10. With a widget, 5 + 6 gives 11.
	EXPECT_EQ( 10, ui::EvaluateGeometryExpression( "parent.x + 10", nullptr, nullptr ) );
	CWidget self( nullptr, R( 3, 4, 5, 6 ), false, "", "" );
	EXPECT_EQ( 11, ui::EvaluateGeometryExpression( "this.w + this.h", &self, nullptr ) );
}

TEST(LayoutExpression, MalformedExpressionLeavesNothingForTheNext)
{
	// Two numbers without an operator yield the last one. The 10 left over must not carry into the
	// next evaluation.
	EXPECT_EQ( 20, ui::EvaluateGeometryExpression( "10 20", nullptr, nullptr ) );
	EXPECT_EQ( 5, ui::EvaluateGeometryExpression( "+ 5", nullptr, nullptr ) );
}

TEST(LayoutExpression, PlainNumbers)
{
	// Surrounding blanks, one sign, a fraction and even an empty text count as plain; a sign
	// alone, a second sign or a second number does not.
	struct { const char* text; bool plain; } cases[] = {
		{ "12", true }, { " +5\t", true }, { "-5", true }, { "", true }, { "7.9", true },
		{ "-", false }, { "+-5", false }, { "5a", false }, { "parent.x", false }, { "1 2", false },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.plain, ui::IsPlainNumber( c.text ) ) << "'" << c.text << "'";
	// The replacement works on the text without regard to word limits, so both x in "xxy" are
	// replaced as well.
	EXPECT_EQ( "12 + 12 + 1212y", ui::ReplaceNameWithNumber( "x + x + xxy", "x", 12 ) );
}

TEST_F(WidgetTest, PlainGeometryReplacesExpressions)
{
	CWidget parent( nullptr, R( 0, 0, 100, 100 ), false, "", "" );
	CWidget* child = new CWidget( &parent, R(), false, "", "" );
	// One real formula among the four is enough to mark the widget. The later call with plain
	// values has to clear that mark; an empty text counts as 0 and 7.9 is cut to 7.
	child->SetGeometry( "parent.x + 1", "1", "1", "1" );
	EXPECT_TRUE( child->HasGeometryExpressions() );
	child->SetGeometry( "+5", "-5", "", "7.9" );
	EXPECT_FALSE( child->HasGeometryExpressions() );
	EXPECT_EQ( R( 5, -5, 0, 7 ), child->GetRect() );
}

TEST_F(WidgetTest, ParentResizeLaysOutChildren)
{
	CWidget parent( nullptr, R( 0, 0, 100, 100 ), false, "", "" );
	CWidget* scaled = new CWidget( &parent, R( 10, 10, 20, 20 ), false, "", "" );
	CWidget* centred = new CWidget( &parent, R( 40, 40, 20, 20 ), false, "", "" );
	centred->SetLayoutMode( ui::LAYOUT_KEEP_CENTER );
	CWidget* expr = new CWidget( &parent, R(), false, "", "" );
	expr->SetGeometry( "parent.x + 2", "parent.y + 22", "parent.w - 4", "parent.h - 24" );
	// Given the very rectangle that the formulas of its parent yield at 100 by 100, so it must
	// widen from 96 to 196 along with it.
	CWidget* grandchild = new CWidget( expr, R( 2, 22, 96, 76 ), false, "", "" );

	parent.Resize( 200, 200 );
	EXPECT_EQ( R( 20, 20, 40, 40 ), scaled->GetRect() );
	// The centre (50, 50) goes to (100, 100); the size stays.
	EXPECT_EQ( R( 90, 90, 20, 20 ), centred->GetRect() );
	EXPECT_EQ( R( 2, 22, 196, 176 ), expr->GetRect() );
	// The whole subtree follows one resize.
	EXPECT_EQ( 196, grandchild->GetRect().w );
}

TEST_F(WidgetTest, ParentOfZeroSizeScalesNothing)
{
	// Scaling needs the old size as divisor. With an old size of 0 there is no ratio, so the child
	// keeps its rectangle.
	CWidget parent( nullptr, R( 0, 0, 0, 0 ), false, "", "" );
	CWidget* child = new CWidget( &parent, R( 0, 0, 20, 20 ), false, "", "" );
	parent.Resize( 100, 100 );
	EXPECT_EQ( R( 0, 0, 20, 20 ), child->GetRect() );
}

// Coordinates from layout files can lie anywhere in the int range; a parent
// resize then moves and sizes its children without overflowing: a position
// that would leave the range stops at its edge.
TEST_F(WidgetTest, ParentResizeNearTheEdgesOfTheIntRangeSaturates)
{
	// A null geometryX means that the child keeps its rectangle and follows the layout mode alone.
	// In the expression case the formula gives 4e9 - 6e9 = -2e9 at first and 8e9 - 6e9 = 2e9 after
	// the width doubles, a move of 4e9.
	struct Case { const char* what; R parent; R child; int mode; const char* geometryX; R expected; };
	const Case cases[] = {
		// From -2e9 the expression asks for +2e9: the move stops INT_MAX further.
		{ "expression", R( 0, 0, 100, 100 ), R(), ui::LAYOUT_SCALE, "parent.w * 40000000 - 6000000000",
		  R( -2000000000 + INT_MAX, 1, 10, 10 ) },
		// The centre lies beyond INT_MAX.
		{ "keep centre", R( 0, 0, 100, 100 ), R( INT_MAX - 10, 0, 100, 10 ), ui::LAYOUT_KEEP_CENTER, nullptr,
		  R( INT_MAX, 0, 100, 10 ) },
		// The distance to the parent does not fit an int.
		{ "scale", R( -2000000000, 0, 100, 100 ), R( 2000000000, 0, 10, 10 ), ui::LAYOUT_SCALE, nullptr,
		  R( 2000000000, 0, 20, 10 ) },
	};
	for( const Case& c : cases )
	{
		CWidget parent( nullptr, c.parent, false, "", "" );
		CWidget* child = new CWidget( &parent, c.child, false, "", "" );
		child->SetLayoutMode( c.mode );
		if( c.geometryX )
			child->SetGeometry( c.geometryX, "1", "10", "10" );
		// Just the width doubles, so y and height must come out unchanged.
		parent.Resize( c.parent.w * 2, c.parent.h );
		EXPECT_EQ( c.expected, child->GetRect() ) << c.what;
	}
}

TEST(ClampRectInside, KeepsTheRectangleInsideWithoutOverflowing)
{
	// Where the rectangle is wider than the area, its far edge is the one kept inside: an area
	// ending at 0 puts a width of INT_MAX at -INT_MAX, although the area starts at -100.
	struct Case { R rect; R area; R expected; };
	const Case cases[] = {
		{ R( -5, 10, 20, 20 ), R( 0, 0, 100, 100 ), R( 0, 10, 20, 20 ) },
		{ R( 90, 95, 20, 20 ), R( 0, 0, 100, 100 ), R( 80, 80, 20, 20 ) },
		// Far edges beyond INT_MAX on either side.
		{ R( INT_MAX - 5, 0, 10, 10 ), R( 2000000000, 0, 2000000000, 100 ), R( INT_MAX - 5, 0, 10, 10 ) },
		{ R( 10, 0, INT_MAX, 10 ), R( -100, 0, 100, 100 ), R( -INT_MAX, 0, INT_MAX, 10 ) },
		// Where the rectangle would have to start lies below INT_MIN.
		{ R( 0, 0, INT_MAX, 10 ), R( INT_MIN, 0, 0, 100 ), R( INT_MIN, 0, INT_MAX, 10 ) },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.expected, ui::ClampRectInside( c.rect, c.area ) );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
