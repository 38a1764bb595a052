// A library for LD_PRELOAD that records the program's calls into SDL_mixer,
// so that the end-to-end tests can see what the audio task asked the mixer
// to do: which file played, with which fade, at which volume and when.
// Every call is passed on to the real SDL_mixer unchanged.
//
// The record goes to the file named by AUDIO_TRACE, one line per call:
// milliseconds since the first call, the call's name, its arguments.
// Calls that SDL_mixer makes to itself are not recorded.

#include <dlfcn.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

// The wrappers below share the exported names of the SDL and SDL_mixer functions, so the program's
// calls land here first. Each one counts its depth in SCall, finds the real function once through
// Real, passes the arguments on, and writes a line through Record when the call is the program's
// own. Names and lastOpenedFile carry file names from the loading calls to later ones, which get
// only pointers. The depth is kept per thread, so a call running in one thread does not make
// another thread's calls look nested.
thread_local int callDepth = 0;

// Marks a call of the program; nested calls from inside the libraries are
// passed on without a record.
struct SCall
{
	SCall() { ++callDepth; }
	~SCall() { --callDepth; }
	// Depth is 1 in the outermost wrapper. If the real function calls another wrapped one, that
	// one sees 2 and stays silent. The count is back at 1 when the real function returns, so the
	// test also works after the call.
	bool FromProgram() const { return callDepth == 1; }
};

long Elapsed()
{
	// Set on the first pass, before the second clock reading, so the first line shows 0 and one
	// written 1.5 seconds later shows 1500.
	static const auto start = std::chrono::steady_clock::now();
	return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
		std::chrono::steady_clock::now() - start).count());
}

void Record(const char* format, ...)
{
	static FILE* out = nullptr;
	if (out == nullptr)
	{
		const char* path = std::getenv("AUDIO_TRACE");
		// Without a path or an open file the line is dropped, and the next call tries again.
		if (path == nullptr)
			return;
		out = std::fopen(path, "a");
		if (out == nullptr)
			return;
	}
	std::fprintf(out, "%ld ", Elapsed());
	va_list args;
	va_start(args, format);
	std::vfprintf(out, format, args);
	va_end(args);
	std::fputc('\n', out);
	// Flushed line by line, so the record can be read while the program runs and survives a crash.
	std::fflush(out);
}

template <class F>
F Real(const char* name)
{
	// RTLD_NEXT searches only the libraries after this one. A default search could find the
	// wrapper itself and recurse without end. The cast is unchecked, so F must match the real
	// signature.
	return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// File names of the loaded sounds, by the mixer's object.
std::map<const void*, std::string>& Names()
{
	static std::map<const void*, std::string> names;
	return names;
}

const char* NameOf(const void* sound)
{
	std::map<const void*, std::string>::const_iterator i = Names().find(sound);
	// The pointer belongs to the map's entry: use it before that entry is erased or renamed.
	return i != Names().end() ? i->second.c_str() : "(unknown)";
}

std::string lastOpenedFile;
// Neither 0 nor 1, so the first poll is recorded whatever it returns.
int lastPlayingMusic = -1;

} // namespace

extern "C" {

SDL_RWops* SDL_RWFromFile(const char* file, const char* mode)
{
	SCall call;
	static auto real = Real<SDL_RWops* (*)(const char*, const char*)>("SDL_RWFromFile");
	// Mix_LoadWAV_RW gets a stream without a name, so the name is kept here for it. Files the
	// libraries open themselves must not replace it.
	if (call.FromProgram())
		lastOpenedFile = file ? file : "";
	return real(file, mode);
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize)
{
	SCall call;
	static auto real = Real<int (*)(int, Uint16, int, int)>("Mix_OpenAudio");
	const int result = real(frequency, format, channels, chunksize);
	if (call.FromProgram())
		Record("OpenAudio %d 0x%04x %d %d -> %d", frequency, format, channels, chunksize, result);
	return result;
}

void Mix_CloseAudio(void)
{
	SCall call;
	static auto real = Real<void (*)(void)>("Mix_CloseAudio");
	real();
	if (call.FromProgram())
		Record("CloseAudio");
}

int Mix_AllocateChannels(int numchans)
{
	SCall call;
	static auto real = Real<int (*)(int)>("Mix_AllocateChannels");
	const int result = real(numchans);
	if (call.FromProgram())
		Record("AllocateChannels %d -> %d", numchans, result);
	return result;
}

Mix_Music* Mix_LoadMUS(const char* file)
{
	SCall call;
	static auto real = Real<Mix_Music* (*)(const char*)>("Mix_LoadMUS");
	Mix_Music* music = real(file);
	// Stored for nested loads too, and overwrites the name of an earlier object at the same
	// address.
	if (music != nullptr)
		Names()[music] = file;
	if (call.FromProgram())
		Record("LoadMUS %s %s", file, music ? "ok" : "failed");
	return music;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc)
{
	SCall call;
	static auto real = Real<Mix_Chunk* (*)(SDL_RWops*, int)>("Mix_LoadWAV_RW");
	Mix_Chunk* chunk = real(src, freesrc);
	if (chunk != nullptr)
		Names()[chunk] = lastOpenedFile;
	if (call.FromProgram())
		Record("LoadWAV %s %s", lastOpenedFile.c_str(), chunk ? "ok" : "failed");
	return chunk;
}

void Mix_FreeMusic(Mix_Music* music)
{
	SCall call;
	static auto real = Real<void (*)(Mix_Music*)>("Mix_FreeMusic");
	// Recorded before the erase, which removes the name.
	if (call.FromProgram())
		Record("FreeMusic %s", NameOf(music));
	Names().erase(music);
	real(music);
}

void Mix_FreeChunk(Mix_Chunk* chunk)
{
	SCall call;
	static auto real = Real<void (*)(Mix_Chunk*)>("Mix_FreeChunk");
	if (call.FromProgram())
		Record("FreeChunk %s", NameOf(chunk));
	// A later chunk may get the same address and must not inherit this name. Erasing an unknown
	// pointer does nothing.
	Names().erase(chunk);
	real(chunk);
}

int Mix_PlayMusic(Mix_Music* music, int loops)
{
	SCall call;
	static auto real = Real<int (*)(Mix_Music*, int)>("Mix_PlayMusic");
	if (call.FromProgram())
		Record("PlayMusic %s %d", NameOf(music), loops);
	return real(music, loops);
}

int Mix_FadeInMusicPos(Mix_Music* music, int loops, int ms, double position)
{
	SCall call;
	static auto real = Real<int (*)(Mix_Music*, int, int, double)>("Mix_FadeInMusicPos");
	if (call.FromProgram())
		Record("FadeInMusic %s %d %d", NameOf(music), loops, ms);
	const int result = real(music, loops, ms, position);
	// SDL_mixer can block here until a running fade-out ends; the time between the two lines shows
	// that wait. The start position is not recorded.
	if (call.FromProgram())
		Record("FadeInMusicDone %s", NameOf(music));
	return result;
}

int Mix_FadeOutMusic(int ms)
{
	SCall call;
	static auto real = Real<int (*)(int)>("Mix_FadeOutMusic");
	if (call.FromProgram())
		Record("FadeOutMusic %d", ms);
	return real(ms);
}

int Mix_HaltMusic(void)
{
	SCall call;
	static auto real = Real<int (*)(void)>("Mix_HaltMusic");
	if (call.FromProgram())
		Record("HaltMusic");
	return real();
}

void Mix_PauseMusic(void)
{
	SCall call;
	static auto real = Real<void (*)(void)>("Mix_PauseMusic");
	if (call.FromProgram())
		Record("PauseMusic");
	real();
}

void Mix_ResumeMusic(void)
{
	SCall call;
	static auto real = Real<void (*)(void)>("Mix_ResumeMusic");
	if (call.FromProgram())
		Record("ResumeMusic");
	real();
}

// Polled every frame: only a change is recorded, so the end of a track shows.
int Mix_PlayingMusic(void)
{
	SCall call;
	static auto real = Real<int (*)(void)>("Mix_PlayingMusic");
	const int result = real();
	const int playing = result != 0 ? 1 : 0;
	// Polls giving 0, 1, 1, 0 leave three lines: 0, 1, 0.
	if (call.FromProgram() && playing != lastPlayingMusic)
	{
		Record("PlayingMusic %d", playing);
		lastPlayingMusic = playing;
	}
	return result;
}

int Mix_VolumeMusic(int volume)
{
	SCall call;
	static auto real = Real<int (*)(int)>("Mix_VolumeMusic");
	// A negative volume only asks for the current one, so it is passed on without a line.
	if (call.FromProgram() && volume >= 0)
		Record("VolumeMusic %d", volume);
	return real(volume);
}

int Mix_Volume(int channel, int volume)
{
	SCall call;
	static auto real = Real<int (*)(int, int)>("Mix_Volume");
	if (call.FromProgram() && volume >= 0)
		Record("Volume %d %d", channel, volume);
	return real(channel, volume);
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks)
{
	SCall call;
	static auto real = Real<int (*)(int, Mix_Chunk*, int, int)>("Mix_PlayChannelTimed");
	const int result = real(channel, chunk, loops, ticks);
	// Written after the call because the result is the channel actually used, or -1 on failure. A
	// request for channel -1 that gets channel 3 ends in "-> 3".
	if (call.FromProgram())
		Record("PlayChannel %s %d -> %d", NameOf(chunk), loops, result);
	return result;
}

int Mix_HaltChannel(int channel)
{
	SCall call;
	static auto real = Real<int (*)(int)>("Mix_HaltChannel");
	// Channel -1 stands for all channels and is recorded as -1, here and in the pause and resume
	// calls.
	if (call.FromProgram())
		Record("HaltChannel %d", channel);
	return real(channel);
}

void Mix_Pause(int channel)
{
	SCall call;
	static auto real = Real<void (*)(int)>("Mix_Pause");
	if (call.FromProgram())
		Record("Pause %d", channel);
	real(channel);
}

void Mix_Resume(int channel)
{
	SCall call;
	static auto real = Real<void (*)(int)>("Mix_Resume");
	if (call.FromProgram())
		Record("Resume %d", channel);
	real(channel);
}

} // extern "C"
