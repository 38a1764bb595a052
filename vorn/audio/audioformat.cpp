/*
 * Translates between sample format names and their numeric values, using one table for both
 * directions.
 */
#include "vorn/audio/audioformat.h"

#include "vorn/utils/string/stringutils.h"

namespace vorn {

namespace {

struct SFormatName
{
	const char* name;
	std::uint16_t value;
};

// An entry added here is known to all three lookups at once.
const SFormatName formatNames[] = {
	{ "U8", 0x0008 },
	{ "S8", 0x8008 },
	{ "U16LSB", 0x0010 },
	{ "S16LSB", 0x8010 },
	{ "U16MSB", 0x1010 },
	{ "S16MSB", 0x9010 },
};

const SFormatName* FindName(const std::string& text, bool upperCase)
{
	const std::string name = upperCase ? ToUpper(text) : text;
	for (const SFormatName& entry : formatNames)
	{
		if (name == entry.name)
			return &entry;
	}
	return nullptr;
}

} // namespace

std::string FormatToName(std::uint16_t format)
{
	for (const SFormatName& entry : formatNames)
	{
		if (entry.value == format)
			return entry.name;
	}
	return std::string();
}

// Tells a real "S16LSB" from an unknown name, which FormatFromName cannot, since it returns the
// same value for both.
bool IsFormatName(const std::string& text, bool upperCase)
{
	return FindName(text, upperCase) != nullptr;
}

std::uint16_t FormatFromName(const std::string& text, bool upperCase)
{
	const SFormatName* entry = FindName(text, upperCase);
	return entry ? entry->value : DefaultAudioFormat;
}

} // namespace vorn
