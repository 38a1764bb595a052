/*
 * Connects a console-started task to SDL_mixer. A script loads the library, which makes the task
 * type "audio" known, then starts the task with optional start parameters. Init reads these, opens
 * the device and only then creates the two players and the console. Sound requests pass through
 * the task's methods to a player, and do nothing when Init failed or was refused. Update drives
 * the music and frees effect sounds once the channels are quiet, and OnKill undoes Init in reverse
 * order.
 */
#include "vorn/audio/taskaudiosdlmixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "vorn/audio/audioconsoleimpl.h"
#include "vorn/audio/audioformat.h"
#include "vorn/audio/effectplayer.h"
#include "vorn/audio/musicplayer.h"
#include "vorn/audio/sounddata.h"
#include "vorn/consoleargs.h"
#include "vorn/log.h"
#include "vorn/tasks/taskloader.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {

namespace {

void LoadSdlMixerLibrary(CTaskFactory::MakerRegistry& makers)
{
	makers.Register<CTaskAudioSDLMixer>("audio");
}

// The constructor runs during static initialization, so the library name is tied to its loader
// before a script can ask for it.
CTaskLibraryRegistration sdlMixerLibrary("sdl_mixer", &LoadSdlMixerLibrary);

// The task that has the device open. SDL_mixer has one device, one music
// stream, and the sound caches are shared, so a second task would free the
// first one's sounds and close its device.
CTaskAudioSDLMixer* ourPlayingTask = nullptr;

std::string VersionText(const SDL_version& version)
{
	return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
		std::to_string(version.patch);
}

} // namespace

// Opens nothing; these values stay in force for each start parameter left out or refused. One
// chunk of 2048 sample frames at 22050 Hz lasts about 93 ms, so a smaller chunk shortens the delay
// but must be refilled more often.
CTaskAudioSDLMixer::CTaskAudioSDLMixer()
	: myMusicPlayer(nullptr)
	, myEffectPlayer(nullptr)
	, myConsole(nullptr)
	, myPauseOnFocusLoss(true)
	, myFrequency(22050)
	, myFormat(DefaultAudioFormat)
	, myChannels(2)
	, myChunkSize(2048)
	, myMixingChannels(8)
	, mySdlAudioInitialized(false)
	, myMixerOpened(false)
{
}

// A refused task may be destroyed while another one plays, so ourPlayingTask is cleared only when
// it points here. After OnKill both steps find nothing left to do.
CTaskAudioSDLMixer::~CTaskAudioSDLMixer()
{
	DeletePlayers();
	if (ourPlayingTask == this)
		ourPlayingTask = nullptr;
}

// Runs from OnKill and again from the destructor; each pointer becomes null after its delete, so
// the second run skips what is gone.
void CTaskAudioSDLMixer::DeletePlayers()
{
	delete myConsole;
	myConsole = nullptr;

	if (myMusicPlayer != nullptr)
	{
		myMusicPlayer->Clear();
		delete myMusicPlayer;
		myMusicPlayer = nullptr;
	}

	if (myEffectPlayer != nullptr)
	{
		// A chunk must not be freed while a channel still mixes it.
		Mix_HaltChannel(-1);
		FreeAllEffects();
		delete myEffectPlayer;
		myEffectPlayer = nullptr;
	}
}

bool CTaskAudioSDLMixer::Init(const CConsoleArgs* args)
{
	// Must come before Init(), since OpenDevice uses the values; with null args the constructor's
	// defaults apply.
	if (args != nullptr)
		ReadStartParameters(*args);
	return Init();
}

// Parameters go by position and each is judged alone: a refused one logs a warning and keeps its
// default, and later ones are still read. With (44100, 5, 1) the frequency becomes 44100, the
// format keeps its default because 5 is not a string, and the sound is mono.
void CTaskAudioSDLMixer::ReadStartParameters(const CConsoleArgs& args)
{
	CLog* log = CLog::GetSingleton();
	const int count = args.Count();

	if (count > 0)
	{
		if (args.IsType(0, CVariable::TYPE_NUMBER))
			myFrequency = math::TruncateToInt(args.GetNumber(0));
		else
			log->Warning() << GetName() << " 1st start-up parameter (frequency) is of wrong type, should be a number" << std::endl;
	}

	if (count > 1)
	{
		if (args.IsType(1, CVariable::TYPE_STRING) && IsFormatName(args.GetString(1), true))
			myFormat = FormatFromName(args.GetString(1), true);
		else
			log->Warning() << GetName() << " 2nd start-up parameter (format) is of wrong type, should be a string" << std::endl;
	}

	if (count > 2)
	{
		if (args.IsType(2, CVariable::TYPE_NUMBER))
			myChannels = math::TruncateToInt(args.GetNumber(2));
		else
			log->Warning() << GetName() << " 3rd start-up parameter (num_of_channels) is of wrong type, should be a number (1 = mono, 2 = stereo)" << std::endl;
	}

	if (count > 3)
	{
		if (args.IsType(3, CVariable::TYPE_NUMBER))
			myChunkSize = math::TruncateToInt(args.GetNumber(3));
		else
			log->Warning() << GetName() << " 4th start-up parameter (chunk_size) is of wrong type, should be a number" << std::endl;
	}

	if (count > 4)
	{
		// The mixer allocates every channel up front; a huge count from the
		// script must not exhaust the memory.
		const int mixing = args.IsType(4, CVariable::TYPE_NUMBER) ? math::TruncateToInt(args.GetNumber(4)) : -1;
		// 256 is accepted; 257, a negative number or a string leaves the default of 8. 0 passes
		// too and gives the mixer no channels for effects, while music has its own stream.
		if (args.IsType(4, CVariable::TYPE_NUMBER) && mixing >= 0 && mixing <= MaxMixingChannels)
			myMixingChannels = mixing;
		else
			log->Warning() << GetName() << " 5th start-up parameter (number_of_audio_channels) is of wrong type, should be a number" << std::endl;
	}
}

bool CTaskAudioSDLMixer::Init()
{
	CLog* log = CLog::GetSingleton();

	if (ourPlayingTask != nullptr && ourPlayingTask != this)
	{
		log->Error() << GetName() << ": the audio task " << ourPlayingTask->GetName()
			<< " already plays the sound, a second audio task stays silent" << std::endl;
		return false;
	}

	*log << "Initializing audio ";
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
	{
		*log << "[failed]" << std::endl;
		log->IncreaseIndent();
		log->Error() << "Initializing SDL_Audio didn't seem to work." << std::endl;
		log->Error() << "Error description: " << SDL_GetError() << std::endl;
		log->DecreaseIndent();
		return false;
	}
	// Set before OpenDevice is tried, so that OnKill gives the subsystem back even when the device
	// could not be opened.
	mySdlAudioInitialized = true;
	*log << "[OK]" << std::endl;

	*log << "Initializing mixer API" << std::endl;
	log->IncreaseIndent();

	if (!OpenDevice())
		return false;

	log->DecreaseIndent();
	*log << "Mixer API initialized succesfully" << std::endl << std::endl;

	myMusicPlayer = new CMusicPlayer;
	myEffectPlayer = new CEffectPlayer;
	myConsole = new CAudioConsoleImpl(this);
	// Claimed last, so a failed attempt leaves the place free for another audio task.
	ourPlayingTask = this;
	return true;
}

// The lines between "Initializing mixer API" and the end of the mixer's set-up;
// on failure the indentation of that section is removed here.
bool CTaskAudioSDLMixer::OpenDevice()
{
	CLog* log = CLog::GetSingleton();

	SDL_version compiled;
	SDL_MIXER_VERSION(&compiled);
	*log << "Compiled with SDL_mixer version: " << VersionText(compiled) << std::endl;
	*log << "Running with SDL_mixer version: " << VersionText(*Mix_Linked_Version()) << std::endl;

	const std::string formatName = FormatToName(myFormat);
	*log << "Opening audio device with frequency: " << myFrequency << "Hz, format: " << formatName
		<< ", channels: " << myChannels << ", chunksize: " << myChunkSize << "\t";

	if (Mix_OpenAudio(myFrequency, myFormat, myChannels, myChunkSize) < 0)
	{
		*log << "[failed]" << std::endl;
		log->IncreaseIndent();
		log->Error() << "Mix_OpenAudio failed with parameters frequency: " << myFrequency << "Hz, format: "
			<< formatName << ", channels: " << myChannels << ", chunksize: " << myChunkSize << std::endl;
		log->Error() << "Error description: " << SDL_GetError() << std::endl;
		// The first call ends the error block, the second the section that Init indented before
		// calling this method.
		log->DecreaseIndent();
		log->DecreaseIndent();
		return false;
	}
	myMixerOpened = true;
	*log << "[OK]" << std::endl;

	int frequency = 0;
	Uint16 format = 0;
	int channels = 0;
	// Reads back what the device runs with, which may differ from the request logged above. The
	// result counts how often it was opened; 0 means an error, which is only logged and does not
	// make Init fail.
	const int opened = Mix_QuerySpec(&frequency, &format, &channels);
	if (opened != 0)
	{
		*log << "Audio device opened " << opened << " times  with parameters frequency: " << frequency
			<< "Hz, format: " << FormatToName(format) << ", channels: " << channels << std::endl;
	}
	else
	{
		log->Warning() << "Error in executing Mix_QuerySpec: " << SDL_GetError() << std::endl;
	}

	char driver[256] = { 0 };
	// Null when no driver is active, and a null char pointer must not be written to a stream.
	const char* driverName = SDL_AudioDriverName(driver, sizeof(driver));
	*log << "Using audiodriver: " << (driverName ? driverName : "") << std::endl;

	*log << "Number of audio channels allocated " << myMixingChannels << std::endl;
	// Comes after Mix_OpenAudio, which sets up its own default number of channels.
	Mix_AllocateChannels(myMixingChannels);
	return true;
}

void CTaskAudioSDLMixer::Update()
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->Update();

	// Sweeps once after a burst of effects: WasPlayed starts it, and ClearPlayed keeps it from
	// repeating during silence. Mix_Playing(-1) counts paused channels as playing, so a paused
	// effect holds the sweep back.
	if (myEffectPlayer != nullptr && myEffectPlayer->WasPlayed() && Mix_Playing(-1) == 0)
	{
		FreeIdleEffects();
		myEffectPlayer->ClearPlayed();
	}
}

void CTaskAudioSDLMixer::OnKill()
{
	// A refused task has no players and opened nothing, so it frees and
	// closes nothing here.
	if (ourPlayingTask == this)
		ourPlayingTask = nullptr;
	// Sounds are freed while the mixer is still open, then the device closes, then the subsystem;
	// clearing the flags makes a second call close nothing.
	DeletePlayers();
	if (myMixerOpened)
	{
		Mix_CloseAudio();
		myMixerOpened = false;
	}
	if (mySdlAudioInitialized)
	{
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		mySdlAudioInitialized = false;
	}
}

void CTaskAudioSDLMixer::OnPause()
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->Pause();
	if (myEffectPlayer != nullptr)
		myEffectPlayer->PauseAll();
}

void CTaskAudioSDLMixer::OnResume()
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->Resume();
	if (myEffectPlayer != nullptr)
		myEffectPlayer->ResumeAll();
}

bool CTaskAudioSDLMixer::HandleConsoleCommand(const std::string& line)
{
	if (myConsole != nullptr)
		myConsole->Execute(line);
	return true;
}

bool CTaskAudioSDLMixer::PauseOnFocusLoss() const
{
	return myPauseOnFocusLoss;
}

void CTaskAudioSDLMixer::PlayMusic(const std::string& fileName)
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->Play(fileName);
}

void CTaskAudioSDLMixer::PlayMusicFadeIn(const std::string& fileName, int ms)
{
	if (myMusicPlayer == nullptr)
		return;
	myMusicPlayer->SetFade(ms);
	myMusicPlayer->Play(fileName);
}

void CTaskAudioSDLMixer::StopMusic()
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->Stop();
}

void CTaskAudioSDLMixer::StopMusicFadeOut(int ms)
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->StopFadeOut(ms);
}

void CTaskAudioSDLMixer::ToggleMusic()
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->Toggle();
}

void CTaskAudioSDLMixer::SetMusicVolume(float v)
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->SetVolume(v);
}

void CTaskAudioSDLMixer::AddToPlaylist(const std::string& fileName)
{
	if (myMusicPlayer != nullptr)
		myMusicPlayer->AddToPlaylist(fileName);
}

void CTaskAudioSDLMixer::PreloadMusic(const std::string& fileName)
{
	// The data is loaded without going through the player; the test keeps a task without the
	// device from filling the shared cache.
	if (myMusicPlayer != nullptr)
		PreloadMusicData(fileName);
}

void CTaskAudioSDLMixer::PlayEffect(const std::string& fileName)
{
	if (myEffectPlayer != nullptr)
		myEffectPlayer->Play(fileName);
}

void CTaskAudioSDLMixer::PreloadEffect(const std::string& fileName)
{
	if (myEffectPlayer != nullptr)
		PreloadEffectData(fileName);
}

void CTaskAudioSDLMixer::SetEffectVolume(float v)
{
	if (myEffectPlayer != nullptr)
		myEffectPlayer->SetVolume(v);
}

} // namespace vorn
