#include "quillo_full/utils/quillolevellist.h"

#include <algorithm>
#include <unordered_map>

#include "quillo_full/utils/solutionmanager.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlvaluerange.h"

namespace quillo {

const char* const DEFAULT_LEVEL_LIST_FILE = "data/level_list.xml";
const char* const PLAYER_LEVEL_LIST_FILE = "data/player_level_list.xml";

namespace {

const char* const ROOT_NAME = "LevelList";
// Positions in list files run from 1 to the last; 0 is the placeholder.
const int MAX_POSITION = 9999;

// The ranges of the list file's numbers, as the game writes them. The
// versions run up to the one this program writes; a list of at most
// MAX_POSITION levels has no more islands than that, 0 being none.
const vorn::CValueRange< int > VERSION_RANGE{ 1, CQuilloLevelList::CURRENT_VERSION };
const vorn::CValueRange< int > POSITION_RANGE{ 0, MAX_POSITION };
const vorn::CValueRange< int > ISLAND_RANGE{ 0, MAX_POSITION };

std::string TextAttribute( const vorn::CXmlNode* node, const char* name )
{
	return vorn::AnyToString( node->GetAttribute( name ) );
}

// The completed flag and the island of a "Level" over the entry's. A
// missing one is the default; one that does not read or lies out of its
// range leaves the entry's own (and is noted), so that it takes none of the
// entry's other values with it.
void ReadProgressValues( vorn::CXmlSerializer& xml, const vorn::CXmlNode* level, LevelListEntry& entry )
{
	const LevelListEntry defaults;
	if( !xml.ReadCheckedAttribute( level, "completed", entry.completed ) && !level->HasAttribute( "completed" ) )
		entry.completed = defaults.completed;
	if( !vorn::ReadRangedAttribute( xml, level, "island_id", entry.island_id, ISLAND_RANGE ) && !level->HasAttribute( "island_id" ) )
		entry.island_id = defaults.island_id;
}

// A "Level" of the current version replaces the entry whole. Where a value
// of it is damaged, the entry's own stands in when it is of the same level,
// else the default.
void ReadLevel( vorn::CXmlSerializer& xml, const vorn::CXmlNode* level, LevelListEntry& entry )
{
	const std::string filename = TextAttribute( level, "filename" );
	if( entry.filename != filename )
	{
		entry = LevelListEntry();
		entry.filename = filename;
	}
	entry.level_name = level->HasAttribute( "level_name" ) ? TextAttribute( level, "level_name" ) : std::string();
	ReadProgressValues( xml, level, entry );
}

// What growing the list to a later position puts in between.
bool IsBlank( const LevelListEntry& entry )
{
	return entry.filename.empty() && entry.level_name.empty() && !entry.completed && entry.island_id == 0;
}

} // end of anonymous namespace

CQuilloLevelList::CQuilloLevelList() :
	myStarManager( this )
{
	Load( DEFAULT_LEVEL_LIST_FILE );
	myDefaultCount = GetLevelCount();
	// A first start has no list of the player's yet: nothing to read, and
	// nothing to report. The list is reached once, by its read.
	Load( vorn::CFileSystemUtils::GetAppDataFile( PLAYER_LEVEL_LIST_FILE ), true );
}

CQuilloLevelList::~CQuilloLevelList()
{
	Save();
}

std::string CQuilloLevelList::GetLevelFile( int index ) const
{
	if( index < 0 || index >= GetLevelCount() )
		return std::string();
	return myLevels[ index ].filename;
}

bool CQuilloLevelList::IsLevelCompleted( int index ) const
{
	return index >= 0 && index < GetLevelCount() && myLevels[ index ].completed;
}

bool CQuilloLevelList::IsLevelFileCompleted( const std::string& file ) const
{
	for( const LevelListEntry& entry : myLevels )
	{
		if( entry.filename == file )
			return entry.completed;
	}
	return false;
}

std::string CQuilloLevelList::GetLevelName( const std::string& file ) const
{
	for( const LevelListEntry& entry : myLevels )
	{
		if( entry.filename == file )
			return entry.level_name.empty() ? file : entry.level_name;
	}
	return std::string();
}

bool CQuilloLevelList::HasLevel( const std::string& file ) const
{
	for( const LevelListEntry& entry : myLevels )
	{
		if( entry.filename == file )
			return true;
	}
	return false;
}

bool CQuilloLevelList::HasStarLevel( std::string_view starLevel ) const
{
	if( !myStarLevelsKnown )
	{
		myStarLevels.clear();
		for( const LevelListEntry& entry : myLevels )
			myStarLevels.insert( CStarManager::MakeStarLevel( entry.filename ) );
		myStarLevelsKnown = true;
	}
	return myStarLevels.find( starLevel ) != myStarLevels.end();
}

void CQuilloLevelList::SetCurrentLevel( const std::string& file )
{
	for( int i = 0; i < GetLevelCount(); ++i )
	{
		if( myLevels[ i ].filename == file )
		{
			myCurrentLevel = i;
			return;
		}
	}
	// A level of the player's own, or one dropped or downloaded: finishing
	// it completes no level of the list.
	myCurrentLevel = NO_CURRENT_LEVEL;
}

LevelListEntry* CQuilloLevelList::FindEntry( const std::string& file )
{
	for( LevelListEntry& entry : myLevels )
	{
		if( entry.filename == file )
			return &entry;
	}
	return nullptr;
}

void CQuilloLevelList::SetLevelCompleted( const std::string& file, bool completed )
{
	if( LevelListEntry* entry = FindEntry( file ) )
		entry->completed = completed;
}

void CQuilloLevelList::SetLevelIsland( const std::string& file, int island )
{
	LevelListEntry* entry = FindEntry( file );
	if( !entry )
		return;
	// Written, an island past the list file's range would come back as
	// damage at the next start.
	if( !ISLAND_RANGE.Holds( island ) )
	{
		vorn::CLog::GetSingleton()->Warning() << "CQuilloLevelList - island " << island << " of " << vorn::ExcerptForLog( file, 200 )
			<< " is none the list keeps, the level stays on island " << entry->island_id << std::endl;
		return;
	}
	entry->island_id = island;
}

int CQuilloLevelList::CountLevelsOnIsland( int island ) const
{
	int count = 0;
	for( const LevelListEntry& entry : myLevels )
		count += entry.island_id == island && !entry.filename.empty();
	return count;
}

int CQuilloLevelList::CountCompletedLevelsOnIsland( int island ) const
{
	int count = 0;
	for( const LevelListEntry& entry : myLevels )
		count += entry.island_id == island && !entry.filename.empty() && entry.completed;
	return count;
}

void CQuilloLevelList::AddLevel( const std::string& file )
{
	for( const LevelListEntry& entry : myLevels )
	{
		if( entry.filename == file )
			return;
	}
	LevelListEntry entry;
	entry.filename = file;
	myLevels.push_back( entry );
	myStarLevelsKnown = false;
}

std::string CQuilloLevelList::CompleteCurrentLevel()
{
	if( myCurrentLevel >= 0 && myCurrentLevel < GetLevelCount() )
	{
		myLevels[ myCurrentLevel ].completed = true;
		++myCurrentLevel;
	}
	Save();
	return GetLevelFile( myCurrentLevel );
}

int CQuilloLevelList::CompleteAllLevels()
{
	for( LevelListEntry& entry : myLevels )
	{
		entry.completed = true;
		for( int star = 0; star < 5; ++star )
			myStarManager.CollectStar( entry.filename, star );
	}
	return GetLevelCount();
}

void CQuilloLevelList::ResetProgress()
{
	for( LevelListEntry& entry : myLevels )
		entry.completed = false;
	myStarManager.ClearStars();
}

bool CQuilloLevelList::HasProgress() const
{
	for( const LevelListEntry& entry : myLevels )
		if( entry.completed )
			return true;
	return myStarManager.HasCollectedStars();
}

bool CQuilloLevelList::Load( const std::string& file, bool mayBeMissing )
{
	// A list cut off by a crash still holds the levels and stars written
	// before the cut: they are the player's, and the file itself is kept
	// beside when the list is next saved.
	return vorn::LoadPlayerFile( *this, file, ROOT_NAME, mayBeMissing ? vorn::XML_LOAD_MAY_BE_MISSING : vorn::XML_LOAD_WHOLE );
}

bool CQuilloLevelList::SaveTo( const std::string& file ) const
{
	return vorn::SaveObjectToXmlFile( *this, file, ROOT_NAME );
}

bool CQuilloLevelList::Save() const
{
	const std::string path = vorn::CFileSystemUtils::GetAppDataPath( PLAYER_LEVEL_LIST_FILE );
	return !path.empty() && SaveTo( path );
}

void CQuilloLevelList::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "show_map", vorn::CAnyContainer( myShowMap ) );
		xml.WriteAttribute( "version", vorn::CAnyContainer( myVersion ) );
		xml.WriteChildValue( myLastPlayedLevel, "LastPlayedLevel" );
		for( int i = 0; i < GetLevelCount(); ++i )
		{
			const LevelListEntry& entry = myLevels[ i ];
			if( i >= myDefaultCount && i < GetLevelCount() - 1 && IsBlank( entry ) )
				continue;
			xml.StartNode( "Level" );
			xml.WriteAttribute( "completed", vorn::CAnyContainer( entry.completed ) );
			xml.WriteAttribute( "filename", vorn::CAnyContainer( entry.filename ) );
			xml.WriteAttribute( "island_id", vorn::CAnyContainer( entry.island_id ) );
			xml.WriteAttribute( "level_name", vorn::CAnyContainer( entry.level_name ) );
			xml.WriteAttribute( "position", vorn::CAnyContainer( i ) );
			xml.EndNode( "Level" );
		}
		xml.WriteChildObject( myStarManager, "StarManager" );
		return;
	}

	const vorn::CXmlNode* root = xml.GetCurrentNode();
	if( root == nullptr )
		return;
	int version = myVersion;
	vorn::ReadRangedAttribute( xml, root, "version", version, VERSION_RANGE );
	xml.ReadCheckedAttribute( root, "show_map", myShowMap );
	if( xml.HasChild( "LastPlayedLevel" ) )
		xml.ReadChildValue( myLastPlayedLevel, "LastPlayedLevel" );

	// Entries whose position is damaged: placed after the others, so that
	// no entry of the file at its own position takes their place.
	std::vector< const vorn::CXmlNode* > unplaced;
	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* child = root->GetChild( i );
		if( child == nullptr || child->GetName() != "Level" )
			continue;
		if( !child->HasAttribute( "position" ) || !child->HasAttribute( "filename" ) )
			continue;
		const std::string filename = TextAttribute( child, "filename" );

		if( version < myVersion )
		{
			// An older file lends its progress by file name only.
			LevelListEntry* entry = FindEntry( filename );
			LevelListEntry dropped;
			ReadProgressValues( xml, child, entry != nullptr ? *entry : dropped );
			continue;
		}

		int position = 0;
		if( !vorn::ReadRangedAttribute( xml, child, "position", position, POSITION_RANGE ) )
		{
			unplaced.push_back( child );
			continue;
		}
		// The writer puts the placeholder at 0, with what it holds: an
		// island the map gave to an entry of no level, the completed flag
		// of the cheat of every star. It reads back as it was written; a
		// level named there is none of the list's, its values only checked.
		if( position == 0 && !filename.empty() )
		{
			LevelListEntry ignored;
			ReadLevel( xml, child, ignored );
			continue;
		}
		if( position >= GetLevelCount() )
			myLevels.resize( static_cast< std::size_t >( position ) + 1 );
		ReadLevel( xml, child, myLevels[ position ] );
	}

	// Only the position is lost: the entry goes to the first level of its
	// file name, or past the last entry while positions are left, when the
	// list has no such level. One without a file name holds nothing to
	// place: its values are only checked. The levels are looked up by name,
	// as a damaged file may hold many such entries.
	std::unordered_map< std::string, std::size_t > byName;
	for( std::size_t i = 0; !unplaced.empty() && i < myLevels.size(); ++i )
		byName.emplace( myLevels[ i ].filename, i );
	for( const vorn::CXmlNode* child : unplaced )
	{
		const std::string filename = TextAttribute( child, "filename" );
		LevelListEntry nothing;
		LevelListEntry* entry = &nothing;
		const auto found = filename.empty() ? byName.end() : byName.find( filename );
		if( found != byName.end() )
			entry = &myLevels[ found->second ];
		else if( !filename.empty() && myLevels.size() <= static_cast< std::size_t >( MAX_POSITION ) )
		{
			// Index 0 is the placeholder, never a level.
			myLevels.resize( std::max< std::size_t >( myLevels.size(), 1 ) + 1 );
			byName.emplace( filename, myLevels.size() - 1 );
			entry = &myLevels.back();
		}
		ReadLevel( xml, child, *entry );
	}

	if( xml.HasChild( "StarManager" ) )
		xml.ReadChildObject( myStarManager, "StarManager" );
	myVersion = version;
	myStarLevelsKnown = false;
}

int CountIslandLevels( int island )
{
	return CQuilloLevelList::GetSingleton()->CountLevelsOnIsland( island );
}

bool HasAllSolutionKinds( const std::string& levelFile )
{
	const CSolutionManager* store = CSolutionManager::GetSingleton();
	return store->HasSingleObjectSolution( levelFile ) && store->HasOldSchoolSolution( levelFile )
		&& store->HasAwesomeSolution( levelFile );
}

int CountBonusStars( const CQuilloLevelList& levels )
{
	int count = 0;
	for( const LevelListEntry& entry : levels.GetLevels() )
		count += entry.completed && HasAllSolutionKinds( entry.filename );
	return count;
}

int CountBonusStars()
{
	return CountBonusStars( *CQuilloLevelList::GetSingleton() );
}

int CountBonusStarsOnIsland( int island )
{
	int count = 0;
	for( const LevelListEntry& entry : CQuilloLevelList::GetSingleton()->GetLevels() )
		count += entry.island_id == island && !entry.filename.empty() && HasAllSolutionKinds( entry.filename );
	return count;
}

} // end of namespace quillo
