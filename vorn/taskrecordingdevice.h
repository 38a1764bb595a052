#ifndef VORN_TASKRECORDINGDEVICE_H
#define VORN_TASKRECORDINGDEVICE_H

namespace vorn {

// An input recorder or player, as the debug task holds it: updated once per
// frame; deleting it ends the recording or playback.
class ITaskRecordingDeviceImpl
{
public:
	virtual ~ITaskRecordingDeviceImpl() {}
	virtual void Update() = 0;
};

} // end of namespace vorn

#endif
