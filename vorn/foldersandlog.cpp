#include "vorn/foldersandlog.h"

#include <cstdlib>

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/foreignfolders.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/userpath.h"

namespace vorn {
namespace {

// The OpenGL driver keeps the shaders it compiled in the per-user cache
// folder ($XDG_CACHE_HOME, which a start that keeps the player's
// environment shares with the player's home), and makes that folder when it
// is missing: a start as root would leave folders and files of root's in
// the player's home. The driver reads its switch when the window's context
// is made, long after this; the name before it is that of older drivers.
void SwitchOffLibraryCaches()
{
	setenv( "MESA_SHADER_CACHE_DISABLE", "true", 1 );
	setenv( "MESA_GLSL_CACHE_DISABLE", "true", 1 );
}

} // end of anonymous namespace

void LockUserFoldersAndStartLog()
{
	// Before anything is read or made there: folders on a way another user
	// may change are not this start's to use, and it says so and ends.
	userpath::CFinding finding;
	if( !userfolders::CheckTheWay( finding ) )
	{
		userfolderlock::CHold refused;
		refused.hold = userfolderlock::HOLD_REFUSED;
		refused.refusal = finding;
		SwitchOffLibraryCaches();
		StartLogWith( refused );
		CLog::GetSingleton()->Error() << userpath::Describe( finding ) << std::endl;
		return;
	}
	const userfolderlock::CHold* hold = &userfolderlock::TakeForProcess();
	// Nothing a running copy may use is touched: only the copy that holds
	// the folders, or one that knows that nobody does, renews what another
	// user's start left in them. The log's own folder renewed, the lock is
	// taken anew in it.
	if( hold->hold != userfolderlock::HOLD_OTHER_COPY )
	{
		const std::string lockFolder = CFileSystemUtils::GetDirectory( hold->path );
		for( const foreignfolders::CRenewed& renewed : foreignfolders::RenewAtStart() )
		{
			if( renewed.folder == lockFolder || CFileSystemUtils::IsBelowFolder( lockFolder, renewed.folder ) )
			{
				hold = &userfolderlock::TakeAgainForProcess();
				break;
			}
		}
	}
	StartLogWith( *hold );
}

void StartLogWith( const userfolderlock::CHold& hold )
{
	CLog::GetSingleton()->Start( hold.hold == userfolderlock::HOLD_OTHER_COPY || hold.hold == userfolderlock::HOLD_REFUSED );
	userfolders::SetHold( hold );
}

} // end of namespace vorn
