#ifndef QUILLO_WEBINTERFACE_H
#define QUILLO_WEBINTERFACE_H

#include <string>

#include "vorn/designpatterns/singleton/singleton.h"

namespace quillo {

// The game's side of the level-sharing service: the pop-ups, the menus and
// the manager call it; it checks their input, starts the requests of the web
// API and turns their results into pop-ups. Until the requests are wired
// here, every request that needs the service says so in the log and offers
// to play offline.
class CWebInterface : public vorn::CSingleton< CWebInterface >
{
public:
	// Plays a shared level by its web id; an id that is not one is refused
	// with a log line.
	void DownloadAndPlayLevel( const std::string& levelId );
	void AutoLogin();
	void OpenUploadPopUp( const std::string& levelFile );

private:
	void Offline( const char* request );
};

} // end of namespace quillo

#endif
