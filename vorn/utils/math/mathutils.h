#ifndef VORN_UTILS_MATH_MATHUTILS_H
#define VORN_UTILS_MATH_MATHUTILS_H

#include <climits>
#include <cmath>
#include <vector>

#include "vorn/utils/math/vector2.h"

namespace vorn {
namespace math {

typedef CVector2<float> Vec2;

inline float Square(float x) { return x * x; }
inline float Max(float a, float b) { return b > a ? b : a; }
inline float Abs(float x) { return Max(x, -x); }

// Truncation toward zero into an int for any number a script, a file or a
// formula may give: values beyond the int range saturate, and a value that is
// not a number gives 0. Inline, so that the kernel's commands can use it
// without linking the utilities.
inline int TruncateToInt(double number)
{
    if (std::isnan(number))
        return 0;
    if (number >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (number <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(number);
}

// a + b and a - b cut to the int range: coordinates from files and scripts
// can lie anywhere in it, and the sum or difference of two of them may not.
inline int SaturatingAdd(int a, int b) { return TruncateToInt(static_cast<double>(a) + b); }
inline int SaturatingSubtract(int a, int b) { return TruncateToInt(static_cast<double>(a) - b); }

// p turned around centre by the angle whose cosine and sine are given (callers
// turning several points by one angle take the cosine and sine once).
inline Vec2 RotateAround(const Vec2& p, const Vec2& centre, float cosine, float sine)
{
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return Vec2(centre.x + cosine * dx - sine * dy, centre.y + cosine * dy + sine * dx);
}

// True with the crossing point in out when segment a1-a2 meets b1-b2; the end
// points count. Parallel and collinear segments never intersect.
bool SegmentIntersection(const Vec2& a1, const Vec2& a2, const Vec2& b1, const Vec2& b2, Vec2& out);

// Non-zero winding test. The polygon repeats its first vertex at the end;
// only the edges between consecutive entries are tested.
bool IsPointInsidePolygon(const Vec2& p, const std::vector<Vec2>& polygon);

// Half-open: includes the min edges, excludes the max edges.
bool PointInRect(const Vec2& p, const Vec2& min, const Vec2& max);

bool SegmentIntersectsRect(const Vec2& a, const Vec2& b, const Vec2& min, const Vec2& max);

Vec2 ClosestPointOnSegment(const Vec2& a, const Vec2& b, const Vec2& p);
float DistanceSquaredToSegment(const Vec2& a, const Vec2& b, const Vec2& p);

}  // namespace math
}  // namespace vorn

#endif
