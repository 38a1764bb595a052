/*
 * Gives the audio tests a log counter, generated sound files and a fixture that runs the mixer
 * under a hand-moved clock. The fixture opens audio before a test, then stops playback, frees the
 * caches and closes the mixer afterwards, in that order. The clock's last reading is kept in a
 * file-wide variable, so that time goes on from one test to the next.
 */
#include "tests/vorn/audio/audiotestutils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include "vorn/audio/sounddata.h"

namespace vorn {
namespace audiotest {

int CLogCapture::Count(const std::string& text, int type) const
{
	int n = 0;
	for (const auto& line : lines)
		n += (line.first == text + "\n" && line.second == type) ? 1 : 0;
	return n;
}

int CLogCapture::CountPrefix(const std::string& prefix, int type) const
{
	// A line shorter than the prefix is compared as far as it goes and simply does not match.
	int n = 0;
	for (const auto& line : lines)
		n += (line.first.compare(0, prefix.size(), prefix) == 0 && line.second == type) ? 1 : 0;
	return n;
}

int CLogCapture::CountType(int type) const
{
	int n = 0;
	for (const auto& line : lines)
		n += line.second == type ? 1 : 0;
	return n;
}

namespace {

// Writes the low byte first, as WAV files need on any machine. The rate 22050 is 0x5622, so four
// bytes come out as 22 56 00 00.
void PutLE(std::string& out, std::uint32_t value, int bytes)
{
	for (int i = 0; i < bytes; ++i)
		out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

void WriteWav(const std::string& path, int milliseconds)
{
	const int rate = 22050;
	// For 60 ms this gives 22050 * 60 / 1000 = 1323 frames, or 2646 bytes of samples. The product
	// is an int, so the length must stay below about 97 seconds.
	const std::uint32_t frames = static_cast<std::uint32_t>(rate * milliseconds / 1000);
	std::string out = "RIFF";
	// The size field counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for
	// the data chunk's header, then the samples at 2 bytes each.
	PutLE(out, 36 + frames * 2, 4);
	out += "WAVEfmt ";
	PutLE(out, 16, 4);
	PutLE(out, 1, 2);        // PCM
	PutLE(out, 1, 2);        // mono
	PutLE(out, rate, 4);
	PutLE(out, rate * 2, 4); // bytes per second
	PutLE(out, 2, 2);        // block align
	PutLE(out, 16, 2);       // bits
	out += "data";
	PutLE(out, frames * 2, 4);
	for (std::uint32_t i = 0; i < frames; ++i)
	{
		const int v = static_cast<int>(3000.0 * std::sin(i * 0.05));
		// Going through 16 bits keeps the two's complement pattern of negative samples, so -1 is
		// written as ff ff.
		PutLE(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
	}
	WriteFile(path, out);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << bytes;
}

std::string ScratchPath(const std::string& name)
{
	const char* home = std::getenv("HOME");
	std::string folder = std::string(home ? home : "/tmp") + "/audiotest";
	// The result is not checked, because the folder usually exists from an earlier call.
	mkdir(folder.c_str(), 0755);
	return folder + "/" + name;
}

namespace {

unsigned int ourLastTime = 1u << 30;

} // namespace

void CMixerTest::SetUp()
{
	// Created on the real clock, the application clock reads far from 0 on
	// the manual one.
	CGlobalAppTimer::GetSingleton();
	myTime = new CManualTime;
	// Starts a second past the last test's final reading, so the clock never stands still or steps
	// back between tests.
	myTime->now = ourLastTime + 1000;
	SetGlobalTimerImpl(myTime);
	ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
	ASSERT_EQ(0, Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 512)) << SDL_GetError();
}

void CMixerTest::TearDown()
{
	// Playback stops before the caches are freed, because the mixer must not go on reading sound
	// data that is gone. The data in turn is freed while the mixer is still open.
	Mix_HaltMusic();
	Mix_HaltChannel(-1);
	FreeAllMusic();
	FreeAllEffects();
	Mix_CloseAudio();
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
	// The reading must be saved before the swap below, which deletes the clock.
	ourLastTime = myTime->now;
	// Back to a real clock; the manual one is deleted by the swap.
	SetGlobalTimerImpl(new CGlobalTimerImplTimeH);
	myTime = nullptr;
}

bool CMixerTest::WaitForMusicEnd(int timeoutMs)
{
	const Uint32 start = SDL_GetTicks();
	while (Mix_PlayingMusic() != 0)
	{
		// The unsigned difference stays right even if the tick counter wraps around during the
		// wait.
		if (static_cast<int>(SDL_GetTicks() - start) > timeoutMs)
			return false;
		SDL_Delay(5);
	}
	return true;
}

int MusicCacheSize()
{
	return CSDLMixerMusicData::HasList() ? static_cast<int>(CSDLMixerMusicData::GetList().size()) : 0;
}

int EffectCacheSize()
{
	return CSDLMixerEffectData::HasList() ? static_cast<int>(CSDLMixerEffectData::GetList().size()) : 0;
}

} // namespace audiotest
} // namespace vorn
