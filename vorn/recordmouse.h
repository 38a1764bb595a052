#ifndef VORN_RECORDMOUSE_H
#define VORN_RECORDMOUSE_H

#include <string>

#include "vorn/eventbridge.h"
#include "vorn/taskrecordingdevice.h"

namespace vorn {

// Records every pointer move, press and release heard from the event bridge
// into a text file in the recordings folder, one line per event with the
// global time in milliseconds. The first line is the calendar time stamp that
// also seeds the random generator, so that a playback repeats what drew from
// it. The file is closed after every line, so it is complete at any moment.
class CRecordMouse : public IMouseListener, public ITaskRecordingDeviceImpl
{
public:
	// Only a plain file name is taken (recordingfiles.h): recording can be
	// started from console lines out of data. Leaves the bridge in the
	// listener's destructor.
	explicit CRecordMouse(const std::string& fileName);

	void OnMouseMove(int x, int y) override;
	void OnMouseButtonDown(int button) override;
	void OnMouseButtonUp(int button) override;

	void Update() override {}

	// Where the lines go; empty when the name was refused.
	const std::string& GetPath() const { return myPath; }

private:
	void AppendLine(const std::string& line);

	std::string myFileName;
	std::string myPath;
};

} // end of namespace vorn

#endif
