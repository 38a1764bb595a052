// A start that cannot see whether a copy of the game holds the per-user
// folders, as in a sandbox with a PID namespace of its own beside a copy
// started as another user whose lock file only that user may open: it takes
// the hold as such a start sees it, starts the log with it, logs a line and
// tries to save the player's progress. It answers 0 when it found the holder
// unknown and saved nothing.
#include "tests/vorn/testenvironment.h"
#include "vorn/foldersandlog.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"

int main( int, char** argv )
{
	vorn::test::TakeTheTestEnvironment( argv );
	vorn::userfolderlock::CFileLock lock;
	const vorn::userfolderlock::CHold hold = vorn::userfolderlock::TakeOrRenew( lock, vorn::userfolderlock::LockPath(), false );
	vorn::StartLogWith( hold );
	vorn::CLog::GetSingleton()->Print( "A line of the start that cannot see the holder\n" );
	const bool saved = vorn::userfolders::ReplaceFile(
		vorn::CFileSystemUtils::GetAppDataPath( "data/player_level_list.xml" ), "the second start's progress" );
	return hold.holderUnknown && !saved ? 0 : 1;
}
