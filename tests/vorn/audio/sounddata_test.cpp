/*
 * Checks that the music cache and the effect cache load a sound once per file name, keep or drop
 * entries by their preloaded flag, and report files that cannot be loaded. The tests fetch entries
 * by path, compare the returned pointers and read the cache sizes. Both caches are reached through
 * static functions and so are shared by the whole process; the exact counts hold only if a test
 * starts with empty caches.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/vorn/audio/audiotestutils.h"
#include "vorn/audio/sounddata.h"
#include "vorn/log.h"

namespace vorn {
namespace {

using audiotest::EffectCacheSize;
using audiotest::MusicCacheSize;
using audiotest::ScratchPath;
using audiotest::WriteFile;
using audiotest::WriteWav;

class SoundCacheTest : public audiotest::CMixerTest
{
protected:
	void SetUp() override
	{
		CMixerTest::SetUp();
		mySound = ScratchPath("cache_a.wav");
		myOther = ScratchPath("cache_b.wav");
		// Both files are written with the same length argument, so it is the path that must keep
		// their entries apart.
		WriteWav(mySound, 100);
		WriteWav(myOther, 100);
	}

	std::string mySound;
	std::string myOther;
};

TEST_F(SoundCacheTest, OneLoadPerFileName)
{
	CSDLMixerMusicData* music = GetMusicData(mySound);
	ASSERT_NE(nullptr, music->GetMusic());
	EXPECT_EQ(music, GetMusicData(mySound));
	EXPECT_EQ(1, MusicCacheSize());

	// The name is already in the music cache, yet the effect lookup has to make an entry of its
	// own; the sizes of 1 and 1 show that the caches are separate.
	CSDLMixerEffectData* effect = GetEffectData(mySound);
	ASSERT_NE(nullptr, effect->GetChunk());
	EXPECT_EQ(effect, GetEffectData(mySound));
	EXPECT_EQ(1, EffectCacheSize());

	// This compares the loaded music and not the entries, so two entries sharing one loaded sound
	// would fail as well.
	EXPECT_NE(music->GetMusic(), GetMusicData(myOther)->GetMusic());
	EXPECT_NE(effect, GetEffectData(myOther));
	EXPECT_EQ(2, MusicCacheSize());
	EXPECT_EQ(2, EffectCacheSize());
	EXPECT_EQ(0, myLog.CountType(CLog::LINE_ERROR));
}

TEST_F(SoundCacheTest, FileNamesAreComparedExactly)
{
	// On a file system that ignores case this is the same file as mySound. Two entries are still
	// expected, because the cache goes by the text of the name.
	const std::string upper = ScratchPath("CACHE_A.wav");
	WriteWav(upper, 100);
	CSDLMixerEffectData* lower = GetEffectData(mySound);
	EXPECT_NE(lower, GetEffectData(upper));
	EXPECT_EQ(2, EffectCacheSize());
}

TEST_F(SoundCacheTest, FreeAllEmptiesBothCaches)
{
	GetMusicData(mySound);
	GetMusicData(myOther)->SetPreloaded(true);
	GetEffectData(mySound)->SetPreloaded(true);
	GetEffectData(myOther);

	// One entry in each cache is flagged as preloaded, and freeing all must drop it too, unlike
	// FreeIdleEffects. HasList turning false shows that the list itself is gone, not just emptied.
	FreeAllMusic();
	EXPECT_EQ(0, MusicCacheSize());
	EXPECT_FALSE(CSDLMixerMusicData::HasList());
	EXPECT_EQ(2, EffectCacheSize());

	FreeAllEffects();
	EXPECT_FALSE(CSDLMixerEffectData::HasList());
}

TEST_F(SoundCacheTest, FreeIdleEffectsKeepsPreloadedInOrder)
{
	const std::string third = ScratchPath("cache_c.wav");
	const std::string fourth = ScratchPath("cache_d.wav");
	WriteWav(third, 50);
	WriteWav(fourth, 50);

	// Loaded in the order a, b, c, d with b and d flagged, the clean-up has to take out the first
	// and the third entry, so it removes at the front and in the middle.
	GetEffectData(mySound);
	CSDLMixerEffectData* b = GetEffectData(myOther);
	GetEffectData(third);
	CSDLMixerEffectData* d = GetEffectData(fourth);
	b->SetPreloaded(true);
	d->SetPreloaded(true);

	FreeIdleEffects();
	ASSERT_EQ(2, EffectCacheSize());
	EXPECT_EQ(b, CSDLMixerEffectData::GetList().front());
	EXPECT_EQ(d, CSDLMixerEffectData::GetList().back());

	// A second clean-up changes nothing.
	FreeIdleEffects();
	EXPECT_EQ(2, EffectCacheSize());
	EXPECT_EQ(b, CSDLMixerEffectData::GetList().front());
}

TEST_F(SoundCacheTest, FreeIdleEffectsWithoutPreloadedRemovesTheList)
{
	GetEffectData(mySound);
	GetEffectData(myOther);
	FreeIdleEffects();
	EXPECT_FALSE(CSDLMixerEffectData::HasList());
	FreeIdleEffects(); // and with no list at all
	EXPECT_FALSE(CSDLMixerEffectData::HasList());
}

TEST_F(SoundCacheTest, PreloadCachesForGoodOrNotAtAll)
{
	EXPECT_TRUE(PreloadMusicData(mySound));
	EXPECT_TRUE(PreloadEffectData(mySound));
	EXPECT_TRUE(GetMusicData(mySound)->IsPreloaded());
	EXPECT_TRUE(GetEffectData(mySound)->IsPreloaded());

	// Preloading a cached name only sets the flag; nothing is loaded again.
	CSDLMixerEffectData* cached = GetEffectData(myOther);
	EXPECT_FALSE(cached->IsPreloaded());
	EXPECT_TRUE(PreloadEffectData(myOther));
	EXPECT_TRUE(cached->IsPreloaded());
	EXPECT_EQ(2, EffectCacheSize());

	// A failed preload must leave no entry behind: the sizes stay at 1 music and 2 effects, as
	// before the two calls.
	const std::string missing = ScratchPath("no_such_file.wav");
	EXPECT_FALSE(PreloadMusicData(missing));
	EXPECT_FALSE(PreloadEffectData(missing));
	EXPECT_EQ(1, MusicCacheSize());
	EXPECT_EQ(2, EffectCacheSize());
}

// Files that are missing or not sound at all: each load gives a null sound,
// the two error lines, and no crash.
struct SBadFile
{
	const char* name;
	const char* bytes; // null: do not create the file
};

class BadSoundFileTest : public audiotest::CMixerTest, public ::testing::WithParamInterface<SBadFile>
{
protected:
	std::string Prepare()
	{
		const SBadFile& bad = GetParam();
		// The row with the empty name tests an empty path, so it returns before ScratchPath is
		// asked for one.
		if (bad.name[0] == '\0')
			return std::string();
		const std::string path = ScratchPath(bad.name);
		if (bad.bytes != nullptr)
			WriteFile(path, std::string(bad.bytes));
		return path;
	}
};

TEST_P(BadSoundFileTest, MusicLoadFailsWithTwoErrorLines)
{
	const std::string path = Prepare();
	CSDLMixerMusicData* data = GetMusicData(path);
	EXPECT_EQ(nullptr, data->GetMusic());
	EXPECT_EQ(path, data->GetFileName());
	// Once the failed entry is deleted by hand the cache must not hold it, or a later lookup could
	// return a dead pointer.
	delete data;
	EXPECT_EQ(0, MusicCacheSize());
	EXPECT_EQ(1, myLog.Count("Could not load music-file  " + path, CLog::LINE_ERROR));
	EXPECT_EQ(1, myLog.CountPrefix("SDL_Mixer says: ", CLog::LINE_ERROR));
	EXPECT_EQ(2, myLog.CountType(CLog::LINE_ERROR));
}

TEST_P(BadSoundFileTest, EffectLoadFailsWithTwoErrorLines)
{
	const std::string path = Prepare();
	CSDLMixerEffectData* data = GetEffectData(path);
	EXPECT_EQ(nullptr, data->GetChunk());
	delete data;
	EXPECT_EQ(0, EffectCacheSize());
	EXPECT_EQ(1, myLog.Count("Could not load effect-file  " + path, CLog::LINE_ERROR));
	EXPECT_EQ(1, myLog.CountPrefix("SDL_Mixer says: ", CLog::LINE_ERROR));
	EXPECT_EQ(2, myLog.CountType(CLog::LINE_ERROR));
}

// A null byte pointer and an empty text differ: missing.wav is not created, while empty.wav exists
// with zero bytes.
INSTANTIATE_TEST_SUITE_P(Files, BadSoundFileTest, ::testing::Values(
	SBadFile{ "missing.wav", nullptr },
	SBadFile{ "", nullptr },
	SBadFile{ "empty.wav", "" },
	SBadFile{ "text.wav", "this is not a sound file at all\n" },
	SBadFile{ "truncated.wav", "RIFF\x24\x08\x00\x00WAVEfmt " },
	SBadFile{ "fake.ogg", "OggS\x00\x02garbage" }));

} // namespace
} // namespace vorn
