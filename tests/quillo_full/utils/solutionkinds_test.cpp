// The kinds of a saved solution, the store's questions about them and the
// flags they give a level on the map.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/utils/levelstats.h"
#include "quillo_full/utils/solutionkinds.h"
#include "quillo_full/utils/solutionmanager.h"

namespace quillo {
namespace {

// Only these fields are set; the rest keep what the constructor of CLevelStats gives them. Records
// added to one level need different playback names, as the store keeps a playback file once per
// level.
CLevelStats Stats( int objects, int ropes, int clicked, int pins, int underBall, bool awesome, const std::string& playback = "p" )
{
	CLevelStats stats;
	stats.myDrawnObjects = objects;
	stats.myDrawnRopes = ropes;
	stats.myClickedBall = clicked;
	stats.myDrawnPins = pins;
	stats.myDrawingUnderTheBall = underBall;
	stats.myHasAwesomeSolution = awesome;
	stats.myPlaybackFile = playback;
	return stats;
}

struct SKindCase
{
	const char* what;
	CLevelStats stats;
	bool single;
	bool noHinges;
	bool oldSchool;
	bool noRopes;
	bool awesome;
};

TEST(SolutionKinds, EachKindByTheCountsOfASolution)
{
	// The single-object answers fit objects plus ropes plus ball clicks being exactly one: a rope
	// alone gives 0+1+0 and passes, a ball click gives 1+0+1 and fails. Pins do not count there,
	// but a pin, a click or a second stroke under the ball ends old school, where one stroke is
	// still allowed.
	const std::vector< SKindCase > cases = {
		{ "one object", Stats( 1, 0, 0, 0, 0, false ), true, true, true, true, false },
		{ "one object and one rope", Stats( 1, 1, 0, 0, 0, false ), false, true, true, false, false },
		{ "one rope alone", Stats( 0, 1, 0, 0, 0, false ), true, true, true, false, false },
		{ "nothing drawn", Stats( 0, 0, 0, 0, 0, false ), false, true, true, true, false },
		{ "a ball click", Stats( 1, 0, 1, 0, 0, true ), false, true, false, true, true },
		{ "one stroke under the ball", Stats( 2, 0, 0, 0, 1, false ), false, true, true, true, false },
		{ "two strokes under the ball", Stats( 2, 0, 0, 0, 2, false ), false, true, false, true, false },
		{ "a pin", Stats( 1, 0, 0, 1, 0, true ), true, false, false, true, true },
	};
	for( const SKindCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		EXPECT_EQ( c.single, IsSingleObjectSolution( c.stats ) );
		EXPECT_EQ( c.noHinges, IsNoHingesSolution( c.stats ) );
		EXPECT_EQ( c.oldSchool, IsOldSchoolSolution( c.stats ) );
		EXPECT_EQ( c.noRopes, IsNoRopesSolution( c.stats ) );
		EXPECT_EQ( c.awesome, IsAwesomeSolution( c.stats ) );
	}
}

class SolutionKindStoreTest : public ::testing::Test
{
protected:
	// The store is one object for the whole process, so records left by another test would change
	// the answers here, and the other way round.
	void SetUp() override { CSolutionManager::GetSingleton()->Clear(); }
	void TearDown() override { CSolutionManager::GetSingleton()->Clear(); }
	CSolutionManager& store = *CSolutionManager::GetSingleton();
};

TEST_F(SolutionKindStoreTest, TheStoreAnswersForAnyOfALevelsSolutionsWhateverTheCaseOfItsName)
{
	const std::string level = "data/levels/Island1/Level3.xml";
	// On an empty store a question must only look the level up, unlike GetSolutions, which leaves
	// an empty list under an unknown name.
	EXPECT_FALSE( store.HasSingleObjectSolution( level ) );
	EXPECT_FALSE( store.HasNoHingesSolution( level ) );
	EXPECT_FALSE( store.HasOldSchoolSolution( level ) );
	EXPECT_FALSE( store.HasNoRopesSolution( level ) );
	EXPECT_FALSE( store.HasAwesomeSolution( level ) );
	EXPECT_FALSE( store.HasLevel( level ) ) << "asking adds no level";

	// Two drawn things miss the single kind, the pin misses no-hinges and the rope misses
	// no-ropes.
	store.AddSolution( "data/levels/island1/level3.xml", Stats( 1, 1, 0, 1, 0, false, "a" ) );
	EXPECT_FALSE( store.HasSingleObjectSolution( level ) );
	EXPECT_FALSE( store.HasNoHingesSolution( level ) );
	EXPECT_FALSE( store.HasNoRopesSolution( level ) );
	// A lone rope meets every kind but no-ropes, and one matching record is enough for a yes.
	// No-ropes stays false because both records hold a rope.
	store.AddSolution( "DATA/levels/island1/level3.xml", Stats( 0, 1, 0, 0, 0, true, "b" ) );
	EXPECT_TRUE( store.HasSingleObjectSolution( level ) );
	EXPECT_TRUE( store.HasNoHingesSolution( level ) );
	EXPECT_TRUE( store.HasOldSchoolSolution( level ) );
	EXPECT_FALSE( store.HasNoRopesSolution( level ) );
	EXPECT_TRUE( store.HasAwesomeSolution( "data/levels/island1/level3.xml" ) );
	EXPECT_FALSE( store.HasAwesomeSolution( "data/levels/island1/level4.xml" ) );
}

TEST_F(SolutionKindStoreTest, TheFlagsOfALevelForEveryMixOfTheThreeRatedKinds)
{
	// Each record is of one rated kind only.
	const CLevelStats elegant = Stats( 1, 0, 0, 1, 0, false, "elegant" );
	// Two objects miss the single kind, while no pin or click keeps it old school. The elegant
	// record is the reverse: one object, but a pin.
	const CLevelStats oldSchool = Stats( 2, 0, 0, 0, 0, false, "old" );
	const CLevelStats awesome = Stats( 3, 0, 1, 3, 0, true, "awesome" );
	const std::string single = MAP_FLAG_SINGLE;
	const std::string noPins = MAP_FLAG_NO_PINS;
	const std::string great = MAP_FLAG_AWESOME;
	struct SFlagCase
	{
		bool elegant;
		bool oldSchool;
		bool awesome;
		std::string first;
		std::string second;
	};
	// The places fill in the order single, no pins, awesome, so a lone kind sits in first. All
	// three share one sprite, as there are just two places.
	const std::vector< SFlagCase > cases = {
		{ false, false, false, "", "" },
		{ true, false, false, single, "" },
		{ false, true, false, noPins, "" },
		{ false, false, true, great, "" },
		{ true, true, false, single, noPins },
		{ true, false, true, single, great },
		{ false, true, true, noPins, great },
		{ true, true, true, MAP_FLAG_ALL, "" },
	};
	for( const SFlagCase& c : cases )
	{
		SCOPED_TRACE( std::to_string( c.elegant ) + std::to_string( c.oldSchool ) + std::to_string( c.awesome ) );
		store.Clear();
		if( c.elegant )
			store.AddSolution( "levels/flags.xml", elegant );
		if( c.oldSchool )
			store.AddSolution( "levels/flags.xml", oldSchool );
		if( c.awesome )
			store.AddSolution( "levels/flags.xml", awesome );
		// The function gets only a name, so it reads the singleton this row has just filled, and
		// other capitals must still find the level.
		EXPECT_EQ( std::make_pair( c.first, c.second ), GetLevelFlagSprites( "Levels/Flags.xml" ) );
	}
}

} // namespace
} // namespace quillo
