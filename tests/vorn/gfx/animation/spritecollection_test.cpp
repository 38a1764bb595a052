/*
 * Tests how a sprite collection treats its members: it stores each with the offset of its centre,
 * moves them along with itself, hands settings on and holds a reference to each. A recording
 * sprite notes calls that reach it and counts how many of its kind are alive, which makes both the
 * forwarding and the ownership visible. Later tests build collections from XML, write one out and
 * read it back, and load files that contain themselves. The fixture sets the count to zero before
 * each test and expects zero again after it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/animation/xmltext.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/gfx/spritecollection.h"
#include "vorn/gfx/spritefactory.h"

namespace vorn {
namespace test {
namespace {

// Records the calls a collection passes on.
class CRecordingSprite : public CSprite
{
public:
	explicit CRecordingSprite(IPixel* image) : CSprite( image ) { ++ourLive; }
	~CRecordingSprite() override { --ourLive; }

	// Notes the whole part of the position, then really moves, so that a test can check GetX and
	// GetY too.
	void SetCenterPos(const math::CVector2< float >& p) override
	{
		calls.push_back( "center " + std::to_string( static_cast< int >( p.x ) ) + "," + std::to_string( static_cast< int >( p.y ) ) );
		CSprite::SetCenterPos( p );
	}
	// This and the next two only note the call and skip the base class, so the sprite's own state
	// does not follow.
	void PlayAnimation(const std::string& name) override { calls.push_back( "play " + name ); }
	void SetUseCamera(bool on) override { calls.push_back( on ? "camera on" : "camera off" ); }
	void SetInLayer(bool on) override { calls.push_back( on ? "show" : "hide" ); }
	void SetAlpha(int alpha) override
	{
		calls.push_back( "alpha " + std::to_string( alpha ) );
		CSprite::SetAlpha( alpha );
	}
	void SetRotation(float radians) override
	{
		calls.push_back( "turn" );
		CSprite::SetRotation( radians );
	}

	std::vector< std::string > calls;
	// Goes up in the constructor and down in the destructor, so it tells when the last reference
	// to a sprite has let go.
	static int ourLive;
};

int CRecordingSprite::ourLive = 0;

class SpriteCollectionTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerImmediateMode );
		factory->AddImage( "star.png", 20, 20 );
		factory->AddImage( "glow.png", 40, 40 );
		// Starts from zero even if an earlier test left sprites alive, so that one leak does not
		// fail the tests after it.
		CRecordingSprite::ourLive = 0;
	}

	void TearDown() override
	{
		// The test body's handles and collections are gone by now, so a count above zero means
		// that a member was not let go.
		EXPECT_EQ( 0, CRecordingSprite::ourLive );
		// An updater brought up by one test must not carry over into the next.
		if( CAnimationUpdator::HasSingleton() )
			delete CAnimationUpdator::GetSingleton();
		CGfxTest::TearDown();
	}

	// The sprite is 20 by 20 with its top left corner at x, y, so its centre is at x + 10, y + 10.
	// The pointer has no owner yet; callers wrap it in a smart pointer. MoveTo is not recorded, so
	// the list of calls starts out empty.
	CRecordingSprite* NewMember(int x, int y)
	{
		CRecordingSprite* sprite = new CRecordingSprite( factory->NewBuffer( 20, 20 ) );
		sprite->MoveTo( x, y );
		return sprite;
	}

	CLogCatcher log;
};

typedef std::vector< std::string > Calls;

TEST_F(SpriteCollectionTest, MovingPlacesEveryMemberByItsCentreOffset)
{
	CSpriteCollection collection;
	CRecordingSprite* member = NewMember( 40, 10 );
	CSmartPtr< CSprite > handle( member );
	collection.AddSprite( handle );
	ASSERT_EQ( 1, collection.GetEntryCount() );
	// The member's centre is at 40 + 10, 10 + 10 and the collection has not moved yet, so the
	// offset is 50,20.
	EXPECT_FLOAT_EQ( 50.0f, collection.GetEntry( 0 ).offset.x );
	EXPECT_FLOAT_EQ( 20.0f, collection.GetEntry( 0 ).offset.y );

	// The member's centre goes to the new position plus its offset, 100 + 50 and 100 + 20; less
	// half its size, the corner lands on 140,110.
	collection.MoveTo( 100, 100 );
	EXPECT_EQ( ( Calls{ "center 150,120" } ), member->calls );
	EXPECT_EQ( 140, member->GetX() );
	EXPECT_EQ( 110, member->GetY() );
	EXPECT_EQ( 100, collection.GetX() );

	member->calls.clear();
	// Moving to the position it already has passes nothing on.
	collection.MoveTo( 100, 100 );
	EXPECT_TRUE( member->calls.empty() );
}

TEST_F(SpriteCollectionTest, PassesSettingsToEveryMemberAndKeepsNone)
{
	CSpriteCollection collection;
	CRecordingSprite* a = NewMember( 0, 0 );
	CRecordingSprite* b = NewMember( 30, 0 );
	CSmartPtr< CSprite > ha( a );
	CSmartPtr< CSprite > hb( b );
	collection.AddSprite( ha );
	collection.AddSprite( hb );

	collection.PlayAnimation( "mouse_over" );
	collection.SetUseCamera( false );
	collection.SetInLayer( false );
	collection.SetAlpha( 99 );
	// The lists must match exactly and in order, which also shows that AddSprite calls none of the
	// recorded methods.
	const Calls expected{ "play mouse_over", "camera off", "hide", "alpha 99" };
	EXPECT_EQ( expected, a->calls );
	EXPECT_EQ( expected, b->calls );
	EXPECT_TRUE( collection.GetUseCamera() );
	EXPECT_EQ( 255, collection.GetAlpha() );

	// The rotation is passed on and kept as well. Radians and degrees count in opposite
	// directions: 1 radian is 57.29578 degrees and reads back as 360 - 57.29578 = 302.70422.
	collection.SetRotation( 1.0f );
	EXPECT_EQ( "turn", a->calls.back() );
	EXPECT_EQ( "turn", b->calls.back() );
	EXPECT_NEAR( 1.0f, collection.GetRotation(), 1e-4f );
	EXPECT_NEAR( 360.0f - 57.29578f, collection.GetRotationDegrees(), 1e-3f );

	// Resizing and turning by degrees leave the members alone.
	a->calls.clear();
	collection.Resize( 5, 5 );
	collection.SetRotationDegrees( 45.0f );
	EXPECT_TRUE( a->calls.empty() );
}

TEST_F(SpriteCollectionTest, EntriesComeAndGo)
{
	CSpriteCollection collection;
	EXPECT_TRUE( collection.HasNoImage() );
	collection.AddSprite( CSmartPtr< CSprite >() );
	EXPECT_EQ( 0, collection.GetEntryCount() );

	CSmartPtr< CSprite > twice( NewMember( 0, 0 ) );
	CSmartPtr< CSprite > once( NewMember( 5, 5 ) );
	collection.AddSprite( twice );
	collection.AddSprite( once );
	collection.AddSprite( twice );
	EXPECT_FALSE( collection.HasNoImage() );
	// One call is enough for a sprite that was added twice; only the one added in between stays.
	collection.RemoveSprite( twice );
	ASSERT_EQ( 1, collection.GetEntryCount() );
	EXPECT_EQ( once.Get(), collection.GetEntry( 0 ).sprite.Get() );

	// The collection holds a reference: a member outlives the caller's
	// handle while it is an entry.
	once = nullptr;
	EXPECT_EQ( 2, CRecordingSprite::ourLive );
	// Passes a copy of the handle, since the entry's own goes away during the call. The sprite
	// still counted afterwards is the one that the first handle holds.
	collection.RemoveSprite( CSmartPtr< CSprite >( collection.GetEntry( 0 ).sprite ) );
	EXPECT_EQ( 1, CRecordingSprite::ourLive );
}

TEST_F(SpriteCollectionTest, TheLastReferenceOfAMemberGoesWithTheCollection)
{
	CSpriteCollection* collection = new CSpriteCollection;
	// The temporary handle ends with this statement, so from here on the entry has the only
	// reference.
	collection->AddSprite( CSmartPtr< CSprite >( NewMember( 0, 0 ) ) );
	EXPECT_EQ( 1, CRecordingSprite::ourLive );
	delete collection;
	EXPECT_EQ( 0, CRecordingSprite::ourLive );
}

TEST_F(SpriteCollectionTest, ReadsMembersFromElementsAndFiles)
{
	const std::string glow = WriteScratchFile( "collection_glow.xml",
		"<Sprite><ImageFilename>glow.png</ImageFilename><Z>40</Z></Sprite>" );
	// The third entry has a position but no member, so it is logged and skipped, and the fourth
	// one ends up at index 2. The unknown element adds no entry.
	CXmlNode* root = LoadXmlTreeFromText(
		"<Sprite type=\"sprite_collection\">"
		"<SpriteEntry><Sprite type=\"sprite_animated\"><ImageFilename>star.png</ImageFilename></Sprite><CenterPos x=\"1.5\" y=\"-2\"/></SpriteEntry>"
		"<SpriteEntry><SpriteFile>" + glow + "</SpriteFile></SpriteEntry>"
		"<SpriteEntry><CenterPos x=\"3\" y=\"3\"/></SpriteEntry>"
		"<SpriteEntry><SpriteFile>star.png</SpriteFile><SpriteFile>" + glow + "</SpriteFile></SpriteEntry>"
		"<Other/>"
		"</Sprite>" );
	ASSERT_NE( nullptr, root );

	CSpriteCollection collection;
	collection.AddSprite( CSmartPtr< CSprite >( NewMember( 0, 0 ) ) );
	XmlNodeToObject( root, collection );
	ReleaseXmlNode( root );

	// The member added before went with the reading; the entry without a
	// member is left out.
	EXPECT_EQ( 0, CRecordingSprite::ourLive );
	ASSERT_EQ( 3, collection.GetEntryCount() );
	EXPECT_EQ( 1, log.Count( "without \"Sprite\" or \"SpriteFile\"" ) );
	EXPECT_EQ( SPRITE_TYPE_ANIMATED, collection.GetEntry( 0 ).sprite->GetType() );
	EXPECT_FLOAT_EQ( 1.5f, collection.GetEntry( 0 ).offset.x );
	EXPECT_FLOAT_EQ( -2.0f, collection.GetEntry( 0 ).offset.y );
	EXPECT_EQ( 40, collection.GetEntry( 1 ).sprite->GetZ() );
	EXPECT_EQ( glow, collection.GetEntry( 1 ).sprite->GetName() );
	// The last of several members wins.
	EXPECT_EQ( glow, collection.GetEntry( 2 ).sprite->GetName() );
	for( int i = 0; i < collection.GetEntryCount(); ++i )
		EXPECT_EQ( CScreenLayer::GetSingleton(), collection.GetEntry( i ).sprite->GetParent() ) << i;
}

TEST_F(SpriteCollectionTest, AScreenLayerEntryBecomesAPlainMemberAndTheLayerOutlivesTheCollection)
{
	CScreenLayer* screenLayer = CScreenLayer::GetSingleton();
	const std::string file = WriteScratchFile( "collection_screen.xml", "<Sprite type=\"sprite_screenlayer\"/>" );
	const struct { const char* what; std::string entry; } cases[] = {
		{ "element", "<Sprite type=\"sprite_screenlayer\"><Z>3</Z></Sprite>" },
		{ "file", "<SpriteFile>" + file + "</SpriteFile>" },
	};
	for( const auto& c : cases )
	{
		CXmlNode* root = LoadXmlTreeFromText( "<Sprite type=\"sprite_collection\"><SpriteEntry>" + c.entry + "</SpriteEntry></Sprite>" );
		ASSERT_NE( nullptr, root ) << c.what;
		log.lines.clear();
		{
			// The inner scope ends the collection before the screen layer is checked. Were the
			// layer itself a member, letting go of it here could delete it.
			CSpriteCollection collection;
			XmlNodeToObject( root, collection );
			ASSERT_EQ( 1, collection.GetEntryCount() ) << c.what;
			const CSprite* member = collection.GetEntry( 0 ).sprite.operator->();
			EXPECT_NE( static_cast< const CSprite* >( screenLayer ), member ) << c.what;
			EXPECT_EQ( SPRITE_TYPE_BASE, member->GetType() ) << c.what;
			EXPECT_EQ( 1, log.Count( "cannot give the screen layer" ) ) << c.what;
		}
		ReleaseXmlNode( root );
		// The collection let go of its member; the screen layer is untouched
		// and still draws.
		ASSERT_TRUE( CScreenLayer::HasSingleton() ) << c.what;
		EXPECT_EQ( screenLayer, CScreenLayer::GetSingleton() ) << c.what;
		// Drawing once more would go through a deleted layer if the collection had taken it along.
		screenLayer->Update();
	}
}

TEST_F(SpriteCollectionTest, WritesEveryMemberWhole)
{
	CSpriteCollection collection;
	CSmartPtr< CSprite > member( CSpriteFactory::GetSingleton()->LoadSprite( "star.png" ) );
	member->MoveTo( 10, 10 );
	member->SetZ( 7 );
	collection.AddSprite( member );

	CXmlNode* node = ObjectToXmlNode( collection, "Sprite" );
	ASSERT_NE( nullptr, node );
	EXPECT_EQ( "sprite_collection", AnyToString( node->GetAttribute( "type" ) ) );

	// The copy must be a sprite of its own with the same depth and place. Its offset is worked out
	// from the corner and the size: 10 + 20 / 2 = 20.
	CSprite* copy = CSpriteFactory::GetSingleton()->CreateSpriteFromXml( node );
	ReleaseXmlNode( node );
	ASSERT_EQ( SPRITE_TYPE_COLLECTION, copy->GetType() );
	// The factory leaves the collection itself out of every layer.
	EXPECT_EQ( nullptr, copy->GetParent() );
	CSpriteCollection* read = static_cast< CSpriteCollection* >( copy );
	ASSERT_EQ( 1, read->GetEntryCount() );
	CSprite* readMember = read->GetEntry( 0 ).sprite.Get();
	EXPECT_NE( member.Get(), readMember );
	EXPECT_EQ( 7, readMember->GetZ() );
	EXPECT_EQ( 10, readMember->GetX() );
	EXPECT_FLOAT_EQ( 20.0f, read->GetEntry( 0 ).offset.x );
	delete copy;
}

TEST_F(SpriteCollectionTest, AFileThatHoldsItselfEndsWithALogLine)
{
	// The path is needed before the file exists, because the file's text names the file itself.
	const std::string path = ::testing::TempDir() + "self_collection.xml";
	WriteScratchFile( "self_collection.xml",
		"<Sprite type=\"sprite_collection\"><SpriteEntry><SpriteFile>" + path + "</SpriteFile></SpriteEntry></Sprite>" );
	CSprite* sprite = CSpriteFactory::GetSingleton()->LoadSprite( path );
	ASSERT_NE( nullptr, sprite );
	EXPECT_EQ( SPRITE_TYPE_COLLECTION, sprite->GetType() );
	// The nesting is cut off with a single message, and the outer collection is still handed back.
	EXPECT_EQ( 1, log.Count( "nest more than" ) );
	delete sprite;
}

TEST_F(SpriteCollectionTest, FilesThatMultiplyThemselvesStopAtASpriteLimit)
{
	// Each level of nesting would multiply the sprites by the number of
	// entries: 8 to the 16th without a limit.
	const std::string path = ::testing::TempDir() + "many_self_collection.xml";
	std::string entries;
	// Three levels of entries hold 8 + 64 + 512 = 584 sprites; a full fourth would add 4096 and
	// pass the limit.
	for( int i = 0; i < 8; ++i )
		entries += "<SpriteEntry><SpriteFile>" + path + "</SpriteFile></SpriteEntry>";
	WriteScratchFile( "many_self_collection.xml", "<Sprite type=\"sprite_collection\">" + entries + "</Sprite>" );

	// The second round would fail if the sprites of the first still counted against the limit.
	for( int read = 0; read < 2; ++read )
	{
		log.lines.clear();
		CSprite* sprite = CSpriteFactory::GetSingleton()->LoadSprite( path );
		ASSERT_NE( nullptr, sprite ) << read;
		EXPECT_EQ( SPRITE_TYPE_COLLECTION, sprite->GetType() ) << read;
		// Hitting the limit costs the outer collection none of its eight entries.
		EXPECT_EQ( 8, static_cast< CSpriteCollection* >( sprite )->GetEntryCount() ) << read;
		// Every read gets the whole allowance again.
		EXPECT_EQ( 1, log.Count( "make more than 4096 sprites" ) ) << read;
		delete sprite;
	}

	// A small file reads whole after the one that hit the limit.
	const std::string small = WriteScratchFile( "small_collection.xml",
		"<Sprite type=\"sprite_collection\"><SpriteEntry><SpriteFile>star.png</SpriteFile></SpriteEntry>"
		"<SpriteEntry><Sprite><ImageFilename>glow.png</ImageFilename></Sprite></SpriteEntry></Sprite>" );
	log.lines.clear();
	CSprite* sprite = CSpriteFactory::GetSingleton()->LoadSprite( small );
	ASSERT_EQ( 2, static_cast< CSpriteCollection* >( sprite )->GetEntryCount() );
	// The width of 40 is that of glow.png, so the entry holds the real picture.
	EXPECT_EQ( 40, static_cast< CSpriteCollection* >( sprite )->GetEntry( 1 ).sprite->GetRect().w );
	EXPECT_EQ( 0, log.Count( "make more than" ) );
	delete sprite;
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
