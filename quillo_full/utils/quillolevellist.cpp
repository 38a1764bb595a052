#include "quillo_full/utils/quillolevellist.h"

#include "quillo_full/utils/solutionmanager.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

const char* const DEFAULT_LEVEL_LIST_FILE = "data/level_list.xml";
const char* const PLAYER_LEVEL_LIST_FILE = "data/player_level_list.xml";

namespace {

const char* const ROOT_NAME = "LevelList";
// Positions in list files run from 1 to this.
const int MAX_POSITION = 9999;

std::string TextAttribute( const vorn::CXmlNode* node, const char* name )
{
	return vorn::AnyToString( node->GetAttribute( name ) );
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
	// nothing to report.
	const std::string player = vorn::CFileSystemUtils::GetAppDataFileIfExists( PLAYER_LEVEL_LIST_FILE );
	if( vorn::userfolders::IsRegularFile( player ) )
		Load( player );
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

void CQuilloLevelList::SetLevelCompleted( const std::string& file, bool completed )
{
	for( LevelListEntry& entry : myLevels )
	{
		if( entry.filename == file )
		{
			entry.completed = completed;
			return;
		}
	}
}

void CQuilloLevelList::SetLevelIsland( const std::string& file, int island )
{
	for( LevelListEntry& entry : myLevels )
	{
		if( entry.filename == file )
		{
			entry.island_id = island;
			return;
		}
	}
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

bool CQuilloLevelList::Load( const std::string& file )
{
	// A list cut off by a crash still holds the levels and stars written
	// before the cut: they are the player's, and the file itself is kept
	// beside when the list is next saved.
	return vorn::LoadPlayerFile( *this, file, ROOT_NAME );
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
	xml.ReadCheckedAttribute( root, "version", version );
	xml.ReadCheckedAttribute( root, "show_map", myShowMap );
	if( xml.HasChild( "LastPlayedLevel" ) )
		xml.ReadChildValue( myLastPlayedLevel, "LastPlayedLevel" );

	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* child = root->GetChild( i );
		if( child == nullptr || child->GetName() != "Level" )
			continue;
		if( !child->HasAttribute( "position" ) || !child->HasAttribute( "filename" ) )
			continue;
		LevelListEntry read;
		read.filename = TextAttribute( child, "filename" );
		read.level_name = child->HasAttribute( "level_name" ) ? TextAttribute( child, "level_name" ) : std::string();
		xml.ReadCheckedAttribute( child, "completed", read.completed );
		xml.ReadCheckedAttribute( child, "island_id", read.island_id );

		if( version < myVersion )
		{
			// An older file lends its progress by file name only.
			for( LevelListEntry& entry : myLevels )
			{
				if( entry.filename == read.filename )
				{
					entry.completed = read.completed;
					entry.island_id = read.island_id;
					break;
				}
			}
			continue;
		}

		int position = 0;
		if( !xml.ReadCheckedAttribute( child, "position", position ) )
			continue;
		// The writer puts the placeholder at 0 and nothing past the last
		// position.
		if( position < 0 || position > MAX_POSITION )
		{
			xml.NoteBadValue( "position", TextAttribute( child, "position" ) );
			continue;
		}
		if( position == 0 )
			continue;
		if( position >= GetLevelCount() )
			myLevels.resize( static_cast< std::size_t >( position ) + 1 );
		myLevels[ position ] = read;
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
