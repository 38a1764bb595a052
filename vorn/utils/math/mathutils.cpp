/*
 * Answers 2D questions about segments, rectangles and polygons in float arithmetic without a
 * tolerance. The segment-rectangle test builds on the segment crossing, the distance on the
 * closest point.
 */
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace math {

bool SegmentIntersection(const Vec2& a1, const Vec2& a2, const Vec2& b1, const Vec2& b2, Vec2& out)
{
	const float d = (a2.x - a1.x) * (b2.y - b1.y) - (b2.x - b1.x) * (a2.y - a1.y);
	// Parallel segments, even overlapping ones on the same line, count as not crossing, and out
	// stays untouched.
	if (d == 0.0f)
	{
		return false;
	}

	// Fraction of the way along a: for a from (0,0) to (4,0) and b from (1,-1) to (1,1), d is 8,
	// ua is 2 / 8 = 0.25 and out is (1,0).
	const float ua = ((b2.x - b1.x) * (a1.y - b1.y) - (a1.x - b1.x) * (b2.y - b1.y)) / d;
	if (ua < 0.0f || ua > 1.0f)
	{
		return false;
	}

	const float ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a1.x - b1.x) * (a2.y - a1.y)) / d;
	if (ub < 0.0f || ub > 1.0f)
	{
		return false;
	}

	out = Vec2(a1.x + ua * (a2.x - a1.x), a1.y + ua * (a2.y - a1.y));
	return true;
}

bool IsPointInsidePolygon(const Vec2& p, const std::vector<Vec2>& polygon)
{
	if (polygon.size() < 2)
	{
		return false;
	}

	int winding = 0;
	// Only edges between neighbouring points are walked, so the outline is closed only when the
	// first point is repeated at the end.
	for (size_t i = 0; i + 1 < polygon.size(); ++i)
	{
		const Vec2& s = polygon[i];
		const Vec2& e = polygon[i + 1];
		const float isLeft = (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x);
		// An edge includes its end with the smaller y but not the other, so a vertex shared by two
		// edges is not counted twice.
		if (p.y >= s.y)
		{
			if (p.y < e.y && isLeft > 0.0f)
			{
				++winding;
			}
		}
		else if (p.y >= e.y && isLeft < 0.0f)
		{
			--winding;
		}
	}
	return winding != 0;
}

bool PointInRect(const Vec2& p, const Vec2& min, const Vec2& max)
{
	return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y;
}

bool SegmentIntersectsRect(const Vec2& a, const Vec2& b, const Vec2& min, const Vec2& max)
{
	if (PointInRect(a, min, max) || PointInRect(b, min, max))
	{
		return true;
	}

	const Vec2 corners[5] = {
		Vec2(min.x, min.y), Vec2(min.x, max.y), Vec2(max.x, max.y), Vec2(max.x, min.y), Vec2(min.x, min.y)};
	Vec2 crossing;
	for (int i = 0; i < 4; ++i)
	{
		if (SegmentIntersection(a, b, corners[i], corners[i + 1], crossing))
		{
			return true;
		}
	}
	return false;
}

Vec2 ClosestPointOnSegment(const Vec2& a, const Vec2& b, const Vec2& p)
{
	const Vec2 v = p - a;
	Vec2 d = b - a;
	const float len = d.Length();
	if (len != 0.0f)
	{
		d = Vec2(d.x / len, d.y / len);
	}

	// d has unit length, so t is a distance along the segment; when a equals b, d and t are zero
	// and a is returned.
	const float t = Dot(d, v);
	if (t < 0.0f)
	{
		return a;
	}
	if (t > len)
	{
		return b;
	}
	return a + t * d;
}

float DistanceSquaredToSegment(const Vec2& a, const Vec2& b, const Vec2& p)
{
	const Vec2 c = ClosestPointOnSegment(a, b, p);
	return Square(c.x - p.x) + Square(c.y - p.y);
}

}  // namespace math
}  // namespace vorn
