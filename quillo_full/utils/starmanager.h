#ifndef QUILLO_UTILS_STARMANAGER_H
#define QUILLO_UTILS_STARMANAGER_H

#include <map>
#include <string>

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CQuilloLevelList;

// The stars of the player's progress: every star collected in a level,
// under its star id, and the bonus stars earned by levels solved in all
// three rated ways. It lives in the level list, which saves it as
// "StarManager" with one "StarData" (id, value) per star.
class CStarManager
{
public:
	// The level list whose levels earn the bonus stars; null counts none.
	explicit CStarManager( const CQuilloLevelList* levels = nullptr );

	// The level file with every letter A to Z lower-cased, "_s" and the
	// star's index in decimal: ("Levels/A.xml", 2) gives "levels/a.xml_s2".
	static std::string MakeStarId( const std::string& levelFile, int star );
	// The part of the ids that names the level: "levels/a.xml".
	static std::string MakeStarLevel( const std::string& levelFile );

	// Marks the star collected (its value becomes 1).
	void CollectStar( const std::string& levelFile, int star );
	// Whether the star is stored with a value whose lowest 8 bits are not 0.
	bool IsStarCollected( const std::string& levelFile, int star ) const;

	// The stars whose value's lowest 8 bits are 1, plus the bonus stars.
	// Only stars of the list's levels count: a level of the player's own
	// unlocks no island. While the bonus count is 0 (also: not counted yet)
	// and recompute is true, the bonus stars are counted first.
	int GetStarCount( bool recompute );

	// Counts the bonus stars again. When the count rose from a count other
	// than 0, the new-star box opens and the answer is true; a rise from 0
	// (the first count) opens nothing.
	bool UpdateBonusStars();
	int GetBonusStarCount() const { return myBonusStars; }

	// The star count the island map last acknowledged; the map reads and
	// sets it to play the unlocking of islands.
	int myLastSeenStarCount = 0;

	// Whether any star stored is collected, of the list's levels or not.
	bool HasCollectedStars() const;

	// Forgets every star; the bonus and last seen counts stay.
	void ClearStars() { myStars.clear(); }

	// Writing: one "StarData" per star in ascending id order. Reading
	// replaces the stars (the first of two equal ids counts) and sets the
	// last seen count to the star count without recounting; the bonus stars
	// join it when they are first counted. A value other than 0 or 1 is
	// refused (vorn::CXmlSerializer::NoteBadValue) and its star stands as
	// not collected; a star of a level not on the list is kept as it is.
	void Serialize( vorn::CXmlSerializer& xml );

private:
	// Whether the star of that id is of a level of the list (any is without
	// a list).
	bool IsListedStar( const std::string& id ) const;

	const CQuilloLevelList* myLevels;
	std::map< std::string, int > myStars;
	int myBonusStars = 0;
	// The last seen count was read before the bonus stars were counted.
	bool myLastSeenLacksBonus = false;
};

// The player's stars as the island map counts them, on the process-wide
// level list.

// Collected and bonus stars (the bonus stars counted first while unknown).
int GetCollectedStarCount();
// The star count the map last showed its unlocks for.
int GetLastShownStarCount();
// Takes the current star count as shown, so that no island unlock plays
// again for it; answers the level list, for saving.
CQuilloLevelList* StoreShownStarCount();

} // end of namespace quillo

#endif
