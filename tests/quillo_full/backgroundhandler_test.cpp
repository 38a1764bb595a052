/*
 * Checks how a level's background is read from XML, shown, changed during play and written back.
 * Small builders put the XML text together, the fixture reads it into a handler, and the tests
 * then look at the sprites, ids, modes and drawings the handler holds. Time is faked: fades and
 * delayed releases move on only when a test advances the clock, which then drives the animations
 * and the fake threads. Sprites that should be gone are followed through the holder counts of the
 * smart pointer manager, so the fixture also has to let pending work run out before the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/backgroundelement.h"
#include "quillo_full/backgroundhandler.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/slowdrawer.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace quillo {
namespace {

using vorn::CSprite;

// Pictures of the data folder that the tests' back end can load.
const char* const PICTURE = "data/gfx/title_fader_00.png";
const char* const OTHER_PICTURE = "data/gfx/title_fader_01.png";

// A drawing collection of strokes that start at these x, as the background
// and its elements hold it.
std::string Strokes( const std::vector< int >& starts )
{
	// A start of 100 gives the points "100,100;200,120;": each stroke runs 100 to the right and 20
	// down. Starts() further down gets the same x back from the first point.
	std::string text = "<BackgroundDrawingData><MoveBy x=\"0\" y=\"0\"/>";
	for( int x : starts )
		text += "<DrawData version=\"1.3.1\"><BrushFile>data/gfx/quillo_brush.xml</BrushFile><Points><DrawData>" +
			std::to_string( x ) + ",100;" + std::to_string( x + 100 ) + ",120;</DrawData></Points></DrawData>";
	return text + "</BackgroundDrawingData>";
}

// Built once when the program starts; Element() and Background() both insert this same stroke.
const std::string ONE_STROKE = Strokes( { 100 } );

// An empty type leaves the attribute out, while an empty file still writes its tag. The texts go
// in unescaped, so ids and file names must not hold XML's special characters.
std::string Element( const std::string& id, const std::string& type, bool drawings, const std::string& file )
{
	return "<BackgroundElement id=\"" + id + "\"" + ( type.empty() ? "" : " type=\"" + type + "\"" ) + ">" +
		( drawings ? ONE_STROKE : "" ) + "<BackgroundFile>" + file + "</BackgroundFile></BackgroundElement>";
}

// The elements are finished XML, usually several Element() results joined, and their order is the
// order in which Elements() is indexed later.
std::string Background( const std::string& elements, const std::string& file = "", bool drawings = false )
{
	return "<Background>" + ( drawings ? ONE_STROKE : "" ) + "<BackgroundFile>" + file + "</BackgroundFile><BackgroundHandler>" +
		elements + "</BackgroundHandler></Background>";
}

class BackgroundTest : public test::CDrawingTest
{
protected:
	// The base fixture is set up first and torn down last, as the steps between build on it.
	void SetUp() override
	{
		test::CDrawingTest::SetUp();
		time.reset( new vorn::test::CFakeTime( 10000 ) );
		paint->AddImage( PICTURE, 64, 48 );
		paint->AddImage( OTHER_PICTURE, 64, 48 );
		// The brush's pictures, so that drawings show.
		for( int i = 1; i <= 6; ++i )
			paint->AddAlphaPicture( "data/gfx/quillo_brush_0" + std::to_string( i ) + ".png", 3, 3, std::vector< int >( 9, 255 ) );
		// The animations run on the graphics task's clock, here the test's.
		vorn::CAnimationUpdator::GetSingleton()->Update( time->Now() );
	}

	// The order matters: the handler lets go of its sprites first, then the slow drawers are
	// finished, and only then do the fake threads run out, while the clock they follow still
	// exists.
	void TearDown() override
	{
		handler.reset();
		FinishAllSlowDrawers();
		// At most 300 rounds of 10 ms, so 3000 ms of fake time, well beyond the 1150 ms a fading
		// sprite is kept. The bound stops a task that never ends from hanging the test.
		for( int i = 0; i < 300 && vorn::CFakeThread::HasList(); ++i )
		{
			time->Advance( 10 );
			vorn::RunFakeThreads( 0 );
		}
		time.reset();
		// The next SetUp() thereby gets a new updator, which starts from that test's own clock.
		if( vorn::CAnimationUpdator::HasSingleton() )
			delete vorn::CAnimationUpdator::GetSingleton();
		test::CDrawingTest::TearDown();
	}

	// Replaces the handler as well, so pointers taken from Elements() before the call must not be
	// used after it.
	void Read( const std::string& text )
	{
		handler.reset( new CBackgroundHandler );
		test::ReadObjectText( text, *handler );
	}

	// Needs a handler, so call Read() first. The elements stay the handler's property.
	const std::vector< CBackgroundDrawingDataImage* >& Elements() const
	{
		return handler->GetElements().GetElements();
	}

	// Moves the clock on; fades and delayed releases follow it.
	void Advance( unsigned int ms )
	{
		// The clock goes first, so that the animations and the threads both see the new time.
		// Advance( 0 ) still gives each of them one round.
		time->Advance( ms );
		vorn::CAnimationUpdator::GetSingleton()->Update( time->Now() );
		vorn::RunFakeThreads( 0 );
	}

	// The pointer is only handed on as a key and not dereferenced here, so a test can ask about a
	// sprite that may already be freed.
	static bool IsHeld( CSprite* sprite )
	{
		return vorn::CSmartPtrManager< CSprite >::GetSingleton()->GetHolderCount( sprite ) > 0;
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	std::unique_ptr< CBackgroundHandler > handler;
};

// Even an empty tag must write all three children, and the drawing collection must exist, empty,
// rather than be null.
TEST_F(BackgroundTest, AnEmptyBackgroundWritesItsThreeParts)
{
	Read( "<Background/>" );
	EXPECT_TRUE( Elements().empty() );
	EXPECT_EQ( nullptr, handler->GetBackgroundSprite() );
	const std::string written = test::WriteObjectText( *handler, "Background" );
	vorn::CXmlNode* tree = vorn::test::ParseXmlString( written );
	EXPECT_EQ( "Background{BackgroundDrawingData{MoveBy[x=0 y=0]},BackgroundFile,BackgroundHandler}", vorn::test::DescribeXmlTree( tree ) );
	vorn::ReleaseXmlNode( tree );
	ASSERT_NE( nullptr, handler->GetDrawings() );
	EXPECT_TRUE( handler->GetDrawings()->IsEmpty() );
}

TEST_F(BackgroundTest, ReadingShowsThePictureTheDrawingsAndTheElementsByMode)
{
	Read( Background(
		Element( "always", "show_always", true, PICTURE ) +
		Element( "later", "show_after_userpin", true, PICTURE ) +
		Element( "until", "hide_after_userpin", false, OTHER_PICTURE ) +
		Element( "scripted", "hidden", true, PICTURE ) +
		Element( "odd", "sometimes", false, "" ),
		PICTURE, true ) );

	ASSERT_NE( nullptr, handler->GetBackgroundSprite() );
	EXPECT_EQ( PICTURE, handler->GetBackgroundSprite()->GetName() );
	ASSERT_NE( nullptr, handler->GetDrawnBackgroundSprite() );
	EXPECT_GT( PaintedPixels( handler->GetDrawnBackgroundSprite() ), 0 );

	// A hidden element has neither sprite, though "later" and "scripted" name a picture and hold a
	// stroke: sprites are made on showing. "odd" has an unknown type, which counts as show always,
	// and nothing to show.
	struct Expected { const char* id; int mode; bool hidden; bool file; bool drawing; };
	const Expected expected[] = {
		{ "always", BACKGROUND_SHOW_ALWAYS, false, true, true },
		{ "later", BACKGROUND_SHOW_AFTER_USERPIN, true, false, false },
		{ "until", BACKGROUND_HIDE_AFTER_USERPIN, false, true, false },
		{ "scripted", BACKGROUND_HIDDEN, true, false, false },
		{ "odd", BACKGROUND_SHOW_ALWAYS, false, false, false },
	};
	ASSERT_EQ( 5u, Elements().size() );
	for( std::size_t i = 0; i < 5; ++i )
	{
		const CBackgroundDrawingDataImage* element = Elements()[ i ];
		EXPECT_EQ( expected[ i ].id, element->GetId() );
		EXPECT_EQ( expected[ i ].mode, element->GetMode() ) << expected[ i ].id;
		EXPECT_EQ( expected[ i ].hidden, element->IsHidden() ) << expected[ i ].id;
		EXPECT_EQ( expected[ i ].file, element->GetFileSprite() != nullptr ) << expected[ i ].id;
		EXPECT_EQ( expected[ i ].drawing, element->GetDrawingSprite() != nullptr ) << expected[ i ].id;
	}
	EXPECT_FALSE( IsAnySlowDrawerRunning() ) << "nothing is drawn progressively while loading";

	// Written back: the odd type as "show_always", everything else as read.
	const std::string written = test::WriteObjectText( *handler, "Background" );
	// The comparison is between two written texts, not with the input, because the first write
	// already turns "sometimes" into "show_always".
	CBackgroundHandler again;
	test::ReadObjectText( written, again );
	EXPECT_EQ( written, test::WriteObjectText( again, "Background" ) );
	EXPECT_NE( std::string::npos, written.find( "type=\"show_always\" >" ) ) << written;
}

TEST_F(BackgroundTest, TheFirstPinFadesElementsInAndOutOnce)
{
	Read( Background( Element( "later", "show_after_userpin", true, PICTURE ) + Element( "until", "hide_after_userpin", true, OTHER_PICTURE ) ) );
	CBackgroundDrawingDataImage* later = Elements()[ 0 ];
	CBackgroundDrawingDataImage* until = Elements()[ 1 ];
	// Taken before the pin is placed, since the element gives up its pointer at once and the
	// fading sprite could not be reached afterwards.
	CSprite* leaving = until->GetFileSprite();
	ASSERT_NE( nullptr, leaving );

	handler->OnUserPinPlaced();
	// The frame in which the pin was placed ends.
	Advance( 0 );
	EXPECT_FALSE( later->IsHidden() );
	ASSERT_NE( nullptr, later->GetFileSprite() );
	EXPECT_EQ( 0, later->GetFileSprite()->GetAlpha() ) << "the picture starts clear";
	ASSERT_NE( nullptr, later->GetDrawingSprite() );
	EXPECT_TRUE( IsAnySlowDrawerRunning() ) << "the drawings appear as if being drawn";
	EXPECT_FALSE( GetDrawSlowly() );
	EXPECT_TRUE( until->IsHidden() );
	EXPECT_EQ( nullptr, until->GetFileSprite() );
	EXPECT_TRUE( IsHeld( leaving ) ) << "kept while it fades";

	// Halfway through a fade of 1000 ms: 255 * 500 / 1000 is about 127 for the picture coming in
	// and for the one going out, with 2 allowed for rounding.
	Advance( 500 );
	EXPECT_NEAR( 127, later->GetFileSprite()->GetAlpha(), 2 );
	EXPECT_NEAR( 127, leaving->GetAlpha(), 2 );
	Advance( 600 );
	EXPECT_EQ( 255, later->GetFileSprite()->GetAlpha() );
	EXPECT_TRUE( IsHeld( leaving ) );
	// The steps add up to 500 + 600 + 60 = 1160 ms, just past the release at 1150; at 1100 the
	// sprite was still held.
	Advance( 60 );
	EXPECT_FALSE( IsHeld( leaving ) ) << "let go 1150 ms after the fade began";

	// Later pins change nothing.
	handler->OnUserPinPlaced();
	EXPECT_FALSE( later->IsHidden() );
	EXPECT_TRUE( until->IsHidden() );
}

// The x where each drawing of a picture starts.
std::vector< int > Starts( const CQuilloDrawingDataCollection* drawings )
{
	// The drawings must not be null and each needs at least one point, as front() of an empty list
	// is undefined. The cast loses nothing here because the starts are whole numbers.
	std::vector< int > starts;
	for( const CQuilloDrawingData* drawing : drawings->GetDrawings() )
		starts.push_back( static_cast< int >( drawing->GetPoints().front().x ) );
	return starts;
}

// A level whose background holds a drawing that starts far off the screen
// is damaged: the drawing is logged and, too far off for a picture to be
// made of it, dropped, from the background's own drawings and from those of
// its elements, shown at once or later. The drawings left show: a picture
// that took in the dropped ones would be too large to be drawn at all.
TEST_F(BackgroundTest, ADrawingFarOffTheScreenIsDroppedFromADamagedLevelsBackground)
{
	// 3000 lies beyond a screen 1024 wide and is still kept, so being off the screen is not enough
	// to be dropped; 20000 and -10001 are too far on either side.
	const std::string damaged = Strokes( { 100, 20000, 3000, -10001 } );
	const std::string element = "<BackgroundFile></BackgroundFile></BackgroundElement>";
	// Must exist before Read(), because the lines are logged during reading.
	vorn::test::CLogCapture log;
	Read( "<Background>" + damaged + "<BackgroundFile></BackgroundFile><BackgroundHandler>"
		"<BackgroundElement id=\"shown\" type=\"show_always\">" + damaged + element +
		"<BackgroundElement id=\"later\" type=\"show_after_userpin\">" + damaged + element +
		"</BackgroundHandler></Background>" );
	// The search is for the logged text letter by letter, so the odd spelling here and in the next
	// line has to stay the same as in the log.
	EXPECT_TRUE( log.Contains( "Level structure corrupted contains #ind elements" ) ) << log.Joined();
	EXPECT_TRUE( log.Contains( "Skipping this drawing for safty" ) ) << log.Joined();

	const std::vector< int > kept{ 100, 3000 };
	EXPECT_EQ( kept, Starts( handler->GetDrawings() ) ) << "the background's drawings";
	EXPECT_NE( nullptr, handler->GetDrawnBackgroundSprite() );
	ASSERT_EQ( 2u, Elements().size() );
	for( const CBackgroundDrawingDataImage* each : Elements() )
	{
		ASSERT_NE( nullptr, each->GetDrawings() ) << each->GetId();
		EXPECT_EQ( kept, Starts( each->GetDrawings() ) ) << each->GetId();
	}
	// Only the shown element is asked for a sprite; "later" is still hidden, but its drawings were
	// already filtered on reading.
	EXPECT_NE( nullptr, Elements()[ 0 ]->GetDrawingSprite() );
}

TEST_F(BackgroundTest, ScriptsShowAndHideTheFirstElementOfAnId)
{
	// Two elements share an id, so the test can tell that a call by id reaches the first one and
	// leaves the second alone.
	Read( Background( Element( "twin", "hidden", false, PICTURE ) + Element( "twin", "hidden", false, PICTURE ) +
		Element( "shown", "show_always", true, PICTURE ) ) );
	handler->ShowElement( "twin" );
	EXPECT_FALSE( Elements()[ 0 ]->IsHidden() );
	EXPECT_TRUE( Elements()[ 1 ]->IsHidden() );
	CSprite* picture = Elements()[ 0 ]->GetFileSprite();
	handler->ShowElement( "twin" );
	EXPECT_EQ( picture, Elements()[ 0 ]->GetFileSprite() ) << "showing a shown element does nothing";
	// An id that no element has must be passed over quietly, for showing and for hiding.
	handler->ShowElement( "nobody" );
	handler->HideElement( "nobody" );

	// Hidden and shown again, an element comes back with its picture only.
	handler->HideElement( "shown" );
	handler->HideElement( "shown" );
	EXPECT_TRUE( Elements()[ 2 ]->IsHidden() );
	// Hiding gives up the strokes themselves, while the picture can be loaded again from its file
	// name; hence only the picture returns below.
	EXPECT_EQ( nullptr, Elements()[ 2 ]->GetDrawings() );
	handler->ShowElement( "shown" );
	EXPECT_NE( nullptr, Elements()[ 2 ]->GetFileSprite() );
	EXPECT_EQ( nullptr, Elements()[ 2 ]->GetDrawingSprite() );
}

TEST_F(BackgroundTest, ExternalElementsTakeTheIdTheLevelGivesThem)
{
	// The file carries its own id, "from_file", so the test can see that the id in the level wins,
	// while type and picture come from the file.
	vorn::test::WriteTextFile( vorn::CFileSystemUtils::GetAppDataPath( "data/test_background_element.xml" ),
		"<BackgroundData id=\"from_file\" type=\"show_always\"><BackgroundFile>" + std::string( PICTURE ) + "</BackgroundFile></BackgroundData>" );
	Read( Background( "<ExternalBackgroundElement filename=\"data/test_background_element.xml\" id=\"from_level\"/>" ) );
	ASSERT_EQ( 1u, Elements().size() );
	EXPECT_EQ( "from_level", Elements()[ 0 ]->GetId() );
	EXPECT_FALSE( Elements()[ 0 ]->IsHidden() );
	EXPECT_NE( nullptr, Elements()[ 0 ]->GetFileSprite() );

	// The element is written back in full.
	const std::string written = test::WriteObjectText( *handler, "Background" );
	EXPECT_NE( std::string::npos, written.find( "<BackgroundElement id=\"from_level\" type=\"show_always\" >" ) ) << written;
}

TEST_F(BackgroundTest, FilesOutsideTheDataFolderAreRefusedWithALine)
{
	// In turn an absolute path, a path that climbs out of the folder, a missing file and a folder.
	const char* const refused[] = { "/etc/hostname", "data/../CMakeLists.txt", "data/gfx/no_such_picture.png", "data/gfx" };
	for( const char* file : refused )
	{
		vorn::test::CLogCapture log;
		Read( Background( "<ExternalBackgroundElement filename=\"" + std::string( file ) + "\" id=\"x\"/>" + Element( "e", "show_always", false, file ), file ) );
		EXPECT_EQ( nullptr, handler->GetBackgroundSprite() ) << file;
		ASSERT_EQ( 2u, Elements().size() ) << file;
		EXPECT_EQ( "x", Elements()[ 0 ]->GetId() ) << file;
		EXPECT_TRUE( Elements()[ 0 ]->IsHidden() ) << "an empty element under the given id";
		EXPECT_EQ( nullptr, Elements()[ 1 ]->GetFileSprite() ) << file;
		// The name is used three times: by the external element, by the picture of "e" and by the
		// background itself. The capture is made anew in each round, so the count starts from
		// zero.
		EXPECT_EQ( 3u, log.Texts().size() ) << file << ": one line for each place that names it";
	}
}

TEST_F(BackgroundTest, ReadingAgainFreesWhatWasThere)
{
	Read( Background( Element( "a", "show_always", true, PICTURE ), PICTURE, true ) );
	CSprite* picture = handler->GetBackgroundSprite();
	CSprite* element = Elements()[ 0 ]->GetFileSprite();
	// Reads into the same handler on purpose; Read() would make a new one and test the destructor
	// instead.
	test::ReadObjectText( Background( "" ), *handler );
	EXPECT_FALSE( IsHeld( picture ) );
	EXPECT_FALSE( IsHeld( element ) );
	EXPECT_TRUE( Elements().empty() );
	EXPECT_TRUE( handler->GetDrawings()->IsEmpty() );
}

TEST_F(BackgroundTest, EditorDrawingsGetAScreenSizedSurfaceOrKeepTheirSprite)
{
	handler.reset( new CBackgroundHandler );
	// With an empty sprite pointer the handler has to make a surface of its own to paint the
	// stroke on.
	handler->AddBackgroundDrawing( new CQuilloDrawingData( { Vec2f( 10, 10 ), Vec2f( 20, 20 ) }, Color( 0, 0, 0, 255 ), Vec2i( 0, 0 ) ), vorn::CSmartPtr< CSprite >() );
	CSprite* surface = handler->GetDrawnBackgroundSprite();
	ASSERT_NE( nullptr, surface );
	EXPECT_EQ( 1024, surface->GetRect().w );
	EXPECT_EQ( 768, surface->GetRect().h );
	EXPECT_EQ( 105, surface->GetZ() );
	vorn::CSmartPtr< CSprite > own( new CSprite( vorn::Gfx::NewBuffer( 4, 4 ) ) );
	// A drawing that brings its sprite leaves the surface as it is and puts the sprite among the
	// extra ones; both strokes still count as drawings, which makes 2.
	handler->AddBackgroundDrawing( new CQuilloDrawingData( { Vec2f( 1, 1 ) }, Color( 0, 0, 0, 255 ), Vec2i( 0, 0 ) ), own );
	EXPECT_EQ( surface, handler->GetDrawnBackgroundSprite() );
	ASSERT_EQ( 1u, handler->GetExtraSprites().size() );
	EXPECT_EQ( own.Get(), handler->GetExtraSprites()[ 0 ].Get() );
	EXPECT_EQ( 2u, handler->GetDrawings()->GetDrawings().size() );
}

} // end of anonymous namespace
} // end of namespace quillo
