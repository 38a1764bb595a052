/*
 * Checks a byte-per-channel colour packed into 32 bits, where the colour's own mask and shift
 * fields decide each channel's place. The tests alter those fields directly to separate the
 * channel values from the layout.
 */
#include "vorn/utils/color/color.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

typedef CColor<unsigned char> Color;

TEST(ColorTest, PacksRedIntoTheLowestByte)
{
	EXPECT_EQ(0x04030201u, Color(1, 2, 3, 4).Get32());

	const Color unpacked(0x04030201u);
	EXPECT_EQ(1, unpacked.GetR());
	EXPECT_EQ(2, unpacked.GetG());
	EXPECT_EQ(3, unpacked.GetB());
	EXPECT_EQ(4, unpacked.GetA());
}

TEST(ColorTest, Set32UsesMasksAndShifts)
{
	Color color(1, 2, 3, 4);
	color.Set32(0xFFFFFFFFu);
	EXPECT_EQ(Color(255, 255, 255, 255), color);

	color.Set32(0x80402010u);
	EXPECT_EQ(Color(0x10, 0x20, 0x40, 0x80), color);
}

TEST(ColorTest, CopyTakesDefaultLayoutWhileAssignmentKeepsOwn)
{
	Color swapped(9, 8, 7, 6);
	swapped.rShift = 16;
	swapped.bShift = 0;
	swapped.rMask = 0x00FF0000;
	swapped.bMask = 0x000000FF;

	const Color copy(swapped);
	EXPECT_EQ(0, copy.rShift);
	EXPECT_EQ(0x06070809u, copy.Get32());

	// Assignment brings over the channels but leaves the target's shifts, so red 1 lands at bit 16
	// and blue 3 at bit 0, which gives 0x04010203.
	Color target(0, 0, 0, 0);
	target.rShift = 16;
	target.bShift = 0;
	target = Color(1, 2, 3, 4);
	EXPECT_EQ(16, target.rShift);
	EXPECT_EQ(0x04010203u, target.Get32());
}

TEST(ColorTest, EqualityComparesChannelsOnly)
{
	Color a(1, 2, 3, 4);
	Color b(1, 2, 3, 4);
	// A changed alpha layout must not affect equality while the channel values match.
	b.aShift = 0;
	b.aMask = 0;
	EXPECT_TRUE(a == b);
	EXPECT_FALSE(a != b);

	b.SetA(5);
	EXPECT_TRUE(a != b);
	EXPECT_EQ(5, b.GetA());
}

}  // namespace
}  // namespace vorn
