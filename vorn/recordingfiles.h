#ifndef VORN_RECORDINGFILES_H
#define VORN_RECORDINGFILES_H

#include <string>

namespace vorn {

// Input recordings live in a folder of their own inside the per-user folder
// and are named by a plain file name, so that a recording started from a
// console line never overwrites the program's own files (log, options,
// progress, levels, solutions).
extern const char* const RecordingFolder;

// Whether the name is a plain file name: not empty, no folder, not "." or "..".
bool IsRecordingName(const std::string& name);

// Where the named recording is written (its folder is made), or "" with an
// error line of the caller's (who) when the name is refused.
std::string GetRecordingPath(const std::string& name, const char* who);

// Where the named recording is read from: the per-user folder's recording,
// else the installation's; "" with an error line when the name is refused.
std::string FindRecording(const std::string& name, const char* who);

} // end of namespace vorn

#endif
