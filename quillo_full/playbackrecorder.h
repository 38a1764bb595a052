#ifndef QUILLO_PLAYBACKRECORDER_H
#define QUILLO_PLAYBACKRECORDER_H

#include <string>

#include "quillo_full/mousecontrollerlistener.h"
#include "quillo_full/playback.h"

namespace quillo {

class CMouseController;

// Records what the player does in a level: it hears the mouse controller's
// finished strokes and clicks, stamps each with the simulation step it came
// in (one Tick per step) and adds it as a line to the raw recording
// "data/recordings/temp/current_recording.tmp" of the per-user
// application-data folder; each stroke's path goes into a file of its own
// beside it ("mouse_path_<n>.xml"). When the level is won, SaveSolution
// turns the recording into a saved solution in "My Solutions/".
//
// Files that cannot be written are skipped silently: the action is lost.
class CPlaybackRecorder : public IPlayback, public IMouseControllerListener
{
public:
	CPlaybackRecorder();
	// Stops listening to the controller; the files stay on disk.
	~CPlaybackRecorder() override;

	bool IsRecorder() const override { return true; }
	// Empties the raw recording and writes the level's file name into it.
	void Start(const std::string& levelFile) override;
	// Hears the controller from now on (the gameplay's mouse controller).
	void SetMouseController(IMouseControllerCommands* controller) override;
	// The level restarts: a next-level mark, then the recording starts
	// afresh from step 0 (the stroke files keep counting).
	void Reset() override;
	// Writes the saved solution of the recording; the task gives the
	// level's name and statistics and may be null.
	void SaveSolution(CPhysicsTask* task) override;
	void OnLevelReset() override;

	void OnStroke(const CMousePath& path, const Color& color) override;
	void OnRightClick(const CIntPoint& point) override;
	void OnLeftClick(const CIntPoint& point) override;

	// Appends one action line; nothing before Start.
	void RecordAction(int action, unsigned int time, const CIntPoint& point, const std::string& pathFile, const Color& color);

	unsigned int GetTime() const { return myTime; }
	const std::string& GetRawRecordingPath() const { return myRawRecordingPath; }
	// The path of the last saved solution; "" before the first.
	const std::string& GetLastSolutionPath() const { return myLastSolutionPath; }

private:
	CPlaybackRecorder(const CPlaybackRecorder&) = delete;
	CPlaybackRecorder& operator=(const CPlaybackRecorder&) = delete;

	// The raw recording goes to its file whole after every action.
	void WriteRawRecording();

	CMouseController* myController;
	unsigned int myStrokeCount;
	std::string myLevelFile;
	std::string myRawRecordingPath;
	// What the raw recording holds.
	std::string myRawText;
	std::string myLastSolutionPath;
};

} // end of namespace quillo

#endif
