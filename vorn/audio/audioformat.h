#ifndef VORN_AUDIO_AUDIOFORMAT_H
#define VORN_AUDIO_AUDIOFORMAT_H

#include <cstdint>
#include <string>

namespace vorn {

// The sample formats of the audio device, by the names the start script uses
// ("U8", "S8", "U16LSB", "S16LSB", "U16MSB", "S16MSB").
const std::uint16_t DefaultAudioFormat = 0x8010; // S16LSB

// The name of a format value; empty for a value that has no name.
std::string FormatToName(std::uint16_t format);

// With upperCase set, the text is upper-cased before it is compared, so that
// "s16msb" names S16MSB.
bool IsFormatName(const std::string& text, bool upperCase);

// The value of a format name; DefaultAudioFormat for any other text.
std::uint16_t FormatFromName(const std::string& text, bool upperCase);

} // namespace vorn

#endif
