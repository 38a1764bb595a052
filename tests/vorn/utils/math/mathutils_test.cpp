/*
 * Checks number conversion, plane geometry helpers and the averaging classes against results
 * worked out by hand. Most tests run a table of cases through one function and print the case's
 * name or input on failure, so that a broken row can be told from its neighbours. The tables lean
 * on the borders: end points, edges, parallel lines, zero lengths and empty input.
 */
#include "vorn/utils/math/mathutils.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "vorn/utils/math/averager.h"

namespace vorn {
namespace math {
namespace {

TEST(MathUtils, TruncateToIntTowardZeroAndSaturating)
{
	// 2147483520 is the largest float below 2^31 and must pass unchanged, not be clamped early.
	// Values beyond the int range, where a plain cast is undefined, stop at the nearer limit, and
	// NaN gives 0.
	struct { double in; int out; } cases[] = {
		{ 22050.9, 22050 }, { -3.7, -3 }, { 2147483647.5, INT_MAX }, { 2147483520.0, 2147483520 }, { 0.999, 0 }, { 1e12, INT_MAX }, { -1e12, INT_MIN },
		{ std::numeric_limits<double>::infinity(), INT_MAX }, { std::nan(""), 0 },
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.out, TruncateToInt(c.in)) << c.in;
}

struct SegmentCase
{
	const char* name;
	Vec2 a1, a2, b1, b2;
	bool meets;
	// Compared only when meets is true.
	Vec2 crossing;
};

TEST(MathUtilsTest, SegmentIntersection)
{
	// In the nearly parallel case the second segment climbs from -1e-7 to 1e-7 over a width of 10,
	// so it passes y = 0 halfway, at x = 5. Beyond the first segment: the lines meet at (1.5,
	// 1.5), but the first ends at (1, 1).
	const SegmentCase cases[] = {
		{"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
		{"touching end points", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true, {1, 1}},
		{"end on the other's middle", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true, {1, 0}},
		{"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
		{"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
		// Only an exactly zero determinant is refused, however small it gets.
		{"nearly parallel still crossing", {0, 0}, {10, 0}, {0, -1e-7f}, {10, 1e-7f}, true, {5, 0}},
		{"lines cross beyond the first segment", {0, 0}, {1, 1}, {3, 0}, {0, 3}, false, {}},
		{"lines cross beyond the second segment", {0, 0}, {4, 4}, {0, 2}, {0.5f, 1.5f}, false, {}},
	};
	for (const SegmentCase& c : cases)
	{
		// A value no case yields, so that a write to out on a miss shows.
		Vec2 out(-99, -99);
		EXPECT_EQ(c.meets, SegmentIntersection(c.a1, c.a2, c.b1, c.b2, out)) << c.name;
		if (c.meets)
		{
			EXPECT_FLOAT_EQ(c.crossing.x, out.x) << c.name;
			EXPECT_FLOAT_EQ(c.crossing.y, out.y) << c.name;
		}
		else
		{
			EXPECT_EQ(Vec2(-99, -99), out) << c.name << ": out must stay untouched";
		}
	}
}

TEST(MathUtilsTest, PointInsideClosedPolygon)
{
	// The first vertex is repeated at the end, because the function takes edges between
	// consecutive vertices only and does not close the outline itself.
	const std::vector<Vec2> square = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}};
	const struct
	{
		Vec2 p;
		bool inside;
	} cases[] = {
		{{0, 0}, true},
		{{3, 0}, false},
		{{0, -2}, true},   // bottom edge
		{{0, 2}, false},   // top edge
		{{-1.9f, 1.9f}, true},
		{{0, -2.1f}, false},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.inside, IsPointInsidePolygon(c.p, square)) << c.p.x << "," << c.p.y;
	}

	// Counter-clockwise and clockwise give the same answer.
	const std::vector<Vec2> clockwise(square.rbegin(), square.rend());
	EXPECT_TRUE(IsPointInsidePolygon(Vec2(0, 0), clockwise));
	EXPECT_FALSE(IsPointInsidePolygon(Vec2(3, 0), clockwise));

	// Without the closing vertex the left edge is never tested.
	const std::vector<Vec2> open(square.begin(), square.end() - 1);
	EXPECT_TRUE(IsPointInsidePolygon(Vec2(0, 0), open));
	// With the edge at x = -2 missing, only the one at x = 2 lies to the right of (-3, 0). One
	// crossing is an odd number, so the point counts as inside.
	EXPECT_TRUE(IsPointInsidePolygon(Vec2(-3, 0), open));

	EXPECT_FALSE(IsPointInsidePolygon(Vec2(0, 0), {Vec2(0, 0)}));
	EXPECT_FALSE(IsPointInsidePolygon(Vec2(0, 0), {}));
}

TEST(MathUtilsTest, PointInRectIsHalfOpen)
{
	// The minimum sides belong to the rectangle and the maximum sides do not, so a point on the
	// border of two adjoining rectangles is in one of them only.
	const Vec2 min(0, 0);
	const Vec2 max(2, 1);
	EXPECT_TRUE(PointInRect(Vec2(0, 0), min, max));
	EXPECT_TRUE(PointInRect(Vec2(1.99f, 0.99f), min, max));
	EXPECT_FALSE(PointInRect(Vec2(2, 0.5f), min, max));
	EXPECT_FALSE(PointInRect(Vec2(1, 1), min, max));
	EXPECT_FALSE(PointInRect(Vec2(-0.01f, 0.5f), min, max));
}

TEST(MathUtilsTest, SegmentIntersectsRect)
{
	// Looking at the end points alone would miss two of the hits. The segment from (4, 3) to (12,
	// 7), for one, enters at (8, 5) and leaves at (10, 6).
	const struct
	{
		const char* name;
		Vec2 a, b, min, max;
		bool hits;
	} cases[] = {
		{"passes through, both ends outside", {-1, 0.5f}, {3, 0.5f}, {0, 0}, {2, 1}, true},
		{"one end inside", {1, 0.5f}, {5, 5}, {0, 0}, {2, 1}, true},
		{"passes below", {9, 2}, {11, 2}, {0, 5}, {10, 10}, false},
		{"crosses bottom and right sides", {4, 3}, {12, 7}, {0, 5}, {10, 10}, true},
		{"entirely beside", {-5, -5}, {-1, -1}, {0, 0}, {2, 1}, false},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.hits, SegmentIntersectsRect(c.a, c.b, c.min, c.max)) << c.name;
	}
}

TEST(MathUtilsTest, ClosestPointOnSegment)
{
	// The projection is clamped to the segment: (-3, 4) falls before the start, so the start is
	// closest, at 9 + 16 = 25. A zero-length segment has no direction to project on and gives its
	// single point.
	const struct
	{
		const char* name;
		Vec2 a, b, p, closest;
		float distanceSquared;
	} cases[] = {
		{"before the start", {0, 0}, {4, 0}, {-3, 4}, {0, 0}, 25},
		{"past the end", {0, 0}, {4, 0}, {6, 1}, {4, 0}, 5},
		{"beside the middle", {0, 0}, {4, 0}, {1, 2}, {1, 0}, 4},
		{"on a slanted segment", {0, 0}, {2, 2}, {2, 0}, {1, 1}, 2},
		{"zero length", {1, 1}, {1, 1}, {4, 5}, {1, 1}, 25},
	};
	for (const auto& c : cases)
	{
		const Vec2 closest = ClosestPointOnSegment(c.a, c.b, c.p);
		EXPECT_NEAR(c.closest.x, closest.x, 1e-5f) << c.name;
		EXPECT_NEAR(c.closest.y, closest.y, 1e-5f) << c.name;
		EXPECT_NEAR(c.distanceSquared, DistanceSquaredToSegment(c.a, c.b, c.p), 1e-4f) << c.name;
	}
}

TEST(MathUtilsTest, ScalarHelpers)
{
	EXPECT_EQ(9.0f, Square(-3.0f));
	EXPECT_EQ(4.0f, Max(-1.0f, 4.0f));
	EXPECT_EQ(4.0f, Max(4.0f, -1.0f));
	EXPECT_EQ(2.5f, Abs(-2.5f));
	EXPECT_EQ(2.5f, Abs(2.5f));
	EXPECT_FLOAT_EQ(5.0f, Vec2(3, 4).Length());
	EXPECT_FLOAT_EQ(11.0f, Dot(Vec2(1, 2), Vec2(3, 4)));
	EXPECT_EQ(Vec2(2, 4), 2.0f * Vec2(1, 2));
}

TEST(AveragerTest, IntegerAverageTruncates)
{
	// The sums run 0, 10, 27 and -4 over one to four samples. An average without samples is 0, not
	// a division by zero.
	CAverager<int> averager;
	EXPECT_EQ(0, averager.GetAverage());
	EXPECT_EQ(0, averager.Add(0));
	EXPECT_EQ(5, averager.Add(10));
	EXPECT_EQ(9, averager.Add(17));
	EXPECT_EQ(9, averager.GetAverage());
	EXPECT_EQ(-1, averager.Add(-31));  // -4 / 4

	averager.Reset();
	EXPECT_EQ(0, averager.GetAverage());
	// Gives 3 only if Reset cleared both the sum and the count.
	EXPECT_EQ(3, averager.Add(3));
}

TEST(AveragerTest, FloatAverage)
{
	CAverager<float> averager;
	for (int i = 0; i < 30; ++i)
	{
		averager.Add(5.0f);
	}
	EXPECT_FLOAT_EQ(5.0f, averager.GetAverage());
	// 30 * 5 - 26 = 124, over 31 samples, is 4.
	EXPECT_FLOAT_EQ(4.0f, averager.Add(-26.0f));
}

TEST(AveragerTest, StatisticsKeepExtremes)
{
	CStatisticsHelper<int> ints;
	for (int sample : {0, 10, 17, 1})
	{
		ints.Add(sample);
	}
	EXPECT_EQ(0, ints.minimum);
	EXPECT_EQ(17, ints.maximum);
	EXPECT_EQ(7, ints.GetAverage());

	// With negative samples only, a maximum that started at 0 would never be replaced.
	CStatisticsHelper<float> negatives;
	for (float sample : {-5.0f, -2.0f, -9.0f})
	{
		negatives.Add(sample);
	}
	EXPECT_EQ(-2.0f, negatives.maximum);
	EXPECT_EQ(-9.0f, negatives.minimum);

	negatives.Reset();
	EXPECT_EQ(0u, negatives.count);
	// After a reset the extremes stand at the opposite ends of the range, so that the next sample
	// replaces both.
	EXPECT_EQ(std::numeric_limits<float>::max(), negatives.minimum);
	EXPECT_EQ(std::numeric_limits<float>::lowest(), negatives.maximum);
}

}  // namespace
}  // namespace math
}  // namespace vorn
