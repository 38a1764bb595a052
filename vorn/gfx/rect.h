#ifndef VORN_GFX_RECT_H
#define VORN_GFX_RECT_H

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

} // end of namespace vorn

#endif
