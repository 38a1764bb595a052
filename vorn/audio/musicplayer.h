#ifndef VORN_AUDIO_MUSICPLAYER_H
#define VORN_AUDIO_MUSICPLAYER_H

#include <list>
#include <string>

namespace vorn {

class CSDLMixerMusicData;

// Plays one music track at a time, with fades, nested pauses and a cycling
// playlist. The end of a track is found by polling in Update: after a gap of
// a little more than two seconds the next playlist entry starts (or the
// track repeats when the playlist is empty).
class CMusicPlayer
{
public:
	enum EState
	{
		STATE_PAUSED = 0,
		STATE_PLAYING = 1,
		STATE_STOPPED = 2
	};

	// How long a finished track stays silent before the next one starts.
	static const unsigned int TrackGapMs = 2000;

	CMusicPlayer();
	~CMusicPlayer();

	CMusicPlayer(const CMusicPlayer&) = delete;
	CMusicPlayer& operator=(const CMusicPlayer&) = delete;

	// Starts the file once from its beginning, fading in when a fade is due.
	// A file that cannot be loaded leaves everything as it was.
	void Play(const std::string& fileName);
	// Fades out when a fade is due, else halts.
	void Stop();
	// Stops fading out over ms; the next Play fades in over the same time.
	void StopFadeOut(int ms);
	// Pauses nest: every Pause needs its Resume.
	void Pause();
	void Resume();
	void Toggle();
	// v from 0 (silent) to 1 (full); values outside are clamped.
	void SetVolume(float v);
	void AddToPlaylist(const std::string& fileName);
	// The next playlist entry (moved to the back), else the current file's
	// name, else an empty text.
	std::string NextEntry();
	void Update();
	// Halts the music and frees every music file and the playlist.
	void Clear();

	// The next Play fades in (and the next Stop fades out) over ms.
	void SetFade(int ms);

	int GetState() const { return myState; }
	int GetPauseCount() const { return myPauseCount; }
	int GetFadeMs() const { return myFadeMs; }
	bool IsFadeNext() const { return myFadeNext; }
	float GetVolume() const { return myVolume; }
	const CSDLMixerMusicData* GetCurrent() const { return myCurrent; }
	const std::list<std::string>& GetPlaylist() const { return myPlaylist; }

private:
	CSDLMixerMusicData* myCurrent;
	int myState;
	int myFadeMs;
	bool myFadeNext;
	float myVolume;
	int myPauseCount;
	unsigned int myEndTime;
	std::list<std::string> myPlaylist;
};

// A mixer volume (0 to 128) from a factor of 0 to 1, truncated toward zero;
// factors outside 0 to 1 (and NaN) are clamped first.
int ToMixerVolume(float v);
float ClampVolume(float v);

} // namespace vorn

#endif
