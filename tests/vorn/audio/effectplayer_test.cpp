/*
 * Tests the effect player against a real mixer, looking at the mixer's channels, the effect cache
 * and the log. The fixture writes three two-second files, so that sounds started by a test are
 * still running when it counts them. Playing loads an effect into the shared cache and then asks
 * for a channel, and the tests cover a failure at either step.
 */
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "tests/vorn/audio/audiotestutils.h"
#include "vorn/audio/effectplayer.h"
#include "vorn/audio/sounddata.h"
#include "vorn/log.h"

namespace vorn {
namespace {

using audiotest::EffectCacheSize;
using audiotest::ScratchPath;
using audiotest::WriteWav;

class EffectPlayerTest : public audiotest::CMixerTest
{
protected:
	void SetUp() override
	{
		CMixerTest::SetUp();
		myA = ScratchPath("effect_a.wav");
		myB = ScratchPath("effect_b.wav");
		myC = ScratchPath("effect_c.wav");
		// Long enough to be sounding still when a test looks: the dummy
		// driver takes its first buffers (about 0.2 s) at once.
		WriteWav(myA, 2000);
		WriteWav(myB, 2000);
		WriteWav(myC, 2000);
	}

	// The player is built with the fixture, before SetUp opens the mixer, and destroyed after
	// TearDown has closed it.
	CEffectPlayer myPlayer;
	std::string myA, myB, myC;
};

TEST_F(EffectPlayerTest, PlayCachesTheEffectAndMarksThePlayer)
{
	EXPECT_FALSE(myPlayer.WasPlayed());
	myPlayer.Play(myA);
	EXPECT_TRUE(myPlayer.WasPlayed());
	EXPECT_EQ(1, Mix_Playing(-1));
	myPlayer.Play(myA);
	// The second play takes a channel of its own and mixes with the first, while both use one
	// cached effect.
	EXPECT_EQ(2, Mix_Playing(-1));
	EXPECT_EQ(1, EffectCacheSize());
}

TEST_F(EffectPlayerTest, MissingEffectIsNotCachedAndDoesNotMarkThePlayer)
{
	const std::string missing = ScratchPath("no_such_effect.wav");
	myPlayer.Play(missing);
	// A failed load leaves the mark unset, unlike a loaded effect that finds no channel.
	EXPECT_FALSE(myPlayer.WasPlayed());
	EXPECT_EQ(0, EffectCacheSize());
	EXPECT_EQ(1, myLog.Count("Could not load effect-file  " + missing, CLog::LINE_ERROR));
}

TEST_F(EffectPlayerTest, NoFreeChannelWarnsAndStillMarksThePlayer)
{
	// With a single channel, the first effect occupies it and the second has nowhere to play.
	Mix_AllocateChannels(1);
	myPlayer.Play(myA);
	myPlayer.Play(myB);
	EXPECT_TRUE(myPlayer.WasPlayed());
	EXPECT_EQ(1, myLog.Count("Could not play the effect: " + myB, CLog::LINE_WARNING));
	EXPECT_EQ(1, myLog.CountPrefix("SDL_Mixer says: ", CLog::LINE_WARNING));
	// The second effect was loaded before the channel was refused, so it is cached as well.
	EXPECT_EQ(2, EffectCacheSize());
	Mix_AllocateChannels(MIX_CHANNELS);
}

TEST_F(EffectPlayerTest, IdleCleanUpKeepsOnlyPreloadedEffects)
{
	ASSERT_TRUE(PreloadEffectData(myB));
	myPlayer.Play(myA);
	myPlayer.Play(myB);
	myPlayer.Play(myC);
	// All channels are halted first, so that no effect is still sounding when the clean-up runs.
	Mix_HaltChannel(-1);
	ASSERT_EQ(0, Mix_Playing(-1));
	FreeIdleEffects();
	ASSERT_EQ(1, EffectCacheSize());
	EXPECT_EQ(myB, CSDLMixerEffectData::GetList().front()->GetFileName());
}

TEST_F(EffectPlayerTest, PauseAllAndResumeAllReachEveryChannel)
{
	myPlayer.Play(myA);
	myPlayer.Play(myB);
	myPlayer.PauseAll();
	EXPECT_EQ(2, Mix_Paused(-1));
	myPlayer.ResumeAll();
	EXPECT_EQ(0, Mix_Paused(-1));
}

TEST_F(EffectPlayerTest, VolumeReachesEveryChannelClamped)
{
	// The mixer's scale ends at 128 and fractions are cut off: 0.999 * 128 is 127.87 and becomes
	// 127. Values outside 0 to 1 are clamped before they are stored.
	struct { float v; float stored; int mixer; } cases[] = {
		{ 0.5f, 0.5f, 64 }, { 0.999f, 0.999f, 127 }, { 2.0f, 1.0f, 128 }, { -1.0f, 0.0f, 0 },
	};
	for (const auto& c : cases)
	{
		myPlayer.SetVolume(c.v);
		EXPECT_FLOAT_EQ(c.stored, myPlayer.GetVolume()) << c.v;
		// A volume of -1 asks the mixer for the current setting without changing it.
		for (int channel = 0; channel < MIX_CHANNELS; ++channel)
			EXPECT_EQ(c.mixer, Mix_Volume(channel, -1)) << c.v << " channel " << channel;
	}
}

} // namespace
} // namespace vorn
