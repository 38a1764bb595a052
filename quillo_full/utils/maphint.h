#ifndef QUILLO_UTILS_MAPHINT_H
#define QUILLO_UTILS_MAPHINT_H

#include <list>
#include <string>

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// What the island map reports to its hints.
enum EMapEvent
{
	MAP_EVENT_NONE = 0,
	MAP_EVENT_SELECT_ISLAND = 1,
	MAP_EVENT_CLICK_ON_BOAT = 2
};

// "event_none", "event_select_island", "event_click_on_boat"; "" for any
// other code.
std::string MapEventToName( int event );
// The code of a name; 0 (event_none) for any other name.
int MapEventFromName( const std::string& name );

// One picture of a map hint ("TutorialPage"): it ends on its map event, or
// after its timeout when useTimeout is set. A page with event_none and no
// timeout stays up as long as the map.
struct MapTutorialPage
{
	// Attributes in name order: "allow_mouseovers", "event_trigger" (the
	// event's name), "image_filename", "timeout" (ms), "use_timeout".
	void Serialize( vorn::CXmlSerializer& xml );

	std::string imageFilename;
	int eventTrigger = MAP_EVENT_NONE;
	unsigned int timeout = 0;
	bool useTimeout = false;
	// Kept with the page; nothing depends on it.
	bool allowMouseovers = false;
};

// An illustrated hint of the island map ("MapHint"): its pages, and when the
// map shows it: when it opens with a level file, at a star count, or both.
struct MapHint
{
	enum
	{
		// Either condition selects the hint.
		OPERATOR_OR = 1,
		// Both are needed.
		OPERATOR_AND = 2
	};

	// Attributes "level_filename", "operator_and_or", "star_amount", then one
	// "TutorialPage" child per page. Reading replaces the pages.
	void Serialize( vorn::CXmlSerializer& xml );

	// File names compare exactly, star counts for equality; any operator
	// other than 1 and 2 never matches.
	bool Matches( const std::string& levelFile, int starCount ) const;

	std::list< MapTutorialPage > pages;
	std::string levelFilename;
	// A hint without "star_amount" asks for 0 stars, and one without
	// "operator_and_or" is never selected: a file that forgets the operator
	// shows nothing rather than a hint at the wrong moment.
	int starAmount = 0;
	int operatorAndOr = 0;
};

} // end of namespace quillo

#endif
