/*
 * Reads and writes the map's illustrated hints and decides whether one suits a level file and star
 * count. A hint handles its own attributes and hands each page to the page's Serialize, which
 * stores the event trigger by name rather than by number. When reading, an attribute that is
 * absent leaves its field as it was, so the defaults of a fresh object fill the gaps.
 */
#include "quillo_full/utils/maphint.h"

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// The index is the event's code: the order must follow EMapEvent, and EVENT_COUNT must grow with
// the table, or the lookups below miss a name or run past the end.
const char* const EVENT_NAMES[] = { "event_none", "event_select_island", "event_click_on_boat" };
const int EVENT_COUNT = 3;

// Reads an attribute when the current node has it.
const vorn::CAnyContainer* Attribute( vorn::CXmlSerializer& xml, const char* name )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	// Null tells the caller to keep the field's present value.
	if( node == nullptr || !node->HasAttribute( name ) )
		return nullptr;
	return &node->GetAttribute( name );
}

} // end of anonymous namespace

std::string MapEventToName( int event )
{
	// Codes such as -1 or 3 would index outside the table.
	if( event < 0 || event >= EVENT_COUNT )
		return "";
	return EVENT_NAMES[ event ];
}

int MapEventFromName( const std::string& name )
{
	for( int event = 0; event < EVENT_COUNT; ++event )
		if( name == EVENT_NAMES[ event ] )
			return event;
	// A misspelt trigger in a file thus becomes event_none without any message.
	return MAP_EVENT_NONE;
}

void MapTutorialPage::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.GetCurrentNode() == nullptr )
		return;
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "allow_mouseovers", vorn::CAnyContainer( allowMouseovers ) );
		xml.WriteAttribute( "event_trigger", vorn::CAnyContainer( MapEventToName( eventTrigger ) ) );
		xml.WriteAttribute( "image_filename", vorn::CAnyContainer( imageFilename ) );
		xml.WriteAttribute( "timeout", vorn::CAnyContainer( timeout ) );
		xml.WriteAttribute( "use_timeout", vorn::CAnyContainer( useTimeout ) );
		return;
	}
	if( const vorn::CAnyContainer* value = Attribute( xml, "allow_mouseovers" ) )
		allowMouseovers = vorn::CAnyContainerToBool( *value );
	if( const vorn::CAnyContainer* value = Attribute( xml, "event_trigger" ) )
		eventTrigger = MapEventFromName( value->ToString() );
	if( const vorn::CAnyContainer* value = Attribute( xml, "image_filename" ) )
		imageFilename = value->ToString();
	if( const vorn::CAnyContainer* value = Attribute( xml, "timeout" ) )
		timeout = vorn::CAnyContainerToUInt( *value );
	if( const vorn::CAnyContainer* value = Attribute( xml, "use_timeout" ) )
		useTimeout = vorn::CAnyContainerToBool( *value );
}

void MapHint::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "level_filename", vorn::CAnyContainer( levelFilename ) );
		xml.WriteAttribute( "operator_and_or", vorn::CAnyContainer( operatorAndOr ) );
		xml.WriteAttribute( "star_amount", vorn::CAnyContainer( starAmount ) );
		for( const MapTutorialPage& page : pages )
			xml.WriteChildObject( page, "TutorialPage" );
		return;
	}
	if( const vorn::CAnyContainer* value = Attribute( xml, "level_filename" ) )
		levelFilename = value->ToString();
	if( const vorn::CAnyContainer* value = Attribute( xml, "operator_and_or" ) )
		operatorAndOr = vorn::CAnyContainerToInt( *value );
	if( const vorn::CAnyContainer* value = Attribute( xml, "star_amount" ) )
		starAmount = vorn::CAnyContainerToInt( *value );
	// Unlike the attributes, the pages do not survive a read that lacks them: an element without
	// "TutorialPage" children leaves the hint with none.
	pages.clear();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "TutorialPage" )
			continue;
		MapTutorialPage page;
		vorn::XmlNodeToObject( child, page );
		pages.push_back( page );
	}
}

// Stars are tested for equality, not as a minimum: an OR hint with starAmount 10 matches any level
// at exactly 10 stars, but at 11 only its own level. An OR hint that leaves out "star_amount"
// keeps 0 and matches any level at 0 stars.
bool MapHint::Matches( const std::string& levelFile, int starCount ) const
{
	const bool level = levelFilename == levelFile;
	const bool stars = starAmount == starCount;
	if( operatorAndOr == OPERATOR_OR )
		return level || stars;
	if( operatorAndOr == OPERATOR_AND )
		return level && stars;
	return false;
}

} // end of namespace quillo
