/*
 * Tests the music player's states, fades, nested pauses, volume, playlist and cache use against a
 * real mixer. Sound runs in real time, while the gap between tracks is measured on the manual
 * clock, so a test waits for a short track to end and then moves the clock by hand. Update has to
 * be called twice for a change of track: once to notice the end and once more after the gap. Two
 * parameterised suites run tables of pause sequences and volumes through the same fixture.
 */
#include <limits>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "tests/vorn/audio/audiotestutils.h"
#include "vorn/audio/musicplayer.h"
#include "vorn/audio/sounddata.h"
#include "vorn/log.h"

namespace vorn {
namespace {

using audiotest::MusicCacheSize;
using audiotest::ScratchPath;
using audiotest::WriteWav;

class MusicPlayerTest : public audiotest::CMixerTest
{
protected:
	void SetUp() override
	{
		CMixerTest::SetUp();
		myLong = ScratchPath("music_long.wav");
		myLong2 = ScratchPath("music_long2.wav");
		myShort = ScratchPath("music_x.wav");
		myA = ScratchPath("music_a.wav");
		myB = ScratchPath("music_b.wav");
		// The five-second tracks outlast the checks made on them, while the 60 ms ones end soon
		// enough to be waited for.
		WriteWav(myLong, 5000);
		WriteWav(myLong2, 5000);
		WriteWav(myShort, 60);
		WriteWav(myA, 60);
		WriteWav(myB, 60);
	}

	void TearDown() override
	{
		// The player must let go of its track while the mixer is open and before the base class
		// frees the cache that holds it.
		myPlayer.Clear();
		CMixerTest::TearDown();
	}

	// Lets the current short track end for real, then moves the clock past
	// the gap in two steps: the first Update notices the end, the second
	// (more than the gap later) starts the next track.
	void FinishTrackAndAdvance()
	{
		// A failure here leaves this helper but not the test that called it, so the test's later
		// checks still run.
		ASSERT_TRUE(WaitForMusicEnd(2000));
		myPlayer.Update();
		myTime->now += CMusicPlayer::TrackGapMs + 1;
		myPlayer.Update();
	}

	std::string CurrentName() const
	{
		// No current track is reported as an empty name, so a comparison fails cleanly instead of
		// reading through a null pointer.
		return myPlayer.GetCurrent() ? myPlayer.GetCurrent()->GetFileName() : std::string();
	}

	CMusicPlayer myPlayer;
	std::string myLong, myLong2, myShort, myA, myB;
};

TEST_F(MusicPlayerTest, StartsStoppedWithAFadeDue)
{
	EXPECT_EQ(CMusicPlayer::STATE_STOPPED, myPlayer.GetState());
	EXPECT_EQ(nullptr, myPlayer.GetCurrent());
	EXPECT_TRUE(myPlayer.IsFadeNext());
	EXPECT_EQ(3000, myPlayer.GetFadeMs());
	EXPECT_FLOAT_EQ(1.0f, myPlayer.GetVolume());
	EXPECT_EQ(0, myPlayer.GetPauseCount());
}

TEST_F(MusicPlayerTest, FirstPlayFadesInLaterPlaysStartAtOnce)
{
	myPlayer.Play(myLong);
	EXPECT_EQ(CMusicPlayer::STATE_PLAYING, myPlayer.GetState());
	EXPECT_EQ(MIX_FADING_IN, Mix_FadingMusic());
	// The first play has used up the fade that was due from the start, which is why the next one
	// begins at full volume.
	EXPECT_FALSE(myPlayer.IsFadeNext());

	myPlayer.Play(myLong2);
	EXPECT_EQ(MIX_NO_FADING, Mix_FadingMusic());
	EXPECT_NE(0, Mix_PlayingMusic());
	EXPECT_EQ(myLong2, CurrentName());
}

TEST_F(MusicPlayerTest, StopHaltsUnlessAFadeIsDue)
{
	myPlayer.Play(myLong);
	myPlayer.Play(myLong); // no fade from now on
	myPlayer.Stop();
	EXPECT_EQ(CMusicPlayer::STATE_STOPPED, myPlayer.GetState());
	EXPECT_EQ(0, Mix_PlayingMusic());
}

TEST_F(MusicPlayerTest, StopFadeOutFadesAndTheNextPlayFadesInOverTheSameTime)
{
	myPlayer.Play(myLong);
	myPlayer.Play(myLong);
	myPlayer.StopFadeOut(1500);
	// The player counts as stopped at once, although the mixer is still fading the music out.
	EXPECT_EQ(CMusicPlayer::STATE_STOPPED, myPlayer.GetState());
	EXPECT_EQ(MIX_FADING_OUT, Mix_FadingMusic());
	EXPECT_TRUE(myPlayer.IsFadeNext());
	EXPECT_EQ(1500, myPlayer.GetFadeMs());

	// The play does not wait for the fade-out to end: that would freeze the
	// game for the rest of the fade.
	const Uint32 before = SDL_GetTicks();
	myPlayer.Play(myLong2);
	// The limit lies well below the 1500 ms fade, so a play that waited for the fade to end would
	// fail here.
	EXPECT_LT(SDL_GetTicks() - before, 1000u);
	EXPECT_EQ(MIX_FADING_IN, Mix_FadingMusic());
	EXPECT_EQ(CMusicPlayer::STATE_PLAYING, myPlayer.GetState());
}

TEST_F(MusicPlayerTest, SetFadeMakesTheNextPlayFade)
{
	myPlayer.Play(myLong);
	// Asks for a fade again after the first play has used up the initial one. The next play takes
	// it and clears the request.
	myPlayer.SetFade(2500);
	myPlayer.Play(myLong2);
	EXPECT_EQ(MIX_FADING_IN, Mix_FadingMusic());
	EXPECT_FALSE(myPlayer.IsFadeNext());
}

// Sequences of pause requests and the state they leave.
enum EOp { PAUSE, RESUME, TOGGLE, STOP, PLAY };

// One row of the pause table: the requests made after a track has started, and what must hold
// afterwards. In the state column 0 is paused, 1 is playing and 2 is stopped.
struct SPauseCase
{
	const char* what;
	std::vector<EOp> ops;
	int state;
	int pauseCount;
	bool sdlPaused;
};

class MusicPauseTest : public MusicPlayerTest, public ::testing::WithParamInterface<SPauseCase> {};

TEST_P(MusicPauseTest, PausesNest)
{
	const SPauseCase& c = GetParam();
	// A sequence starts from a playing track, so a row lists just what happens after that.
	myPlayer.Play(myLong);
	for (EOp op : c.ops)
	{
		switch (op)
		{
		case PAUSE: myPlayer.Pause(); break;
		case RESUME: myPlayer.Resume(); break;
		case TOGGLE: myPlayer.Toggle(); break;
		case STOP: myPlayer.Stop(); break;
		case PLAY: myPlayer.Play(myLong2); break;
		}
	}
	EXPECT_EQ(c.state, myPlayer.GetState()) << c.what;
	EXPECT_EQ(c.pauseCount, myPlayer.GetPauseCount()) << c.what;
	// The mixer is checked apart from the player's state, because the two can differ: a player
	// stopped during a pause leaves the mixer's music paused.
	EXPECT_EQ(c.sdlPaused, Mix_PausedMusic() != 0) << c.what;
}

// Pauses are counted, and music goes on when the count is back at 0. Toggle, pause and resume give
// 1, 2, 1, so the music stays paused until a second toggle takes the count to 0. Play removes one
// pause and starts regardless, so two pauses and a play leave a count of 1 with music running.
// Stop keeps the count, and a stopped player ignores later requests, so pause, stop, resume ends
// at 1.
INSTANTIATE_TEST_SUITE_P(Sequences, MusicPauseTest, ::testing::Values(
	SPauseCase{ "pause", { PAUSE }, 0, 1, true },
	SPauseCase{ "pause, resume", { PAUSE, RESUME }, 1, 0, false },
	SPauseCase{ "toggle, focus loss, one resume", { TOGGLE, PAUSE, RESUME }, 0, 1, true },
	SPauseCase{ "toggle, focus loss, focus back, toggle", { TOGGLE, PAUSE, RESUME, TOGGLE }, 1, 0, false },
	SPauseCase{ "toggle twice", { TOGGLE, TOGGLE }, 1, 0, false },
	SPauseCase{ "stop while paused, focus back", { PAUSE, STOP, RESUME }, 2, 1, true },
	SPauseCase{ "stopped player ignores pauses", { STOP, PAUSE, TOGGLE, RESUME }, 2, 0, false },
	SPauseCase{ "play while paused", { PAUSE, PLAY }, 1, 0, false },
	SPauseCase{ "play while paused twice", { PAUSE, PAUSE, PLAY }, 1, 1, false },
	SPauseCase{ "resume while playing", { RESUME }, 1, 0, false }));

// One row of the volume table: the value asked for, the value the player keeps and the mixer's
// whole-number setting.
struct SVolumeCase
{
	float v;
	float stored;
	int mixer;
};

class MusicVolumeTest : public MusicPlayerTest, public ::testing::WithParamInterface<SVolumeCase> {};

TEST_P(MusicVolumeTest, VolumeIsClampedAndTruncated)
{
	const SVolumeCase& c = GetParam();
	myPlayer.SetVolume(c.v);
	EXPECT_FLOAT_EQ(c.stored, myPlayer.GetVolume());
	EXPECT_EQ(c.mixer, Mix_VolumeMusic(-1));
	// The conversion gets the raw value and not the stored one, so it has to clamp by itself: 1.5
	// must give 128 here too.
	EXPECT_EQ(c.mixer, ToMixerVolume(c.v));
}

// The stored value is clamped but keeps its fraction, while the mixer's is cut down: 0.001 * 128
// is 0.128 and becomes 0. Infinity is treated as full volume, and NaN, which compares false with
// everything, must end up as silence.
INSTANTIATE_TEST_SUITE_P(Values, MusicVolumeTest, ::testing::Values(
	SVolumeCase{ 0.5f, 0.5f, 64 },
	SVolumeCase{ 0.999f, 0.999f, 127 },
	SVolumeCase{ 1.0f, 1.0f, 128 },
	SVolumeCase{ 0.0f, 0.0f, 0 },
	SVolumeCase{ 0.001f, 0.001f, 0 },
	SVolumeCase{ 1.5f, 1.0f, 128 },
	SVolumeCase{ -0.5f, 0.0f, 0 },
	SVolumeCase{ std::numeric_limits<float>::infinity(), 1.0f, 128 },
	SVolumeCase{ std::numeric_limits<float>::quiet_NaN(), 0.0f, 0 }));

TEST_F(MusicPlayerTest, NextEntryCyclesThePlaylistThenRepeatsTheCurrentTrack)
{
	// With neither a playlist nor a current track there is nothing to name, and the result is
	// empty.
	EXPECT_EQ("", myPlayer.NextEntry());

	myPlayer.Play(myShort);
	EXPECT_EQ(myShort, myPlayer.NextEntry());

	myPlayer.AddToPlaylist(myA);
	myPlayer.AddToPlaylist(myB);
	myPlayer.AddToPlaylist(myA); // duplicates are allowed
	EXPECT_EQ(myA, myPlayer.NextEntry());
	EXPECT_EQ(myB, myPlayer.NextEntry());
	EXPECT_EQ(myA, myPlayer.NextEntry());
	// The third entry and the first are both the same file, so the wrap from the end to the start
	// names it twice in a row. Entries are not used up, as the size below shows.
	EXPECT_EQ(myA, myPlayer.NextEntry());
	EXPECT_EQ(3u, myPlayer.GetPlaylist().size());
}

TEST_F(MusicPlayerTest, PlaylistPlaysAfterTheStartedTrackInOrder)
{
	myPlayer.AddToPlaylist(myA);
	myPlayer.AddToPlaylist(myB);
	myPlayer.Play(myShort);
	myPlayer.Play(myShort); // no fade-in: the short tracks end sooner

	std::vector<std::string> heard{ CurrentName() };
	for (int i = 0; i < 4; ++i)
	{
		FinishTrackAndAdvance();
		heard.push_back(CurrentName());
		EXPECT_NE(0, Mix_PlayingMusic());
	}
	// The started track is not in the playlist, so it is heard once. The four changes then go
	// through the two entries twice, which covers the wrap back to the first.
	EXPECT_EQ((std::vector<std::string>{ myShort, myA, myB, myA, myB }), heard);
	// Only the current track stays cached.
	EXPECT_EQ(1, MusicCacheSize());
}

TEST_F(MusicPlayerTest, NextTrackStartsOnlyAfterMoreThanTheGap)
{
	myPlayer.AddToPlaylist(myA);
	myPlayer.Play(myShort);
	ASSERT_TRUE(WaitForMusicEnd(5000));

	myPlayer.Update(); // notices the end
	// Exactly the gap is not enough. The one millisecond added further down is what lets the next
	// track start.
	myTime->now += CMusicPlayer::TrackGapMs;
	myPlayer.Update();
	EXPECT_EQ(myShort, CurrentName());
	EXPECT_EQ(0, Mix_PlayingMusic());

	myTime->now += 1;
	myPlayer.Update();
	EXPECT_EQ(myA, CurrentName());
	EXPECT_NE(0, Mix_PlayingMusic());
}

TEST_F(MusicPlayerTest, FinishedTrackRepeatsWithoutAPlaylist)
{
	myPlayer.Play(myShort);
	const CSDLMixerMusicData* first = myPlayer.GetCurrent();
	FinishTrackAndAdvance();
	// Comparing the pointers shows that the repeat uses the same cached object and does not load
	// the file again.
	EXPECT_EQ(first, myPlayer.GetCurrent());
	EXPECT_NE(0, Mix_PlayingMusic());
	EXPECT_EQ(CMusicPlayer::STATE_PLAYING, myPlayer.GetState());
}

TEST_F(MusicPlayerTest, StoppedOrPausedPlayerNeverStartsThePlaylist)
{
	myPlayer.AddToPlaylist(myA);

	myPlayer.Play(myShort);
	myPlayer.Stop();
	// Stop has already silenced the music, so the wait ends at once. The two updates and the
	// elapsed gap would start the next entry if the player were not stopped.
	FinishTrackAndAdvance();
	EXPECT_EQ(myShort, CurrentName());
	EXPECT_EQ(0, Mix_PlayingMusic());

	myPlayer.Play(myLong);
	myPlayer.Pause();
	myTime->now += 10 * CMusicPlayer::TrackGapMs;
	// Two updates are made because a change of track takes two: one to notice an end and one to
	// start the next.
	myPlayer.Update();
	myPlayer.Update();
	EXPECT_EQ(myLong, CurrentName());
	EXPECT_EQ(CMusicPlayer::STATE_PAUSED, myPlayer.GetState());
}

TEST_F(MusicPlayerTest, MissingFileLeavesTheCurrentTrackPlaying)
{
	myPlayer.Play(myLong);
	myPlayer.Pause();
	myPlayer.Resume();
	const std::string missing = ScratchPath("no_such_music.ogg");
	// The new file has to load before the old track is given up, so a failed load leaves the name,
	// the state, the sound and the cache as they were.
	myPlayer.Play(missing);

	EXPECT_EQ(myLong, CurrentName());
	EXPECT_EQ(CMusicPlayer::STATE_PLAYING, myPlayer.GetState());
	EXPECT_NE(0, Mix_PlayingMusic());
	EXPECT_EQ(1, MusicCacheSize());
	EXPECT_EQ(1, myLog.Count("Could not load music-file  " + missing, CLog::LINE_ERROR));
	EXPECT_EQ(1, myLog.CountPrefix("SDL_Mixer says: ", CLog::LINE_ERROR));
}

TEST_F(MusicPlayerTest, PlayingTheCurrentFileAgainRestartsItWithoutFreeingIt)
{
	myPlayer.Play(myLong);
	const CSDLMixerMusicData* first = myPlayer.GetCurrent();
	myPlayer.Play(myLong);
	// The old track is normally freed on a switch. Here old and new are the same object, and
	// freeing it would leave the player with a dangling pointer.
	EXPECT_EQ(first, myPlayer.GetCurrent());
	EXPECT_NE(nullptr, first->GetMusic());
	EXPECT_NE(0, Mix_PlayingMusic());
	EXPECT_EQ(1, MusicCacheSize());
}

TEST_F(MusicPlayerTest, SwitchingFreesTheOldTrackUnlessPreloaded)
{
	ASSERT_TRUE(PreloadMusicData(myLong));
	myPlayer.Play(myLong);
	myPlayer.Play(myLong2);
	EXPECT_EQ(2, MusicCacheSize()); // the preloaded one stays

	myPlayer.Play(myShort);
	EXPECT_EQ(2, MusicCacheSize()); // the plain one went
	// The count is 2 before and after the switch but covers different pairs, so the names are
	// checked to make sure that the right track went.
	for (const CSDLMixerMusicData* data : CSDLMixerMusicData::GetList())
		EXPECT_NE(myLong2, data->GetFileName());
}

TEST_F(MusicPlayerTest, ClearHaltsAndFreesEverything)
{
	ASSERT_TRUE(PreloadMusicData(myLong2));
	myPlayer.AddToPlaylist(myA);
	myPlayer.Play(myLong);
	myPlayer.Clear();

	EXPECT_EQ(0, Mix_PlayingMusic());
	EXPECT_EQ(CMusicPlayer::STATE_STOPPED, myPlayer.GetState());
	EXPECT_EQ(nullptr, myPlayer.GetCurrent());
	EXPECT_TRUE(myPlayer.GetPlaylist().empty());
	// Preloading protects a track from being freed on a switch but not from Clear, which empties
	// the whole cache.
	EXPECT_EQ(0, MusicCacheSize());
}

} // namespace
} // namespace vorn
