#ifndef VORN_GFX_RECT_H
#define VORN_GFX_RECT_H

#include <ostream>

namespace vorn {

// A rectangle: top-left corner (x, y), width w and height h.
template <typename T>
class CRect
{
public:
	CRect() : x( 0 ), y( 0 ), w( 0 ), h( 0 ) {}
	CRect(T x_, T y_, T w_, T h_) : x( x_ ), y( y_ ), w( w_ ), h( h_ ) {}

	bool operator==(const CRect& other) const { return x == other.x && y == other.y && w == other.w && h == other.h; }
	bool operator!=(const CRect& other) const { return !( *this == other ); }

	T x, y, w, h;
};

// The smallest rectangle that holds both, as dirty areas grow.
template <typename T>
CRect<T> BoundingUnion(const CRect<T>& a, const CRect<T>& b)
{
	const T left = a.x < b.x ? a.x : b.x;
	const T top = a.y < b.y ? a.y : b.y;
	const T right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
	const T bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
	return CRect<T>( left, top, right - left, bottom - top );
}

// "(x, y, w, h)", for logs and test messages.
template <typename T>
std::ostream& operator<<(std::ostream& stream, const CRect< T >& rect)
{
	return stream << "(" << rect.x << ", " << rect.y << ", " << rect.w << ", " << rect.h << ")";
}

} // end of namespace vorn

#endif
