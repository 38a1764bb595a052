#ifndef TESTS_VORN_AUDIO_AUDIOTESTUTILS_H
#define TESTS_VORN_AUDIO_AUDIOTESTUTILS_H

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/log.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace audiotest {

// Collects every log line with its type.
class CLogCapture : public ILogListener
{
public:
	CLogCapture() { CLog::GetSingleton()->AddListener(this); }
	~CLogCapture() override { CLog::GetSingleton()->RemoveListener(this); }

	void OnLine(const std::string& line, int type) override { lines.emplace_back(line, type); }

	// How many lines of the type equal text followed by a line feed.
	int Count(const std::string& text, int type) const;
	// How many lines of the type begin with the text.
	int CountPrefix(const std::string& prefix, int type) const;
	// How many lines of the type there are.
	int CountType(int type) const;

	std::vector<std::pair<std::string, int>> lines;
};

// A global time source the test moves by hand. The mixer tests start it
// where the last one stopped (far beyond any real clock reading), so that the
// application clock, created once per process, never goes back to 0.
class CManualTime : public IGlobalTimerImpl
{
public:
	unsigned int GetTime() override { return now; }
	unsigned int now = 1u << 30;
};

// Writes a 16-bit mono WAV of the given length (a quiet sine).
void WriteWav(const std::string& path, int milliseconds);
void WriteFile(const std::string& path, const std::string& bytes);

// A scratch folder of the test program's own.
std::string ScratchPath(const std::string& name);

// Opens SDL audio and the mixer on the dummy driver, installs a manual clock
// and captures the log; closes everything and frees both caches afterwards.
class CMixerTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Waits (really) until the music has ended, at most timeoutMs.
	bool WaitForMusicEnd(int timeoutMs);

	CLogCapture myLog;
	CManualTime* myTime = nullptr;
};

// The number of objects in each cache.
int MusicCacheSize();
int EffectCacheSize();

} // namespace audiotest
} // namespace vorn

#endif
