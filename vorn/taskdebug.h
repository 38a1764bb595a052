#ifndef VORN_TASKDEBUG_H
#define VORN_TASKDEBUG_H

#include <string>

#include "vorn/console.h"
#include "vorn/tasks/task.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

class CConsoleWindow;
class CTextSprite;
class ITaskRecordingDeviceImpl;

namespace z3gui {
class CGuiElement;
}

// Task type "debug", for developers: a draggable frame-rate box, the
// developer console window, the assertion-dialog switch and mouse recording
// and playback, through the commands "ToggleConsole", "BanAsserts",
// "RecordInput" and "PlaybackInput" on its own console.
class CTaskDebug : public CTask
{
public:
	CTaskDebug();
	~CTaskDebug() override;

	using CTask::Init;
	bool Init() override;
	void Update() override;
	void OnKill() override;
	bool HandleConsoleCommand(const std::string& line) override;

	void ToggleConsoleWindow();
	void StartRecording(const std::string& file);
	void StartPlayback(const std::string& file);

	CConsoleWindow* GetConsoleWindow() const { return myConsoleWindow; }
	CTextSprite* GetFrameRateText() const { return myFrameRateText; }
	ITaskRecordingDeviceImpl* GetRecordingDevice() const { return myRecordingDevice; }

private:
	void BuildFrameRateBox();

	CConsole* myConsole;
	CConsoleWindow* myConsoleWindow;
	CTextSprite* myFrameRateText;
	z3gui::CGuiElement* myFrameRateBox;
	unsigned int mySecondMark;
	unsigned int myFrameCount;
	ITaskRecordingDeviceImpl* myRecordingDevice;
	CTimer* myClock;
};

} // end of namespace vorn

#endif
