// The level element as the game reads and writes it: files of the current
// version and of the older ones, written by hand as the game's writers
// wrote them (tests/quillo_full/data/levels), run from the repository so
// that the game's own sprite files are there.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/constantforce.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelchecksum.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/resetrecord.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/utils/levelmetadata.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/leveltestutils.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace quillo {
namespace {

using namespace test;
using namespace vorn::physics;
using vorn::test::CLogCapture;

// The path is relative, so it is found from the working directory. It ends in a slash because the
// tests append a file name to it directly.
const std::string fixtures = "tests/quillo_full/data/levels/";
// CountOf compares whole lines, so this text and the next must match what the loader logs to the
// last character. Neither line names the version or the file.
const char* const oldWarning1 = "The current file is in older version of the game";
const char* const oldWarning2 = "This might cause some problems.";

// Binary mode keeps the bytes as they lie on disk, which the round-trip tests compare. A file that
// cannot be opened gives an empty string and no failure of its own.
std::string ReadFile(const std::string& path)
{
	std::ifstream file( path.c_str(), std::ios::binary );
	return std::string( std::istreambuf_iterator< char >( file ), std::istreambuf_iterator< char >() );
}

// TEST_TMPDIR wins if the test runner sets it, otherwise /tmp is used. An empty name answers the
// folder itself with a slash at its end, which two tests below use. Nothing here removes the files
// afterwards, so a test writes what it needs before it reads it.
std::string Scratch(const std::string& name)
{
	const char* folder = std::getenv( "TEST_TMPDIR" );
	return std::string( folder ? folder : "/tmp" ) + "/" + name;
}

// A line counts when it equals the text from end to end; the comparison adds 1 or 0. A line with
// anything more in it, such as a number or a file name, is not counted.
int CountOf(const CLogCapture& log, const std::string& text)
{
	int count = 0;
	for( const std::string& line : log.Texts() )
		count += line == text;
	return count;
}

// Each test gets a fresh task with an empty level. Levels come in through LoadLevel, from a file,
// or through ReadText, from an element; the tests then look at the parts through the helpers below
// or save the level and compare its text.
class LevelFileTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		// The base goes first here and last in TearDown, so the task lives wholly within the
		// graphics set-up of the base fixture.
		vorn::test::CGfxTest::SetUp();
		task = new CPhysicsTask;
		impl = task->GetImpl();
	}

	void TearDown() override
	{
		// The task goes while the base fixture's graphics are still there, since its level may
		// hold sprites. The options are global to the program and are put back to their defaults,
		// so a value changed in one test does not reach the next.
		delete task;
		GameplayOptions() = COptionsGameplay();
		vorn::test::CGfxTest::TearDown();
	}

	// Box2D's world keeps a ground body of its own that comes from no level. It is left out, so
	// that an empty level counts zero bodies. The body that the fixtures name "ground" is a
	// different one and is counted.
	std::vector< b2PhysBody* > Bodies()
	{
		std::vector< b2PhysBody* > bodies;
		for( b2PhysBody* body = task->GetWorld()->GetBodyList(); body; body = body->GetNext() )
			if( body != task->GetWorld()->GetGroundBody() )
				bodies.push_back( body );
		return bodies;
	}

	b2PhysBody* Body(const std::string& name)
	{
		return task->FindBody( name );
	}

	// Box2D keeps the joints in a linked list, so they are counted by walking it. A wall pin that
	// holds a body shows up here as a joint, while a pin that was turned into part of a rocket
	// does not.
	int JointCount()
	{
		int count = 0;
		for( b2Joint* joint = task->GetWorld()->GetJointList(); joint; joint = joint->GetNext() )
			++count;
		return count;
	}

	// The rockets share one list with the other constant forces; the cast picks them out and
	// passes over the rest. The pointers still belong to the task, and the next load replaces the
	// forces behind them, so they must be fetched again after it.
	std::vector< CPhysicsRelativeForce* > Rockets()
	{
		std::vector< CPhysicsRelativeForce* > rockets;
		const CConstantForceList& forces = impl->GetConstantForces();
		for( int i = 0; i < forces.GetCount(); ++i )
			if( CPhysicsRelativeForce* rocket = dynamic_cast< CPhysicsRelativeForce* >( forces.Get( i ) ) )
				rockets.push_back( rocket );
		return rockets;
	}

	// The level read from the text.
	void ReadText(const std::string& text)
	{
		// The tree is local and goes at the end of this call, after the level has been read from
		// it. LoadLevelXml gives no result here, so the tests judge the load by the state of the
		// task.
		CXmlTree tree = ParseXml( text );
		task->LoadLevelXml( tree.get() );
	}

	// Each call writes over the same saved.xml and leaves it there, so a test can load the level
	// it has just saved. A failed save is reported with EXPECT because gtest's ASSERT macros need
	// a function that returns void.
	std::string SavedText()
	{
		const std::string path = Scratch( "saved.xml" );
		EXPECT_TRUE( task->SaveLevel( path ) );
		return ReadFile( path );
	}

	// Made in SetUp and deleted in TearDown. The impl below is borrowed from it and must not be
	// deleted or used after the task is gone.
	CPhysicsTask* task = nullptr;
	CPhysicsTask::CPhysicsTaskImpl* impl = nullptr;
};

// Direct children alone, in document order, so that a test can check the order as well as the
// names.
std::vector< std::string > ChildNames(const vorn::CXmlNode* node)
{
	std::vector< std::string > names;
	for( int i = 0; i < node->GetChildCount(); ++i )
		names.push_back( node->GetChild( i )->GetName() );
	return names;
}

//.............................................................................

TEST_F(LevelFileTest, AnEmptyLevelWritesAllNineChildrenInOrder)
{
	// The caller owns the element that GetLevelXml builds, and the tree holds it until the end of
	// the test.
	CXmlTree level( task->GetLevelXml() );
	ASSERT_NE( nullptr, level.get() );
	EXPECT_EQ( "Level", level->GetName() );
	EXPECT_EQ( "1.8.0", vorn::AnyToString( level->GetAttribute( "version" ) ) );
	EXPECT_EQ( ( std::vector< std::string >{ "MetaData", "Events", "Background", "Collectables", "WallPins", "ForceObjects", "UserPins",
		"World", "Ropes" } ), ChildNames( level.get() ) );
	EXPECT_EQ( "MetaData[full_version=0 is_editable=1]{UID,Author,DateCreated,GameVersion,LevelName,LevelDescription}",
		vorn::test::DescribeXmlTree( level->GetChild( 0 ) ) );
	// Counted from 0 in the list above, MetaData is child 0 and World is child 7. A new child
	// placed before World shifts this index. The world writes its Bodies element even when there
	// are no bodies to put in it.
	EXPECT_EQ( "World{Bodies}", vorn::test::DescribeXmlTree( level->GetChild( 7 ) ) );

	// Read back, it is the same empty level.
	task->LoadLevelXml( level.get() );
	CXmlTree again( task->GetLevelXml() );
	EXPECT_EQ( XmlFileText( level.get() ), XmlFileText( again.get() ) );
}

TEST_F(LevelFileTest, ALevelWrittenReadAndWrittenAgainKeepsItsTextAfterTwoRoundTrips)
{
	// One task does all the loads, so a part of the earlier level that a load failed to clear
	// would turn up a second time in a later save and make the texts differ.
	ASSERT_TRUE( task->LoadLevel( fixtures + "current.xml" ) );
	const std::string first = SavedText();
	ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) );
	const std::string second = SavedText();
	ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) );
	const std::string third = SavedText();
	EXPECT_EQ( first, second );
	EXPECT_EQ( first, third );
	// The bodies keep the file's order.
	const size_t ground = first.find( " ground\n" );
	// The blank before the name and the line break after it make the search hit the name as a text
	// on its own line, not as part of a longer name or of an attribute.
	const size_t plank = first.find( " plank\n" );
	const size_t ball = first.find( " da_ball\n" );
	EXPECT_TRUE( ground < plank && plank < ball ) << first;
	// The body does not keep the damping itself but a factor, about 0.9 for the plank of this
	// file. The writer has to come back to the short 0.1 instead of showing the rounding of that
	// factor.
	EXPECT_NE( std::string::npos, first.find( "linearDamping=\"0.1\"" ) );
	// xmllint ends with 0 when the file is well-formed XML. It has to be installed where the tests
	// run: the shell answers a missing program with a code other than 0, which fails here too.
	EXPECT_EQ( 0, std::system( ( "xmllint --noout " + Scratch( "saved.xml" ) + " 2>/dev/null" ).c_str() ) );
}

TEST_F(LevelFileTest, UserPinsAndRopesKeepTheTextOfTheLevelAfterTwoRoundTrips)
{
	ASSERT_TRUE( task->LoadLevel( fixtures + "current.xml" ) );
	// A pin of the player on the plank and a rope of the editor.
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 2.5f, -2 ), CSpritePtr(), false ) );
	const std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( 3.5f, 0 ) };
	const std::string rope = impl->AddNamedRope( b2PhysVec2( -8, -6 ), stroke, true, vorn::CColor< unsigned char >( 10, 20, 30, 255 ) );
	// Counted after the rope is made, because a rope adds several bodies that share its name. The
	// count after the loads must be the same, neither without the pieces nor with them twice.
	const size_t bodies = Bodies().size();

	const std::string first = SavedText();
	ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) );
	const std::string second = SavedText();
	ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) );
	// The third text is held against the first in full, the second by its length. Two loads lie
	// between the first and the third, so a pin or a rope piece added at each load would lengthen
	// the text.
	EXPECT_EQ( first, SavedText() );
	EXPECT_EQ( first.size(), second.size() );
	EXPECT_NE( std::string::npos, first.find( "<UserPin " ) );
	EXPECT_NE( std::string::npos, first.find( "<RBody " ) );

	// One pin was added and two loads followed. More than one here would mean that a load adds the
	// file's pins to those already there instead of replacing them.
	ASSERT_EQ( 1u, impl->GetUserPins()->GetPins().size() );
	EXPECT_EQ( bodies, Bodies().size() );
	EXPECT_LT( 1u, impl->GetBodiesByName( rope ).size() );
}

// Every level the game ships and every fixture (older versions are written
// in the current one): what is saved reads back and saves again as the same
// bytes.
TEST_F(LevelFileTest, EveryLevelSavedReadsBackAsTheSameBytes)
{
	// The comparison below is between two saves and not with the source file, since an older file
	// is written in the current version and cannot match its own source.
	std::vector< std::string > files = { fixtures + "current.xml", fixtures + "old_1_1.xml", fixtures + "old_1_2_0.xml",
		fixtures + "old_1_2_3.xml" };
	for( const auto& entry : std::filesystem::recursive_directory_iterator( "data/levels" ) )
	{
		const std::string path = entry.path().string();
		// Files with ".solution." in their path lie beside the levels and are passed over.
		if( entry.is_regular_file() && entry.path().extension() == ".xml" && path.find( ".solution." ) == std::string::npos )
			files.push_back( path );
	}
	// With the four fixtures listed above, this asks for at least seven shipped levels, so that a
	// folder without levels cannot let the test pass unnoticed.
	ASSERT_LT( 10u, files.size() );
	for( const std::string& file : files )
	{
		// The one task goes through all the files in turn, so each level also has to replace the
		// one before it completely.
		ASSERT_TRUE( task->LoadLevel( file ) ) << file;
		const std::string first = SavedText();
		ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) ) << file;
		EXPECT_EQ( first, SavedText() ) << file;
	}
}

// A level saved while it plays: its pinned wedge has moved a little, so the
// wall pin on it lies between screen pixels, and a single-axis pin there
// shows the cross sprite on reading. The pin stays where it was saved.
TEST_F(LevelFileTest, ALevelSavedWhilePlayingReadsBackAsTheSameBytes)
{
	ASSERT_TRUE( task->LoadLevel( fixtures + "pin_between_pixels.xml" ) );
	// Three steps of 0.017, or 0.051 in all, are enough to move the wedge off the place the file
	// gave it.
	for( int i = 0; i < 3; ++i )
		task->Update( 0.017f );
	const std::string first = SavedText();
	ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) );
	EXPECT_EQ( first, SavedText() );
}

// Numbers that six digits would round, turned bodies of several shapes with
// polygons off their centroid, damping whose per-step factor is rounded,
// and a body of the level's own named like a rope piece.
const char* const awkwardLevel = R"(<Level version="1.8.0"><World><Bodies>
<Body linearDamping="0.1" angularDamping="0.30000001">
  <Position x="1.2345679" y="-7.6543212"/><Rotation>0.7</Rotation>
  <Shapes>
    <Shape shape_type="2"><LocalPosition x="0.33333334" y="-0.1"/><Friction>0.3</Friction><Restitution>0.2</Restitution>
      <Density>1.7</Density><GroupIndex>0</GroupIndex>
      <Vertices><Vertex x="-1.1" y="-0.7"/><Vertex x="0.9" y="-0.65"/><Vertex x="1.3" y="0.4"/><Vertex x="0.2" y="1.05"/>
        <Vertex x="-0.95" y="0.6"/></Vertices></Shape>
    <Shape shape_type="0"><LocalPosition x="2.7" y="0.1"/><Friction>0.3</Friction><Restitution>0</Restitution>
      <Density>3.1</Density><GroupIndex>0</GroupIndex><Radius>0.45</Radius></Shape>
    <Shape shape_type="2"><LocalPosition x="-1.9" y="0.3"/><Friction>0.7</Friction><Restitution>0</Restitution>
      <Density>0.9</Density><GroupIndex>0</GroupIndex>
      <Vertices><Vertex x="-0.3" y="-0.3"/><Vertex x="0.31" y="-0.29"/><Vertex x="0.1" y="0.37"/></Vertices></Shape>
  </Shapes>
  <Gfx shape="2"><GameSpecificData>first</GameSpecificData></Gfx>
</Body>
<Body linearDamping="0" angularDamping="0">
  <Position x="3.1415927" y="2.7182817"/><Rotation>-2.3</Rotation>
  <Shapes><Shape shape_type="0"><LocalPosition x="0.1" y="0.2"/><Friction>0.3</Friction><Restitution>0</Restitution>
    <Density>1</Density><GroupIndex>0</GroupIndex><Radius>0.7</Radius></Shape></Shapes>
  <Gfx shape="1"><GameSpecificData>second</GameSpecificData></Gfx>
</Body>
<Body linearDamping="0" angularDamping="0">
  <Position x="-4" y="1"/><Rotation>0</Rotation>
  <Shapes><Shape shape_type="0"><LocalPosition x="0" y="0"/><Friction>0.3</Friction><Restitution>0</Restitution>
    <Density>1</Density><GroupIndex>0</GroupIndex><Radius>0.5</Radius></Shape></Shapes>
  <Gfx shape="1"><GameSpecificData>da_rope_77</GameSpecificData></Gfx>
</Body>
<Body linearDamping="0" angularDamping="0">
  <Position x="6" y="-1"/><Rotation>0</Rotation>
  <Shapes><Shape shape_type="0"><LocalPosition x="0" y="0"/><Friction>0.3</Friction><Restitution>0</Restitution>
    <Density>1</Density><GroupIndex>0</GroupIndex><Radius>0.5</Radius></Shape></Shapes>
  <Gfx shape="1"><GameSpecificData>third</GameSpecificData></Gfx>
</Body>
</Bodies></World></Level>)";

TEST_F(LevelFileTest, ALevelKeepsItsNumbersItsOrderAndItsBodiesThroughSavesAndLoads)
{
	ReadText( awkwardLevel );
	ASSERT_EQ( 4u, Bodies().size() );
	// A rope of the player's hung from a pin of the player, on top.
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 6, -1 ), CSpritePtr(), false ) );
	// The points of the stroke count from the rope's own place: (0, 0) lies on the pin at (6, -1),
	// which is how the rope comes to hang from it.
	const std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( 0.37f, 1.3f ), CFloatPoint( 2.9f, 2.2f ) };
	impl->AddNamedRope( b2PhysVec2( 6, -1 ), stroke, true, vorn::CColor< unsigned char >( 10, 20, 30, 255 ) );
	const size_t bodies = Bodies().size();

	const std::string first = SavedText();
	// A number is written with the digits it needs to read back as the same float. The level gives
	// 0.30000001, but 0.3 names the same float and is what comes out, while 1.2345679 keeps all
	// its eight digits.
	for( const char* number : { "x=\"1.2345679\"", "y=\"-7.654321\"", " 0.7\n", "angularDamping=\"0.3\"", "linearDamping=\"0.1\"",
		"x=\"0.33333334\"", "x=\"0.31\" y=\"-0.29\"", "x=\"3.1415927\"", " -2.3\n", "x=\"0.1\" y=\"0.2\"", " 1.7\n" } )
		EXPECT_NE( std::string::npos, first.find( number ) ) << number << "\n" << first;
	// The body named da_rope_77 has to stand between "second" and "third" among the ordinary
	// bodies. If its name alone made it a rope piece, it would leave this order or be missing
	// after the load.
	const size_t one = first.find( " first\n" );
	const size_t two = first.find( " second\n" );
	const size_t three = first.find( " da_rope_77\n" );
	const size_t four = first.find( " third\n" );
	EXPECT_TRUE( one < two && two < three && three < four ) << first;
	// Within a body, the circle stays between the two polygons.
	const size_t circle = first.find( " 0.45\n" );
	// Each shape is found by a value that is its own: -1.1 is a corner of the first polygon, 0.45
	// the radius of the circle and -0.3 a corner of the last polygon.
	EXPECT_TRUE( first.find( "x=\"-1.1\"" ) < circle && circle < first.find( "x=\"-0.3\"" ) ) << first;

	std::string previous = first;
	// Each round loads the save of the round before and compares with it, so a number that crept
	// by one digit per trip would be caught in the round where it moves.
	for( int round = 0; round < 3; ++round )
	{
		ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) );
		EXPECT_EQ( bodies, Bodies().size() ) << round;
		EXPECT_EQ( 1u, impl->GetBodiesByName( "da_rope_77" ).size() ) << round;
		const std::string again = SavedText();
		EXPECT_EQ( previous, again ) << round;
		previous = again;
	}
	b2PhysBody* body = Body( "first" );
	ASSERT_NE( nullptr, body );
	// Compared exactly and without a tolerance: after the first reading and three trips through
	// the file, the position and the rotation must still be the very floats that the text of the
	// level names.
	EXPECT_EQ( 1.2345679f, body->GetGivenOriginPosition().x );
	EXPECT_EQ( 0.7f, body->GetRotation() );
}

// A huge level whose every piece is refused logs a few lines of each
// trouble and one count, not a line for every piece.
TEST_F(LevelFileTest, TheWarningsOfOneKindAreCappedAtALoadWithOneLineThatCountsTheRest)
{
	// Each body has a single shape, with an unknown type from 7 to 306. Refusing the shape leaves
	// the body with nothing usable, so every piece gives two warnings, one of each kind, 300 of
	// each in all.
	std::string level = "<Level version=\"1.8.0\"><World><Bodies>";
	for( int i = 0; i < 300; ++i )
		level += "<Body><Position x=\"" + std::to_string( i ) + "\" y=\"0\"/><Shapes><Shape shape_type=\"" + std::to_string( 7 + i ) +
			"\"/></Shapes></Body>";
	level += "</Bodies></World></Level>";
	const std::string file = Scratch( "flood.xml" );
	std::ofstream( file.c_str() ) << level;
	// The level is loaded twice to see that the counting starts afresh. If the second load went on
	// from the first one's count, its five lines of each kind would be missing.
	for( int load = 0; load < 2; ++load )
	{
		CLogCapture log;
		ASSERT_TRUE( task->LoadLevel( file ) );
		EXPECT_TRUE( Bodies().empty() );
		std::string lines;
		for( const std::string& line : log.Texts() )
			lines += line + "\n";
		// Five of each kind, the two counts and that the level has no ball.
		EXPECT_EQ( 13u, log.Lines().size() ) << lines;
		// Of 300 warnings of a kind, five go out in full and one line stands for the other 295.
		// That makes 5 + 5 + 1 + 1 lines, and with the one about the missing ball 13.
		EXPECT_EQ( 5, CountOf( log, "CPhysicsSerializer - a shape was left out: the shape type is unknown" ) );
		EXPECT_EQ( 5, CountOf( log, "CPhysicsSerializer - a body was left out: none of its shapes is usable" ) );
		EXPECT_EQ( 1, CountOf( log, "CPhysicsSerializer - a shape was left out: 295 more lines like this were left out" ) );
		EXPECT_EQ( 1, CountOf( log, "CPhysicsSerializer - a body was left out: 295 more lines like this were left out" ) );
	}
	// Outside a load every line goes out again.
	CLogCapture log;
	// Eight is more than the five that a load lets through, and the text is one that was capped a
	// moment ago. All eight must appear, so the cap has to end with the load that set it.
	for( int i = 0; i < 8; ++i )
		vorn::CLog::GetSingleton()->Warning() << "CPhysicsSerializer - a shape was left out: the shape type is unknown" << std::endl;
	EXPECT_EQ( 8u, log.Lines().size() );
}

TEST_F(LevelFileTest, AnEmptyLevelElementReplacesEveryPartOfTheLevelBefore)
{
	// The level before must really have something to lose. The rockets and the scripts are
	// asserted to be there first, since the checks for emptiness below would otherwise prove
	// nothing.
	ASSERT_TRUE( task->LoadLevel( fixtures + "current.xml" ) );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 2.5f, -2 ), CSpritePtr(), false ) );
	ASSERT_FALSE( Rockets().empty() );
	ASSERT_FALSE( task->GetScriptedEvents()->GetEventScripts().empty() );

	// The element has no children at all, so a part that is missing from the file has to be
	// cleared just like one that is present and empty.
	ReadText( "<Level version=\"1.8.0\"/>" );
	EXPECT_TRUE( Bodies().empty() );
	EXPECT_TRUE( impl->GetStars().empty() );
	EXPECT_TRUE( impl->GetWallPins().empty() );
	EXPECT_TRUE( impl->GetForceObjects().empty() );
	EXPECT_TRUE( impl->GetUserPins()->GetPins().empty() );
	EXPECT_TRUE( Rockets().empty() );
	EXPECT_EQ( 0, JointCount() );
	EXPECT_TRUE( task->GetScriptedEvents()->GetEventScripts().empty() );
	const CLevelMetadata& metadata = task->GetLevelMetadata();
	EXPECT_EQ( "", metadata.uid );
	EXPECT_EQ( "", metadata.levelName );
	// The level before had these two flags the other way round, full version and not editable, so
	// both must have gone back to their defaults.
	EXPECT_FALSE( metadata.fullVersion );
	EXPECT_TRUE( metadata.editable );
}

TEST_F(LevelFileTest, TheCurrentVersionReadsEveryPartOfTheLevel)
{
	CLogCapture log;
	ASSERT_TRUE( task->LoadLevel( fixtures + "current.xml" ) );
	EXPECT_FALSE( log.Contains( oldWarning1 ) );
	// A level from a file has its checksum taken over the bytes of that file. One that is handed
	// over as an element gets a fresh value at each load instead, as a later test shows.
	EXPECT_EQ( vorn::CFileSystemUtils::ChecksumFile( fixtures + "current.xml", 32 ), GetCurrentLevelChecksum() );

	const CLevelMetadata& metadata = task->GetLevelMetadata();
	EXPECT_EQ( "u-42", metadata.uid );
	EXPECT_EQ( "Tester & Co", metadata.author );
	EXPECT_EQ( "Rocket <test>", metadata.levelName );
	EXPECT_TRUE( metadata.fullVersion );
	EXPECT_FALSE( metadata.editable );

	const std::map< int, std::string >& scripts = task->GetScriptedEvents()->GetEventScripts();
	ASSERT_EQ( 1u, scripts.size() );
	EXPECT_EQ( "Game::GameSetLevelEnd(1);Game::PhysicsRemoveAllBodies()", scripts.at( CScriptedEvents::EVENT_LEVELEND ) );

	ASSERT_EQ( 2u, impl->GetStars().size() );
	EXPECT_EQ( 1, impl->GetStars()[ 1 ].index );
	EXPECT_FLOAT_EQ( 0.5f, impl->GetStars()[ 1 ].radius );
	EXPECT_TRUE( impl->GetStars()[ 0 ].sprite.IsValid() );
	EXPECT_EQ( 3u, impl->GetWallPins().size() );
	EXPECT_EQ( 2u, impl->GetForceObjects().size() );
	EXPECT_EQ( 3u, Bodies().size() );

	// The ground of density 0 stands; the plank without a density has the
	// option's and falls.
	EXPECT_TRUE( Body( "ground" )->IsStatic() );
	b2PhysBody* plank = Body( "plank" );
	ASSERT_NE( nullptr, plank );
	EXPECT_FALSE( plank->IsStatic() );
	EXPECT_FLOAT_EQ( 6.0f * 0.5f, plank->GetMass() );
	// The field holds the factor by which the speed is kept and not the damping: 0.1 in the file
	// becomes 0.9 here. The subtraction is rounded in float, hence the tolerance.
	EXPECT_NEAR( 0.9f, plank->m_linearDamping, 1e-6f );
	// The ball's shapes without bounce get the ball's restitution, the
	// others keep theirs; the ball is resettable, its reset place stored.
	b2PhysBody* ball = Body( BALL_NAME );
	ASSERT_NE( nullptr, ball );
	EXPECT_FLOAT_EQ( 0.3f, ball->GetShapeList()->m_restitution );
	EXPECT_FLOAT_EQ( 0.0f, Body( "ground" )->GetShapeList()->m_restitution );
	ASSERT_NE( nullptr, GetBridge( ball )->GetResetRecord() );
	EXPECT_FLOAT_EQ( -5.0f, GetBridge( ball )->GetResetRecord()->positionX );
}

TEST_F(LevelFileTest, TwoPinsOfABodyOnAForceArrowMakeOneRocketThatTurnsWithTheBody)
{
	ASSERT_TRUE( task->LoadLevel( fixtures + "current.xml" ) );
	b2PhysBody* plank = Body( "plank" );
	const std::vector< CPhysicsRelativeForce* > rockets = Rockets();
	ASSERT_EQ( 1u, rockets.size() );
	CPhysicsRelativeForce* rocket = rockets.front();
	EXPECT_EQ( plank, rocket->GetBody() );
	EXPECT_TRUE( rocket->IsRelative() );
	// The force is given in the frame of the plank, which is why the turn further down changes the
	// direction of the push but not this value.
	EXPECT_FLOAT_EQ( 200.0f, rocket->GetForce().x );
	EXPECT_FLOAT_EQ( 0.0f, rocket->GetForce().y );
	// At the first pin, in the plank's frame.
	EXPECT_NEAR( -1.0f, rocket->GetApplicationPoint().x, 1e-5f );
	EXPECT_NEAR( 0.0f, rocket->GetApplicationPoint().y, 1e-5f );

	// Every pin on an arrow holds nothing, also the one over empty space:
	// no rocket, no joint.
	for( const CWallPin* pin : impl->GetWallPins() )
		EXPECT_TRUE( pin->IsSkipped() );
	EXPECT_EQ( 0, JointCount() );

	// Turned a quarter round, the plank pushes itself along its own axis.
	plank->SetCenterPosition( plank->GetCenterPosition(), 0.5f * b2_pi );
	// Apply adds to the force already gathered on the body, so this is cleared first and what is
	// read afterwards is the rocket's push alone.
	plank->m_force.SetZero();
	rocket->Apply( 0.017f );
	// Turned by half of pi, (200, 0) becomes (200 cos, 200 sin), which is (0, 200). The cosine of
	// a float close to half of pi is not quite zero, so a small tolerance is left.
	EXPECT_NEAR( 0.0f, plank->m_force.x, 1e-3f );
	EXPECT_NEAR( 200.0f, plank->m_force.y, 1e-3f );
}

TEST_F(LevelFileTest, OnePinOnAnArrowMakesARocketOfFixedDirection)
{
	// The pin is moved from (1, -2) to (20, 20) instead of being removed, so the level keeps its
	// number of pins. The text searched for includes the line break and the indentation of the
	// fixture; the assertion below stops the test if that layout changes.
	std::string text = ReadFile( fixtures + "current.xml" );
	// Without the second pin.
	const std::string second = "<WallPin gfx_file=\"data/gfx/pin_03.xml\">\n      <Position x=\"1\" y=\"-2\"/>";
	const size_t at = text.find( second );
	ASSERT_NE( std::string::npos, at );
	text.replace( at, second.size(), "<WallPin gfx_file=\"data/gfx/pin_03.xml\">\n      <Position x=\"20\" y=\"20\"/>" );
	ReadText( text );
	const std::vector< CPhysicsRelativeForce* > rockets = Rockets();
	ASSERT_EQ( 1u, rockets.size() );
	EXPECT_FALSE( rockets.front()->IsRelative() );
	// The pin off every arrow joins what lies under it: nothing there.
	EXPECT_FALSE( impl->GetWallPins()[ 1 ]->IsSkipped() );

	// The editor reads levels without preparing them: no rockets.
	task->SetPrepareOnLoad( false );
	ReadText( text );
	EXPECT_TRUE( Rockets().empty() );
	// The arrows are part of the file and are read either way. The rockets are made from them and
	// the pins while a level is prepared, so without that step they are not there.
	EXPECT_EQ( 2u, impl->GetForceObjects().size() );
}

TEST_F(LevelFileTest, ALevelNameWithMarkupIsWrittenEscapedOnceAndReadBackUnchanged)
{
	task->GetLevelMetadata().levelName = "a&b<c>";
	task->GetLevelMetadata().levelDescription = "x > y & it's \"so\"";
	const std::string text = SavedText();
	EXPECT_NE( std::string::npos, text.find( "a&amp;b&lt;c&gt;" ) ) << text;
	EXPECT_EQ( std::string::npos, text.find( "&amp;amp;" ) ) << text;
	// Saving twice without a load between them shows that writing does not change the metadata
	// held in memory. If it escaped the name in place, the second text would have the ampersand
	// escaped twice.
	EXPECT_EQ( text, SavedText() );
	EXPECT_EQ( 0, std::system( ( "xmllint --noout " + Scratch( "saved.xml" ) + " 2>/dev/null" ).c_str() ) );

	ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) );
	EXPECT_EQ( "a&b<c>", task->GetLevelMetadata().levelName );
	EXPECT_EQ( "x > y & it's \"so\"", task->GetLevelMetadata().levelDescription );
	EXPECT_EQ( text, SavedText() );
}

// A player who types entity names into a level's texts gets them back as
// typed, however often the level is saved and loaded.
TEST_F(LevelFileTest, EntityNamesTypedIntoTheTextsOfALevelReadBackAsTyped)
{
	// This is the name as the player typed it, with "&amp;" as five plain characters. In the file
	// its ampersand is escaped once more, as "&amp;amp;", and reading takes off exactly one layer.
	// Taking off two would leave a bare "&".
	const std::string name = "Tom &amp; Jerry &quot;2&quot; &lt;";
	const std::string script = "Game::GameSetLevelEnd(1); # &amp;amp; &apos;";
	ReadText( "<Level version=\"1.8.0\"><MetaData><LevelName>Tom &amp;amp; Jerry &amp;quot;2&amp;quot; &amp;lt;</LevelName>"
		"</MetaData><Events><OnEvent event=\"event_levelend\"><ExecuteScript>Game::GameSetLevelEnd(1); # &amp;amp;amp; &amp;apos;"
		"</ExecuteScript></OnEvent></Events></Level>" );
	ASSERT_EQ( name, task->GetLevelMetadata().levelName );
	ASSERT_EQ( script, task->GetScriptedEvents()->GetEventScripts().at( CScriptedEvents::EVENT_LEVELEND ) );
	// This text is set in memory and not read, so its first trip through the file begins with the
	// writer and not with the parser.
	task->GetLevelMetadata().levelDescription = "typed: &amp;";

	const std::string first = SavedText();
	for( int round = 0; round < 2; ++round )
	{
		ASSERT_TRUE( task->LoadLevel( Scratch( "saved.xml" ) ) );
		EXPECT_EQ( name, task->GetLevelMetadata().levelName );
		EXPECT_EQ( "typed: &amp;", task->GetLevelMetadata().levelDescription );
		EXPECT_EQ( script, task->GetScriptedEvents()->GetEventScripts().at( CScriptedEvents::EVENT_LEVELEND ) );
		EXPECT_EQ( first, SavedText() );
	}
}

TEST_F(LevelFileTest, VersionsAreComparedAsText)
{
	struct
	{
		// The attribute goes into the element as it stands. Compared as text, "10.00.00" counts as
		// newer than "1.3.0" because '0' comes after '.', "1.10" as older because '1' comes before
		// '3', and "1.3" as older because it is a shorter beginning of "1.3.0". No version at all
		// is taken as current.
		std::string version;
		// How often each of the two warning lines is logged. Version "1.1" gives both of them
		// twice, and the checks below use the 2 as the mark of that layout.
		int warnings;
	} rows[] = {
		{ "", 0 },
		{ " version=\"1.8.0\"", 0 },
		{ " version=\"1.3.0\"", 0 },
		{ " version=\"9.00.00\"", 0 },
		{ " version=\"10.00.00\"", 0 },
		{ " version=\"1.10\"", 1 },
		{ " version=\"1.3\"", 1 },
		{ " version=\"1.2.3\"", 1 },
		{ " version=\"1.1\"", 2 },
	};
	for( const auto& row : rows )
	{
		CLogCapture log;
		// A star in the current layout, and one where version "1.1" has it.
		ReadText( "<Level" + row.version + "><MetaData><LevelName>n</LevelName></MetaData>"
			"<Collectables><Collectable><Position x=\"1\" y=\"1\"/></Collectable></Collectables>"
			"<Collectable><Position x=\"2\" y=\"2\"/></Collectable></Level>" );
		EXPECT_EQ( row.warnings, CountOf( log, oldWarning1 ) ) << row.version;
		EXPECT_EQ( row.warnings, CountOf( log, oldWarning2 ) ) << row.version;
		// The text holds two stars, but each version reads just one of the two places: the star at
		// x = 2 for "1.1" and the one at x = 1 for the others.
		ASSERT_EQ( 1u, impl->GetStars().size() ) << row.version;
		EXPECT_FLOAT_EQ( row.warnings == 2 ? 2.0f : 1.0f, impl->GetStars()[ 0 ].position.x ) << row.version;
		// Older versions have no metadata.
		EXPECT_EQ( row.warnings == 0 ? "n" : "", task->GetLevelMetadata().levelName ) << row.version;
		EXPECT_TRUE( task->GetScriptedEvents()->GetEventScripts().empty() ) << row.version;
	}
}

TEST_F(LevelFileTest, Version11ReadsItsStarsAndBodies)
{
	CLogCapture log;
	ASSERT_TRUE( task->LoadLevel( fixtures + "old_1_1.xml" ) );
	EXPECT_EQ( 2, CountOf( log, oldWarning1 ) );
	ASSERT_EQ( 1u, impl->GetStars().size() );
	EXPECT_FLOAT_EQ( 3.0f, impl->GetStars()[ 0 ].position.x );
	ASSERT_EQ( 2u, Bodies().size() );

	b2PhysBody* ground = Body( "ground" );
	ASSERT_NE( nullptr, ground );
	EXPECT_TRUE( ground->IsStatic() );
	const b2PolyShape* box = static_cast< const b2PolyShape* >( ground->GetShapeList() );
	ASSERT_EQ( e_polyShape, box->GetType() );
	// The absolute value makes the check independent of which corner comes first. Half sizes of 10
	// and 0.5 belong to a box 20 wide and 1 high around its middle.
	EXPECT_FLOAT_EQ( 10.0f, std::fabs( box->m_vertices[ 0 ].x ) );
	EXPECT_FLOAT_EQ( 0.5f, std::fabs( box->m_vertices[ 0 ].y ) );

	b2PhysBody* ball = Body( BALL_NAME );
	ASSERT_NE( nullptr, ball );
	ASSERT_EQ( e_circleShape, ball->GetShapeList()->GetType() );
	EXPECT_FLOAT_EQ( 0.75f, static_cast< const b2CircleShape* >( ball->GetShapeList() )->m_radius );
	EXPECT_FLOAT_EQ( GameplayOptions().physicsDefaultDensity, ball->GetShapeList()->m_density );
	EXPECT_EQ( 0, JointCount() );
}

TEST_F(LevelFileTest, Version120HasABackgroundFileAndSimpleBodies)
{
	CLogCapture log;
	ASSERT_TRUE( task->LoadLevel( fixtures + "old_1_2_0.xml" ) );
	EXPECT_EQ( 1, CountOf( log, oldWarning1 ) );
	// The background names a file, not in the data folder here: no sprite.
	EXPECT_EQ( nullptr, impl->GetBackgroundHandler().GetBackgroundSprite() );
	// A shape the old reader does not know costs one line in the log and not the level: the load
	// has still succeeded, and three bodies are there.
	EXPECT_TRUE( log.Contains( "OldSerializerHelper::AddToWorld() - unrecognized shape" ) );
	ASSERT_EQ( 3u, Bodies().size() );

	b2PhysBody* ground = Body( "ground" );
	EXPECT_TRUE( ground->IsStatic() );
	EXPECT_FLOAT_EQ( 0.1f, ground->GetRotation() );
	// A circle's size is its diameter in x.
	b2PhysBody* ball = Body( BALL_NAME );
	EXPECT_FLOAT_EQ( 1.0f, static_cast< const b2CircleShape* >( ball->GetShapeList() )->m_radius );
	EXPECT_FALSE( ball->IsStatic() );
	// The outline becomes a solid polygon body; the wall pin over it holds it.
	b2PhysBody* wedge = Body( "wedge" );
	ASSERT_NE( nullptr, wedge );
	EXPECT_FALSE( wedge->IsStatic() );
	// The mass of a solid polygon is its area times its density, so the outline has to enclose an
	// area of 2.
	EXPECT_NEAR( 2.0f * GameplayOptions().physicsDefaultDensity, wedge->GetMass(), 1e-4f );
	ASSERT_EQ( 1u, impl->GetWallPins().size() );
	EXPECT_EQ( 1, JointCount() );
}

TEST_F(LevelFileTest, Version123GetsNoRocketsAndNoStoredResetStates)
{
	CLogCapture log;
	ASSERT_TRUE( task->LoadLevel( fixtures + "old_1_2_3.xml" ) );
	EXPECT_EQ( 1, CountOf( log, oldWarning1 ) );
	EXPECT_FALSE( log.Contains( "Resetting reset positions" ) );
	EXPECT_EQ( 2u, impl->GetStars().size() );
	ASSERT_EQ( 3u, Bodies().size() );
	b2PhysBody* plank = Body( "removeable" );
	ASSERT_NE( nullptr, plank );
	EXPECT_FLOAT_EQ( 0.5f, plank->GetRotation() );
	// The factors 4 and 0.5 give an area of 2, taken times the default density.
	EXPECT_FLOAT_EQ( 4.0f * 0.5f * GameplayOptions().physicsDefaultDensity, plank->GetMass() );
	// The ball is there but carries no reset record, unlike the ball of a current level, whose
	// record comes with the load.
	EXPECT_EQ( nullptr, GetBridge( Body( BALL_NAME ) )->GetResetRecord() );
	EXPECT_TRUE( Rockets().empty() );
	// The wall pin over the plank pins it.
	EXPECT_EQ( 1, JointCount() );

	// Written again, it is a level of the current version.
	CXmlTree level( task->GetLevelXml() );
	EXPECT_EQ( "1.8.0", vorn::AnyToString( level->GetAttribute( "version" ) ) );
}

TEST_F(LevelFileTest, AFileThatCannotBeReadLeavesAnEmptyLevelWithOneLine)
{
	// This file can be opened and has text in it, but no element to make a level from.
	const std::string empty = Scratch( "empty.xml" );
	std::ofstream( empty.c_str() ) << "   \n  no element here\n";
	const std::string folder = Scratch( "" );
	// A level element followed by more than 16 MiB (of nothing: a sparse file).
	const std::string large = Scratch( "large.xml" );
	std::ofstream( large.c_str() ) << "<Level><MetaData><LevelName>big</LevelName></MetaData></Level>\n";
	// The file grows to 17825792 bytes, one MiB over the limit. The level element at its front is
	// complete, so a reader that stopped at the end of that element would wrongly take it.
	std::filesystem::resize_file( large, 17 * 1024 * 1024 );
	// A level cut off before its end: the part before the cut is no level
	// that an editor may save over the whole.
	const std::string cut = Scratch( "cut.xml" );
	const std::string whole = ReadFile( fixtures + "current.xml" );
	std::ofstream( cut.c_str() ) << whole.substr( 0, whole.find( "</World>" ) );
	const std::string cutAtTheEnd = Scratch( "cut_at_the_end.xml" );
	// Here the closing tag of the root alone is missing and all the parts of the level are
	// present, which makes it the cut that is easiest to overlook.
	std::ofstream( cutAtTheEnd.c_str() ) << whole.substr( 0, whole.rfind( "</Level>" ) );
	const std::string cases[] = { Scratch( "missing.xml" ), empty, folder, large, cut, cutAtTheEnd };
	for( const std::string& file : cases )
	{
		// A full level is loaded before each case, so that the checks below show the failed load
		// clearing it. The log is captured from after this load on, and its lines do not count.
		ASSERT_TRUE( task->LoadLevel( fixtures + "current.xml" ) );
		CLogCapture log;
		EXPECT_FALSE( task->LoadLevel( file ) ) << file;
		EXPECT_EQ( 1u, log.Lines().size() ) << file;
		EXPECT_TRUE( Bodies().empty() );
		EXPECT_TRUE( impl->GetStars().empty() );
		EXPECT_TRUE( impl->GetWallPins().empty() );
		EXPECT_TRUE( impl->GetForceObjects().empty() );
		EXPECT_TRUE( Rockets().empty() );
		EXPECT_EQ( "", task->GetLevelMetadata().levelName );
	}
}

// A level is reached once: its checksum and its level are of the same
// bytes, read through one descriptor. One that could not be opened says
// why, in one line, and leaves an empty level.
TEST_F(LevelFileTest, ALevelIsReachedOnceForItsChecksumAndItsLevel)
{
	if( !vorn::test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	// The recorded calls are compared by path, so links in the folder's path are resolved first.
	// The name then matches what the loader reaches, whatever the temporary folder is called.
	const std::string folder = std::filesystem::canonical( Scratch( "" ) ).string();
	const std::string level = folder + "/reached.xml";
	// The level is copied to a folder of its own because the recording covers that folder: sprites
	// that the load reads from the game's data do not appear among the calls. A copy left by an
	// earlier run is overwritten.
	std::filesystem::copy_file( fixtures + "current.xml", level, std::filesystem::copy_options::overwrite_existing );
	{
		// The recording ends with this block, before the checksum below opens the file once more
		// by itself.
		const vorn::test::CFileCalls calls( folder );
		ASSERT_TRUE( task->LoadLevel( level ) );
		// One walk to its folder, one open of it.
		EXPECT_EQ( ( std::vector< std::string >{ "openat " + folder, "openat " + level } ), calls.Calls() ) << calls.Joined();
	}
	EXPECT_EQ( vorn::CFileSystemUtils::ChecksumFile( level, 32 ), GetCurrentLevelChecksum() );
	EXPECT_EQ( "Rocket <test>", task->GetLevelMetadata().levelName );

	vorn::test::CFileCalls calls( folder );
	// The file is there and whole, but opening it fails as if the process had run out of
	// descriptors. The reason in the log must be that one and not a missing file.
	calls.FailOpens( level, EMFILE );
	CLogCapture log;
	EXPECT_FALSE( task->LoadLevel( level ) );
	// Comparing the whole list of lines with a list of one also shows that nothing else was
	// logged.
	EXPECT_EQ( std::vector< std::string >{ "CPhysicsTask::LoadLevel() - couldn't read the level file " + level + " (" + std::strerror( EMFILE ) + ")" },
		log.Texts() );
	EXPECT_TRUE( Bodies().empty() );
	EXPECT_EQ( "", task->GetLevelMetadata().levelName );
}

TEST_F(LevelFileTest, AnElementGetsAFreshHashAtEveryLoad)
{
	CXmlTree level( task->GetLevelXml() );
	// The same element is loaded twice without a change, and the checksum still differs. It marks
	// the single load and cannot be used to tell whether two elements are equal.
	task->LoadLevelXml( level.get() );
	const std::string first = GetCurrentLevelChecksum();
	task->LoadLevelXml( level.get() );
	EXPECT_EQ( 28u, first.size() );
	EXPECT_NE( first, GetCurrentLevelChecksum() );
}

TEST_F(LevelFileTest, FileNamesOutsideTheDataFolderAreNotLoaded)
{
	CLogCapture log;
	// One name is an absolute path; the other starts in the data folder and climbs out of it with
	// "..", so a check of the first letters alone would let it through. The background names a
	// third file outside.
	ReadText( "<Level><Collectables><Collectable gfx_file=\"/etc/passwd\"><Position x=\"1\" y=\"1\"/></Collectable>"
		"<Collectable gfx_file=\"data/../../x.xml\"/></Collectables>"
		"<Background><BackgroundFile>/etc/hostname</BackgroundFile></Background></Level>" );
	// A refused sprite does not cost the star: both are kept, the second even without a position.
	ASSERT_EQ( 2u, impl->GetStars().size() );
	EXPECT_FALSE( impl->GetStars()[ 0 ].sprite.IsValid() );
	EXPECT_FALSE( impl->GetStars()[ 1 ].sprite.IsValid() );
	EXPECT_EQ( nullptr, impl->GetBackgroundHandler().GetBackgroundSprite() );
	// Three names are refused, with at least a line for each. Other lines may be logged as well,
	// so this is a lower bound.
	EXPECT_GE( log.Lines().size(), 3u );
}

TEST_F(LevelFileTest, RopesAreWrittenWithTheirPiecesAndComeBack)
{
	std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( 3.5f, 0 ) };
	const std::string name = impl->AddNamedRope( b2PhysVec2( -2, -4 ), stroke, true, vorn::CColor< unsigned char >( 10, 20, 30, 255 ) );
	// The level holds nothing but the rope, so every body counted here is one of its pieces.
	const size_t pieces = Bodies().size();
	ASSERT_GE( pieces, 2u );
	CXmlTree level( task->GetLevelXml() );
	const std::string text = XmlFileText( level.get() );
	// The pieces are not in the world element, but in their rope, without
	// graphics and with their place in the rope.
	EXPECT_EQ( std::string::npos, text.find( "<Body " ) );
	const size_t piece = text.find( "<RBody " );
	ASSERT_NE( std::string::npos, piece );
	// The text is cut from the start of the tag to its first '>', so the id has to belong to this
	// first piece and cannot be found in a later one.
	EXPECT_NE( std::string::npos, text.substr( piece, text.find( '>', piece ) - piece ).find( "id=\"1\"" ) );
	EXPECT_EQ( std::string::npos, text.find( "<Gfx" ) );

	task->LoadLevelXml( level.get() );
	EXPECT_EQ( pieces, Bodies().size() );
	// The total and the count by name must agree, so each piece has come back under the name of
	// the rope and no body has come besides.
	EXPECT_EQ( pieces, impl->GetBodiesByName( name ).size() );
	// The pieces must still be marked as not for the world element after the load. Otherwise the
	// next save would write them twice, once among the bodies and once in their rope.
	EXPECT_FALSE( GetBridge( Bodies().front() )->IsSerializable() );
}

} // namespace
} // namespace quillo
