/*
 * Drives the SDL_mixer audio task the way its users do: start parameters into Init, console lines
 * into HandleConsoleCommand, then Update, OnPause, OnResume and OnKill. Results are read back from
 * the task's players, from the captured log and from SDL_mixer itself, so a getter that merely
 * repeats a wish does not pass. The device and the two sound caches belong to the whole process,
 * which is why the fixture kills its task after each test. Commands have an effect only between a
 * successful Init and OnKill; outside that span they are accepted and do nothing.
 */
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "tests/vorn/audio/audiotestutils.h"
#include "vorn/audio/effectplayer.h"
#include "vorn/audio/musicplayer.h"
#include "vorn/audio/sounddata.h"
#include "vorn/audio/audioconsoleimpl.h"
#include "vorn/audio/taskaudiosdlmixer.h"
#include "vorn/consoleargs.h"
#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/tasks/taskloader.h"

namespace vorn {
namespace {

using audiotest::CLogCapture;
using audiotest::EffectCacheSize;
using audiotest::MusicCacheSize;
using audiotest::ScratchPath;
using audiotest::WriteWav;

// A task that is killed at the end of each test, as the kernel would.
class AudioTaskTest : public ::testing::Test
{
protected:
	// The name must be set before Init, because the parameter warnings begin with it: the tests
	// look for "Audio" followed by the text of the row.
	void SetUp() override { myTask.SetName("Audio"); }
	// This also runs after tests that did not call Init, whose Init failed, or that already killed
	// the task, so OnKill has to stand all of these, including a second call.
	void TearDown() override { myTask.OnKill(); }

	// A true result says only that the line was accepted. HandleConsoleCommand also returns true
	// when the task has no console, so tests must check the effect separately.
	void Send(const std::string& line)
	{
		EXPECT_TRUE(myTask.HandleConsoleCommand(line)) << line;
	}

	// Declared before the task, so the capture is constructed first and destroyed last, and is
	// there for the whole life of the task.
	CLogCapture myLog;
	CTaskAudioSDLMixer myTask;
};

TEST_F(AudioTaskTest, StartsWithTheDefaults)
{
	// A new object is needed here because SetUp has already renamed myTask, which would hide the
	// default name.
	CTaskAudioSDLMixer fresh;
	EXPECT_EQ("AnonymousTask", fresh.GetName());
	EXPECT_EQ(10, fresh.GetPriority());
	EXPECT_TRUE(fresh.PauseOnFocusLoss());
	EXPECT_EQ(22050, fresh.GetFrequency());
	// This is the value of SDL's AUDIO_S16LSB, signed 16-bit little-endian samples; the next test
	// compares the opened device with that constant.
	EXPECT_EQ(0x8010, fresh.GetFormat());
	EXPECT_EQ(2, fresh.GetChannels());
	EXPECT_EQ(2048, fresh.GetChunkSize());
	EXPECT_EQ(8, fresh.GetMixingChannels());
	EXPECT_EQ(nullptr, fresh.GetMusicPlayer());
	EXPECT_FALSE(fresh.HasConsole());
}

TEST_F(AudioTaskTest, InitOpensTheDeviceAndLogsItsSetUp)
{
	ASSERT_TRUE(myTask.Init());
	EXPECT_TRUE(myTask.HasConsole());
	ASSERT_NE(nullptr, myTask.GetMusicPlayer());
	ASSERT_NE(nullptr, myTask.GetEffectPlayer());
	// With -1 SDL_mixer changes nothing and returns the number of channels it has now.
	EXPECT_EQ(8, Mix_AllocateChannels(-1));

	int frequency = 0;
	Uint16 format = 0;
	int channels = 0;
	// Mix_QuerySpec returns how many times the device is open, so 1 also rules out a second,
	// unbalanced open. The same number appears in the log line "opened 1 times".
	EXPECT_EQ(1, Mix_QuerySpec(&frequency, &format, &channels));
	EXPECT_EQ(22050, frequency);
	EXPECT_EQ(AUDIO_S16LSB, format);
	EXPECT_EQ(2, channels);

	const int normal = CLog::LINE_NORMAL;
	EXPECT_EQ(1, myLog.Count("Initializing audio [OK]", normal));
	EXPECT_EQ(1, myLog.Count("Initializing mixer API", normal));
	EXPECT_EQ(1, myLog.CountPrefix("Compiled with SDL_mixer version: ", normal));
	EXPECT_EQ(1, myLog.CountPrefix("Running with SDL_mixer version: ", normal));
	EXPECT_EQ(1, myLog.Count("Opening audio device with frequency: 22050Hz, format: S16LSB, channels: 2, chunksize: 2048\t[OK]", normal));
	EXPECT_EQ(1, myLog.Count("Audio device opened 1 times  with parameters frequency: 22050Hz, format: S16LSB, channels: 2", normal));
	// This needs SDL to run on its dummy driver; with a real sound driver the name in the line
	// differs and the test fails.
	EXPECT_EQ(1, myLog.Count("Using audiodriver: dummy", normal));
	EXPECT_EQ(1, myLog.Count("Number of audio channels allocated 8", normal));
	EXPECT_EQ(1, myLog.Count("Mixer API initialized succesfully", normal));
	EXPECT_EQ(0, myLog.CountType(CLog::LINE_WARNING));
	EXPECT_EQ(0, myLog.CountType(CLog::LINE_ERROR));

	// The mixer's lines are indented one step, and the section is closed
	// before the closing line, which an empty line follows.
	std::vector<std::string> texts;
	// Indent and unindent marks are log entries of their own kind, so they are turned into "+" and
	// "-" here to compare them in order with the text lines.
	for (const auto& line : myLog.lines)
		texts.push_back(line.second == CLog::LINE_INDENT ? "+" : line.second == CLog::LINE_UNINDENT ? "-" : line.first);
	const std::vector<std::string> tail(texts.end() - 3, texts.end());
	// The captured texts keep their line ends, while Count above finds the same closing line
	// without one.
	EXPECT_EQ((std::vector<std::string>{ "-", "Mixer API initialized succesfully\n", "\n" }), tail);
	// Two entries come before the first indent, so the mark is at index 2.
	EXPECT_EQ("+", texts[2]);
}

TEST_F(AudioTaskTest, CompiledVersionComesFromTheHeaders)
{
	ASSERT_TRUE(myTask.Init());
	// The expected text is built from the macros of the SDL_mixer headers. The version the program
	// runs with comes from the linked library and may differ, so the test above checks just the
	// start of that line.
	const std::string expected = "Compiled with SDL_mixer version: " + std::to_string(SDL_MIXER_MAJOR_VERSION) + "." +
		std::to_string(SDL_MIXER_MINOR_VERSION) + "." + std::to_string(SDL_MIXER_PATCHLEVEL);
	EXPECT_EQ(1, myLog.Count(expected, CLog::LINE_NORMAL));
}

// One start-up: the arguments in their order, then the settings expected afterwards. A shorter
// argument list leaves the later positions at their defaults.
struct SStartCase
{
	const char* what;
	std::vector<std::string> args; // a leading '#' marks a number
	int frequency;
	std::uint16_t format;
	int channels;
	int chunkSize;
	int mixingChannels;
	const char* warning; // after the task's name; empty for none
};

class AudioStartParameterTest : public AudioTaskTest, public ::testing::WithParamInterface<SStartCase> {};

TEST_P(AudioStartParameterTest, EachPositionIsCheckedOnItsOwn)
{
	const SStartCase& c = GetParam();
	CConsoleArgs args;
	for (const std::string& arg : c.args)
	{
		// Start arguments are typed, so the rows need a way to tell 16 from "16": "#44100" is
		// added as the number 44100, "s16msb" as a string, and "#1e9" as the number 1000000000.
		if (!arg.empty() && arg[0] == '#')
			args.AddNumber(std::atof(arg.c_str() + 1));
		else
			args.AddString(arg);
	}
	// Init has to succeed even in the rows with a wrong argument, since a bad position costs a
	// warning and falls back to its default.
	ASSERT_TRUE(myTask.Init(&args)) << c.what;
	EXPECT_EQ(c.frequency, myTask.GetFrequency()) << c.what;
	EXPECT_EQ(c.format, myTask.GetFormat()) << c.what;
	EXPECT_EQ(c.channels, myTask.GetChannels()) << c.what;
	EXPECT_EQ(c.chunkSize, myTask.GetChunkSize()) << c.what;
	EXPECT_EQ(c.mixingChannels, myTask.GetMixingChannels()) << c.what;
	// The mixer is asked too, because the getter alone would not show that the channels were
	// really allocated.
	EXPECT_EQ(c.mixingChannels, Mix_AllocateChannels(-1)) << c.what;
	if (c.warning[0] == '\0')
		EXPECT_EQ(0, myLog.CountType(CLog::LINE_WARNING)) << c.what;
	else
	{
		// The total of one shows that a bad position does not make its neighbours complain; the
		// next check then pins the exact text.
		EXPECT_EQ(1, myLog.CountType(CLog::LINE_WARNING)) << c.what;
		EXPECT_EQ(1, myLog.Count(std::string("Audio") + c.warning, CLog::LINE_WARNING)) << c.what;
	}
}

// Shared by two rows: an unknown format name such as "S24" and a number in the format position get
// the same answer.
const char* const formatWarning = " 2nd start-up parameter (format) is of wrong type, should be a string";

// The fraction 22050.9 is cut to 22050, not rounded. A bad position does not stop the later ones:
// "fast" leaves the frequency at 22050 while "S8" after it still gives 0x8008. A count of 1e9
// channels is a number, yet it is refused with the wrong-type warning and leaves 8. The lower-case
// "s16msb" is accepted as well.
INSTANTIATE_TEST_SUITE_P(Cases, AudioStartParameterTest, ::testing::Values(
	SStartCase{ "none", {}, 22050, 0x8010, 2, 2048, 8, "" },
	SStartCase{ "three", { "#44100", "s16msb", "#1" }, 44100, 0x9010, 1, 2048, 8, "" },
	SStartCase{ "all five", { "#11025", "U8", "#2", "#512", "#16" }, 11025, 0x0008, 2, 512, 16, "" },
	SStartCase{ "fraction", { "#22050.9" }, 22050, 0x8010, 2, 2048, 8, "" },
	SStartCase{ "unknown format", { "#22050", "S24" }, 22050, 0x8010, 2, 2048, 8, formatWarning },
	SStartCase{ "format as number", { "#22050", "#16" }, 22050, 0x8010, 2, 2048, 8, formatWarning },
	SStartCase{ "frequency as text", { "fast", "S8" }, 22050, 0x8008, 2, 2048, 8,
		" 1st start-up parameter (frequency) is of wrong type, should be a number" },
	SStartCase{ "channels as text", { "#22050", "S16LSB", "stereo" }, 22050, 0x8010, 2, 2048, 8,
		" 3rd start-up parameter (num_of_channels) is of wrong type, should be a number (1 = mono, 2 = stereo)" },
	SStartCase{ "chunk as text", { "#22050", "S16LSB", "#2", "big" }, 22050, 0x8010, 2, 2048, 8,
		" 4th start-up parameter (chunk_size) is of wrong type, should be a number" },
	SStartCase{ "mixing as text", { "#22050", "S16LSB", "#2", "#1024", "many" }, 22050, 0x8010, 2, 1024, 8,
		" 5th start-up parameter (number_of_audio_channels) is of wrong type, should be a number" },
	SStartCase{ "mixing beyond reason", { "#22050", "S16LSB", "#2", "#1024", "#1e9" }, 22050, 0x8010, 2, 1024, 8,
		" 5th start-up parameter (number_of_audio_channels) is of wrong type, should be a number" }));

TEST_F(AudioTaskTest, MixerThatCannotOpenLeavesTheTaskSilent)
{
	CConsoleArgs args;
	// The first two arguments are valid, so the failure comes from opening the device and not from
	// the parameter checks.
	args.AddNumber(22050);
	args.AddString("S16LSB");
	args.AddNumber(3); // no device has three channels
	EXPECT_FALSE(myTask.Init(&args));
	EXPECT_FALSE(myTask.HasConsole());
	EXPECT_EQ(nullptr, myTask.GetMusicPlayer());
	// The failure shows up twice, as the normal line ending in [failed] and as an error line with
	// the same parameters; both are expected once.
	EXPECT_EQ(1, myLog.Count("Opening audio device with frequency: 22050Hz, format: S16LSB, channels: 3, chunksize: 2048\t[failed]", CLog::LINE_NORMAL));
	EXPECT_EQ(1, myLog.Count("Mix_OpenAudio failed with parameters frequency: 22050Hz, format: S16LSB, channels: 3, chunksize: 2048", CLog::LINE_ERROR));
	EXPECT_EQ(1, myLog.CountPrefix("Error description: ", CLog::LINE_ERROR));

	// Every indentation step taken is given back.
	int depth = 0;
	// Each indent adds 1 and each unindent takes 1 away. Ending at 0 shows that the failure path
	// closes its sections, or later log lines would stay shifted.
	for (const auto& line : myLog.lines)
		depth += line.second == CLog::LINE_INDENT ? 1 : line.second == CLog::LINE_UNINDENT ? -1 : 0;
	EXPECT_EQ(0, depth);

	// Commands reach nothing and log nothing; the update is harmless too.
	const size_t before = myLog.lines.size();
	EXPECT_TRUE(myTask.HandleConsoleCommand("PlayEffect()"));
	EXPECT_TRUE(myTask.HandleConsoleCommand("PlayMusic(\"x.ogg\")"));
	myTask.Update();
	myTask.OnPause();
	myTask.OnResume();
	// Equal sizes before and after prove that the two commands, the update, the pause and the
	// resume logged nothing at all.
	EXPECT_EQ(before, myLog.lines.size());
}

// The answers to wrong arguments: each command answers an empty text and
// leaves exactly this warning.
struct SCommandCase
{
	const char* line;
	const char* warning;
};

class AudioCommandWarningTest : public AudioTaskTest, public ::testing::WithParamInterface<SCommandCase> {};

TEST_P(AudioCommandWarningTest, WrongArgumentsGiveTheCommandsWarning)
{
	ASSERT_TRUE(myTask.Init());
	// The lines of Init are dropped, so the counts below concern this one command.
	myLog.lines.clear();
	const SCommandCase& c = GetParam();
	// Execute is called on the console directly because the answer text is needed;
	// HandleConsoleCommand gives back no more than a bool.
	EXPECT_EQ("", myTask.GetConsole()->Execute(c.line)) << c.line;
	EXPECT_EQ(1, myLog.CountType(CLog::LINE_WARNING)) << c.line;
	EXPECT_EQ(1, myLog.Count(c.warning, CLog::LINE_WARNING)) << c.line;
	EXPECT_EQ(0, myLog.CountType(CLog::LINE_ERROR)) << c.line;
}

// Command names are found in any case, but the warning keeps the fixed spelling, as
// "playeffect(5)" shows. A name without parentheses acts like one with an empty list. Types are
// strict: the bare word loud is a string, and the quoted "0.5" stays text although it looks like a
// number, so neither is taken as a volume.
INSTANTIATE_TEST_SUITE_P(Commands, AudioCommandWarningTest, ::testing::Values(
	SCommandCase{ "PlayEffect", "PlayEffect -command requires atleast one parameter" },
	SCommandCase{ "PlayEffect()", "PlayEffect -command requires atleast one parameter" },
	SCommandCase{ "playeffect(5)", "PlayEffect -command the 1st parameter is of wrong type, should be string" },
	SCommandCase{ "PreloadEffect()", "PreloadEffect -command requires atleast one parameter" },
	SCommandCase{ "PreloadEffect(1)", "PreloadEffect -command the 1st parameter is of wrong type, should be string" },
	SCommandCase{ "SetEffectVolume()", "SetEffectVolume -command requires at least one parameter" },
	SCommandCase{ "SetEffectVolume(loud)", "SetEffectVolume -command requires at least one parameter" },
	SCommandCase{ "AddToPlaylist()", "AddToPlaylist -command requires atleast one parameter" },
	SCommandCase{ "AddToPlaylist(2)", "AddToPlaylist -command the 1st parameter is of wrong type, should be string" },
	SCommandCase{ "PlayMusic()", "PlayMusic -command requires atleast one parameter" },
	SCommandCase{ "PlayMusic(3)", "PlayMusic -command the 1st parameter is of wrong type, should be string" },
	SCommandCase{ "PlayMusicFadeIn()", "PlayMusicFadeIn -command requires atleast one parameter" },
	SCommandCase{ "PlayMusicFadeIn(4, 100)", "PlayMusicFadeIn -command the 1st parameter is of wrong type, should be string" },
	SCommandCase{ "StopMusic(1)", "StopMusic -command, no parameters needed" },
	SCommandCase{ "StopMusicFadeOut()", "StopMusicFadeOut -command requires atleast one parameter" },
	SCommandCase{ "StopMusicFadeOut(slowly)", "StopMusicFadeOut -command the 1st parameter is of wrong type, should be number" },
	SCommandCase{ "SetMusicVolume()", "SetMusicVolume -command requires at least one parameter" },
	SCommandCase{ "SetMusicVolume(\"0.5\")", "SetMusicVolume -command requires at least one parameter" },
	SCommandCase{ "PreloadMusic()", "PreloadMusic -command requires atleast one parameter" },
	SCommandCase{ "PreloadMusic(6)", "PreloadMusic -command the 1st parameter is of wrong type, should be string" }));

class AudioTaskPlayingTest : public AudioTaskTest
{
protected:
	void SetUp() override
	{
		AudioTaskTest::SetUp();
		myMusic = ScratchPath("task_music.wav");
		myMusic2 = ScratchPath("task_music2.wav");
		myEffect = ScratchPath("task_effect.wav");
		myEffect2 = ScratchPath("task_effect2.wav");
		WriteWav(myMusic, 5000);
		WriteWav(myMusic2, 5000);
		WriteWav(myEffect, 40);
		WriteWav(myEffect2, 40);
		// A fatal failure in SetUp makes GoogleTest skip the test body, which keeps Music() from
		// dereferencing a null player.
		ASSERT_TRUE(myTask.Init());
		myLog.lines.clear();
	}

	// Valid only between a successful Init and OnKill, since GetMusicPlayer returns null outside
	// that span.
	CMusicPlayer& Music() { return *myTask.GetMusicPlayer(); }

	std::string myMusic, myMusic2, myEffect, myEffect2;
};

TEST_F(AudioTaskPlayingTest, PlayMusicFadesInTheFirstTime)
{
	Send("PlayMusic( \"" + myMusic + "\" )");
	EXPECT_EQ(CMusicPlayer::STATE_PLAYING, Music().GetState());
	EXPECT_EQ(MIX_FADING_IN, Mix_FadingMusic());
	// PlayMusic takes no time of its own, so the 3000 ms come from the player.
	EXPECT_EQ(3000, Music().GetFadeMs());
	EXPECT_EQ(0, myLog.CountType(CLog::LINE_WARNING));
}

TEST_F(AudioTaskPlayingTest, PlayMusicFadeInUsesTheTruncatedTime)
{
	Send("PlayMusic(\"" + myMusic + "\")");
	// The time is cut to whole milliseconds, 2500.9 to 2500. The spaces inside the parentheses and
	// the closing semicolon must not disturb the parsing.
	Send("PlayMusicFadeIn( \"" + myMusic2 + "\", 2500.9 );");
	EXPECT_EQ(2500, Music().GetFadeMs());
	EXPECT_EQ(MIX_FADING_IN, Mix_FadingMusic());
	EXPECT_EQ(myMusic2, Music().GetCurrent()->GetFileName());
	EXPECT_EQ(0, myLog.CountType(CLog::LINE_WARNING));
}

TEST_F(AudioTaskPlayingTest, PlayMusicFadeInWithoutATimeFadesOverOneSecond)
{
	Send("PlayMusic(\"" + myMusic + "\")");
	// An absent time and a time that is a word get the same warning and the same 1000 ms. The
	// second line goes back to the first track, so the track changes in both rounds.
	for (const std::string& line : { "PlayMusicFadeIn(\"" + myMusic2 + "\")", "PlayMusicFadeIn(\"" + myMusic + "\", soon)" })
	{
		myLog.lines.clear();
		Send(line);
		EXPECT_EQ(1, myLog.Count("PlayMusicFadeIn -command the 2nd parameter is of wrong type, should be a number", CLog::LINE_WARNING)) << line;
		EXPECT_EQ(1000, Music().GetFadeMs()) << line;
		EXPECT_EQ(MIX_FADING_IN, Mix_FadingMusic()) << line;
	}
}

TEST_F(AudioTaskPlayingTest, StopMusicStopsWithOrWithoutArguments)
{
	// The form with an argument still has to stop the music, even though StopMusic(1) earns a
	// warning in the table above.
	for (const char* stop : { "StopMusic()", "StopMusic(now)", "stopmusic" })
	{
		Send("PlayMusic(\"" + myMusic + "\")");
		Send("PlayMusic(\"" + myMusic + "\")"); // no fade-in and no fade-out from here
		Send(stop);
		EXPECT_EQ(CMusicPlayer::STATE_STOPPED, Music().GetState()) << stop;
		// Music that is fading out still counts as playing for SDL_mixer, so 0 here means that it
		// stopped at once.
		EXPECT_EQ(0, Mix_PlayingMusic()) << stop;
	}
}

TEST_F(AudioTaskPlayingTest, StopMusicFadeOutFadesOverTheGivenTime)
{
	Send("PlayMusic(\"" + myMusic + "\")");
	Send("StopMusicFadeOut( 2500.5 );");
	// The player reports stopped as soon as the fade begins, while the mixer is still fading the
	// track out. The state alone therefore does not tell that the music is silent.
	EXPECT_EQ(CMusicPlayer::STATE_STOPPED, Music().GetState());
	EXPECT_EQ(2500, Music().GetFadeMs());
	EXPECT_EQ(MIX_FADING_OUT, Mix_FadingMusic());
}

TEST_F(AudioTaskPlayingTest, ToggleMusicIgnoresItsArguments)
{
	Send("PlayMusic(\"" + myMusic + "\")");
	// Unlike StopMusic, this command accepts extra arguments without a warning, which the last
	// check of the test confirms.
	Send("ToggleMusic(1, 2)");
	EXPECT_EQ(CMusicPlayer::STATE_PAUSED, Music().GetState());
	EXPECT_NE(0, Mix_PausedMusic());
	Send("ToggleMusic()");
	EXPECT_EQ(CMusicPlayer::STATE_PLAYING, Music().GetState());
	EXPECT_EQ(0, Mix_PausedMusic());
	EXPECT_EQ(0, myLog.CountType(CLog::LINE_WARNING));
}

TEST_F(AudioTaskPlayingTest, VolumesAreClamped)
{
	// The rows run in order on one task, so each depends on those before it: the music volume
	// stays 0 after the fourth row. Values scale to 0..128 and are cut, so 0.5 gives 64 and 0.999
	// gives 127 (127.872). Values above 1 give 128, negative ones 0.
	struct { const char* line; int music; int effects; } cases[] = {
		{ "SetMusicVolume(0.5)", 64, 128 },
		{ "SetMusicVolume(0.999)", 127, 128 },
		{ "SetMusicVolume(7)", 128, 128 },
		{ "SetMusicVolume(-2)", 0, 128 },
		{ "SetEffectVolume(0.5)", 0, 64 },
		{ "SetEffectVolume(12)", 0, 128 },
		{ "SetEffectVolume(-0.1)", 0, 0 },
	};
	for (const auto& c : cases)
	{
		Send(c.line);
		EXPECT_EQ(c.music, Mix_VolumeMusic(-1)) << c.line;
		// An effect may play on any of the eight channels, so the volume has to reach all of them;
		// -1 reads it without a change.
		for (int channel = 0; channel < 8; ++channel)
			EXPECT_EQ(c.effects, Mix_Volume(channel, -1)) << c.line;
	}
	EXPECT_EQ(0, myLog.CountType(CLog::LINE_WARNING));
}

TEST_F(AudioTaskPlayingTest, AddToPlaylistAppends)
{
	Send("AddToPlaylist(\"" + myMusic + "\")");
	// The path is given without quotes here, and has to arrive as the same string as a quoted one.
	Send("AddToPlaylist(" + myMusic2 + ")");
	EXPECT_EQ((std::list<std::string>{ myMusic, myMusic2 }), Music().GetPlaylist());
}

TEST_F(AudioTaskPlayingTest, PreloadingKeepsSoundsCached)
{
	Send("PreloadMusic(\"" + myMusic + "\")");
	Send("PreloadEffect(\"" + myEffect + "\")");
	ASSERT_EQ(1, MusicCacheSize());
	ASSERT_EQ(1, EffectCacheSize());
	EXPECT_TRUE(CSDLMixerMusicData::GetList().front()->IsPreloaded());
	EXPECT_TRUE(CSDLMixerEffectData::GetList().front()->IsPreloaded());

	// A failed preload logs its error but must not leave an empty entry in the cache, so both
	// sizes stay at 1.
	const std::string missing = ScratchPath("task_missing.wav");
	Send("PreloadMusic(\"" + missing + "\")");
	Send("PreloadEffect(\"" + missing + "\")");
	EXPECT_EQ(1, MusicCacheSize());
	EXPECT_EQ(1, EffectCacheSize());
	EXPECT_EQ(1, myLog.Count("Could not load music-file  " + missing, CLog::LINE_ERROR));
	EXPECT_EQ(1, myLog.Count("Could not load effect-file  " + missing, CLog::LINE_ERROR));
}

TEST_F(AudioTaskPlayingTest, UpdateFreesIdleEffectsOnceAllChannelsAreSilent)
{
	// Long enough to be sounding still: the dummy driver takes its first
	// buffers (about 0.2 s) at once.
	std::vector<std::string> effects;
	for (const char* name : { "task_effect_long1.wav", "task_effect_long2.wav", "task_effect_long3.wav" })
	{
		effects.push_back(ScratchPath(name));
		WriteWav(effects.back(), 2000);
	}
	// Just the first effect is flagged as preloaded, so it is the one that has to survive the
	// clean-up later.
	Send("PreloadEffect(\"" + effects[0] + "\")");
	Send("PlayEffect( \"" + effects[0] + "\" );");
	Send("PlayEffect(\"" + effects[1] + "\")");
	Send("PlayEffect(\"" + effects[2] + "\")");
	EXPECT_EQ(3, Mix_Playing(-1));
	EXPECT_TRUE(myTask.GetEffectPlayer()->WasPlayed());

	// While one effect still sounds, nothing is freed.
	myTask.Update();
	EXPECT_EQ(3, EffectCacheSize());

	// With -1 every channel is halted, so the next Update finds silence. It then frees the two
	// effects without the flag and clears WasPlayed.
	Mix_HaltChannel(-1);
	myTask.Update();
	ASSERT_EQ(1, EffectCacheSize());
	EXPECT_EQ(effects[0], CSDLMixerEffectData::GetList().front()->GetFileName());
	EXPECT_FALSE(myTask.GetEffectPlayer()->WasPlayed());
}

TEST_F(AudioTaskPlayingTest, FocusLossPausesMusicAndEffects)
{
	Send("PlayMusic(\"" + myMusic + "\")");
	const std::string longEffect = ScratchPath("task_effect_long.wav");
	WriteWav(longEffect, 3000);
	Send("PlayEffect(\"" + longEffect + "\")");

	myTask.OnPause();
	EXPECT_NE(0, Mix_PausedMusic());
	// For -1 SDL_mixer returns the number of paused channels, here the one that plays the long
	// effect.
	EXPECT_EQ(1, Mix_Paused(-1));
	myTask.OnResume();
	EXPECT_EQ(0, Mix_PausedMusic());
	EXPECT_EQ(0, Mix_Paused(-1));
	EXPECT_EQ(CMusicPlayer::STATE_PLAYING, Music().GetState());

	// A toggle-paused track stays paused over a focus loss and return.
	Send("ToggleMusic()");
	// OnResume must not wake music that was paused before the focus was lost, so both the player's
	// state and the mixer are checked.
	myTask.OnPause();
	myTask.OnResume();
	EXPECT_EQ(CMusicPlayer::STATE_PAUSED, Music().GetState());
	EXPECT_NE(0, Mix_PausedMusic());
}

TEST_F(AudioTaskPlayingTest, OnKillFreesEverythingAndClosesTheDevice)
{
	// One preloaded and one merely played sound of each kind, so the empty caches below show that
	// the preloaded flag does not protect an entry from OnKill.
	Send("PreloadMusic(\"" + myMusic + "\")");
	Send("PlayMusic(\"" + myMusic2 + "\")");
	Send("PreloadEffect(\"" + myEffect + "\")");
	Send("PlayEffect(\"" + myEffect2 + "\")");

	myTask.OnKill();
	EXPECT_FALSE(myTask.HasConsole());
	EXPECT_EQ(nullptr, myTask.GetMusicPlayer());
	EXPECT_EQ(nullptr, myTask.GetEffectPlayer());
	EXPECT_EQ(0, MusicCacheSize());
	EXPECT_EQ(0, EffectCacheSize());
	int frequency = 0;
	Uint16 format = 0;
	int channels = 0;
	// 0 means that the device is not open, so the single open made by Init has been matched by a
	// close.
	EXPECT_EQ(0, Mix_QuerySpec(&frequency, &format, &channels));
	EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));

	// Lines after the kill reach nothing.
	EXPECT_TRUE(myTask.HandleConsoleCommand("PlayEffect(\"" + myEffect + "\")"));
	EXPECT_EQ(0, EffectCacheSize());
}

// There is one mixer and one cache of each kind: a second audio task would
// free the first one's sounds and close its device.
TEST_F(AudioTaskPlayingTest, SecondAudioTaskIsRefusedAndLeavesTheFirstPlaying)
{
	Send("PlayMusic(\"" + myMusic + "\")");
	Send("PreloadEffect(\"" + myEffect + "\")");
	ASSERT_EQ(1, MusicCacheSize());

	CTaskAudioSDLMixer second;
	second.SetName("Audio2");
	myLog.lines.clear();
	EXPECT_FALSE(second.Init());
	EXPECT_FALSE(second.HasConsole());
	EXPECT_EQ(1, myLog.Count("Audio2: the audio task Audio already plays the sound, a second audio task stays silent", CLog::LINE_ERROR));
	// The refusal is the only line, so Init gave up before it logged any set-up of its own.
	EXPECT_EQ(1u, myLog.lines.size());

	// Stopping the refused task touches nothing of the first.
	EXPECT_TRUE(second.HandleConsoleCommand("StopMusic()"));
	// The refused task owns neither device nor caches. Its OnKill must leave them alone, and the
	// checks below look at the first task's sounds and device.
	second.OnKill();
	EXPECT_EQ(1, MusicCacheSize());
	EXPECT_EQ(1, EffectCacheSize());
	EXPECT_NE(0, Mix_PlayingMusic());
	int frequency = 0;
	Uint16 format = 0;
	int channels = 0;
	EXPECT_EQ(1, Mix_QuerySpec(&frequency, &format, &channels));

	// Once the first one has stopped, another may take its place.
	myTask.OnKill();
	CTaskAudioSDLMixer third;
	third.SetName("Audio3");
	EXPECT_TRUE(third.Init());
	EXPECT_TRUE(third.HasConsole());
	// TearDown kills only myTask, so this one has to be killed here or its device would stay open
	// for later tests.
	third.OnKill();
}

TEST(AudioTaskLibraryTest, TaskLoadRegistersTheAudioType)
{
	TaskLoad("sdl_mixer");
	CTaskFactory::MakerRegistry& makers = CTaskFactory::GetSingleton()->GetMakers();
	ASSERT_TRUE(makers.IsRegistered("audio"));
	// The object made by the factory belongs to the caller, hence the unique_ptr.
	std::unique_ptr<CTask> task(makers.Create("audio"));
	EXPECT_NE(nullptr, dynamic_cast<CTaskAudioSDLMixer*>(task.get()));
	// Task type names are compared exactly, unlike the names of console commands.
	EXPECT_FALSE(makers.IsRegistered("Audio"));
}

} // namespace
} // namespace vorn
