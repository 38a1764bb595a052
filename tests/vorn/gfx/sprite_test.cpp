/*
 * Checks one sprite at a time: its geometry, depth, alpha, rotation and scale, the images it
 * holds, how it draws and clips, and how it is read from and written to XML. The tests load small
 * images through the shared fixture's factory, change the sprite, and then look at the sprite, its
 * CPixelMemory image, the draw calls the screen collected or the calls a CRecordingLayer noted.
 * Attaching a sprite already makes layer calls, so tests that compare call lists clear them first.
 * The serializer tests add hand-built XML nodes to the same fixture.
 */
#include <cmath>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/gfx/recordinglayer.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace test {
namespace {

const float PI = 3.14159265f;

// Offers two images on purpose: box.png has even sides, so its middle (10, 5) falls on whole
// pixels, while square.png is 21 wide and its middle falls on a half pixel, 10.5.
class SpriteTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		// The base set-up comes first because the next lines use the inherited factory.
		CGfxTest::SetUp();
		factory->AddImage( "box.png", 20, 10 );
		factory->AddImage( "square.png", 21, 21 );
	}

	// The caller owns the sprite and has to delete it, even when the sprite sits in a layer.
	CSprite* Load(const std::string& file)
	{
		return new CSprite( Gfx::LoadImage( file, Gfx::ColorKey() ) );
	}

	// The cast is unchecked, so it holds only for images that really are CPixelMemory. Ask again
	// after each change instead of keeping the pointer: a change may replace the image with a
	// derived copy.
	CPixelMemory* ImageOf(CSprite* sprite) { return static_cast< CPixelMemory* >( sprite->GetImageOf( sprite ) ); }
};

TEST_F(SpriteTest, StartsWithTheImageRectangleAtDepth100)
{
	CSprite* sprite = Load( "box.png" );
	EXPECT_TRUE( sprite->GetRect() == CRect< int >( 0, 0, 20, 10 ) );
	EXPECT_EQ( 100, sprite->GetZ() );
	EXPECT_EQ( 255, sprite->GetAlpha() );
	EXPECT_EQ( SPRITE_TYPE_BASE, sprite->GetType() );
	EXPECT_FALSE( sprite->HasNoImage() );
	delete sprite;

	CSprite empty;
	// A sprite made without an image answers a null image object, not a null pointer. HasNoImage
	// stays false for it, so that call can't be used to find out whether a picture is there.
	EXPECT_TRUE( empty.GetImageOf( &empty )->IsNull() );
	EXPECT_FALSE( empty.HasNoImage() );
}

TEST_F(SpriteTest, UnchangedValuesCauseNoDirtyReportAndNoLayerCall)
{
	// Each entry sets a value the sprite already has, or one that counts as the same. Alpha 255 +
	// 256 = 511 has the low byte 255 again, and 0.000005 degrees is about 0.00000009 radians, far
	// below the smallest turn a sprite takes notice of.
	const std::vector< std::pair< const char*, std::function< void(CSprite*) > > > setters = {
		{ "SetZ", []( CSprite* s ) { s->SetZ( s->GetZ() ); } },
		{ "MoveTo", []( CSprite* s ) { s->MoveTo( s->GetX(), s->GetY() ); } },
		{ "SetX", []( CSprite* s ) { s->SetX( s->GetX() ); } },
		{ "SetRect", []( CSprite* s ) { s->SetRect( s->GetRect() ); } },
		{ "SetAlpha", []( CSprite* s ) { s->SetAlpha( s->GetAlpha() ); } },
		{ "SetAlpha low byte", []( CSprite* s ) { s->SetAlpha( s->GetAlpha() + 256 ); } },
		{ "SetImageRect", []( CSprite* s ) { s->SetImageRect( s->GetImageRect() ); } },
		{ "SetScrollRect empty", []( CSprite* s ) { s->SetScrollRect( CRect< int >( 0, 0, 0, 0 ) ); } },
		{ "Resize", []( CSprite* s ) { s->Resize( 20, 10 ); } },
		{ "SetRotationDegrees", []( CSprite* s ) { s->SetRotationDegrees( 0.000005f ); } },
		{ "SetImage", []( CSprite* s ) { s->SetImage( s->GetImageOf( s ) ); } },
		{ "SetRotation 0", []( CSprite* s ) { s->SetRotation( 0.0f ); } },
	};

	for( const auto& setter : setters )
	{
		// A new layer and sprite for each setter, so that nothing one setter leaves behind can
		// hide or cause a call in the next round.
		CRecordingLayer layer;
		CSprite* sprite = Load( "box.png" );
		sprite->SetParent( &layer );
		// The redraw settles the sprite, and the clear drops the calls made by attaching and
		// redrawing. Whatever is in the list afterwards comes from the setter.
		layer.RedrawOn( &layer );
		layer.calls.clear();

		setter.second( sprite );
		EXPECT_TRUE( layer.calls.empty() ) << setter.first << " called " << ( layer.calls.empty() ? "" : layer.calls.front() );
		EXPECT_EQ( 0, sprite->GetDirtyRectCount() ) << setter.first;
		delete sprite;
	}
}

TEST_F(SpriteTest, TellsItsLayerOnceUntilRedrawn)
{
	CRecordingLayer layer;
	CSprite* sprite = Load( "box.png" );
	sprite->SetParent( &layer );
	layer.calls.clear();

	sprite->MoveTo( 5, 5 );
	sprite->MoveTo( 6, 6 );
	sprite->SetAlpha( 10 );
	// Three changes, one report: the sprite stays dirty after the first move and has nothing new
	// to tell.
	EXPECT_EQ( std::vector< std::string >( { "OnChildDirty" } ), layer.calls );

	sprite->RedrawOn( &layer );
	sprite->MoveTo( 7, 7 );
	// The report from before the redraw plus one for the move to (7, 7). The redraw opens the way
	// for a new report but adds no call itself.
	EXPECT_EQ( 2u, layer.calls.size() );
	delete sprite;
}

TEST_F(SpriteTest, SetZInALayerResortsAndReportsTheDeeperDepth)
{
	CRecordingLayer layer;
	CSprite* sprite = Load( "box.png" );
	sprite->SetParent( &layer );
	layer.calls.clear();

	sprite->SetZ( 120 );
	// The order matters to the layer, and a changed sequence fails here even if the final depth is
	// right. The list holds no arguments, so the depth is checked through the redraw mark: of the
	// old 100 and the new 120 the deeper one, 120, has to remain.
	EXPECT_EQ( std::vector< std::string >( { "OnChildDirty", "OnZChanged", "SortChildren", "OnZChanged" } ), layer.calls );
	EXPECT_EQ( 120, layer.GetRedrawMark() );
	delete sprite;

	// Without a layer there is nobody to sort or tell, and the depth must still be stored.
	CSprite loose;
	loose.SetZ( 7 );
	EXPECT_EQ( 7, loose.GetZ() );
}

TEST_F(SpriteTest, RotationZeroOnASpriteNeverRotatedDoesNothingButMakeTheCentre)
{
	CSprite* sprite = Load( "box.png" );
	sprite->MoveTo( 100, 100 );
	sprite->SetRotation( 0.0f );

	ASSERT_NE( nullptr, sprite->GetTransform() );
	// The centre is measured from the sprite's own corner, not from the screen: half of 20 by 10
	// gives (10, 5) although the sprite stands at (100, 100).
	EXPECT_FLOAT_EQ( 10.0f, sprite->GetTransform()->centreX );
	EXPECT_FLOAT_EQ( 5.0f, sprite->GetTransform()->centreY );
	EXPECT_FLOAT_EQ( 0.0f, sprite->GetTransform()->angle );
	EXPECT_FLOAT_EQ( 0.0f, sprite->GetRotationDegrees() );
	EXPECT_FLOAT_EQ( 0.0f, ImageOf( sprite )->GetAngle() );
	EXPECT_EQ( 100, sprite->GetX() );
	delete sprite;
}

TEST_F(SpriteTest, RotationTurnsAboutTheCentrePointWhichStaysOnScreen)
{
	CSprite* sprite = Load( "box.png" );
	sprite->MoveTo( 100, 100 );
	// The centre point becomes the top-left corner, which lies at (100, 100) on the screen. With
	// the default centre a turn would leave the middle where it is, and the test could not see the
	// sprite travel.
	sprite->SetCenterPoint( 0, 0 );
	sprite->SetRotation( PI / 2 );

	// The middle (110, 105) turns a quarter about (100, 100) to (95, 110).
	EXPECT_EQ( 85, sprite->GetX() );
	// The rectangle keeps its 20 by 10 size and is laid around the turned middle: 95 - 10 = 85 and
	// 110 - 5 = 105.
	EXPECT_EQ( 105, sprite->GetY() );
	EXPECT_FLOAT_EQ( 100.0f, sprite->GetCenterPos().x );
	EXPECT_FLOAT_EQ( 100.0f, sprite->GetCenterPos().y );
	// Degrees count the other way round from radians: a turn of PI / 2 reads as 360 - 90 = 270.
	EXPECT_NEAR( 270.0f, sprite->GetRotationDegrees(), 0.001f );
	EXPECT_NEAR( PI / 2, sprite->GetRotation(), 0.00001f );
	EXPECT_NEAR( PI / 2, ImageOf( sprite )->GetAngle(), 0.0001f );

	// Changes of 0.000075 radians or less are ignored.
	sprite->SetRotation( PI / 2 + 0.00005f );
	// The ignored 0.00005 radians would be about 0.003 degrees, more than the tolerance here, so a
	// turn that was applied after all would be noticed.
	EXPECT_NEAR( 270.0f, sprite->GetRotationDegrees(), 0.001f );
	EXPECT_EQ( 85, sprite->GetX() );

	// Turning back restores the first place.
	sprite->SetRotation( 0.0f );
	EXPECT_EQ( 100, sprite->GetX() );
	EXPECT_EQ( 100, sprite->GetY() );
	delete sprite;
}

TEST_F(SpriteTest, ATurnedSpriteMovedWithMoveToTurnsWhereItIsNow)
{
	CSprite* sprite = Load( "box.png" );
	sprite->SetRotation( 0.5f );
	const int x = sprite->GetX();
	const int y = sprite->GetY();

	// The move starts from the turned position, so turning back must end the same distance from
	// the first place, (0, 0): at (300, 200). If the rotation still worked from the position
	// before the move, the sprite would jump back towards the origin. One pixel of slack allows
	// for rounding to whole pixels.
	sprite->MoveTo( x + 300, y + 200 );
	sprite->SetRotation( 0.0f );
	EXPECT_NEAR( 300, sprite->GetX(), 1 );
	EXPECT_NEAR( 200, sprite->GetY(), 1 );
	delete sprite;
}

TEST_F(SpriteTest, SetCenterPosOfItsOwnCentreLeavesTheSpriteInPlace)
{
	// Odd sizes have their centre on a half pixel: 21 wide at 0 gives 10.5, and the 1 by 1 sprite
	// at (500, 300) gives (500.5, 300.5). Rounding the centre before subtracting half the size
	// could shift these by a pixel. A negative position and an empty rectangle must survive the
	// round trip too.
	const CRect< int > rects[] = { CRect< int >( 0, 0, 21, 21 ), CRect< int >( 13, -7, 20, 10 ), CRect< int >( 500, 300, 1, 1 ), CRect< int >( 3, 4, 0, 0 ) };
	for( const CRect< int >& rect : rects )
	{
		CSprite sprite;
		sprite.SetRect( rect );
		sprite.SetCenterPos( sprite.GetCenterPos() );
		EXPECT_TRUE( sprite.GetRect() == rect ) << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
	}
}

// The centre of the area a sprite covers on the screen: drawn from its
// top-left corner at its scale.
math::CVector2< float > DrawnCentre( CSprite* sprite, CPixelMemory* image )
{
	// The rectangle holds the size before scaling, so the image's scale is applied here. A 20 wide
	// sprite at scale 2 covers 40 pixels, and its centre lies 20 to the right of its corner.
	return math::CVector2< float >( sprite->GetX() + sprite->GetRect().w * image->GetScale().x * 0.5f,
		sprite->GetY() + sprite->GetRect().h * image->GetScale().y * 0.5f );
}

TEST_F(SpriteTest, ScaleKeepsTheCentreAndResizingBackToTheOwnSizeWorks)
{
	CSprite* sprite = Load( "square.png" );
	sprite->MoveTo( 50, 60 );
	const math::CVector2< float > centre = sprite->GetCenterPos();
	EXPECT_EQ( math::CVector2< float >( 60.5f, 70.5f ), centre );

	sprite->SetScale( 1.0f, 1.0f );
	EXPECT_EQ( centre, sprite->GetCenterPos() );
	EXPECT_EQ( 50, sprite->GetX() );

	// Whole pixels place the sprite: its centre stays within half of one.
	sprite->SetScale( 2.0f, 3.0f );
	EXPECT_FLOAT_EQ( 2.0f, ImageOf( sprite )->GetScale().x );
	EXPECT_FLOAT_EQ( 3.0f, ImageOf( sprite )->GetScale().y );
	// At scale 2 the sprite covers 42 pixels, so its corner belongs at 60.5 - 21 = 39.5. The
	// corner is a whole number, which puts the centre half a pixel off. In height it fits exactly:
	// 70.5 - 31.5 = 39.
	EXPECT_NEAR( centre.x, DrawnCentre( sprite, ImageOf( sprite ) ).x, 0.5f );
	EXPECT_NEAR( centre.y, DrawnCentre( sprite, ImageOf( sprite ) ).y, 0.5f );
	// GetCenterPos answers where the sprite really is after rounding, not the centre that was
	// wished for, hence the exact comparison.
	EXPECT_EQ( DrawnCentre( sprite, ImageOf( sprite ) ), sprite->GetCenterPos() );

	// The rectangle still says 21 by 21 while the image is scaled. Resize must not take the equal
	// numbers for "no change", or the scale of 2 by 3 would stay.
	sprite->Resize( 21, 21 );
	EXPECT_FLOAT_EQ( 1.0f, ImageOf( sprite )->GetScale().x );
	EXPECT_FLOAT_EQ( 1.0f, ImageOf( sprite )->GetScale().y );
	delete sprite;
}

// Menus, pop-ups and the map scale their sprites about the centre: a scaled
// sprite is centred where it is asked to be, at every scale.
TEST_F(SpriteTest, AScaledSpriteIsCentredOnItsCentre)
{
	// The scales mix exact and rounded placings. At 0.8 the box covers 16 by 8 and its corner
	// falls on (392, 296); at 1.25 it covers 25 by 12.5 and the corner would be (387.5, 293.75),
	// so rounding shows up in the centre.
	const float scales[] = { 0.5f, 0.8f, 1.0f, 1.25f, 2.0f, 3.5f };
	for( float scale : scales )
	{
		CSprite* sprite = Load( "box.png" );
		sprite->SetScale( scale, scale );
		sprite->SetCenterPos( math::CVector2< float >( 400.0f, 300.0f ) );
		const math::CVector2< float > drawn = DrawnCentre( sprite, ImageOf( sprite ) );
		EXPECT_NEAR( 400.0f, drawn.x, 0.5f ) << "scale " << scale;
		EXPECT_NEAR( 300.0f, drawn.y, 0.5f ) << "scale " << scale;
		EXPECT_EQ( drawn, sprite->GetCenterPos() ) << "scale " << scale;
		delete sprite;
	}
}

TEST_F(SpriteTest, DerivedImagesAreFreedAndTheSourceKept)
{
	// With this set, the changed sprite ends up with an image other than the one it was loaded
	// with, which brings the freeing of intermediate copies into play.
	factory->deriveCopies = true;
	CSprite* sprite = Load( "box.png" );
	IPixel* source = sprite->GetImageOf( sprite );

	sprite->SetAlpha( 100 );
	sprite->Resize( 40, 20 );
	sprite->SetRotationDegrees( 45 );
	// A second alpha after the resize and the turn, so that a copy has to be replaced once more
	// when others have been made already.
	sprite->SetAlpha( 50 );
	EXPECT_NE( source, sprite->GetImageOf( sprite ) );
	// The last alpha counts alone: 50 / 255 is about 0.196. Had it been applied on top of the
	// earlier 100, the result would be about 0.077.
	EXPECT_FLOAT_EQ( 50.0f / 255.0f, ImageOf( sprite )->GetColor()[ 3 ] );
	EXPECT_EQ( "box.png", sprite->GetImageOf( sprite )->GetFileName() );
	delete sprite;
	// The fixture checks that every copy was freed exactly once.
}

TEST_F(SpriteTest, SetImageFreesTheOldImagesAndTakesTheNewSize)
{
	Gfx::SetUseBackgroundSurfaces( true );
	CSprite* sprite = Load( "box.png" );
	EXPECT_TRUE( sprite->GetBackgroundUsage() );
	// Counted after loading, so that the difference below comes from SetImage alone.
	const int frees = factory->frees;

	sprite->SetImage( Gfx::LoadImage( "square.png", Gfx::ColorKey() ) );
	EXPECT_EQ( frees + 2, factory->frees );  // the image and the background
	EXPECT_EQ( 21, sprite->GetRect().w );
	EXPECT_TRUE( sprite->GetBackgroundUsage() );

	sprite->SetImage( Gfx::GetScreen() );
	EXPECT_FALSE( sprite->GetBackgroundUsage() );
	delete sprite;
	// The sprite was deleted while it showed the screen. The screen belongs to someone else and
	// must still be there to answer.
	EXPECT_EQ( 1024, screen->GetWidth() );
}

// Keeps the addresses of deleted sprites. They are good for counting and comparing but must not be
// followed.
class CWatcher : public ISpriteWatcher
{
public:
	void OnSpriteDeleted(CSprite* sprite) override { deleted.push_back( sprite ); }
	std::vector< CSprite* > deleted;
};

TEST_F(SpriteTest, DestructionLeavesTheLayerAndTellsTheWatchers)
{
	CRecordingLayer layer;
	CWatcher first, second, removed;
	CSprite* sprite = Load( "box.png" );
	sprite->SetParent( &layer );
	sprite->AddWatcher( &first );
	sprite->AddWatcher( &removed );
	sprite->AddWatcher( &second );
	sprite->AddWatcher( &removed );
	// This watcher was added twice, with another one in between. One removal must take out both
	// entries and still leave the watcher in the middle to be told.
	sprite->RemoveWatcher( &removed );

	delete sprite;
	EXPECT_TRUE( layer.GetChildren().empty() );
	EXPECT_EQ( 1u, first.deleted.size() );
	EXPECT_EQ( 1u, second.deleted.size() );
	EXPECT_TRUE( removed.deleted.empty() );
}

TEST_F(SpriteTest, DrawPlacesTheSpriteRelativeToTheTargetAndClipsToTheScrollRect)
{
	// The target wraps the screen at (0, 0), so positions on the target equal positions on the
	// screen.
	CSprite target( screen );
	CSprite* sprite = Load( "box.png" );
	sprite->MoveTo( 30, 40 );
	sprite->SetAlpha( 128 );

	ASSERT_TRUE( sprite->Draw( &target ) );
	ASSERT_EQ( 1u, screen->draws.size() );
	EXPECT_TRUE( screen->draws[ 0 ].dst == CRect< int >( 30, 40, 20, 10 ) );
	EXPECT_TRUE( screen->draws[ 0 ].src == CRect< int >( 0, 0, 20, 10 ) );
	EXPECT_FLOAT_EQ( 128.0f / 255.0f, screen->draws[ 0 ].color[ 3 ] );
	EXPECT_FALSE( screen->draws[ 0 ].turned );

	// The scroll rectangle is given in the target's coordinates, dst is the part of the target
	// that gets painted and src the part of the image that goes there.
	struct Case
	{
		CRect< int > scroll;
		CRect< int > dst;
		CRect< int > src;
	};
	// The sprite covers x 30 to 50 and y 40 to 50. Scrolled to (0, 0, 40, 45), 40 - 30 = 10 by 45
	// - 40 = 5 pixels remain. With the corner at (35, 42), 5 columns and 2 rows are cut off, so
	// src starts at (5, 2) and 50 - 42 = 8 rows are left. In the last case the scroll rectangle
	// begins at 50, just where the sprite ends: touching edges do not overlap.
	const Case cases[] = {
		{ CRect< int >( 0, 0, 1024, 768 ), CRect< int >( 30, 40, 20, 10 ), CRect< int >( 0, 0, 20, 10 ) },
		{ CRect< int >( 0, 0, 40, 45 ), CRect< int >( 30, 40, 10, 5 ), CRect< int >( 0, 0, 10, 5 ) },
		// Cutting the left edge shortens the picture instead of stretching it.
		{ CRect< int >( 35, 0, 100, 100 ), CRect< int >( 35, 40, 15, 10 ), CRect< int >( 5, 0, 15, 10 ) },
		{ CRect< int >( 35, 42, 5, 100 ), CRect< int >( 35, 42, 5, 8 ), CRect< int >( 5, 2, 5, 8 ) },
		// Not overlapping: nothing of it.
		{ CRect< int >( 50, 0, 100, 100 ), CRect< int >( 30, 40, 0, 0 ), CRect< int >( 0, 0, 0, 0 ) },
	};
	for( const Case& c : cases )
	{
		screen->draws.clear();
		sprite->SetScrollRect( c.scroll );
		sprite->Draw( &target );
		// One draw call is expected even when nothing overlaps; its rectangles are then empty.
		ASSERT_EQ( 1u, screen->draws.size() );
		const SDrawCall& call = screen->draws[ 0 ];
		EXPECT_TRUE( call.dst == c.dst ) << "dst " << call.dst.x << "," << call.dst.y << " " << call.dst.w << "x" << call.dst.h;
		EXPECT_TRUE( call.src == c.src ) << "src " << call.src.x << "," << call.src.y << " " << call.src.w << "x" << call.src.h;
	}
	delete sprite;
}

TEST_F(SpriteTest, ATurnedSpriteIsDrawnAboutItsCentre)
{
	CSprite target( screen );
	CSprite* sprite = Load( "box.png" );
	sprite->MoveTo( 100, 100 );
	sprite->SetRotation( 1.0f );
	sprite->Draw( &target );
	ASSERT_EQ( 1u, screen->draws.size() );
	// A turned sprite hands the image its centre on the target and its angle in radians, not just
	// a destination rectangle.
	EXPECT_TRUE( screen->draws[ 0 ].turned );
	EXPECT_FLOAT_EQ( sprite->GetCenterPos().x, screen->draws[ 0 ].centre.x );
	EXPECT_NEAR( 1.0f, screen->draws[ 0 ].angle, 0.0001f );
	delete sprite;
}

TEST_F(SpriteTest, UseCameraIsPassedToTheImage)
{
	CSprite* sprite = Load( "box.png" );
	EXPECT_TRUE( ImageOf( sprite )->GetUseCamera() );
	sprite->SetUseCamera( false );
	EXPECT_FALSE( sprite->GetUseCamera() );
	EXPECT_FALSE( ImageOf( sprite )->GetUseCamera() );
	delete sprite;
}

TEST_F(SpriteTest, DirtyRectanglesOfARedrawnSpriteWithBackground)
{
	Gfx::SetUseBackgroundSurfaces( true );
	CSprite target( screen );
	CRecordingLayer layer;
	CSprite* sprite = Load( "box.png" );
	sprite->SetParent( &layer );
	sprite->RedrawOn( &target );
	EXPECT_EQ( 0, sprite->GetDirtyRectCount() );

	sprite->MoveTo( 5, 6 );
	// A move reports two places, the new one at index 0 and the one to be cleaned up at index 1.
	EXPECT_EQ( 2, sprite->GetDirtyRectCount() );
	EXPECT_TRUE( sprite->GetDirtyRect( 1 ) == CRect< int >( 0, 0, 20, 10 ) );
	EXPECT_TRUE( sprite->GetDirtyRect( 0 ) == CRect< int >( 5, 6, 20, 10 ) );

	// Erasing and redrawing settle the move. The alpha change then happens in place, so old and
	// new rectangle coincide and one is reported.
	sprite->EraseFrom( &target );
	sprite->RedrawOn( &target );
	sprite->SetAlpha( 3 );
	EXPECT_EQ( 1, sprite->GetDirtyRectCount() );
	delete sprite;
}

TEST_F(SpriteTest, BackgroundKeepsWhatLayUnderTheSprite)
{
	Gfx::SetUseBackgroundSurfaces( true );
	CSprite canvas( Gfx::NewBuffer( 64, 64 ) );
	// An even grey of 7 can be told from the sprite's red of 255 and from an empty pixel. The 4 by
	// 4 sprite at (10, 10) covers the pixel (11, 11) read below.
	static_cast< CPixelMemory* >( canvas.GetImageOf( &canvas ) )->Fill( CColor< unsigned char >( 7, 7, 7, 255 ) );
	factory->AddImage( "red.png", 4, 4, CColor< unsigned char >( 255, 0, 0, 255 ) );
	CSprite* sprite = Load( "red.png" );
	sprite->MoveTo( 10, 10 );
	sprite->SetParent( nullptr );  // erased, waiting to be drawn

	IPixel* pixels = canvas.GetImageOf( &canvas );
	ASSERT_TRUE( sprite->RedrawOn( &canvas ) );
	EXPECT_EQ( 255, pixels->GetPixel( 11, 11 ).r );

	sprite->EraseFrom( &canvas );
	EXPECT_EQ( 7, pixels->GetPixel( 11, 11 ).r );
	EXPECT_TRUE( sprite->IsErased() );
	delete sprite;
}

TEST(SpriteTypes, NamesOfTheKinds)
{
	EXPECT_EQ( "sprite_base", SpriteTypeToName( 0 ) );
	EXPECT_EQ( "sprite_screenlayer", SpriteTypeToName( 2 ) );
	EXPECT_EQ( "sprite_collection", SpriteTypeToName( 6 ) );
	// 7 and -1 lie just outside the known kinds, one on either side; both give an empty name
	// instead of reading past a table.
	EXPECT_EQ( "", SpriteTypeToName( 7 ) );
	EXPECT_EQ( "", SpriteTypeToName( -1 ) );
}

//-----------------------------------------------------------------------------

class SpriteSerializeTest : public SpriteTest
{
protected:
	// Takes a list as Children understands it and reads it into the sprite as the content of one
	// Sprite node. Only the root is released here; nodes added to it are left to it.
	void Read(CSprite& sprite, const std::string& children)
	{
		// Built by hand so that the test does not depend on the parser.
		CXmlNode* root = CXmlNode::Create();
		root->SetName( "Sprite" );
		for( const auto& child : Children( children ) )
			root->AddChild( child );
		XmlNodeToObject( root, sprite );
		ReleaseXmlNode( root );
	}

	static CXmlNode* Value(const std::string& name, const std::string& content)
	{
		CXmlNode* node = CXmlNode::Create();
		node->SetName( name );
		node->SetContent( content );
		return node;
	}

	static CXmlNode* Rect(const std::string& name, int x, int y, int w, int h)
	{
		CXmlNode* node = CXmlNode::Create();
		node->SetName( name );
		// Attributes are stored as text, so reading them also exercises the conversion to numbers.
		node->AddAttribute( "x", CAnyContainer( std::to_string( x ) ) );
		node->AddAttribute( "y", CAnyContainer( std::to_string( y ) ) );
		node->AddAttribute( "w", CAnyContainer( std::to_string( w ) ) );
		node->AddAttribute( "h", CAnyContainer( std::to_string( h ) ) );
		return node;
	}

	// "Alpha=300;Z=7" style lists of value children.
	static std::vector< CXmlNode* > Children(const std::string& list)
	{
		// For "Alpha=300;Z=7" the first item ends at 9 and the next starts at 10; the last one
		// ends at the size, 13, and start becomes 14, which ends the loop. An empty list gives no
		// nodes, and a semicolon at the end adds none. An item without "=" becomes both name and
		// content, because npos + 1 wraps to 0.
		std::vector< CXmlNode* > nodes;
		std::size_t start = 0;
		while( start < list.size() )
		{
			std::size_t end = list.find( ';', start );
			if( end == std::string::npos )
				end = list.size();
			const std::string item = list.substr( start, end - start );
			const std::size_t eq = item.find( '=' );
			nodes.push_back( Value( item.substr( 0, eq ), item.substr( eq + 1 ) ) );
			start = end + 1;
		}
		return nodes;
	}
};

TEST_F(SpriteSerializeTest, AlphaIsClampedToAByte)
{
	// Reading clamps where SetAlpha keeps the low byte: 300 must become 255 and not 44, and -5
	// must become 0 and not 251.
	const std::pair< std::string, int > cases[] = { { "300", 255 }, { "-5", 0 }, { "128", 128 } };
	for( const auto& c : cases )
	{
		CSprite sprite;
		Read( sprite, "ImageFilename=box.png;Alpha=" + c.first );
		EXPECT_EQ( c.second, sprite.GetAlpha() ) << c.first;
	}
}

TEST_F(SpriteSerializeTest, ReadsTheImageGeometryAndDepth)
{
	CSprite sprite;
	CXmlNode* root = CXmlNode::Create();
	root->SetName( "Sprite" );
	root->AddChild( Value( "ImageFilename", "box.png" ) );
	root->AddChild( Rect( "ScrollRect", 0, 0, 0, 0 ) );
	root->AddChild( Rect( "ImageRect", 30, 40, 20, 10 ) );
	root->AddChild( Rect( "ClipRect", 2, 3, 8, 4 ) );
	root->AddChild( Value( "Z", "25" ) );
	CXmlNode* centre = CXmlNode::Create();
	centre->SetName( "CenterPoint" );
	centre->AddAttribute( "x", CAnyContainer( std::string( "2.5" ) ) );
	centre->AddAttribute( "y", CAnyContainer( std::string( "1.25" ) ) );
	root->AddChild( centre );
	XmlNodeToObject( root, sprite );
	ReleaseXmlNode( root );

	EXPECT_EQ( "box.png", sprite.GetImageOf( &sprite )->GetFileName() );
	EXPECT_TRUE( sprite.GetScrollRect() == CRect< int >( 0, 0, 0, 0 ) );
	// ImageRect gives the position and a size of 20 by 10; ClipRect then chooses the part of the
	// image and its 8 by 4 replaces that size, while the position stays (30, 40).
	EXPECT_TRUE( sprite.GetRect() == CRect< int >( 30, 40, 8, 4 ) );
	EXPECT_TRUE( sprite.GetImageRect() == CRect< int >( 2, 3, 8, 4 ) );
	EXPECT_EQ( 25, sprite.GetZ() );
	ASSERT_NE( nullptr, sprite.GetTransform() );
	EXPECT_FLOAT_EQ( 2.5f, sprite.GetTransform()->centreX );
	EXPECT_FLOAT_EQ( 1.25f, sprite.GetTransform()->centreY );
	// A centre point in the file is enough to create the transform, with no turn in it.
	EXPECT_FLOAT_EQ( 0.0f, sprite.GetTransform()->angle );
}

// Sprite files are outside input: numbers far beyond the screen end at the
// edges of int instead of in undefined conversions or overflows.
TEST_F(SpriteSerializeTest, AbsurdNumbersFromAFileStayAtTheEdgesOfInt)
{
	// Takes attributes as free text, since Rect can pass on nothing but ints and "1e30" is not
	// one.
	auto node = []( const std::string& name, const std::vector< std::pair< std::string, std::string > >& attributes ) {
		CXmlNode* n = CXmlNode::Create();
		n->SetName( name );
		for( const auto& a : attributes )
			n->AddAttribute( a.first, CAnyContainer( a.second ) );
		return n;
	};
	// Both nodes go into the root and are not to be used afterwards. A null centre leaves the
	// CenterPoint out.
	auto read = [&]( CSprite& sprite, CXmlNode* rect, CXmlNode* centre ) {
		CXmlNode* root = CXmlNode::Create();
		root->SetName( "Sprite" );
		root->AddChild( Value( "ImageFilename", "box.png" ) );
		root->AddChild( rect );
		if( centre )
			root->AddChild( centre );
		XmlNodeToObject( root, sprite );
		ReleaseXmlNode( root );
	};

	{
		CSprite sprite;
		read( sprite, Rect( "ImageRect", 0, 0, 20, 10 ), node( "CenterPoint", { { "x", "1e30" }, { "y", "-1e30" } } ) );
		ASSERT_NE( nullptr, sprite.GetTransform() );
		EXPECT_FLOAT_EQ( 1e30f, sprite.GetTransform()->centreX );
		sprite.SetCenterPos( math::CVector2< float >( 0, 0 ) );
		// The corner is the wished position minus the centre: 0 - 1e30 lies far below int and
		// stops at INT32_MIN, 0 + 1e30 stops at INT32_MAX.
		EXPECT_EQ( INT32_MIN, sprite.GetX() );
		EXPECT_EQ( INT32_MAX, sprite.GetY() );
	}
	{
		CSprite sprite;
		read( sprite, Rect( "ImageRect", 0, 0, 2147483647, 2147483647 ), nullptr );
		sprite.Resize( 40, 20 );
		sprite.SetRotation( 1.0f );
		sprite.SetScale( 1e30f, 1e30f );
		EXPECT_GE( sprite.GetRect().w, 0 );
	}
	{
		CSprite sprite;
		read( sprite, Rect( "ImageRect", INT32_MIN, INT32_MIN, 20, 10 ), node( "CenterPoint", { { "x", "10" }, { "y", "5" } } ) );
		// From INT32_MIN to INT32_MAX is a step of 4294967295, which no int can hold, so the
		// distance must not be computed in int.
		sprite.MoveTo( INT32_MAX, INT32_MAX );
		EXPECT_EQ( INT32_MAX, sprite.GetX() );
		// The transform follows the move in float, where INT32_MAX rounds to 2147483648; the
		// expected value is converted the same way.
		EXPECT_FLOAT_EQ( static_cast< float >( INT32_MAX ), sprite.GetTransform()->posX );
		sprite.MoveTo( INT32_MIN, 0 );
		EXPECT_EQ( INT32_MIN, sprite.GetX() );
	}
	{
		// Drawn far off the target, clipped or not, it draws nothing visible.
		CSprite target( screen );
		CSprite sprite;
		read( sprite, Rect( "ImageRect", 2147483000, -2147483000, 2147483647, 2147483647 ), nullptr );
		sprite.Draw( &target );
		sprite.SetScrollRect( CRect< int >( 0, 0, 1024, 768 ) );
		// Drops the unclipped draw, so the loop looks at the clipped one alone. It accepts an
		// empty rectangle as well as no call at all.
		screen->draws.clear();
		sprite.Draw( &target );
		for( const SDrawCall& call : screen->draws )
			EXPECT_TRUE( call.dst.w == 0 || call.dst.h == 0 ) << call.dst.x << "," << call.dst.y << " " << call.dst.w << "x" << call.dst.h;

		// Scroll rectangles as far off as the picture.
		CSprite low;
		read( low, Rect( "ImageRect", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX ), nullptr );
		// The picture ends at INT32_MIN + INT32_MAX = -1, while the scroll rectangle starts at
		// 2147483000 and would end near 4294966647. Both the gap between them and that right edge
		// exceed int.
		low.SetScrollRect( CRect< int >( 2147483000, 2147483000, INT32_MAX, INT32_MAX ) );
		low.Draw( &target );
		CSprite high;
		read( high, Rect( "ImageRect", INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX ), nullptr );
		high.SetScrollRect( CRect< int >( INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX ) );
		high.Draw( &target );
	}
}

TEST_F(SpriteSerializeTest, WritesClipRectOnlyWhenTheImageRectangleDiffersInSize)
{
	CSprite* sprite = Load( "box.png" );
	sprite->MoveTo( 3, 4 );
	sprite->SetZ( 60 );
	// The node belongs to the test, which releases it after the read-back.
	CXmlNode* whole = ObjectToXmlNode( *sprite, "Sprite" );
	EXPECT_EQ( "sprite_base", CAnyContainerCast< std::string >( whole->GetAttribute( "type" ) ) );
	CXmlSerializer reader( whole, CXmlSerializer::MODE_READ );
	EXPECT_TRUE( reader.HasChild( "ImageFilename" ) );
	EXPECT_TRUE( reader.HasChild( "ImageRect" ) );
	// The sprite has moved to (3, 4), but 20 by 10 is still the image's size. Position alone does
	// not call for a ClipRect.
	EXPECT_FALSE( reader.HasChild( "ClipRect" ) );
	EXPECT_FALSE( reader.HasChild( "ScrollRect" ) );
	EXPECT_FALSE( reader.HasChild( "CenterPoint" ) );

	// Reading it back gives the same sprite.
	CSprite copy;
	XmlNodeToObject( whole, copy );
	EXPECT_TRUE( copy.GetRect() == sprite->GetRect() );
	EXPECT_EQ( 60, copy.GetZ() );
	ReleaseXmlNode( whole );

	// A sprite showing its image at another size keeps the image's part.
	sprite->SetRect( CRect< int >( 3, 4, 5, 5 ) );
	CXmlNode* part = ObjectToXmlNode( *sprite, "Sprite" );
	CXmlSerializer partReader( part, CXmlSerializer::MODE_READ );
	// Now 5 by 5 stands against the image's 20 by 10, so the image part can no longer be told from
	// ImageRect and has to be written.
	EXPECT_TRUE( partReader.HasChild( "ClipRect" ) );
	ReleaseXmlNode( part );
	delete sprite;
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
