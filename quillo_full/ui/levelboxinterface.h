#ifndef QUILLO_UI_LEVELBOXINTERFACE_H
#define QUILLO_UI_LEVELBOXINTERFACE_H

#include <string>

namespace quillo {

// What a level's solutions window asks of the island view it was opened
// from: play the level or one of its solutions, refresh the level's badges
// when a solution changed, and recount the stars.
class ILevelBoxInterface
{
public:
	virtual void LoadLevel( const std::string& levelFile ) = 0;
	virtual void PlayPlayback( const std::string& playbackFile, const std::string& levelFile ) = 0;
	virtual void UpdateLevelFlag( const std::string& levelFile ) = 0;
	virtual void RefreshStarCount() = 0;

protected:
	~ILevelBoxInterface() {}
};

} // end of namespace quillo

#endif
