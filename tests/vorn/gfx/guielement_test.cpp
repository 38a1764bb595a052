/*
 * Tests how a GUI element follows the mouse and drags its sprite, with a fake mouse in place of
 * the platform's. The fixture publishes the fake through a getter, through which elements find it
 * to register and unregister. A test then calls Move, Press and Release, which walk the fake's
 * lists and call the mouseables back. The getter must be set before an element is made and stay
 * set until it is gone, or the lists would not follow its lifetime.
 */
#include <algorithm>
#include <list>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/guielement.h"

namespace vorn {
namespace test {
namespace {

bool Contains(const CRect< int >& r, int x, int y)
{
	// Half-open on both axes: a width of 100 from x = 0 covers 0 to 99, and an empty rectangle
	// contains nothing.
	return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h;
}

// The mouse's dispatch as the platform layer does it, reduced to what the
// mouseables rely on.
class CFakeMouse : public IMouseableRegistry
{
public:
	// Returned by reference so that the fixture can set and clear it; the static Get has no object
	// to work on and reads the mouse from here.
	static CFakeMouse*& Instance()
	{
		static CFakeMouse* instance = nullptr;
		return instance;
	}
	static IMouseableRegistry* Get() { return Instance(); }

	void AddMouseable(IMouseable* object) override { hitList.push_back( object ); }
	// Also clears pressed and hovered, as a later Release or Move would otherwise call an object
	// that may already be deleted.
	void RemoveMouseable(IMouseable* object) override
	{
		Erase( hitList, object );
		Erase( globalList, object );
		if( pressed == object )
			pressed = nullptr;
		if( hovered == object )
			hovered = nullptr;
	}
	void AddGlobalMouseable(IMouseable* object) override { globalList.push_back( object ); }
	void RemoveGlobalMouseable(IMouseable* object) override { Erase( globalList, object ); }
	int GetMouseX() const override { return x; }
	int GetMouseY() const override { return y; }

	// The new position is stored last, so a callback that asks GetMouseX or GetMouseY during the
	// move still gets the old one. An object in both lists that lies under the pointer hears the
	// move twice.
	void Move(int toX, int toY)
	{
		// The loop runs over a copy, because a callback may add or remove list entries, which
		// could invalidate the iterator.
		for( IMouseable* m : Copy( globalList ) )
			m->OnMouseMove( toX, toY );
		IMouseable* stopper = nullptr;
		for( IMouseable* m : Copy( hitList ) )
		{
			if( !Contains( m->GetRect(), toX, toY ) )
				continue;
			m->OnMouseMove( toX, toY );
			if( m->StopsEvents() )
			{
				stopper = m;
				break;
			}
		}
		// Only an object that stops events can become hovered, so the others get no OnMouseOut.
		if( hovered && hovered != stopper )
			hovered->OnMouseOut( toX, toY );
		hovered = stopper;
		x = toX;
		y = toY;
	}

	void Press(int button)
	{
		for( IMouseable* m : Copy( globalList ) )
			m->OnMouseButtonDown( button );
		for( IMouseable* m : Copy( hitList ) )
		{
			if( !Contains( m->GetRect(), x, y ) )
				continue;
			// Asked before the call, so that what the handler changes cannot alter who stops this
			// press.
			const bool stops = m->StopsEvents();
			m->OnMouseButtonDown( button );
			if( stops )
			{
				pressed = m;
				break;
			}
		}
	}

	// The pressed object hears the release even when the pointer has left its rectangle or an
	// object in front stops it; pressedReached avoids a second call when the hit list has already
	// delivered it.
	void Release(int button)
	{
		bool pressedReached = false;
		for( IMouseable* m : Copy( globalList ) )
			m->OnMouseButtonUp( button );
		for( IMouseable* m : Copy( hitList ) )
		{
			if( !Contains( m->GetRect(), x, y ) )
				continue;
			m->OnMouseButtonUp( button );
			pressedReached = pressedReached || m == pressed;
			if( m->StopsEvents() )
				break;
		}
		if( pressed && !pressedReached )
			pressed->OnMouseButtonUp( button );
		pressed = nullptr;
	}

	std::list< IMouseable* > hitList;
	std::list< IMouseable* > globalList;
	IMouseable* pressed = nullptr;
	IMouseable* hovered = nullptr;
	int x = 0;
	int y = 0;

private:
	// Removes one entry at most, and an object that is not in the list is no error.
	static void Erase(std::list< IMouseable* >& list, IMouseable* object)
	{
		std::list< IMouseable* >::iterator found = std::find( list.begin(), list.end(), object );
		if( found != list.end() )
			list.erase( found );
	}
	static std::list< IMouseable* > Copy(const std::list< IMouseable* >& list) { return list; }
};

// Notes the presses that reach it.
class CPressCounter : public CMouseableImpl
{
public:
	explicit CPressCounter(const CRect< int >& rect) : myRect( rect ) {}
	CRect< int > GetRect() const override { return myRect; }
	void OnMouseButtonDown(int) override { ++presses; }
	int presses = 0;

private:
	CRect< int > myRect;
};

class GuiElementTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		factory->AddImage( "panel.png", 100, 50 );
		CFakeMouse::Instance() = &mouse;
		SetMouseableRegistryGetter( &CFakeMouse::Get );
	}

	void TearDown() override
	{
		// The test's elements are gone by now, so they could still unregister; the base class
		// comes last because it counts the surfaces left.
		SetMouseableRegistryGetter( nullptr );
		CFakeMouse::Instance() = nullptr;
		CGfxTest::TearDown();
	}

	// The caller owns the sprite; the tests hand it to an element, which deletes it.
	CSprite* Panel(int x, int y)
	{
		CSprite* sprite = new CSprite( Gfx::LoadImage( "panel.png", Gfx::ColorKey() ) );
		sprite->MoveTo( x, y );
		return sprite;
	}

	CFakeMouse mouse;
};

TEST_F(GuiElementTest, LeftDragMovesTheSpriteAlsoOutsideItsRectangle)
{
	CSprite* panel = Panel( 100, 100 );
	z3gui::CGuiElement element( panel );
	EXPECT_EQ( 1u, mouse.hitList.size() );
	EXPECT_TRUE( element.GetRect() == panel->GetRect() );
	EXPECT_EQ( panel->GetZ(), element.GetZ() );

	// The panel is grabbed 20 right of and 10 below its corner, and the drag keeps that offset:
	// 130 - 20 = 110 and 106 - 10 = 96, later 700 - 20 = 680 and 600 - 10 = 590.
	mouse.Move( 120, 110 );
	mouse.Press( 1 );
	EXPECT_TRUE( element.IsDragging() );
	// The press has put the element on the global list, the only way a move outside its rectangle
	// can reach it.
	EXPECT_EQ( 1u, mouse.globalList.size() );

	mouse.Move( 130, 106 );
	EXPECT_EQ( 110, panel->GetX() );
	EXPECT_EQ( 96, panel->GetY() );

	// Far outside the panel's old rectangle.
	mouse.Move( 700, 600 );
	EXPECT_EQ( 680, panel->GetX() );
	EXPECT_EQ( 590, panel->GetY() );

	mouse.Release( 1 );
	EXPECT_FALSE( element.IsDragging() );
	EXPECT_TRUE( mouse.globalList.empty() );
	mouse.Move( 10, 10 );
	EXPECT_EQ( 680, panel->GetX() );
}

TEST_F(GuiElementTest, RightButtonDoesNothingButKeepsThePressFromObjectsBehind)
{
	CSprite* panel = Panel( 0, 0 );
	z3gui::CGuiElement element( panel );
	CPressCounter behind( CRect< int >( 0, 0, 200, 200 ) );
	// Added after the element, so it stands behind it in the hit list and hears only presses the
	// element does not stop.
	mouse.AddMouseable( &behind );

	mouse.Move( 10, 10 );
	mouse.Press( 4 );
	EXPECT_FALSE( element.IsDragging() );
	EXPECT_EQ( 0, behind.presses );
	mouse.Release( 4 );
	mouse.Move( 20, 20 );
	EXPECT_EQ( 0, panel->GetX() );

	// Outside the panel the press reaches the object behind.
	mouse.Move( 150, 150 );
	mouse.Press( 1 );
	EXPECT_EQ( 1, behind.presses );
	mouse.Release( 1 );
}

TEST_F(GuiElementTest, WithoutASpriteItIsEmptyUnregisteredAndNeverDrags)
{
	z3gui::CGuiElement element;
	EXPECT_TRUE( mouse.hitList.empty() );
	EXPECT_TRUE( element.GetRect() == CRect< int >( 0, 0, 0, 0 ) );
	EXPECT_EQ( 0, element.GetZ() );
	// Called directly, since an unregistered element gets nothing from the mouse.
	element.OnMouseButtonDown( 1 );
	EXPECT_FALSE( element.IsDragging() );
	EXPECT_TRUE( mouse.globalList.empty() );
}

TEST_F(GuiElementTest, DestructionUnregistersAndDeletesTheSprite)
{
	z3gui::CGuiElement* element = new z3gui::CGuiElement( Panel( 0, 0 ) );
	mouse.Move( 5, 5 );
	// The press puts the element in the global list and in pressed as well, so its destructor has
	// three places to clear.
	mouse.Press( 1 );
	EXPECT_EQ( element, mouse.pressed );
	delete element;
	EXPECT_TRUE( mouse.hitList.empty() );
	EXPECT_TRUE( mouse.globalList.empty() );
	EXPECT_EQ( nullptr, mouse.pressed );
	// The fixture's surface count shows the panel's image was freed.
}

TEST_F(GuiElementTest, PlainMouseablesUnregisterThemselves)
{
	{
		// The inner scope ends the object's life before the lists are checked.
		CMouseableImpl plain;
		mouse.AddMouseable( &plain );
		mouse.AddGlobalMouseable( &plain );
		EXPECT_FALSE( plain.StopsEvents() );
		EXPECT_TRUE( plain.GetRect() == CRect< int >( 0, 0, 0, 0 ) );
	}
	EXPECT_TRUE( mouse.hitList.empty() );
	EXPECT_TRUE( mouse.globalList.empty() );
}

// Runs without the fixture, so there is neither a mouse nor a graphics factory, and the sprite has
// no image.
TEST(Mouseable, WithoutAMouseNothingIsRegisteredAndNothingBreaks)
{
	SetMouseableRegistryGetter( nullptr );
	EXPECT_EQ( nullptr, GetMouseableRegistry() );
	z3gui::CGuiElement* element = new z3gui::CGuiElement( new CSprite );
	element->OnMouseButtonDown( 1 );
	EXPECT_FALSE( element->IsDragging() );
	delete element;
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
