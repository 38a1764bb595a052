#ifndef QUILLO_UPDATEDOWNLOADERTASK_H
#define QUILLO_UPDATEDOWNLOADERTASK_H

#include <string>

#include "quillo_full/utils/webapi.h"
#include "vorn/tasks/task.h"

// The automatic update check: once per run, for a logged-in player, asks the
// update server whether a patch exists for the installed version and
// fetches it into the per-user "temp/" folder, recording its checksum and
// description in "updates/". Nothing downloaded is installed or run: a
// later check only sees whether a recorded patch is still there and intact.
namespace quillo {

struct UpdateInfoRecord
{
	std::string updateVersion;
	std::string updateFromVersion;
	std::string checksumFile;
	std::string filename;

	void Serialize( vorn::CXmlSerializer& serializer );
};

// The server's offer, read from lines of a key, a colon and a value.
struct UpdateFileEntry
{
	bool valid = false;
	std::string file;
	std::string checksum;
	std::string updateFrom;
	std::string updateTo;
	std::string downloadedFile;
	std::string checksumFile;
	std::string updateInfoFile;
	std::string extension = "tmp";
};

UpdateFileEntry ParseUpdateReply( const std::string& body );

// The update server's reply as the log shows it: one line of at most 200
// characters, with the reply's size when it was cut.
std::string ShownUpdateReply( const std::string& body );

// The patch that "updates/update_info.xml" names, "" when none: it waits in
// the temporary folder from one run to the next.
std::string RecordedPatchFile();

// Whether the offer can be stored safely: versions of letters, digits and
// "._-" (no ".."), an extension from the short list of patch kinds.
bool IsSafeUpdateEntry( const UpdateFileEntry& entry );

// An intact patch for this version is already waiting.
bool IsPendingUpdateReady( const std::string& currentVersion, const UpdateInfoRecord& info );
bool IsUpdateFileIntact( const UpdateInfoRecord& info );

// The first line of the file that is not blank, trimmed; "" when none.
std::string ReadFirstLine( const std::string& path );

// The record as the file holds it: one "UpdateInfo" element whose four
// attributes are escaped. Written beside the file and renamed over it.
bool WriteUpdateInfoFile( const std::string& path, const UpdateInfoRecord& record );

// Task type "updatedownloader". Its Init does all the work (the check runs
// on a worker thread) and answers false, so the task stays paused.
class CUpdateDownloaderTask : public vorn::CTask
{
public:
	CUpdateDownloaderTask();

	bool Init( const vorn::CConsoleArgs* args ) override;
	bool Init() override;
	void Update() override { }
	bool HandleConsoleCommand( const std::string& ) override { return false; }
	bool PauseOnFocusLoss() const override { return false; }

	// Whether a check has started in this run.
	static bool HasCheckStarted();
	// Tests: the next run may check again.
	static void ResetCheckForTests();
	// Tests: waits until the worker of the last check has ended.
	static bool WaitForCheckForTests( int capMs );

	// The checksum of a patch that was not given one of 32 characters.
	static const std::string::size_type CHECKSUM_LENGTH = 32;

private:
	void StartUpdateCheck();
};

} // end of namespace quillo

#endif
