/*
 * Checks how the sprite factory turns a path, an XML element or a type number into a sprite, and
 * what comes back for odd, damaged or absent input. The fixture gives the screen layer an
 * immediate mode strategy, whose sprite list InScreenLayer searches, and registers a 32 x 32
 * ball.png for the tests that need a real image. Sprites from LoadSprite land in that list, while
 * those made by number get no parent. The tests release what they are given, by delete or through
 * a smart pointer, and count log lines to see which path was taken.
 */
#include <gtest/gtest.h>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/gfx/scratchfile.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/xml/xmlnode.h"

namespace vorn {
namespace test {
namespace {

class SpriteFactoryTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		// InScreenLayer casts the strategy to this class without a check, so a test that sets
		// another strategy must not call it.
		CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerImmediateMode );
		factory->AddImage( "ball.png", 32, 32 );
		spriteFactory = CSpriteFactory::GetSingleton();
	}

	bool InScreenLayer(CSprite* sprite)
	{
		const std::list< CSprite* >& sprites = static_cast< CScreenLayerImmediateMode* >( CScreenLayer::GetSingleton()->GetStrategy() )->GetSprites();
		return std::find( sprites.begin(), sprites.end(), sprite ) != sprites.end();
	}

	CSpriteFactory* spriteFactory = nullptr;
	CLogCatcher log;
};

TEST_F(SpriteFactoryTest, ImagesGiveAPlainSpriteInTheScreenLayerNamedAfterTheFile)
{
	CSprite* sprite = spriteFactory->LoadSprite( "ball.png" );
	EXPECT_EQ( SPRITE_TYPE_BASE, sprite->GetType() );
	EXPECT_TRUE( sprite->GetRect() == CRect< int >( 0, 0, 32, 32 ) );
	EXPECT_EQ( "ball.png", sprite->GetName() );
	EXPECT_TRUE( InScreenLayer( sprite ) );

	// A second load is a second sprite.
	CSprite* again = spriteFactory->LoadSprite( "ball.png" );
	EXPECT_NE( sprite, again );
	// Both loads went to the image factory, so the second sprite does not reuse the image of the
	// first.
	EXPECT_EQ( 2, factory->loads );
	delete again;
	delete sprite;
}

TEST_F(SpriteFactoryTest, OnlyALowerCaseXmlEndingMakesASpriteFile)
{
	struct Case
	{
		std::string name;
		bool asSpriteFile;
	};
	// The ending is just the three letters, without a dot: "xml" alone counts as a sprite file,
	// while "ml" is too short and "xml.png" has them in the wrong place.
	const Case cases[] = {
		{ "sprite.XML", false },
		{ "xml", true },
		{ "ml", false },
		{ "", false },
		{ "a.sprite.xml", true },
		{ "xml.png", false },
	};
	for( const Case& c : cases )
	{
		// Every name is registered as an image, even those of sprite files. A wrong choice of path
		// would then find an image and show up below.
		factory->AddImage( c.name, 3, 3 );
		log.lines.clear();
		CSprite* sprite = spriteFactory->LoadSprite( c.name );
		ASSERT_NE( nullptr, sprite ) << c.name;
		// An image path loads the registered image; a sprite file path parses
		// the (missing) file and complains about it.
		const bool loadedImage = !c.name.empty() && sprite->GetImageOf( sprite )->GetFileName() == c.name;
		// The empty name takes neither path: no image of that name, no complaint about a file, but
		// still a sprite in the layer.
		EXPECT_EQ( !c.asSpriteFile && !c.name.empty(), loadedImage ) << c.name;
		EXPECT_EQ( c.asSpriteFile ? 1 : 0, log.Count( "Unable to open xml-file: " ) ) << c.name;
		EXPECT_EQ( c.name, sprite->GetName() );
		EXPECT_TRUE( InScreenLayer( sprite ) );
		delete sprite;
	}
}

TEST_F(SpriteFactoryTest, SpriteFileSetsImageGeometryDepthAndSize)
{
	const std::string file = WriteScratchFile( "ball_sprite.xml",
		"<Sprite type=\"sprite_base\">\n"
		"  <ImageFilename>ball.png</ImageFilename>\n"
		"  <ImageRect x=\"100\" y=\"200\" />\n"
		"  <Z>40</Z>\n"
		"  <Alpha>128</Alpha>\n"
		"  <Resize size_x=\"64\" size_y=\"16\" />\n"
		"</Sprite>\n" );
	CSprite* sprite = spriteFactory->LoadSprite( file );
	ASSERT_NE( nullptr, sprite );
	EXPECT_EQ( file, sprite->GetName() );
	EXPECT_EQ( 100, sprite->GetX() );
	EXPECT_EQ( 200, sprite->GetY() );
	EXPECT_EQ( 40, sprite->GetZ() );
	EXPECT_EQ( 128, sprite->GetAlpha() );
	// The scale is the wanted size over the image size: 64 / 32 = 2 across and 16 / 32 = 0.5 down.
	const math::CVector2< float > scale = sprite->GetImageOf( sprite )->GetScale();
	EXPECT_FLOAT_EQ( 2.0f, scale.x );
	EXPECT_FLOAT_EQ( 0.5f, scale.y );
	EXPECT_TRUE( InScreenLayer( sprite ) );
	delete sprite;
}

TEST_F(SpriteFactoryTest, ResizeNeedsBothSizes)
{
	const std::string file = WriteScratchFile( "half_resize.xml",
		"<Sprite><ImageFilename>ball.png</ImageFilename><Resize size_x=\"64\" /></Sprite>" );
	CSprite* sprite = spriteFactory->LoadSprite( file );
	// With size_y absent the whole element is passed over. Using size_x alone would give 64 / 32 =
	// 2 here.
	EXPECT_FLOAT_EQ( 1.0f, sprite->GetImageOf( sprite )->GetScale().x );
	delete sprite;
}

TEST_F(SpriteFactoryTest, UnknownOrMissingTypeGivesAPlainSprite)
{
	// The root is called Thing on purpose: the element name plays no part, and an unheard-of type
	// falls back to type 0.
	const std::string file = WriteScratchFile( "odd_type.xml",
		"<Thing type=\"sprite_unheard_of\"><ImageFilename>ball.png</ImageFilename></Thing>" );
	CSprite* sprite = spriteFactory->LoadSprite( file );
	EXPECT_EQ( SPRITE_TYPE_BASE, sprite->GetType() );
	EXPECT_EQ( 32, sprite->GetRect().w );
	delete sprite;

	EXPECT_EQ( 0, SpriteTypeFromName( "" ) );
	EXPECT_EQ( 1, SpriteTypeFromName( "sprite_layer" ) );
	EXPECT_EQ( 6, SpriteTypeFromName( "sprite_collection" ) );
	// Names are matched with their case, so this one counts as unknown.
	EXPECT_EQ( 0, SpriteTypeFromName( "Sprite_Layer" ) );
}

TEST_F(SpriteFactoryTest, AScreenLayerSpriteFileNeverHandsOutTheScreenLayer)
{
	CScreenLayer* screenLayer = CScreenLayer::GetSingleton();
	const std::string file = WriteScratchFile( "screen.xml", "<Sprite type=\"sprite_screenlayer\"><Z>3</Z></Sprite>" );
	{
		// The handle lets go of its sprite at the closing brace, so the singleton checks after the
		// block would notice a screen layer lost with it.
		CSmartPtr< CSprite > handle( spriteFactory->LoadSprite( file ) );
		ASSERT_TRUE( handle.IsValid() );
		EXPECT_NE( static_cast< CSprite* >( screenLayer ), handle.operator->() );
		EXPECT_EQ( SPRITE_TYPE_BASE, handle->GetType() );
		EXPECT_EQ( 1, log.Count( "cannot give the screen layer" ) );
	}
	EXPECT_TRUE( CScreenLayer::HasSingleton() );
	EXPECT_EQ( screenLayer, CScreenLayer::GetSingleton() );

	// By number the factory answers the screen layer itself; a handle to it
	// still never deletes it.
	{
		CSmartPtr< CSprite > handle( spriteFactory->CreateSprite( SPRITE_TYPE_SCREENLAYER ) );
		EXPECT_EQ( static_cast< CSprite* >( screenLayer ), handle.operator->() );
	}
	EXPECT_TRUE( CScreenLayer::HasSingleton() );
	EXPECT_EQ( 1, log.Count( "the screen layer stays" ) );
}

TEST_F(SpriteFactoryTest, CreateSpriteByNumber)
{
	CSprite* plain = spriteFactory->CreateSprite( 0 );
	EXPECT_EQ( SPRITE_TYPE_BASE, plain->GetType() );
	// Unlike LoadSprite, creation by number leaves the sprite outside any layer.
	EXPECT_EQ( nullptr, plain->GetParent() );
	CSprite* layer = spriteFactory->CreateSprite( 1 );
	EXPECT_EQ( SPRITE_TYPE_LAYER, layer->GetType() );
	// Numbers outside the known types, above or below, give a null pointer and not the plain
	// sprite that unknown names give.
	EXPECT_EQ( nullptr, spriteFactory->CreateSprite( 7 ) );
	EXPECT_EQ( nullptr, spriteFactory->CreateSprite( -1 ) );
	delete plain;
	delete layer;
}

TEST_F(SpriteFactoryTest, BrokenFilesGiveAnEmptySpriteInTheScene)
{
	const std::string cases[] = {
		"/no/such/dir/missing.xml",
		WriteScratchFile( "garbage.xml", "<<<>>> not xml at all </Sprite" ),
		WriteScratchFile( "empty.xml", "" ),
		WriteScratchFile( "hostile.xml", "<Sprite><ImageRect x=\"abc\" w=\"-99999999999\"/><Alpha>lots</Alpha><Resize size_x=\"-7\" size_y=\"999999\"/><ClipRect x=\"-5\" w=\"100000\"/></Sprite>" ),
	};
	for( const std::string& file : cases )
	{
		CSprite* sprite = spriteFactory->LoadSprite( file );
		ASSERT_NE( nullptr, sprite ) << file;
		EXPECT_EQ( file, sprite->GetName() );
		// The image is a null object and not a null pointer, which is why IsNull can be called on
		// it.
		EXPECT_TRUE( sprite->GetImageOf( sprite )->IsNull() ) << file;
		EXPECT_TRUE( InScreenLayer( sprite ) ) << file;
		delete sprite;
	}
}

TEST_F(SpriteFactoryTest, MissingImageGivesANullSurfaceSprite)
{
	CSprite* sprite = spriteFactory->LoadSprite( "data/gfx/none.png" );
	EXPECT_TRUE( sprite->GetImageOf( sprite )->IsNull() );
	EXPECT_TRUE( sprite->GetRect() == CRect< int >( 0, 0, 0, 0 ) );
	EXPECT_EQ( "data/gfx/none.png", sprite->GetName() );
	delete sprite;
}

TEST_F(SpriteFactoryTest, CreateFromAnElementOfAnotherDocument)
{
	CXmlNode* element = CXmlNode::Create();
	element->SetName( "Entry" );
	element->AddAttribute( "type", CAnyContainer( std::string( "sprite_layer" ) ) );
	CSprite* sprite = spriteFactory->CreateSpriteFromXml( element );
	EXPECT_EQ( SPRITE_TYPE_LAYER, sprite->GetType() );
	// Creation from an element does join the screen layer, unlike creation by number.
	EXPECT_EQ( CScreenLayer::GetSingleton(), sprite->GetParent() );
	// The caller keeps ownership of the element and may release it while the sprite lives on.
	ReleaseXmlNode( element );
	delete sprite;

	CSprite* fromNothing = spriteFactory->CreateSpriteFromXml( nullptr );
	EXPECT_EQ( SPRITE_TYPE_BASE, fromNothing->GetType() );
	delete fromNothing;
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
