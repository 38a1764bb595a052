/*
 * Checks that audio format names and their 16-bit values convert both ways, that case is folded on
 * request, and that unknown input gives the default format or an empty name.
 */
#include <gtest/gtest.h>

#include "vorn/audio/audioformat.h"

namespace vorn {
namespace {

TEST(AudioFormatTest, NamesAndValuesMatchBothWays)
{
	struct { const char* name; std::uint16_t value; } formats[] = {
		{ "U8", 0x0008 }, { "S8", 0x8008 }, { "U16LSB", 0x0010 },
		{ "S16LSB", 0x8010 }, { "U16MSB", 0x1010 }, { "S16MSB", 0x9010 },
	};
	for (const auto& f : formats)
	{
		EXPECT_EQ(f.name, FormatToName(f.value));
		EXPECT_TRUE(IsFormatName(f.name, false)) << f.name;
		EXPECT_EQ(f.value, FormatFromName(f.name, false)) << f.name;
	}
}

TEST(AudioFormatTest, CaseIsFoldedOnlyWhenAsked)
{
	EXPECT_TRUE(IsFormatName("s16msb", true));
	EXPECT_EQ(0x9010, FormatFromName("s16Msb", true));
	EXPECT_FALSE(IsFormatName("s16msb", false));
	// A name in the wrong case counts as unknown, so the default format comes back.
	EXPECT_EQ(DefaultAudioFormat, FormatFromName("s16msb", false));
}

TEST(AudioFormatTest, UnknownNamesAndValues)
{
	// "S16" shows that the start of a name is not enough, and the entries with a space show that
	// blanks are not trimmed.
	for (const char* text : { "S24", "", "S16", " S16LSB", "U8 " })
	{
		EXPECT_FALSE(IsFormatName(text, true)) << text;
		EXPECT_EQ(DefaultAudioFormat, FormatFromName(text, true)) << text;
	}
	for (std::uint16_t value : { 0, 0x8020, 0xffff })
		EXPECT_EQ("", FormatToName(value)) << value;
}

} // namespace
} // namespace vorn
