#ifndef VORN_UTILS_COLOR_COLOR_H
#define VORN_UTILS_COLOR_COLOR_H

#include <cstdint>

namespace vorn {

// Four 8-bit channels plus the masks and shifts that pack them into one
// 32-bit pixel word. Every constructor resets the layout to RGBA with red in
// the lowest byte; assignment copies the channels only and keeps the layout.
template <typename T>
class CColor
{
public:
	CColor() : r(0), g(0), b(0), a(0) { ResetLayout(); }

	CColor(T red, T green, T blue, T alpha) : r(red), g(green), b(blue), a(alpha) { ResetLayout(); }

	CColor(const CColor& other) : r(other.r), g(other.g), b(other.b), a(other.a) { ResetLayout(); }

	CColor(uint32_t value) :
		r(static_cast<T>(value & 0xFF)),
		g(static_cast<T>((value >> 8) & 0xFF)),
		b(static_cast<T>((value >> 16) & 0xFF)),
		a(static_cast<T>((value >> 24) & 0xFF))
	{
		ResetLayout();
	}

	CColor& operator=(const CColor& other)
	{
		r = other.r;
		g = other.g;
		b = other.b;
		a = other.a;
		return *this;
	}

	T GetR() const { return r; }
	T GetG() const { return g; }
	T GetB() const { return b; }
	T GetA() const { return a; }

	void SetR(T value) { r = value; }
	void SetG(T value) { g = value; }
	void SetB(T value) { b = value; }
	void SetA(T value) { a = value; }

	// The masks are not applied when packing: a channel never exceeds 8 bits.
	uint32_t Get32() const
	{
		return (static_cast<uint32_t>(r) << rShift) | (static_cast<uint32_t>(g) << gShift) |
			   (static_cast<uint32_t>(b) << bShift) | (static_cast<uint32_t>(a) << aShift);
	}

	void Set32(uint32_t value)
	{
		r = static_cast<T>(((value & rMask) >> rShift) & 0xFF);
		g = static_cast<T>(((value & gMask) >> gShift) & 0xFF);
		b = static_cast<T>(((value & bMask) >> bShift) & 0xFF);
		a = static_cast<T>(((value & aMask) >> aShift) & 0xFF);
	}

	bool operator==(const CColor& other) const
	{
		return r == other.r && g == other.g && b == other.b && a == other.a;
	}

	bool operator!=(const CColor& other) const { return !(*this == other); }

	T r, g, b, a;

	uint32_t rMask, gMask, bMask, aMask;
	uint8_t rShift, gShift, bShift, aShift;

private:
	void ResetLayout()
	{
		rMask = 0x000000FF;
		gMask = 0x0000FF00;
		bMask = 0x00FF0000;
		aMask = 0xFF000000;
		rShift = 0;
		gShift = 8;
		bShift = 16;
		aShift = 24;
	}
};

}  // namespace vorn

#endif
