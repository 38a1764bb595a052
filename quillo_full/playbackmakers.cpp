// The gameplay object and the script commands make recorders and players
// through the makers of playback.h; linking this library installs them.

#include "quillo_full/playbackplayer.h"
#include "quillo_full/playbackrecorder.h"
#include "vorn/log.h"

namespace quillo {

namespace {

IPlayback* MakeRecorder()
{
	return new CPlaybackRecorder;
}

IPlayback* MakePlayer(const std::string& file)
{
	CPlaybackPlayer* player = new CPlaybackPlayer;
	player->Load( file );
	if( player->GetActions().empty() && player->GetLevelText().empty() )
	{
		vorn::CLog::GetSingleton()->Warning() << "No solution to play in: " << file << std::endl;
		delete player;
		return nullptr;
	}
	return player;
}

struct CPlaybackMakersInstaller
{
	CPlaybackMakersInstaller() { SetPlaybackMakers( MakeRecorder, MakePlayer ); }
};

const CPlaybackMakersInstaller installer;

} // end of anonymous namespace

} // end of namespace quillo
