/*
 * Value arithmetic on pairs of T: the binary operators and free functions return new values, while
 * *= scales a pair in place.
 */
#ifndef VORN_UTILS_MATH_VECTOR2_H
#define VORN_UTILS_MATH_VECTOR2_H

#include <cmath>

namespace vorn {
namespace math {

// A 2-D point or vector.
template <typename T>
class CVector2
{
public:
	CVector2() : x(0), y(0) {}
	CVector2(T x_, T y_) : x(x_), y(y_) {}

	CVector2 operator-(const CVector2& other) const { return CVector2(x - other.x, y - other.y); }
	CVector2 operator+(const CVector2& other) const { return CVector2(x + other.x, y + other.y); }

	CVector2& operator*=(T s)
	{
		x *= s;
		y *= s;
		return *this;
	}

	// Exact, without tolerance: float results that differ by rounding are unequal, and a pair
	// holding a NaN is unequal even to itself.
	bool operator==(const CVector2& other) const { return x == other.x && y == other.y; }
	bool operator!=(const CVector2& other) const { return !(*this == other); }

	T LengthSquared() const { return x * x + y * y; }
	// The cast truncates for an integer T: (1, 1) has length 1.
	T Length() const { return static_cast<T>(std::sqrt(x * x + y * y)); }

	T x, y;
};

template <typename T>
CVector2<T> operator*(T s, const CVector2<T>& v)
{
	return CVector2<T>(s * v.x, s * v.y);
}

template <typename T>
T Dot(const CVector2<T>& a, const CVector2<T>& b)
{
	return a.x * b.x + a.y * b.y;
}

}  // namespace math
}  // namespace vorn

#endif
