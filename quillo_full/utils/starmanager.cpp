/*
 * Counts the stars a player has collected and the bonus stars earned by whole levels, and
 * remembers the count the island map last showed. Stars sit in a map under ids made from the level
 * file and the star's index; the bonus count is held apart, is not written by Serialize and is
 * worked out from the level list when first asked for. The free functions at the end apply this to
 * the process-wide list.
 */
#include "quillo_full/utils/starmanager.h"

#include <string_view>

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlvaluerange.h"

namespace quillo {

namespace {

// A star is written 1 when collected (CollectStar) and 0 when not.
const vorn::CValueRange< int > STAR_VALUE_RANGE{ 0, 1 };

} // end of anonymous namespace

// The list is borrowed, not owned: it must outlive the manager.
CStarManager::CStarManager( const CQuilloLevelList* levels ) :
	myLevels( levels )
{
}

std::string CStarManager::MakeStarLevel( const std::string& levelFile )
{
	// Only A to Z: the id must not depend on the locale.
	std::string level = levelFile;
	for( char& c : level )
	{
		if( c >= 'A' && c <= 'Z' )
			c = static_cast< char >( c - 'A' + 'a' );
	}
	return level;
}

std::string CStarManager::MakeStarId( const std::string& levelFile, int star )
{
	return MakeStarLevel( levelFile ) + "_s" + vorn::IntToString( star );
}

bool CStarManager::IsListedStar( const std::string& id ) const
{
	if( !myLevels )
		return true;
	// The last "_s" is the mark, because a level's name may hold one too: "levels/my_stage.xml_s2"
	// is cut to "levels/my_stage.xml".
	const std::string::size_type mark = id.rfind( "_s" );
	return mark != std::string::npos && myLevels->HasStarLevel( std::string_view( id ).substr( 0, mark ) );
}

void CStarManager::CollectStar( const std::string& levelFile, int star )
{
	myStars[ MakeStarId( levelFile, star ) ] = 1;
}

bool CStarManager::IsStarCollected( const std::string& levelFile, int star ) const
{
	const auto found = myStars.find( MakeStarId( levelFile, star ) );
	return found != myStars.end() && ( found->second & 0xff ) != 0;
}

bool CStarManager::HasCollectedStars() const
{
	for( const auto& star : myStars )
		if( ( star.second & 0xff ) != 0 )
			return true;
	return false;
}

int CStarManager::GetStarCount( bool recompute )
{
	int collected = 0;
	// The condition adds 1 or 0. With three stars of value 1, one of them on an unlisted level,
	// and 2 bonus stars, the answer is 4.
	for( const auto& star : myStars )
		collected += ( star.second & 0xff ) == 1 && IsListedStar( star.first );
	if( myBonusStars == 0 && recompute )
		UpdateBonusStars();
	return collected + myBonusStars;
}

bool CStarManager::UpdateBonusStars()
{
	const int count = myLevels ? CountBonusStars( *myLevels ) : 0;
	const int old = myBonusStars;
	myBonusStars = count;
	// The stars the map acknowledged before the list was saved held the
	// bonus stars of then: counted now, they are seen already.
	if( myLastSeenLacksBonus )
	{
		// With 10 stars read and 3 bonus stars found at the first count, the last seen count goes
		// from 10 to 13; left at 10, the map would take the 3 for new stars.
		myLastSeenStarCount += count;
		myLastSeenLacksBonus = false;
	}
	if( old < count && old != 0 )
	{
		ExecuteConsoleCommand( "Game::OpenPopUp(popup_newstarbox)" );
		return true;
	}
	return false;
}

void CStarManager::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
	{
		for( const auto& star : myStars )
		{
			xml.StartNode( "StarData" );
			xml.WriteAttribute( "id", vorn::CAnyContainer( star.first ) );
			xml.WriteAttribute( "value", vorn::CAnyContainer( star.second ) );
			xml.EndNode( "StarData" );
		}
		return;
	}

	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	myStars.clear();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "StarData" )
			continue;
		const std::string id = child->HasAttribute( "id" ) ? vorn::AnyToString( child->GetAttribute( "id" ) ) : std::string();
		int value = 0;
		vorn::ReadRangedAttribute( xml, child, "value", value, STAR_VALUE_RANGE );
		myStars.emplace( id, value );
	}
	myLastSeenStarCount = GetStarCount( false );
	// A bonus count that is already known is part of the star count just taken, so nothing may be
	// added for it later.
	myLastSeenLacksBonus = myBonusStars == 0;
}

int GetCollectedStarCount()
{
	return CQuilloLevelList::GetSingleton()->GetStarManager().GetStarCount( true );
}

int GetLastShownStarCount()
{
	return CQuilloLevelList::GetSingleton()->GetStarManager().myLastSeenStarCount;
}

CQuilloLevelList* StoreShownStarCount()
{
	CQuilloLevelList* list = CQuilloLevelList::GetSingleton();
	// Counting may run UpdateBonusStars, which can itself raise the last seen count. The
	// assignment comes after that and stores the full total, so the bonus stars do not go in
	// twice.
	list->GetStarManager().myLastSeenStarCount = GetCollectedStarCount();
	return list;
}

} // end of namespace quillo
