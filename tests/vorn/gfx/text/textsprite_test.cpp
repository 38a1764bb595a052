/*
 * Checks the text sprite from editing and drawing to reading and writing as XML. A recording layer
 * counts the dirty reports an edit causes, a recording backdrop notes the calls passed on to it,
 * and the screen's draw list shows what was painted. Most tests build a sprite with NewText or
 * ReadText, clear the records of the setup, act, and compare. Layout follows a few rules: the text
 * rectangle lies relative to the sprite, follows its size only where it fills it, and loses a
 * pixel of width with each reading.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/animation/xmltext.h"
#include "tests/vorn/gfx/font/fonttestfixture.h"
#include "tests/vorn/gfx/recordinglayer.h"
#include "vorn/gfx/font/fontalign.h"
#include "vorn/gfx/screenlayerdirtyrects.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/gfx/textspritestrategy.h"
#include "vorn/utils/localization/localization.h"

namespace vorn {
namespace test {
namespace {

// A backdrop that notes what its text sprite passes on.
class CRecordingBackdrop : public CSprite
{
public:
	explicit CRecordingBackdrop(IPixel* image) : CSprite( image ) {}
	// Only noted, not handed to CSprite, so no animation has to exist for the name.
	void PlayAnimation(const std::string& name) override { calls.push_back( "play " + name ); }
	// Noted and also carried out, so the backdrop really changes its size.
	void Resize(int w, int h) override
	{
		calls.push_back( "resize " + std::to_string( w ) + "x" + std::to_string( h ) );
		CSprite::Resize( w, h );
	}
	// Building a text sprite may already add entries, so tests clear this before the step they
	// check.
	std::vector< std::string > calls;
};

class TextSpriteTest : public CFontTest
{
protected:
	void SetUp() override
	{
		CFontTest::SetUp();
		layer = new CRecordingLayer;
	}

	void TearDown() override
	{
		// The layer goes before the base fixture is torn down, in the reverse order of SetUp.
		delete layer;
		// Drops the texts a test may have loaded, so that they do not translate the texts of later
		// tests.
		CLocalization::DeleteSingleton();
		CFontTest::TearDown();
	}

	// A 100 x 20 text sprite with a fixed font at (x, y), in the recording
	// layer.
	CTextSprite* NewText(int x = 0, int y = 0)
	{
		CTextSprite* sprite = new CTextSprite( NewFixedFont(), 100, 20 );
		sprite->MoveTo( x, y );
		sprite->SetParent( layer );
		// Moving and joining the layer may leave calls behind. They are dropped so that a test
		// counts its own only.
		layer->calls.clear();
		return sprite;
	}

	// Builds a text sprite from XML source the way the sprite factory does for a file. The tree is
	// released before the return, and the caller deletes the sprite.
	CTextSprite* ReadText(const std::string& element)
	{
		CXmlNode* root = LoadXmlTreeFromText( element );
		// ASSERT_NE cannot be used here, because it returns without a value and this method has to
		// return a sprite.
		EXPECT_NE( nullptr, root );
		CSprite* sprite = CSpriteFactory::GetSingleton()->CreateSpriteFromXml( root );
		ReleaseXmlNode( root );
		EXPECT_EQ( SPRITE_TYPE_TEXT, sprite->GetType() );
		// The cast is right only if the type check above holds; a failed check is reported but
		// does not stop the test.
		return static_cast< CTextSprite* >( sprite );
	}

	// Counts the dirty reports since the record was last cleared.
	int DirtyReports() const
	{
		int count = 0;
		for( const std::string& call : layer->calls )
			count += call == "OnChildDirty" ? 1 : 0;
		return count;
	}

	CRecordingLayer* layer = nullptr;
	CLogCatcher log;
};

TEST(FontAlignmentNames, MapBothWays)
{
	// The last two rows lie just outside the range of 0 to 3, one on each side.
	const struct { int type; const char* name; } written[] = {
		{ 0, "left" }, { 1, "center" }, { 2, "right" }, { 3, "justify" }, { 4, "unknown" }, { -1, "unknown" },
	};
	for( const auto& c : written )
		EXPECT_EQ( c.name, FontAlignmentToName( c.type ) ) << c.type;

	// Reading has no answer for failure: a wrong case, an unknown name and an empty one all become
	// left. So "unknown" does not survive a round trip.
	const struct { const char* name; int type; } read[] = {
		{ "left", 0 }, { "center", 1 }, { "right", 2 }, { "justify", 3 }, { "Center", 0 }, { "unknown", 0 }, { "", 0 },
	};
	for( const auto& c : read )
		EXPECT_EQ( c.type, FontAlignmentFromName( c.name ) ) << c.name;
}

TEST_F(TextSpriteTest, EditingChangesTheTextAndRefusesWhatLiesOutside)
{
	// The text "abc" has length 3, and that position is still valid for both edits: an insert
	// there appends, an erase there removes nothing yet is accepted. Positions 4 and -1 are
	// refused, and so are empty inserts and erasing no characters. Too large a count is cut to
	// what is left, as in erasing 50 from position 1, which leaves "a".
	CTextSprite* sprite = NewText();
	sprite->SetText( "abc" );

	// accepted: the request is taken (and reported to the layer), even
	// where it leaves the text as it was.
	const struct { const char* what; void (*edit)(CTextSprite*); const char* text; bool accepted; } cases[] = {
		{ "insert at the length appends", []( CTextSprite* s ) { s->InsertText( 3, "d" ); }, "abcd", true },
		{ "insert past the length", []( CTextSprite* s ) { s->InsertText( 4, "d" ); }, "abc", false },
		{ "insert before the start", []( CTextSprite* s ) { s->InsertText( -1, "d" ); }, "abc", false },
		{ "insert nothing", []( CTextSprite* s ) { s->InsertText( 1, "" ); }, "abc", false },
		{ "insert inside", []( CTextSprite* s ) { s->InsertText( 1, "xy" ); }, "axybc", true },
		{ "append", []( CTextSprite* s ) { s->AppendText( "!" ); }, "abc!", true },
		{ "append nothing", []( CTextSprite* s ) { s->AppendText( "" ); }, "abc", false },
		{ "erase inside", []( CTextSprite* s ) { s->EraseText( 1, 1 ); }, "ac", true },
		{ "erase more than there is", []( CTextSprite* s ) { s->EraseText( 1, 50 ); }, "a", true },
		{ "erase at the length", []( CTextSprite* s ) { s->EraseText( 3, 1 ); }, "abc", true },
		{ "erase past the length", []( CTextSprite* s ) { s->EraseText( 4, 1 ); }, "abc", false },
		{ "erase before the start", []( CTextSprite* s ) { s->EraseText( -1, 1 ); }, "abc", false },
		{ "erase no characters", []( CTextSprite* s ) { s->EraseText( 0, 0 ); }, "abc", false },
		{ "erase the last character", []( CTextSprite* s ) { s->EraseLastCharacter(); }, "ab", true },
		{ "set the same text", []( CTextSprite* s ) { s->SetText( "abc" ); }, "abc", false },
	};
	for( const auto& c : cases )
	{
		sprite->SetText( "abc" );
		// Drawing first settles the change made by SetText, and clearing the record then leaves
		// only the reports of the edit under test.
		sprite->RedrawOn( layer );
		layer->calls.clear();
		c.edit( sprite );
		EXPECT_EQ( c.text, sprite->GetText() ) << c.what;
		// The length is counted in bytes, which for these texts is the same as in characters.
		EXPECT_EQ( static_cast< int >( std::string( c.text ).size() ), sprite->GetTextLength() ) << c.what;
		EXPECT_STREQ( c.text, sprite->GetTextData() ) << c.what;
		// A refused request does not reach the layer.
		EXPECT_EQ( c.accepted ? 1 : 0, DirtyReports() ) << c.what;
	}

	sprite->SetText( "" );
	layer->calls.clear();
	sprite->EraseLastCharacter();
	EXPECT_EQ( "", sprite->GetText() );
	EXPECT_EQ( 0, DirtyReports() );

	// The last character goes whole, however many bytes of UTF-8 it has;
	// a byte that begins no character is one of its own.
	const struct { std::string text; std::string left; } lasts[] = {
		{ "a\xC3\xA9", "a" },
		{ "a\xE4\xB8\xAD", "a" },
		{ "a\xF0\x9F\x98\x80", "a" },
		{ "a\xC3\xA9\x80", "a\xC3\xA9" },
		{ "\xE4\xB8", "\xE4" },
	};
	// E4 B8 AD is one character, so all three bytes go. In C3 A9 80 the stray 80 goes alone and
	// the character before it stays whole. E4 B8 lacks its third byte, so just B8 is removed.
	for( const auto& c : lasts )
	{
		sprite->SetText( c.text );
		sprite->EraseLastCharacter();
		EXPECT_EQ( c.left, sprite->GetText() ) << c.text;
	}
	delete sprite;
}

TEST_F(TextSpriteTest, TheScreenRedrawsTheTextOnlyWhenItChanges)
{
	// This strategy repaints only what was reported as changed, so the number of draws tells
	// whether the sprite reported anything.
	CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerDirtyRects );
	CTextSprite* sprite = new CTextSprite( NewFixedFont(), 100, 20 );
	sprite->SetParent( CScreenLayer::GetSingleton() );
	sprite->MoveTo( 10, 10 );
	sprite->SetText( "Hi" );

	DrawFrame();
	// One draw for each glyph.
	EXPECT_EQ( 2u, screen->draws.size() );
	DrawFrame();
	EXPECT_EQ( 0u, screen->draws.size() );
	sprite->SetText( "Hi" );
	DrawFrame();
	// Setting the text it already has leaves the sprite clean, so nothing is painted.
	EXPECT_EQ( 0u, screen->draws.size() );
	sprite->SetText( "Ho!" );
	DrawFrame();
	EXPECT_EQ( 3u, screen->draws.size() );
	delete sprite;
}

TEST_F(TextSpriteTest, DrawsInItsTextRectangleAndOnlyWithAFont)
{
	CTextSprite* sprite = NewText( 40, 30 );
	// The font rectangle and the start position are both (5, 2), yet the first glyph lands at (45,
	// 32), which is (40 + 5, 30 + 2). Both are measured from the sprite, and the start position is
	// not added on top of the rectangle.
	sprite->SetFontRect( CRect< int >( 5, 2, 90, 16 ) );
	sprite->SetFontStartPosition( CTextSprite::Point( 5, 2 ) );
	sprite->SetText( "AB" );
	EXPECT_FALSE( sprite->HasNoImage() );
	CSprite target( screen );
	EXPECT_TRUE( sprite->Draw( &target ) );
	const std::vector< CRect< int > > drawn = DrawnRects();
	// Not an ASSERT, since that would return before the sprite is deleted. The test below does the
	// cleanup by hand and guards the indexing that follows.
	EXPECT_EQ( 2u, drawn.size() );
	if( drawn.size() != 2u )
	{
		delete sprite;
		return;
	}
	EXPECT_EQ( 45, drawn[ 0 ].x );
	EXPECT_EQ( 32, drawn[ 0 ].y );
	EXPECT_GT( drawn[ 1 ].x, drawn[ 0 ].x );

	// The rectangle given to DrawRect is not used.
	EXPECT_TRUE( sprite->DrawRect( &target, CRect< int >( 0, 0, 1, 1 ) ) );
	// Still two and not four, because DrawnRects empties the record when it hands it over.
	EXPECT_EQ( 2u, DrawnRects().size() );

	sprite->SetFont( nullptr );
	EXPECT_TRUE( sprite->HasNoImage() );
	// Having nothing to draw is no failure: Draw still answers true, it just paints nothing.
	EXPECT_TRUE( sprite->Draw( &target ) );
	EXPECT_TRUE( screen->draws.empty() );
	delete sprite;

	CTextSprite bare;
	EXPECT_TRUE( bare.HasNoImage() );
	EXPECT_FALSE( bare.GetStrategy()->IsBuffered() );
	EXPECT_TRUE( bare.GetStrategy()->CreateImage( 10, 10 )->IsNull() );
}

TEST_F(TextSpriteTest, ResizingCarriesTheBackdropAndAFillingTextRectangle)
{
	CRecordingBackdrop* backdrop = new CRecordingBackdrop( factory->NewBuffer( 100, 20 ) );
	// The backdrop is handed over here. No test deletes a backdrop itself; that is left to the
	// text sprite.
	CTextSprite* sprite = new CTextSprite( NewFixedFont(), 100, 20, backdrop );
	ASSERT_EQ( backdrop, sprite->GetBackdrop() );
	EXPECT_EQ( 100, sprite->GetRect().w );
	sprite->MoveTo( 7, 8 );
	EXPECT_EQ( 7, backdrop->GetX() );
	backdrop->calls.clear();

	sprite->Resize( 150, 30 );
	EXPECT_EQ( ( std::vector< std::string >{ "resize 150x30" } ), backdrop->calls );
	// The text rectangle filled the old 100 x 20, so it grows along to the new size.
	EXPECT_TRUE( sprite->GetFontRect() == CRect< int >( 0, 0, 150, 30 ) );
	EXPECT_EQ( 150, sprite->GetRect().w );

	// A text rectangle narrower than the sprite keeps its size.
	sprite->SetFontRect( CRect< int >( 4, 4, 100, 30 ) );
	sprite->Resize( 200, 40 );
	// Width and height are decided apart. The width of 100 was less than the sprite's 150 and
	// stays, while the height of 30 matched the sprite's and follows to 40.
	EXPECT_TRUE( sprite->GetFontRect() == CRect< int >( 4, 4, 100, 40 ) );

	backdrop->calls.clear();
	sprite->Resize( 200, 40 );
	// Asking for the size it already has does not reach the backdrop.
	EXPECT_TRUE( backdrop->calls.empty() );

	// Scaling twice by 2 makes the sprite four times as wide.
	sprite->SetScale( 2.0f, 1.0f );
	sprite->SetScale( 2.0f, 1.0f );
	// The factors multiply on the sprite, 200 * 2 * 2 = 800, but the font simply takes the last
	// one and ends at 2, not 4.
	EXPECT_EQ( 800, sprite->GetRect().w );
	EXPECT_EQ( 40, sprite->GetRect().h );
	EXPECT_FLOAT_EQ( 2.0f, sprite->GetFont()->GetScale() );
	delete sprite;
}

TEST_F(TextSpriteTest, TheBackdropLeavesAndJoinsTheLayerWithTheText)
{
	CRecordingBackdrop* backdrop = new CRecordingBackdrop( factory->NewBuffer( 100, 20 ) );
	CTextSprite* sprite = NewText();
	sprite->SetBackdrop( backdrop );
	// The backdrop is given its layer by the test, so that there is something for SetInLayer to
	// take away.
	backdrop->SetParent( layer );
	sprite->SetInLayer( false );
	EXPECT_EQ( nullptr, sprite->GetParent() );
	EXPECT_EQ( nullptr, backdrop->GetParent() );
	sprite->SetInLayer( true );
	// SetInLayer is given no layer, so the sprite has to remember the one it left. Here that is
	// the recording layer, not the screen layer.
	EXPECT_EQ( layer, sprite->GetParent() );
	EXPECT_EQ( layer, backdrop->GetParent() );
	delete sprite;
}

TEST_F(TextSpriteTest, PassesDepthAlphaPlaceAndLooksToTheBackdrop)
{
	CRecordingBackdrop* backdrop = new CRecordingBackdrop( factory->NewBuffer( 100, 20 ) );
	CTextSprite* sprite = NewText();
	sprite->SetBackdrop( backdrop );
	sprite->SetZ( 40 );
	EXPECT_EQ( 40, sprite->GetZ() );
	// A larger depth lies further back, so one more than the text keeps the backdrop right behind
	// it.
	EXPECT_EQ( 41, backdrop->GetZ() );
	sprite->SetAlpha( 90 );
	EXPECT_EQ( 90, sprite->GetAlpha() );
	EXPECT_EQ( 90, backdrop->GetAlpha() );
	sprite->MoveTo( 33, 44 );
	EXPECT_EQ( 33, backdrop->GetX() );
	EXPECT_EQ( 44, backdrop->GetY() );
	sprite->SetUseCamera( false );
	EXPECT_FALSE( backdrop->GetUseCamera() );
	// The camera flag has to reach the font's image too, or text and backdrop would part when the
	// camera moves.
	EXPECT_FALSE( static_cast< CPixelMemory* >( sprite->GetFont()->GetImage() )->GetUseCamera() );

	sprite->PlayAnimation( "mouse_over" );
	EXPECT_EQ( "play mouse_over", backdrop->calls.back() );
	// The backdrop is told of the animation in any case, but the font jitters only once a hack
	// animation is set.
	EXPECT_FALSE( sprite->GetFont()->GetJitter() );
	sprite->SetHackAnimation( 1 );
	sprite->PlayAnimation( "mouse_over" );
	EXPECT_TRUE( sprite->GetFont()->GetJitter() );
	sprite->PlayAnimation( "mouse_button_down" );
	// Pressing the button keeps the jitter going; leaving with the mouse ends it.
	EXPECT_TRUE( sprite->GetFont()->GetJitter() );
	sprite->PlayAnimation( "mouse_out" );
	EXPECT_FALSE( sprite->GetFont()->GetJitter() );

	// Null takes the backdrop away.
	sprite->SetBackdrop( nullptr );
	EXPECT_EQ( nullptr, sprite->GetBackdrop() );
	// There is no check here: the call just has to get by without a backdrop to pass the depth on
	// to.
	sprite->SetZ( 3 );
	delete sprite;
}

TEST_F(TextSpriteTest, CursorQueriesNeedAFont)
{
	CTextSprite* sprite = NewText( 20, 30 );
	sprite->GetFont()->SetAlignment( FONT_ALIGN_LEFT );
	sprite->SetText( "abc" );
	sprite->SetCursorPosition( 2 );
	// Measuring draws nothing.
	EXPECT_TRUE( screen->draws.empty() );
	EXPECT_EQ( 2, sprite->GetFont()->GetCursor() );
	// The end position is the font's answer for the text in the sprite's
	// text rectangle, which lies at the sprite's place.
	const CRect< int > textRect( 20, 30, 100, 20 );
	// Drawing to a null target measures without painting, so the font can be asked for the
	// expected position.
	EXPECT_TRUE( sprite->GetEndPosition() == sprite->GetFont()->Draw( nullptr, "abc", textRect, CTextSprite::Point( 20, 30 ) ) );
	// The same text measured at another place must differ, which shows that the sprite's position
	// really enters the answer.
	EXPECT_TRUE( sprite->GetEndPosition() != sprite->GetFont()->Draw( nullptr, "abc", CRect< int >( 0, 0, 100, 20 ), CTextSprite::Point( 0, 0 ) ) );
	const CTextSprite::Point cursor = sprite->GetCursorPosition( 1 );
	EXPECT_GT( cursor.x, 20 );
	// The two queries are inverse: the place of character 1 leads back to 1.
	EXPECT_EQ( 1, sprite->GetCharacterAt( cursor ) );

	sprite->SetFont( nullptr );
	sprite->SetCursorPosition( 1 );
	// Without a font the answer is the sprite's own place, whatever index is asked for, and the
	// character found is 0.
	EXPECT_TRUE( sprite->GetCursorPosition( 2 ) == CTextSprite::Point( 20, 30 ) );
	EXPECT_EQ( 0, sprite->GetCharacterAt( CTextSprite::Point( 50, 30 ) ) );
	delete sprite;
}

TEST_F(TextSpriteTest, AReadSpriteEndsOnePixelNarrowerWithItsTextRectangle)
{
	CTextSprite* sprite = ReadText(
		"<Sprite type=\"sprite_text\"><ImageRect x=\"10\" y=\"20\" w=\"200\" h=\"30\"/>"
		"<FontStartPosition x=\"3\" y=\"4\"/><FontRect x=\"0\" y=\"0\" w=\"200\" h=\"30\"/>"
		"<Text>Hello</Text><HackAnimation>2</HackAnimation><FontFile>nothing</FontFile><FontAlignment>right</FontAlignment></Sprite>" );
	// The width is 200 - 1 = 199 and the height stays. The text rectangle filled the sprite, so it
	// shrinks along with it.
	EXPECT_EQ( 199, sprite->GetRect().w );
	EXPECT_EQ( 30, sprite->GetRect().h );
	EXPECT_EQ( 199, sprite->GetFontRect().w );
	EXPECT_EQ( 30, sprite->GetFontRect().h );
	EXPECT_TRUE( sprite->GetFontStartPosition() == CTextSprite::Point( 3, 4 ) );
	EXPECT_EQ( "Hello", sprite->GetText() );
	// The built-in font, with no alignment whatever the file says.
	ASSERT_NE( nullptr, sprite->GetFont() );
	EXPECT_EQ( nullptr, sprite->GetFont()->GetAlignment() );
	// HackAnimation 2 has the font jitter straight after reading, with no PlayAnimation call.
	EXPECT_TRUE( sprite->GetFont()->GetJitter() );
	EXPECT_EQ( CScreenLayer::GetSingleton(), sprite->GetParent() );
	delete sprite;
}

TEST_F(TextSpriteTest, DamagedFilesGiveUsableSprites)
{
	// The first file has sizes at both ends of a 32-bit int, the second a start position at the
	// upper end, a value that is no number and a negative animation, the third a backdrop that
	// does not exist and empty font elements.
	const char* files[] = {
		"<Sprite type=\"sprite_text\"><ImageRect w=\"-2147483648\" h=\"2147483647\"/><FontRect w=\"-2147483648\"/><FontFile>nothing</FontFile><Text>abc</Text></Sprite>",
		"<Sprite type=\"sprite_text\"><FontStartPosition x=\"2147483647\" y=\"zz\"/><HackAnimation>-7</HackAnimation><FontFile>nothing</FontFile><Text>a\tb</Text></Sprite>",
		"<Sprite type=\"sprite_text\"><BackdropFile>no_such_plate.png</BackdropFile><FontFile></FontFile><FontAlignment></FontAlignment></Sprite>",
	};
	CSprite target( screen );
	for( const char* file : files )
	{
		CTextSprite* sprite = ReadText( file );
		// The calls up to Draw only have to come through; their results are not compared, as
		// damaged values promise no particular layout.
		sprite->MoveTo( 5, 5 );
		sprite->AppendText( "x" );
		sprite->SetCursorPosition( 2 );
		sprite->GetCharacterAt( CTextSprite::Point( 7, 7 ) );
		EXPECT_TRUE( sprite->Draw( &target ) ) << file;
		delete sprite;
	}
}

TEST_F(TextSpriteTest, FontAlignmentsReadByName)
{
	const struct { const char* alignment; int type; } cases[] = {
		{ "<FontAlignment>center</FontAlignment>", FONT_ALIGN_CENTER },
		{ "<FontAlignment>justify</FontAlignment>", FONT_ALIGN_JUSTIFY },
		{ "<FontAlignment>diagonal</FontAlignment>", FONT_ALIGN_LEFT },
		{ "", FONT_ALIGN_LEFT },
	};
	// An unknown alignment and an absent one both end as left.
	for( const auto& c : cases )
	{
		CTextSprite* sprite = ReadText( std::string( "<Sprite type=\"sprite_text\"><FontFile>no_such_font.ogf</FontFile>" ) + c.alignment + "</Sprite>" );
		// A font that cannot be loaded stays as its loader left it.
		ASSERT_NE( nullptr, sprite->GetFont() ) << c.alignment;
		ASSERT_NE( nullptr, sprite->GetFont()->GetAlignment() ) << c.alignment;
		EXPECT_EQ( c.type, sprite->GetFont()->GetAlignment()->GetType() ) << c.alignment;
		delete sprite;
	}
}

TEST_F(TextSpriteTest, TextIdsAreLocalized)
{
	const std::string locale = WriteScratchFile( "text_sprite_locale.xml",
		"<Locale><Entry id=\"LOL_PLAY\">Play now</Entry></Locale>" );
	ASSERT_TRUE( CLocalization::GetSingleton()->Load( locale ) );
	CTextSprite* known = ReadText( "<Sprite type=\"sprite_text\"><Text>LOL_PLAY</Text></Sprite>" );
	// The text is looked up as an id while the sprite is read, so the sprite holds the
	// translation. An id without an entry is kept as plain text.
	EXPECT_EQ( "Play now", known->GetText() );
	CTextSprite* unknown = ReadText( "<Sprite type=\"sprite_text\"><Text>LOL_NOTHING</Text></Sprite>" );
	EXPECT_EQ( "LOL_NOTHING", unknown->GetText() );
	delete known;
	delete unknown;
}

TEST_F(TextSpriteTest, ReadingWithoutFontOrBackdropRemovesThem)
{
	factory->AddImage( "plate.png", 60, 20 );
	CTextSprite* sprite = NewText();
	sprite->SetBackdrop( CSpriteFactory::GetSingleton()->LoadSprite( "plate.png" ) );
	ASSERT_NE( nullptr, sprite->GetFont() );
	CXmlNode* root = LoadXmlTreeFromText( "<Sprite type=\"sprite_text\"><Text>x</Text></Sprite>" );
	// Reads into a sprite that already has a font and a backdrop. Elements absent from the file
	// mean none, not unchanged.
	XmlNodeToObject( root, *sprite );
	ReleaseXmlNode( root );
	EXPECT_EQ( nullptr, sprite->GetFont() );
	EXPECT_EQ( nullptr, sprite->GetBackdrop() );
	EXPECT_TRUE( sprite->HasNoImage() );
	delete sprite;
}

TEST_F(TextSpriteTest, WritesWhatItReadsBack)
{
	factory->AddImage( "plate.png", 60, 20 );
	// The width of 61 becomes 60 on reading. The text rectangle, 50 wide, does not fill the sprite
	// and so keeps its size.
	CTextSprite* sprite = ReadText(
		"<Sprite type=\"sprite_text\"><ImageRect x=\"5\" y=\"6\" w=\"61\" h=\"20\"/><FontRect x=\"2\" y=\"1\" w=\"50\" h=\"18\"/>"
		"<Text>Go</Text><BackdropFile>plate.png</BackdropFile><FontFile>missing.ogf</FontFile><FontAlignment>center</FontAlignment></Sprite>" );
	ASSERT_NE( nullptr, sprite->GetBackdrop() );
	EXPECT_EQ( 60, sprite->GetBackdrop()->GetRect().w );
	EXPECT_EQ( 5, sprite->GetBackdrop()->GetX() );

	CXmlNode* node = ObjectToXmlNode( *sprite, "Sprite" );
	// The original is gone before the copy is read, so the copy can rest on nothing but the node.
	delete sprite;
	CSprite* copy = CSpriteFactory::GetSingleton()->CreateSpriteFromXml( node );
	ReleaseXmlNode( node );
	ASSERT_EQ( SPRITE_TYPE_TEXT, copy->GetType() );
	CTextSprite* text = static_cast< CTextSprite* >( copy );
	EXPECT_EQ( "Go", text->GetText() );
	ASSERT_NE( nullptr, text->GetBackdrop() );
	EXPECT_EQ( "plate.png", text->GetBackdrop()->GetName() );
	ASSERT_NE( nullptr, text->GetFont() );
	// The font file could not be loaded, yet its name is kept and written, so saving does not lose
	// the reference.
	EXPECT_EQ( "missing.ogf", text->GetFont()->GetName() );
	ASSERT_NE( nullptr, text->GetFont()->GetAlignment() );
	EXPECT_EQ( FONT_ALIGN_CENTER, text->GetFont()->GetAlignment()->GetType() );
	// Each reading narrows the sprite by one pixel more.
	EXPECT_EQ( 59, text->GetRect().w );
	EXPECT_EQ( 2, text->GetFontRect().x );
	delete copy;

	// The built-in font is written so that it reads back as itself.
	CTextSprite* builtIn = ReadText( "<Sprite type=\"sprite_text\"><FontFile>nothing</FontFile></Sprite>" );
	CXmlNode* again = ObjectToXmlNode( *builtIn, "Sprite" );
	delete builtIn;
	// An element without FontFile gives a sprite without a font, so the font found below must come
	// from the written node.
	CTextSprite* reread = ReadText( "<Sprite type=\"sprite_text\"/>" );
	XmlNodeToObject( again, *reread );
	ReleaseXmlNode( again );
	ASSERT_NE( nullptr, reread->GetFont() );
	// No alignment marks the built-in font, since a font whose file fails to load does have one.
	// The glyph width shows that it has real glyphs.
	EXPECT_EQ( nullptr, reread->GetFont()->GetAlignment() );
	EXPECT_GT( reread->GetFont()->GetGlyphRect( 'A' ).w, 0 );
	delete reread;
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
