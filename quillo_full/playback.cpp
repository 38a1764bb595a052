/*
 * Holds the two installed maker functions and calls them on demand.
 */
#include "quillo_full/playback.h"

namespace quillo {

namespace {

// Constant initialisation sets these before any constructor runs, so makers installed during
// static initialisation are not overwritten.
PlaybackRecorderMaker recorderMaker = nullptr;
PlaybackPlayerMaker playerMaker = nullptr;

} // end of anonymous namespace

void SetPlaybackMakers(PlaybackRecorderMaker recorder, PlaybackPlayerMaker player)
{
	recorderMaker = recorder;
	playerMaker = player;
}

IPlayback* MakePlaybackRecorder()
{
	return recorderMaker ? recorderMaker() : nullptr;
}

IPlayback* MakePlaybackPlayer(const std::string& file)
{
	return playerMaker ? playerMaker( file ) : nullptr;
}

} // end of namespace quillo
