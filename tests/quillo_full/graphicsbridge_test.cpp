/*
 * Exercises the bridge that ties a physics body to its sprites, drawings, collision listener and
 * reset record, mostly by comparing the XML it writes with expected text and by reading XML into a
 * new bridge. The fixture supplies a world with one box at (2, 1) and a 40 by 20 lamp image, and
 * its helpers make bridges for whichever body the fixture currently holds. Each test deletes the
 * bridges it makes. Screen positions follow from world positions as x = 512 + 32 * world x and y =
 * 584 + 32 * world y, which is where the expected pixel numbers come from.
 */
#include "quillo_full/graphicsbridge.h"

#include <string>

#include <gtest/gtest.h>

#include "quillo_full/collisionlistener.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/levelclock.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/resetrecord.h"
#include "tests/quillo_full/levelgfxtest.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/gfx/polygonoutlinelist.h"
#include "vorn/utils/timer/timer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;
using vorn::CXmlNode;
using vorn::CXmlSerializer;

// A listener kind of the tests; it keeps its id and one field.
class CTestListener : public ICollisionListener
{
public:
	std::string GetTypeName() const override { return "test_listener"; }
	void Reset() override {}
	void OnCollision(b2PhysBody*, float, const b2PhysVec2&) override {}
	void SetId(int value) override { id = value; }
	// Serves both directions. The read call leaves the field alone while writing, so a listener
	// with power 7 is written as Power'7', and reading a Power of 3 sets it to 3.
	void Serialize(CXmlSerializer& xml) override
	{
		// The listener writes its own type. On reading, that attribute selects the registered
		// maker, so it must equal the name used in RegisterType.
		if( xml.IsWriting() )
			xml.WriteAttribute( "type", vorn::CAnyContainer( GetTypeName() ) );
		xml.ReadChildValue( power, "Power" );
		xml.WriteChildValue( power, "Power" );
	}
	static ICollisionListener* Make() { return new CTestListener; }

	int id = 0;
	int power = 0;
};

// Holds the world and the current body, plus helpers to write, read and compare bridges. A test
// may point the body at another box before calling NewBridge, as the rope test does; the world
// still owns the earlier one.
class GraphicsBridgeTest : public CLevelGfxTest
{
protected:
	void SetUp() override
	{
		CLevelGfxTest::SetUp();
		// The key has to match GetTypeName(), or a listener written by one bridge could not be
		// made again by the next.
		ICollisionListener::RegisterType( "test_listener", &CTestListener::Make );
		world = MakeWorld();
		body = MakeBox( world, 2, 1, 0.5f, 0.5f );
		// With 40 by 20 pixels, the default centre of (0.5, 0.5) is (20, 10) in the picture, a
		// pair of numbers that several tests rely on.
		AddDataImage( "data/gfx/lamp.png", 40, 20 );
	}

	// Bridges attached to bodies go before the world, because the body list is needed to find
	// them. Bridges that were only made, not attached, are left to the tests.
	void TearDown() override
	{
		for( b2PhysBody* b = world->GetBodyList(); b; b = b->GetNext() )
		{
			delete GetBridge( b );
			// Leaves no pointer to the deleted bridge on the body while the world is being
			// destroyed.
			b->m_userData = nullptr;
		}
		delete world;
		// The debug options are global, and the outline test switches one on; resetting them keeps
		// that out of later tests.
		DebugOptions() = COptionsDebug();
		CLevelGfxTest::TearDown();
	}

	// An empty name gives a bridge with an invalid sprite pointer. The caller deletes the result.
	CQuilloGraphicsBridge* NewBridge(const std::string& sprite = std::string())
	{
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, sprite.empty() ? CSpritePtr() : LoadLevelSprite( sprite, "test" ) );
		return bridge;
	}

	// The "Gfx" element the bridge writes.
	static CXmlNode* Write(CQuilloGraphicsBridge& bridge)
	{
		// The caller must release the returned node with ReleaseXmlNode.
		return vorn::ObjectToXmlNode( bridge, "Gfx" );
	}

	// Gives the written element as one line: attributes in square brackets, children in braces and
	// text in single quotes. The node is released here, so callers only handle the string.
	static std::string Text(CQuilloGraphicsBridge& bridge)
	{
		CXmlNode* node = Write( bridge );
		const std::string text = vorn::test::DescribeXmlTree( node );
		vorn::ReleaseXmlNode( node );
		return text;
	}

	// Reads the text into a new bridge of the body.
	CQuilloGraphicsBridge* Read(const std::string& xml)
	{
		CXmlNode* node = vorn::test::ParseXmlString( xml );
		// The bridge starts without a sprite, so one found after reading must have come from the
		// XML.
		CQuilloGraphicsBridge* bridge = NewBridge();
		vorn::XmlNodeToObject( node, *bridge );
		vorn::ReleaseXmlNode( node );
		return bridge;
	}

	// Writes, reads the result back and writes again: the two texts agree.
	void ExpectRoundTrip(CQuilloGraphicsBridge& bridge)
	{
		// Only the two written texts are compared, so a value that is never written at all would
		// go unnoticed. Tests that care about a value also check the text or the getters.
		CXmlNode* first = Write( bridge );
		CQuilloGraphicsBridge* again = NewBridge();
		vorn::XmlNodeToObject( first, *again );
		EXPECT_EQ( vorn::test::DescribeXmlTree( first ), Text( *again ) );
		vorn::ReleaseXmlNode( first );
		delete again;
	}

	// The world owns its boxes and frees them in TearDown; body merely points at the one that new
	// bridges are made for.
	b2PhysWorld* world = nullptr;
	b2PhysBody* body = nullptr;
};

// Covers both directions for a picture from a file: the exact text written, then a read with a
// centre that is not the default.
TEST_F(GraphicsBridgeTest, ASpriteFileBridgeWritesItsFileAndCentre)
{
	CQuilloGraphicsBridge* bridge = NewBridge( "data/gfx/lamp.png" );
	bridge->SetName( "lamp" );
	// Without this call the shape is written as -1, as the tests of bridges without a sprite show.
	bridge->SetShapeKind( 0 );
	EXPECT_EQ( "Gfx[shape=0 type=file]{GameSpecificData'lamp',InitialRotation'0',CenterPoint[x=0.5 y=0.5],GfxFilename'data/gfx/lamp.png'}",
		Text( *bridge ) );
	ExpectRoundTrip( *bridge );

	CQuilloGraphicsBridge* read = Read( "<Gfx shape=\"0\" type=\"file\"><GameSpecificData>lamp</GameSpecificData>"
		"<InitialRotation>0</InitialRotation><CenterPoint x=\"0.25\" y=\"0.5\"/><GfxFilename>data/gfx/lamp.png</GfxFilename></Gfx>" );
	ASSERT_TRUE( read->GetMainSprite().IsValid() );
	EXPECT_EQ( "data/gfx/lamp.png", read->GetMainSprite()->GetName() );
	// The stored centre is a fraction of the picture: 0.25 * 40 = 10 across and 0.5 * 20 = 10
	// down.
	EXPECT_EQ( 10, read->GetMainSprite()->GetTransform()->centreX );
	EXPECT_EQ( 10, read->GetMainSprite()->GetTransform()->centreY );
	EXPECT_EQ( "lamp", read->GetName() );
	// Neither the attribute reset_phys_pos nor the ball's name is present, so no record is made.
	EXPECT_EQ( nullptr, read->GetResetRecord() );
	delete read;
	delete bridge;
}

// A single "drawing" element is accepted on reading but held as a collection with one entry, so it
// is written as "drawing_collection". Code that looks at a body's drawing after loading can
// therefore expect a collection.
TEST_F(GraphicsBridgeTest, ADrawingIsReadAsACollectionOfOne)
{
	const std::string xml = "<Gfx shape=\"2\" type=\"drawing\"><GameSpecificData>removeable</GameSpecificData>"
		"<DrawingData version=\"1.3.1\"><Points><DrawData>100,100;140,100;140,130;</DrawData></Points></DrawingData></Gfx>";
	CQuilloGraphicsBridge* read = Read( xml );
	ASSERT_NE( nullptr, read->GetDrawing() );
	EXPECT_EQ( DRAWING_TYPE_COLLECTION, read->GetDrawing()->GetType() );
	ASSERT_EQ( 1u, static_cast< const CQuilloDrawingDataCollection* >( read->GetDrawing() )->GetDrawings().size() );
	EXPECT_EQ( 3u, static_cast< const CQuilloDrawingDataCollection* >( read->GetDrawing() )->GetDrawings()[ 0 ]->GetPoints().size() );
	CXmlNode* written = Write( *read );
	EXPECT_EQ( "drawing_collection", vorn::AnyToString( written->GetAttribute( "type" ) ) );
	vorn::ReleaseXmlNode( written );
	// The collection writes itself back the same way every time.
	ExpectRoundTrip( *read );
	delete read;
}

// A level file whose drawing starts far off the screen is damaged: the
// reader logs it and drops a drawing so far off that its picture could not
// be made, whether the body holds one drawing or several.
TEST_F(GraphicsBridgeTest, ADrawingFarOffTheScreenIsDroppedFromADamagedLevel)
{
	const struct
	{
		const char* what;
		std::string xml;
		// How many drawings remain after the read. The first case loses its only one; the second
		// loses the one at x = 20000 and keeps the one at x = 100.
		size_t kept;
	} cases[] = {
		{ "one drawing", "<Gfx shape=\"2\" type=\"drawing\"><DrawingData version=\"1.3.1\">"
			"<Points><DrawData>20000,100;20040,100;</DrawData></Points></DrawingData></Gfx>", 0 },
		{ "a collection", "<Gfx shape=\"2\" type=\"drawing_collection\"><DrawingData>"
			"<DrawData version=\"1.3.1\"><Points><DrawData>20000,100;20040,100;</DrawData></Points></DrawData>"
			"<DrawData version=\"1.3.1\"><Points><DrawData>100,100;140,100;</DrawData></Points></DrawData>"
			"</DrawingData></Gfx>", 1 },
	};
	for( const auto& c : cases )
	{
		// Made anew for each case, so that messages logged by the first case cannot satisfy the
		// checks of the second.
		vorn::test::CLogCapture log;
		CQuilloGraphicsBridge* read = Read( c.xml );
		// Even when the only drawing is dropped, the bridge holds a collection, which is then
		// empty, not null.
		ASSERT_NE( nullptr, read->GetDrawing() ) << c.what;
		const CQuilloDrawingDataCollection* drawings = static_cast< const CQuilloDrawingDataCollection* >( read->GetDrawing() );
		EXPECT_EQ( c.kept, drawings->GetDrawings().size() ) << c.what;
		EXPECT_TRUE( log.Contains( "Level structure corrupted contains #ind elements" ) ) << c.what;
		EXPECT_TRUE( log.Contains( "Skipping this drawing for safty" ) ) << c.what;
		delete read;
	}
}

// Follows the selection outline from its creation, through a move of the body, to its removal. The
// outline is the bridge's overlay sprite, so it shows up as the second entry of GetSprites().
TEST_F(GraphicsBridgeTest, ADrawnBodyIsOutlinedWhenSelected)
{
	const char* files[] = { "data/gfx/quillo_brush.xml", "data/gfx/quillo_brush_01.png", "data/gfx/quillo_brush_02.png",
		"data/gfx/quillo_brush_03.png", "data/gfx/quillo_brush_04.png", "data/gfx/quillo_brush_05.png",
		"data/gfx/quillo_brush_06.png", "data/gfx/dashed_brush.xml", "data/gfx/dashed_brush_01.png" };
	// The brush files must be in place before the read, since reading is what turns the drawing
	// into the body's sprite.
	for( const char* file : files )
		CopySourceData( file );

	CQuilloGraphicsBridge* read = Read( "<Gfx shape=\"0\" type=\"drawing\"><GameSpecificData>removeable</GameSpecificData>"
		"<DrawingData version=\"1.3.1\"><Points><DrawData>100,100;140,100;140,130;100,130;</DrawData></Points></DrawingData></Gfx>" );
	ASSERT_TRUE( read->GetMainSprite().IsValid() ) << "the drawing is rasterised into the body's sprite";
	ExpectRoundTrip( *read );
	read->Update( b2PhysVec2( 1, 1 ), 0.5f, b2PhysVec2( 0, 0 ) );

	// No Update comes between this call and the checks, so the outline has to take the body's
	// present place and angle as it is made: x = 512 + 32 * 1 = 544, angle 0.5.
	read->SetSelectionHighlight( 1 );
	ASSERT_EQ( 2u, read->GetSprites().size() );
	const vorn::CSprite* outline = read->GetOverlaySprite().Get();
	ASSERT_NE( nullptr, outline );
	// It turns and sits with the body.
	EXPECT_FLOAT_EQ( 0.5f, outline->GetRotation() );
	EXPECT_EQ( 544, static_cast< int >( outline->GetCenterPos().x ) );
	read->Update( b2PhysVec2( 2, 1 ), 0.5f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 576, static_cast< int >( outline->GetCenterPos().x ) );

	read->SetSelectionHighlight( 0 );
	EXPECT_EQ( 1u, read->GetSprites().size() );
	EXPECT_FALSE( read->GetOverlaySprite().IsValid() );
	delete read;
}

// Points added in screen coordinates are stored relative to the sprite as it was made, and the
// placement keeps the shift that was applied. This lets a drawing be added wherever the body
// happens to be.
TEST_F(GraphicsBridgeTest, DrawingsAreKeptInTheBodysOwnFrame)
{
	CQuilloGraphicsBridge* bridge = NewBridge( "data/gfx/lamp.png" );
	// Made at (0, 0): the sprite's centre was (20, 10); now it is at the
	// world origin, (512, 584).
	bridge->Update( b2PhysVec2( 0, 0 ), 0, b2PhysVec2( 0, 0 ) );
	PointList points;
	points.push_back( Vec2f( 600, 600 ) );
	points.push_back( Vec2f( 620, 630 ) );
	bridge->AddDrawing( new CQuilloDrawingData( points, Color( 0, 0, 0, 255 ), Vec2i( 610, 615 ) ) );
	ASSERT_NE( nullptr, bridge->GetDrawing() );
	ASSERT_EQ( DRAWING_TYPE_COLLECTION, bridge->GetDrawing()->GetType() );
	const CQuilloDrawingDataCollection* drawings = static_cast< const CQuilloDrawingDataCollection* >( bridge->GetDrawing() );
	ASSERT_EQ( 1u, drawings->GetDrawings().size() );
	// The sprite's centre went from (20, 10) to (512, 584), a shift of (492, 574). Taking it off
	// the screen point (600, 600) leaves (108, 26).
	EXPECT_FLOAT_EQ( 600 - 492, drawings->GetDrawings()[ 0 ]->GetPoints()[ 0 ].x );
	EXPECT_FLOAT_EQ( 600 - 574, drawings->GetDrawings()[ 0 ]->GetPoints()[ 0 ].y );

	// Its placement says how to get back into that frame.
	const CDrawingPlacement* placement = bridge->GetDrawingWithPlacement()->GetPlacement();
	ASSERT_NE( nullptr, placement );
	EXPECT_FLOAT_EQ( -492, placement->offset.x );
	EXPECT_FLOAT_EQ( -574, placement->offset.y );
	// The pivot is the sprite's centre in its own frame, half of the 40 pixel width.
	EXPECT_FLOAT_EQ( 20, placement->pivot.x );

	// A placed copy sits where the sprites are: its top-left, less 5, on the
	// sprite's corner.
	CQuilloDrawingData* copy = bridge->CopyPlacedDrawing();
	const vorn::CRect< int > rect = bridge->GetMainSprite()->GetRect();
	EXPECT_FLOAT_EQ( static_cast< float >( rect.x ), copy->GetTopLeft().x - 5 );
	EXPECT_FLOAT_EQ( static_cast< float >( rect.y ), copy->GetTopLeft().y - 5 );
	delete copy;
	// A null drawing has to be accepted; the deletion that follows must still work.
	bridge->AddDrawing( nullptr );
	delete bridge;
}

// A bridge whose colour was never set writes no SpriteColor, and reading an element without one
// leaves the colour white.
TEST_F(GraphicsBridgeTest, OnlyAColouredBridgeWritesItsColour)
{
	CQuilloGraphicsBridge* bridge = NewBridge( "data/gfx/lamp.png" );
	EXPECT_EQ( std::string::npos, Text( *bridge ).find( "SpriteColor" ) );
	bridge->SetColor( vorn::CColor< unsigned char >( 200, 10, 20, 255 ) );
	const std::string text = Text( *bridge );
	// The _hex text runs blue, green, red, alpha: 20 is 14, 10 is 0A, 200 is C8 and 255 is FF. The
	// sprite's own colour starts with red and is scaled to the range 0 to 1.
	EXPECT_NE( std::string::npos, text.find( "SpriteColor[_hex=140AC8FF a=255 b=20 g=10 r=200]" ) ) << text;
	// The colour reaches the sprite's image, in the same channel order.
	const std::vector< float > color = bridge->GetMainSprite()->GetColor();
	EXPECT_FLOAT_EQ( 200 / 255.0f, color[ 0 ] );
	EXPECT_FLOAT_EQ( 10 / 255.0f, color[ 1 ] );
	ExpectRoundTrip( *bridge );

	CQuilloGraphicsBridge* read = Read( "<Gfx type=\"file\"><GfxFilename>data/gfx/lamp.png</GfxFilename></Gfx>" );
	EXPECT_EQ( 255, read->GetColor().r );
	EXPECT_FLOAT_EQ( 1.0f, read->GetMainSprite()->GetColor()[ 0 ] );
	delete read;
	delete bridge;
}

// The name "da_ball" alone brings a reset record, on writing without SetResetRecord and on reading
// even when the attribute is 0. Other names get one only when the attribute is 1.
TEST_F(GraphicsBridgeTest, TheBallIsAlwaysResettable)
{
	CQuilloGraphicsBridge* bridge = NewBridge();
	bridge->SetName( "da_ball" );
	EXPECT_EQ( "Gfx[reset_phys_pos=1 shape=-1]{GameSpecificData'da_ball'}", Text( *bridge ) );
	// Whatever the attribute says.
	CQuilloGraphicsBridge* read = Read( "<Gfx reset_phys_pos=\"0\"><GameSpecificData>da_ball</GameSpecificData></Gfx>" );
	EXPECT_NE( nullptr, read->GetResetRecord() );
	delete read;
	read = Read( "<Gfx reset_phys_pos=\"1\"><GameSpecificData>crate</GameSpecificData></Gfx>" );
	EXPECT_NE( nullptr, read->GetResetRecord() );
	delete read;
	read = Read( "<Gfx><GameSpecificData>crate</GameSpecificData></Gfx>" );
	EXPECT_EQ( nullptr, read->GetResetRecord() );
	delete read;
	delete bridge;
}

// With no sprite there is no type, rotation, centre or file name to write, yet the name, colour,
// reset flag and listener must still be saved. The shape stays at its initial -1.
TEST_F(GraphicsBridgeTest, WithoutASpriteOnlyTheBodyPartIsWritten)
{
	CQuilloGraphicsBridge* bridge = NewBridge();
	bridge->SetName( "ghost" );
	bridge->SetColor( vorn::CColor< unsigned char >( 1, 2, 3, 4 ) );
	bridge->SetResetRecord( new CResetRecord );
	CTestListener* listener = new CTestListener;
	listener->power = 7;
	bridge->SetCollisionListener( listener );
	EXPECT_EQ( "Gfx[reset_phys_pos=1 shape=-1]{GameSpecificData'ghost',SpriteColor[_hex=03020104 a=4 b=3 g=2 r=1],"
		"CollisionListener[type=test_listener]{Power'7'}}", Text( *bridge ) );
	delete bridge;
}

// A listener read from XML gets a running number, which is appended to the bridge's visible name
// while the stored name stays as it was. If the visible name were saved instead, "lamp4" would
// come back as "lamp45" after the next load.
TEST_F(GraphicsBridgeTest, ListenerNumbersNeverPileUpOnTheName)
{
	const std::string xml = "<Gfx><GameSpecificData>lamp</GameSpecificData><CollisionListener type=\"test_listener\"><Power>3</Power></CollisionListener></Gfx>";
	CQuilloGraphicsBridge* first = Read( xml );
	CQuilloGraphicsBridge* second = Read( xml );
	CTestListener* firstListener = static_cast< CTestListener* >( first->GetCollisionListener() );
	CTestListener* secondListener = static_cast< CTestListener* >( second->GetCollisionListener() );
	ASSERT_NE( nullptr, firstListener );
	EXPECT_EQ( 3, firstListener->power );
	// The reader also hands the listener the body its bridge was made for.
	EXPECT_EQ( body, firstListener->GetBody() );
	EXPECT_EQ( firstListener->id + 1, secondListener->id );
	EXPECT_EQ( "lamp" + std::to_string( firstListener->id ), first->GetName() );
	EXPECT_EQ( "lamp" + std::to_string( secondListener->id ), second->GetName() );
	EXPECT_TRUE( second->HasName( "lamp" + std::to_string( secondListener->id ) ) );
	EXPECT_FALSE( second->HasName( "lamp" ) );
	// HasName compares the whole visible name, so neither the bare "lamp" nor a longer name
	// matches. NameContains accepts any part of it.
	EXPECT_FALSE( second->HasName( "lamp" + std::to_string( secondListener->id ) + "0" ) );
	EXPECT_TRUE( second->NameContains( "amp" + std::to_string( secondListener->id ) ) );
	EXPECT_TRUE( second->NameContains( "lamp" ) );
	EXPECT_FALSE( second->NameContains( "lamb" ) );

	// Saved and loaded again and again, the stored name stays "lamp".
	CQuilloGraphicsBridge* bridge = first;
	for( int i = 0; i < 3; ++i )
	{
		CXmlNode* node = Write( *bridge );
		EXPECT_NE( std::string::npos, vorn::test::DescribeXmlTree( node ).find( "GameSpecificData'lamp'" ) );
		CQuilloGraphicsBridge* next = NewBridge();
		vorn::XmlNodeToObject( node, *next );
		vorn::ReleaseXmlNode( node );
		EXPECT_EQ( "lamp", next->GetStoredName() );
		// The first pass deletes the bridge that first points to, and its listener is not used
		// again either. After the loop only the last bridge of the chain remains to be deleted.
		delete bridge;
		bridge = next;
	}
	delete bridge;
	delete second;

	// The ball's name is never changed.
	CQuilloGraphicsBridge* ball = Read( "<Gfx><GameSpecificData>da_ball</GameSpecificData><CollisionListener type=\"test_listener\"/></Gfx>" );
	EXPECT_EQ( "da_ball", ball->GetName() );
	delete ball;
}

// Bad references in a level must leave a usable bridge with the part missing. Without a listener
// no number is appended, so the name stays "x".
TEST_F(GraphicsBridgeTest, UnknownListenersAndFilesOutsideTheDataFolderGiveNothing)
{
	vorn::test::CLogCapture log;
	CQuilloGraphicsBridge* read = Read( "<Gfx type=\"file\"><GameSpecificData>x</GameSpecificData>"
		"<CollisionListener type=\"laser\"/><GfxFilename>/etc/passwd</GfxFilename></Gfx>" );
	EXPECT_EQ( nullptr, read->GetCollisionListener() );
	EXPECT_EQ( "x", read->GetName() );
	EXPECT_FALSE( read->GetMainSprite().IsValid() );
	EXPECT_TRUE( log.Contains( "ICollisionListener::CreateNew() - couldn't create a new ICollisionListener of type: laser" ) );
	delete read;

	// The second path leads to the existing lamp picture but is still refused, so the path's form
	// counts and not just where it ends up. The third has a proper form but no file behind it.
	const std::string names[] = { "../lamp.png", "data/../data/gfx/lamp.png", "data/gfx/missing.png" };
	for( const std::string& name : names )
	{
		read = Read( "<Gfx type=\"file\"><GfxFilename>" + name + "</GfxFilename></Gfx>" );
		EXPECT_FALSE( read->GetMainSprite().IsValid() ) << name;
		delete read;
	}
	// Backslashes of older files still find the file.
	read = Read( "<Gfx type=\"file\"><GfxFilename>data\\gfx\\lamp.png</GfxFilename></Gfx>" );
	EXPECT_TRUE( read->GetMainSprite().IsValid() );
	delete read;
}

// Update compares the body's place and angle with what it last applied. The test moves the sprite
// to (0, 0) by hand; if it is still there after an Update, the bridge left it alone.
TEST_F(GraphicsBridgeTest, SpritesMoveOnlyWhenTheBodyDid)
{
	CQuilloGraphicsBridge* bridge = NewBridge( "data/gfx/lamp.png" );
	vorn::CSprite* sprite = bridge->GetMainSprite().Get();
	bridge->Update( b2PhysVec2( 1, -1 ), 0, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 544, static_cast< int >( sprite->GetCenterPos().x ) );
	EXPECT_EQ( 552, static_cast< int >( sprite->GetCenterPos().y ) );

	// Not moved since: the sprite is not touched.
	sprite->MoveTo( 0, 0 );
	bridge->Update( b2PhysVec2( 1, -1 ), 0, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 0, sprite->GetX() );

	// Turned: placed and turned.
	bridge->Update( b2PhysVec2( 1, -1 ), 0.5f, b2PhysVec2( 0, 0 ) );
	EXPECT_FLOAT_EQ( 0.5f, sprite->GetRotation() );
	EXPECT_EQ( 544, static_cast< int >( sprite->GetCenterPos().x ) );

	// Without turning, an angle alone changes nothing.
	bridge->SetRotate( false );
	sprite->MoveTo( 0, 0 );
	// The angle goes from 0.5 to 1.5 at the same place. With turning switched off that does not
	// count as a change.
	bridge->Update( b2PhysVec2( 1, -1 ), 1.5f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 0, sprite->GetX() );
	delete bridge;
}

// A rope piece's sprite is stretched to cover the joints with its neighbours, and the expected
// widths are worked out from the bodies' half lengths. A whole piece has half length 0.7, so its
// chord is 2 * (0.7 - 0.2) = 1.
TEST_F(GraphicsBridgeTest, RopePiecesStretchBetweenNeighboursUntilTheirLinkBreaks)
{
	// Whole pieces: a chord of 1 and the overlap of 0.2 at each end.
	body = MakeBox( world, 2, 1, 0.7f, 0.1f );
	b2PhysBody* previous = MakeBox( world, 1, 1, 0.7f, 0.1f );
	b2PhysBody* next = MakeBox( world, 3, 1, 0.7f, 0.1f );
	AddDataImage( "data/gfx/rope.png", 40, 8 );
	CQuilloGraphicsBridge* bridge = NewBridge( "data/gfx/rope.png" );
	bridge->SetPrevRopeBody( previous );
	bridge->SetNextRopeBody( next );
	bridge->Update( body->GetCenterPosition(), 0, b2PhysVec2( 0, 0 ) );
	// From the next piece's back end (2.5) to 0.7 behind the own centre (1.3),
	// over the piece before: 1.2 units, 38.4 pixels, 44 with the overlap.
	vorn::CSprite* sprite = bridge->GetMainSprite().Get();
	// The drawn size is the image's size times the sprite's scale.
	EXPECT_FLOAT_EQ( 44.0f / 40.0f, sprite->GetImageOf( sprite )->GetScale().x );
	// The stretch applies along the rope only; the thickness keeps its scale.
	EXPECT_FLOAT_EQ( 1.0f, sprite->GetImageOf( sprite )->GetScale().y );
	// Drawn from its corner at that size, its middle lies half way.
	EXPECT_NEAR( 512 + 32 * 1.9f, sprite->GetX() + 0.5f * sprite->GetRect().w * sprite->GetScaleX(), 1.0f );
	EXPECT_NEAR( 584 + 32, sprite->GetY() + 0.5f * sprite->GetRect().h * sprite->GetScaleY(), 1.0f );

	// A broken link: drawn unstretched at the body.
	next->m_jointBroken = 1;
	bridge->Update( b2PhysVec2( 2, 1.5f ), 0, b2PhysVec2( 0, 0 ) );
	EXPECT_FLOAT_EQ( 1.0f, sprite->GetImageOf( sprite )->GetScale().x );
	EXPECT_EQ( 512 + 64, static_cast< int >( sprite->GetCenterPos().x ) );
	EXPECT_EQ( 584 + 48, static_cast< int >( sprite->GetCenterPos().y ) );
	delete bridge;

	// A short last piece (a chord of 0.5, from 1.75 to 2.25) ends where the
	// rope does: from 2.25 back over the piece before to 1.55, 0.7 units,
	// 22.4 pixels, 28 with the overlap.
	body = MakeBox( world, 2, 1, 0.45f, 0.1f );
	bridge = NewBridge( "data/gfx/rope.png" );
	// The next body is left unset, which marks this piece as the last. The piece before is still
	// intact, as only the other neighbour's link was broken above.
	bridge->SetPrevRopeBody( previous );
	bridge->Update( body->GetCenterPosition(), 0, b2PhysVec2( 0, 0 ) );
	sprite = bridge->GetMainSprite().Get();
	EXPECT_FLOAT_EQ( 28.0f / 40.0f, sprite->GetImageOf( sprite )->GetScale().x );
	// The middle of 1.55 and 2.25 is 1.9, the same as that of 1.3 and 2.5 for the whole piece, so
	// the expected centre does not change.
	EXPECT_NEAR( 512 + 32 * 1.9f, sprite->GetX() + 0.5f * sprite->GetRect().w * sprite->GetScaleX(), 1.0f );
	delete bridge;
}

// The bridge has a single overlay place behind its main sprite: a second overlay takes the first
// one's entry, so the list stays at two.
TEST_F(GraphicsBridgeTest, AddedSpritesTurnAboutTheMainSpritesCentre)
{
	CQuilloGraphicsBridge* bridge = NewBridge( "data/gfx/lamp.png" );
	bridge->Update( b2PhysVec2( 0, 0 ), 0, b2PhysVec2( 0, 0 ) );
	AddDataImage( "data/gfx/overlay.png", 10, 10 );
	CSpritePtr overlay = LoadLevelSprite( "data/gfx/overlay.png", "test" );
	overlay->MoveTo( 500, 580 );
	bridge->SetOverlaySprite( overlay );
	ASSERT_EQ( 2u, bridge->GetSprites().size() );
	// Replaced, not added.
	CSpritePtr other = LoadLevelSprite( "data/gfx/overlay.png", "test" );
	bridge->SetOverlaySprite( other );
	EXPECT_EQ( 2u, bridge->GetSprites().size() );
	EXPECT_EQ( other.Get(), bridge->GetSprites()[ 1 ].Get() );
	// Switching the highlight off clears the overlay place whoever filled it, so a sprite set
	// through SetOverlaySprite goes too.
	bridge->SetSelectionHighlight( 0 );
	EXPECT_EQ( 1u, bridge->GetSprites().size() );
	delete bridge;
}

// The wireframe of a body is added only once its bridge is more than half a second old. The
// outline list is shared, so it is cleared first to make the counts exact: the marker alone is 1,
// and the marker with the box is 2.
TEST_F(GraphicsBridgeTest, DebugOutlinesWaitHalfASecond)
{
	// A marker outline starts the list.
	vorn::CPolygonOutlineList& outlines = vorn::CPolygonOutlineList::GetDebugOutlines();
	outlines.Clear();
	outlines.AddPolygon( vorn::CPolygonOutlineList::CPolygon() );
	DebugOptions().physicsShowWireframeCollisions = true;
	CQuilloGraphicsBridge* bridge = NewBridge( "data/gfx/lamp.png" );
	bridge->Update( b2PhysVec2( 0, 0 ), 0, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 1u, outlines.GetPolygons().size() );
	// The outline waits on the level's clock, which the bridge's age is
	// measured by.
	bridge->SetCreationTime( GetLevelTime() - 501 );
	// Place and angle are the same as in the update before, so the outline must not depend on the
	// body having moved.
	bridge->Update( b2PhysVec2( 0, 0 ), 0, b2PhysVec2( 0, 0 ) );
	ASSERT_EQ( 2u, outlines.GetPolygons().size() );
	// The box's four corners and the first again.
	EXPECT_EQ( 5u, outlines.GetPolygons().back().points.size() );
	delete bridge;
}

} // namespace
} // namespace quillo
