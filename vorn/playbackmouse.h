#ifndef VORN_PLAYBACKMOUSE_H
#define VORN_PLAYBACKMOUSE_H

#include <cstdint>
#include <string>
#include <vector>

#include "vorn/taskrecordingdevice.h"

namespace vorn {

class CGlobalTimerImplTimeH;
class CPlaybackTimer;

// Plays a mouse recording back into the event bridge at the recorded times.
// It takes over the global time source: the clock runs with real time but
// stops at the time of the next recorded event until that event has been
// replayed, so everything that reads the clock sees the events when it did
// while recording. The random generator is seeded from the recording's first
// line, as it was when recording. The real mouse keeps working meanwhile.
class CPlaybackMouse : public ITaskRecordingDeviceImpl
{
public:
	// One recorded event.
	class CPlayback
	{
	public:
		enum EKind { KIND_NONE = -1, KIND_MOVE = 0, KIND_RELEASE = 1, KIND_PRESS = 2 };

		CPlayback() : time( 0 ), kind( KIND_NONE ), x( 0 ), y( 0 ), button( 0 ) {}

		// A line of a recording: the time, "mm", "mu" or "md", and the
		// position or the button; pieces are separated by any number of
		// spaces. What a line does not give keeps its default.
		static CPlayback Parse(const std::string& line);

		// Replays the event into the event bridge.
		void DoTheMagic() const;

		std::uint32_t time;
		int kind;
		std::int32_t x;
		std::int32_t y;
		std::uint32_t button;
	};

	// A recording holds at most this many events; the rest of a longer file
	// is left out, so that a huge file cannot exhaust the memory.
	enum { MAX_EVENTS = 1 << 20 };
	// A recorded line is a few dozen characters; a longer one is not a
	// recording's, and it is dropped without being held whole in memory.
	enum { MAX_LINE_LENGTH = 1024 };

	// Reads the recording (from the per-user folder first, then as given) and
	// installs the playback clock at 0.
	explicit CPlaybackMouse(const std::string& fileName);
	// Installs a real-time source again when the playback had not ended.
	~CPlaybackMouse() override;

	// Replays what is due and moves the playback clock on. Once every event
	// has been replayed, a real-time source replaces the playback clock, so
	// that time never stands still after a playback.
	void Update() override;

	bool IsFinished() const { return myNext >= myEvents.size(); }
	const std::vector< CPlayback >& GetEvents() const { return myEvents; }

private:
	CPlaybackMouse(const CPlaybackMouse&) = delete;
	CPlaybackMouse& operator=(const CPlaybackMouse&) = delete;

	void Load();
	void InstallRealTime();

	std::string myFileName;
	std::vector< CPlayback > myEvents;
	std::size_t myNext;
	// Null once another time source has replaced it.
	CPlaybackTimer* myPlaybackTimer;
	CGlobalTimerImplTimeH* myRealTimer;
	// Set while an update runs; replaying an event may end the playback.
	bool* myAliveFlag;
};

} // end of namespace vorn

#endif
