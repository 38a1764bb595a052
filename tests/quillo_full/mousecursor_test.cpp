// The game's pointer: the cursor stack that nested users push and pop, the
// tinted overlay, hiding for the fader, and the pointer it follows.
#include "quillo_full/mousecursor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/blackfader.h"
#include "quillo_full/mousecursorstack.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "vorn/gfx/pixel.h"
#include "vorn/gfx/screenlayer.h"

namespace quillo {
namespace {

using Colour = vorn::CColor< unsigned char >;

class MouseCursorTest : public test::CGameplayTest
{
protected:
	// Asks for the singleton anew each time, so that after a delete the next call yields a fresh
	// cursor instead of a dangling pointer.
	CMouseCursor* Cursor() { return CMouseCursor::GetSingleton(); }

	// Lists the saved types from the bottom up. Each entry holds the type that was showing before
	// a push, so pushing 1 and then 2 on a fresh cursor gives { 0, 1 }; the 2 itself is not in it.
	std::vector< int > StackTypes()
	{
		std::vector< int > types;
		for( const CMouseCursor::CStackEntry& entry : Cursor()->GetStack() )
			types.push_back( entry.type );
		return types;
	}

	// Whether the screen layer draws the sprite.
	static bool IsDrawn(vorn::CSprite* sprite)
	{
		// Having a parent stands for being drawn. A null sprite counts as not drawn.
		return sprite && sprite->GetParent() != nullptr;
	}

	// The tint as the image's colour multipliers, in whole channel values.
	static Colour TintOf(vorn::CSprite* sprite)
	{
		const std::vector< float > c = sprite->GetImageOf( sprite )->GetColor();
		// The cast cuts toward zero, so half is added to round: a 200 that comes back as 199.99998
		// would otherwise read as 199. The image's own alpha is not looked at.
		auto channel = []( float f ) { return static_cast< unsigned char >( f * 255.0f + 0.5f ); };
		return Colour( channel( c[ 0 ] ), channel( c[ 1 ] ), channel( c[ 2 ] ), 255 );
	}
};

// One step of a sequence: push (type), pop (type) or set the colour.
struct CStep
{
	enum { PUSH, POP, COLOUR } what;
	// A cursor type for PUSH and POP, where popping 7 takes the top whatever it is; an index into
	// colours for COLOUR.
	int value;
};

struct CStackCase
{
	const char* name;
	std::vector< CStep > steps;
	// The type showing at the end, which is not itself an entry of the stack below.
	int shown;
	std::vector< int > stack;
	// The colour shown at the end: 0 white, else the colour number set.
	int colour;
};

const Colour colours[] = { Colour( 255, 255, 255, 255 ), Colour( 200, 0, 0, 255 ), Colour( 0, 0, 200, 255 ) };

TEST_F(MouseCursorTest, NestedUsersRestoreEachOthersCursor)
{
	// In the third case pushing 6 saves 0 and pushing 2 saves 6. Popping 6 leaves 2 showing and
	// drops the saved 6, so { 0 } remains and one more pop goes straight to 0. A pop restores the
	// colour too, as in the second case, but not after type 4: colour 2, set while that one shows,
	// survives the pop.
	const CStackCase cases[] = {
		{ "the ball cursor over the drawing cursor goes, whatever it is",
			{ { CStep::PUSH, 1 }, { CStep::PUSH, 2 }, { CStep::POP, 7 } }, 1, { 0 }, 0 },
		{ "the drawing cursor comes back with the colour it had",
			{ { CStep::PUSH, 1 }, { CStep::COLOUR, 1 }, { CStep::PUSH, 2 }, { CStep::COLOUR, 2 }, { CStep::POP, 7 } }, 1, { 0 }, 1 },
		{ "a user below the top takes out its own entry only",
			{ { CStep::PUSH, 6 }, { CStep::PUSH, 2 }, { CStep::POP, 6 } }, 2, { 0 }, 0 },
		{ "after which the next pop shows what was there before the rope cursor",
			{ { CStep::PUSH, 6 }, { CStep::PUSH, 2 }, { CStep::POP, 6 }, { CStep::POP, 7 } }, 0, {}, 0 },
		{ "popping the type shown is popping the top",
			{ { CStep::PUSH, 1 }, { CStep::PUSH, 3 }, { CStep::POP, 3 } }, 1, { 0 }, 0 },
		{ "a type that is nowhere on the stack changes nothing",
			{ { CStep::PUSH, 1 }, { CStep::PUSH, 2 }, { CStep::POP, 5 } }, 2, { 0, 1 }, 0 },
		{ "the colour set while hidden is the one the cursor below comes back with",
			{ { CStep::PUSH, 1 }, { CStep::COLOUR, 1 }, { CStep::PUSH, 4 }, { CStep::COLOUR, 2 }, { CStep::POP, 7 } }, 1, { 0 }, 2 },
		{ "an empty stack shows the system pointer",
			{ { CStep::PUSH, 1 }, { CStep::POP, 7 }, { CStep::POP, 7 } }, 0, {}, 0 },
	};
	for( const CStackCase& c : cases )
	{
		SCOPED_TRACE( c.name );
		// Each case needs an empty stack and a white cursor, which the next call to Cursor() then
		// provides.
		delete CMouseCursor::GetSingleton();
		for( const CStep& step : c.steps )
		{
			if( step.what == CStep::PUSH )
				Cursor()->PushCursor( step.value );
			else if( step.what == CStep::POP )
				Cursor()->PopCursor( step.value );
			else
				Cursor()->SetCursorColor( colours[ step.value ] );
		}
		EXPECT_EQ( c.shown, Cursor()->GetCursorType() );
		EXPECT_EQ( c.stack, StackTypes() );
		EXPECT_EQ( colours[ c.colour ], Cursor()->GetCursorColor() );
	}
}

TEST_F(MouseCursorTest, EachTypeShowsItsSpritesAtThePointerPlusItsHotspot)
{
	struct CLook
	{
		int type;
		const char* sprite;
		// Offset from the pointer to the sprite: with the pointer at (300, 200), type 1 sits at
		// (299, 130).
		int dx, dy;
		const char* overlay;
	};
	const CLook looks[] = {
		{ 1, "data/gfx/cursor_draw.xml", -1, -70, "data/gfx/cursor_color.xml" },
		{ 2, "data/gfx/cursor_kickball.xml", -9, -10, nullptr },
		{ 3, "data/gfx/cursor_cantkickball.xml", -10, -15, nullptr },
		{ 5, "data/gfx/cursor_arrow.xml", -1, -1, nullptr },
		{ 6, "data/gfx/cursor_rope.xml", -6, -10, "data/gfx/cursor_rope_color.xml" },
	};
	// The pointer moves before any cursor is chosen, so SetCursor itself has to place the new
	// sprites at the position already known.
	Cursor()->OnMouseMove( 300, 200 );
	for( const CLook& look : looks )
	{
		SCOPED_TRACE( look.sprite );
		Cursor()->SetCursor( look.type );
		vorn::CSprite* sprite = Cursor()->GetSprite();
		ASSERT_NE( nullptr, sprite );
		EXPECT_EQ( look.sprite, sprite->GetName() );
		EXPECT_EQ( 300 + look.dx, sprite->GetX() );
		EXPECT_EQ( 200 + look.dy, sprite->GetY() );
		EXPECT_FALSE( sprite->GetUseCamera() ) << "a cursor is drawn in screen pixels";
		vorn::CSprite* overlay = Cursor()->GetOverlaySprite();
		if( look.overlay == nullptr )
		{
			EXPECT_EQ( nullptr, overlay );
			continue;
		}
		ASSERT_NE( nullptr, overlay );
		EXPECT_EQ( look.overlay, overlay->GetName() );
		EXPECT_EQ( sprite->GetX(), overlay->GetX() );
		EXPECT_LT( overlay->GetZ(), sprite->GetZ() ) << "the tint lies on top";
	}

	// The pointer moves both.
	Cursor()->SetCursor( 1 );
	Cursor()->OnMouseMove( 10, 700 );
	EXPECT_EQ( 9, Cursor()->GetSprite()->GetX() );
	EXPECT_EQ( 630, Cursor()->GetSprite()->GetY() );
	EXPECT_EQ( 9, Cursor()->GetOverlaySprite()->GetX() );
	EXPECT_EQ( 630, Cursor()->GetOverlaySprite()->GetY() );

	// The hidden cursor and the system pointer have no sprite.
	Cursor()->SetCursor( 4 );
	EXPECT_EQ( nullptr, Cursor()->GetSprite() );
	Cursor()->SetCursor( 0 );
	EXPECT_EQ( nullptr, Cursor()->GetSprite() );
}

TEST_F(MouseCursorTest, TheOverlayTakesTheDrawingColourAsItIs)
{
	// No overlay exists yet, so this colour has to be remembered and applied when SetCursor loads
	// one. The second colour has to reach the overlay already showing.
	Cursor()->SetCursorColor( Colour( 220, 30, 40, 255 ) );
	Cursor()->SetCursor( 1 );
	EXPECT_EQ( Colour( 220, 30, 40, 255 ), TintOf( Cursor()->GetOverlaySprite() ) ) << "red stays red";
	Cursor()->SetCursorColor( Colour( 10, 20, 230, 255 ) );
	EXPECT_EQ( Colour( 10, 20, 230, 255 ), TintOf( Cursor()->GetOverlaySprite() ) );
}

TEST_F(MouseCursorTest, TheSystemPointerHidesWhileACursorOfTheGameShows)
{
	Cursor()->PushCursor( 1 );
	Cursor()->PushCursor( 2 );
	Cursor()->PopCursor( 7 );
	Cursor()->PopCursor( 7 );
	// The single show comes last, from the pop back to type 0. Uncovering type 1 before that must
	// not bring the system pointer back.
	EXPECT_EQ( ( std::vector< std::string >{ "hide", "hide", "hide", "hide", "show" } ), hardware.calls );

	// Showing the current type again reloads nothing.
	Cursor()->SetCursor( 1 );
	vorn::CSprite* sprite = Cursor()->GetSprite();
	hardware.calls.clear();
	Cursor()->SetCursor( 1 );
	EXPECT_EQ( sprite, Cursor()->GetSprite() );
	EXPECT_TRUE( hardware.calls.empty() );
}

TEST_F(MouseCursorTest, WithoutCustomCursorsTheStackCountsButNothingShows)
{
	GameplayOptions().customCursorsInUse = false;
	Cursor()->PushCursor( 1 );
	Cursor()->PushCursor( 2 );
	EXPECT_EQ( 0, Cursor()->GetCursorType() );
	// The shown type stays 0 throughout, so both pushes save 0, and pushes and pops still pair up.
	EXPECT_EQ( ( std::vector< int >{ 0, 0 } ), StackTypes() );
	EXPECT_EQ( nullptr, Cursor()->GetSprite() );
	Cursor()->PopCursor( 7 );
	EXPECT_EQ( ( std::vector< int >{ 0 } ), StackTypes() );
	EXPECT_TRUE( hardware.calls.empty() ) << "the system pointer is never touched";
}

TEST_F(MouseCursorTest, HiddenCursorsStayOutOfTheirLayerAcrossChanges)
{
	DrawEverySprite();
	Cursor()->SetCursor( 1 );
	vorn::CSprite* sprite = Cursor()->GetSprite();
	// Without this, the checks after Hide could pass for a sprite that was never drawn, or for
	// none at all.
	ASSERT_TRUE( IsDrawn( sprite ) );
	Cursor()->Hide();
	EXPECT_TRUE( Cursor()->IsHidden() );
	EXPECT_FALSE( IsDrawn( Cursor()->GetSprite() ) );
	EXPECT_FALSE( IsDrawn( Cursor()->GetOverlaySprite() ) );

	// A cursor switched to while hidden stays hidden.
	Cursor()->SetCursor( 6 );
	// Type 6 brings sprites of its own, so hiding has to be a state of the cursor and not just of
	// the sprites it had when Hide was called.
	EXPECT_FALSE( IsDrawn( Cursor()->GetSprite() ) );
	EXPECT_FALSE( IsDrawn( Cursor()->GetOverlaySprite() ) );

	DrawFrame();
	EXPECT_TRUE( DrawnNames().empty() );

	Cursor()->Show();
	EXPECT_TRUE( IsDrawn( Cursor()->GetSprite() ) );
	EXPECT_TRUE( IsDrawn( Cursor()->GetOverlaySprite() ) );
	DrawFrame();
	EXPECT_EQ( ( std::vector< std::string >{ "data/gfx/cursor_rope.png", "data/gfx/cursor_rope_color.png" } ), DrawnNames() )
		<< "the tint on top";
}

TEST_F(MouseCursorTest, InstallsItselfForScriptsTheFaderAndTheMouse)
{
	// Held in a local because the cursor is deleted below, and calling Cursor() after that would
	// create a new one.
	CMouseCursor* cursor = Cursor();
	EXPECT_EQ( cursor, GetMouseCursorStack() );
	EXPECT_EQ( cursor, GetFaderCursor() );

	// It hears every pointer move without a hit test.
	cursor->SetCursor( 2 );
	vorn::CMouse::GetSingleton()->OnMouseMove( 500, 400 );
	EXPECT_EQ( CIntPoint( 500, 400 ), cursor->GetPosition() );
	EXPECT_EQ( 491, cursor->GetSprite()->GetX() );

	delete cursor;
	EXPECT_EQ( nullptr, GetMouseCursorStack() );
	EXPECT_EQ( nullptr, GetFaderCursor() );
	// The deleted cursor must have stopped listening to the mouse as well; otherwise this move
	// would call into freed memory.
	vorn::CMouse::GetSingleton()->OnMouseMove( 10, 10 );
}

TEST_F(MouseCursorTest, AFileThatDoesNotLoadDrawsNothingButTheTypeChanges)
{
	DrawEverySprite();
	// Removed before type 2 is first shown, so that its load fails. Type 1 is shown first to leave
	// a sprite and an overlay that the failed change has to take down.
	std::filesystem::remove( "data/gfx/cursor_kickball.xml" );
	Cursor()->SetCursor( 1 );
	Cursor()->SetCursor( 2 );
	EXPECT_EQ( 2, Cursor()->GetCursorType() );
	EXPECT_EQ( nullptr, Cursor()->GetOverlaySprite() );
	DrawFrame();
	// An empty list passes too; neither the old images of type 1 nor anything of type 2 may be in
	// it.
	for( const std::string& name : DrawnNames() )
		EXPECT_EQ( std::string::npos, name.find( "cursor" ) ) << name << " is drawn";
}

} // namespace
} // namespace quillo
