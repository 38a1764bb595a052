/*
 * Pins down the random helpers with exact values, repeatable sequences and rough distributions.
 * CRandomLehmer, RandomFloat and RandomIntRounded draw from one state set by CRandomSeed, so the
 * order of calls within a test decides the values. RandomInt has a separate seed, set by
 * SeedRandomInt, and is compared with std::rand.
 */
#include "vorn/utils/random/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace vorn {
namespace {

// Slightly under 1/2147483647, so even the largest state scales to just below 1 as a double.
const double kScale = 4.656612875e-10;

// Runs first in its own program, while RandomInt has not been called yet:
// its first call keeps both seeds set before it.
TEST(RandomTest, FirstRandomIntKeepsTheSeedsSetBeforeIt)
{
	std::srand(17);
	std::vector<int> expected;
	for (int i = 0; i < 20; ++i)
	{
		expected.push_back(std::rand() % 1000);
	}

	CRandomSeed(1);
	SeedRandomInt(17);
	std::vector<int> drawn;
	for (int i = 0; i < 20; ++i)
	{
		drawn.push_back(RandomInt(0, 999));
	}
	EXPECT_EQ(expected, drawn);
	// Still the first value after seed 1, so the twenty RandomInt calls did not advance this
	// sequence.
	EXPECT_DOUBLE_EQ(16807 * kScale, CRandomLehmer());
}

TEST(RandomTest, SeedOneGivesTheMinimalStandardSequence)
{
	CRandomSeed(1);
	const double expected[] = {16807, 282475249, 1622650073, 984943658, 1144108930};
	for (double state : expected)
	{
		EXPECT_DOUBLE_EQ(state * kScale, CRandomLehmer());
	}
}

TEST(RandomTest, DegenerateSeedsStayJustBelowOne)
{
	for (double seed : {0.0, 2147483647.0})
	{
		CRandomSeed(seed);
		for (int i = 0; i < 3; ++i)
		{
			// Both seeds lead to the state 2147483647, which then repeats.
			EXPECT_DOUBLE_EQ(2147483647 * kScale, CRandomLehmer()) << "seed " << seed;
		}
	}
}

TEST(RandomTest, SequencesRepeatFromASeed)
{
	const auto draw = [] {
		std::vector<double> values;
		CRandomSeed(123456789);
		for (int i = 0; i < 50; ++i)
		{
			values.push_back(CRandomLehmer());
			values.push_back(RandomFloat(-3.0f, 7.5f));
			values.push_back(RandomIntRounded(-5, 20));
		}
		return values;
	};
	EXPECT_EQ(draw(), draw());
}

TEST(RandomTest, RandomFloatAndRoundedFollowTheFormulas)
{
	CRandomSeed(1);
	// This draw uses up the first state; the checks below depend on it.
	EXPECT_FLOAT_EQ(static_cast<float>(2.0f + 8.0f * static_cast<float>(16807 * kScale)), RandomFloat(2.0f, 10.0f));

	// r of the second state is 0.1315; 0.1315 * 10 + 0.5 truncates to 1.
	EXPECT_EQ(1 + 100, RandomIntRounded(100, 110));
	// r of the third state is 0.7556; 0.7556 * 3 + 0.5 truncates to 2.
	EXPECT_EQ(-8, RandomIntRounded(-10, -7));
}

TEST(RandomTest, RandomFloatCanReachItsMaximum)
{
	// The largest state makes r round to 1.0f.
	CRandomSeed(0);
	EXPECT_EQ(5.0f, RandomFloat(1.0f, 5.0f));
}

TEST(RandomTest, RoundedEndValuesComeHalfAsOften)
{
	CRandomSeed(42);
	std::map<int, int> counts;
	const int draws = 100000;
	for (int i = 0; i < draws; ++i)
	{
		const int value = RandomIntRounded(0, 10);
		ASSERT_GE(value, 0);
		ASSERT_LE(value, 10);
		++counts[value];
	}
	for (int inner = 1; inner < 10; ++inner)
	{
		// Rounding gives an inner value a full step of r, 0.1 wide, but an end value half a step:
		// about 10000 against 5000 of 100000 draws, with 1000 allowed either way.
		EXPECT_NEAR(draws / 10, counts[inner], draws / 100) << inner;
	}
	EXPECT_NEAR(draws / 20, counts[0], draws / 100);
	EXPECT_NEAR(draws / 20, counts[10], draws / 100);
}

TEST(RandomTest, RandomIntStaysInRange)
{
	EXPECT_EQ(7, RandomInt(7, 7));
	bool seen[256] = {};
	for (int i = 0; i < 20000; ++i)
	{
		const int value = RandomInt(0, 255);
		ASSERT_GE(value, 0);
		ASSERT_LE(value, 255);
		seen[value] = true;
	}
	for (int value = 0; value < 256; ++value)
	{
		EXPECT_TRUE(seen[value]) << value;
	}
	// A reversed range gives back its lower argument position, here 3.
	EXPECT_EQ(3, RandomInt(3, 1));
}

}  // namespace
}  // namespace vorn
