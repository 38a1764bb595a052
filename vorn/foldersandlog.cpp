#include "vorn/foldersandlog.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"

namespace vorn {

void LockUserFoldersAndStartLog()
{
	const userfolderlock::CHold& hold = userfolderlock::TakeForProcess();
	CLog::GetSingleton()->Start( hold.hold == userfolderlock::HOLD_OTHER_COPY );
	userfolders::SetHold( hold );
}

} // end of namespace vorn
