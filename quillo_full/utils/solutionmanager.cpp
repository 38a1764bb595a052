/*
 * Keeps the player's saved solutions as one list of records per level, keyed by the lower-cased
 * level file name, and moves them to and from the store file. Lookups fold the name they are given
 * and search with find, so that asking creates no entry; the questions about kinds share one loop
 * that takes a predicate. Loading goes through Serialize into AddSolution, and records without a
 * level wait in a second list until TakeUnplacedRecord is asked for their playback file.
 */
#include "quillo_full/utils/solutionmanager.h"

#include "quillo_full/utils/solutionkinds.h"
#include "vorn/log.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

const char* const SOLUTION_STORE_FILE = "data/solution_manager.xml";
const char* const SOLUTION_STORE_ROOT = "SolutionManager";

namespace {

const char* const SOLUTION_ELEMENT = "Solution";

} // end of anonymous namespace

// The store is built on the first call, so it is ready even for code that runs during static
// initialisation.
CSolutionManager* CSolutionManager::GetSingleton()
{
	static CSolutionManager store;
	return &store;
}

void CSolutionManager::AddSolution(const std::string& levelFile, CLevelStats stats)
{
	// The store's own reader refuses a record without its level: written,
	// it would come back as damage at every start.
	if( levelFile.empty() )
	{
		vorn::CLog::GetSingleton()->Warning() << "CSolutionManager - the solution " << vorn::ExcerptForLog( stats.myPlaybackFile, 200 )
			<< " names no level, it is not listed" << std::endl;
		return;
	}
	const SolutionMap::iterator level = mySolutions.find( vorn::ToLower( levelFile ) );
	if( level != mySolutions.end() )
	{
		for( CLevelStats& solution : level->second )
		{
			if( solution.myPlaybackFile != stats.myPlaybackFile )
				continue;
			// The solution folder, read after the store, names the level
			// as the solution's own file does; a store of an older game
			// had lower-cased it.
			solution.myLevelFilename = levelFile;
			return;
		}
	}
	stats.myLevelFilename = levelFile;
	// The key is folded while the record keeps its capitals: "Levels/A.xml" is listed under
	// "levels/a.xml". The index operator makes the list for a level's first solution.
	mySolutions[ vorn::ToLower( levelFile ) ].push_back( stats );
}

bool CSolutionManager::HasSolution(const std::string& levelFile, const std::string& playbackFile) const
{
	const SolutionMap::const_iterator level = mySolutions.find( vorn::ToLower( levelFile ) );
	if( level == mySolutions.end() )
		return false;
	for( const CLevelStats& stats : level->second )
	{
		if( stats.myPlaybackFile == playbackFile )
			return true;
	}
	return false;
}

bool CSolutionManager::HasLevel(const std::string& levelFile) const
{
	return mySolutions.find( vorn::ToLower( levelFile ) ) != mySolutions.end();
}

CSolutionManager::SolutionList CSolutionManager::GetLevelSolutions(const std::string& levelFile) const
{
	const SolutionMap::const_iterator level = mySolutions.find( vorn::ToLower( levelFile ) );
	return level == mySolutions.end() ? SolutionList() : level->second;
}

// GetLevelSolutions hands out copies, so marking the caller's record alone would not reach the
// store. The stored record is therefore looked up by level and playback file; when it is not
// found, only the caller's record changes.
void CSolutionManager::SetAwesomeSolution(CLevelStats& stats, bool awesome)
{
	stats.myHasAwesomeSolution = awesome;
	const SolutionMap::iterator level = mySolutions.find( vorn::ToLower( stats.myLevelFilename ) );
	if( level == mySolutions.end() )
		return;
	for( CLevelStats& solution : level->second )
	{
		if( solution.myPlaybackFile == stats.myPlaybackFile )
		{
			solution.myHasAwesomeSolution = awesome;
			return;
		}
	}
}

// The reference stays valid while other levels are added, as map entries do not move, but ends
// with Clear or with a reading Serialize.
CSolutionManager::SolutionList& CSolutionManager::GetSolutions(const std::string& levelFile)
{
	return mySolutions[ vorn::ToLower( levelFile ) ];
}

void CSolutionManager::Clear()
{
	mySolutions.clear();
	myUnplaced.clear();
}

// One matching record is enough, so the search stops at the first.
bool CSolutionManager::HasSolutionOfKind(const std::string& levelFile, bool (*isOfKind)(const CLevelStats&)) const
{
	const SolutionMap::const_iterator level = mySolutions.find( vorn::ToLower( levelFile ) );
	if( level == mySolutions.end() )
		return false;
	for( const CLevelStats& stats : level->second )
	{
		if( isOfKind( stats ) )
			return true;
	}
	return false;
}

bool CSolutionManager::HasSingleObjectSolution(const std::string& levelFile) const
{
	return HasSolutionOfKind( levelFile, IsSingleObjectSolution );
}

bool CSolutionManager::HasNoHingesSolution(const std::string& levelFile) const
{
	return HasSolutionOfKind( levelFile, IsNoHingesSolution );
}

bool CSolutionManager::HasOldSchoolSolution(const std::string& levelFile) const
{
	return HasSolutionOfKind( levelFile, IsOldSchoolSolution );
}

bool CSolutionManager::HasNoRopesSolution(const std::string& levelFile) const
{
	return HasSolutionOfKind( levelFile, IsNoRopesSolution );
}

bool CSolutionManager::HasAwesomeSolution(const std::string& levelFile) const
{
	return HasSolutionOfKind( levelFile, IsAwesomeSolution );
}

void CSolutionManager::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		for( const SolutionMap::value_type& level : mySolutions )
		{
			for( const CLevelStats& stats : level.second )
			{
				// The key is folded for lookup only: on disk the level keeps
				// its own name, capitals and all.
				CLevelStats written( stats );
				// A record put in through GetSolutions may carry no level name. The folded key
				// stands in for it, since reading would refuse a record without one.
				if( written.myLevelFilename.empty() )
					written.myLevelFilename = level.first;
				written.mySerializeFiles = true;
				xml.WriteChildObject( written, SOLUTION_ELEMENT );
			}
		}
		return;
	}

	// Both lists are emptied before the node is checked, so reading without a current node leaves
	// an empty store.
	mySolutions.clear();
	myUnplaced.clear();
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( !node )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( !child || child->GetName() != SOLUTION_ELEMENT )
			continue;
		CLevelStats stats;
		stats.mySerializeFiles = true;
		vorn::XmlNodeToObject( child, stats, xml );
		if( !stats.myLevelFilename.empty() )
		{
			// Records are added in file order, which keeps the list order through a save and a
			// load. A second record with the same level and playback file does not replace the
			// first one's statistics.
			AddSolution( stats.myLevelFilename, stats );
			continue;
		}
		// A record without its level (a store cut inside the name) would
		// carry its marks where no level counts them. The file is damaged
		// and kept; the record waits for the solution file it names.
		xml.NoteBadValue( "LevelFilename", "" );
		if( !stats.myPlaybackFile.empty() )
			myUnplaced.push_back( stats );
	}
}

CLevelStats CSolutionManager::TakeUnplacedRecord(const std::string& playbackFile, const CLevelStats& fromFile)
{
	for( SolutionList::iterator record = myUnplaced.begin(); record != myUnplaced.end(); ++record )
	{
		if( record->myPlaybackFile != playbackFile )
			continue;
		// The copy comes before the erase, which destroys the list's record. Once taken, a record
		// no longer waits, so it is placed only once.
		CLevelStats taken = *record;
		myUnplaced.erase( record );
		return taken;
	}
	return fromFile;
}

bool CSolutionManager::LoadFromFile(const std::string& fileName, bool mayBeMissing)
{
	return vorn::LoadPlayerFile( *this, fileName, SOLUTION_STORE_ROOT, mayBeMissing ? vorn::XML_LOAD_MAY_BE_MISSING : vorn::XML_LOAD_WHOLE );
}

bool CSolutionManager::SaveToFile(const std::string& fileName) const
{
	return vorn::SaveObjectToXmlFile( *this, fileName, SOLUTION_STORE_ROOT );
}

} // end of namespace quillo
