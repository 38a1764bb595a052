#include "quillo_full/utils/levelstats.h"

#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

void CLevelStats::Reset()
{
	myTime = 0;
	myDrawnObjects = 0;
	myDrawnRopes = 0;
	myClickedBall = 0;
	myDrawnPins = 0;
	myDrawingUnderTheBall = 0;
	myErasedObjects = 0;
	myHasAwesomeSolution = false;
	myVersion = "1.0.0";
	myPlaybackFile.clear();
	mySerializeFiles = false;
}

CLevelStats& CLevelStats::GetSingleton()
{
	static CLevelStats record;
	return record;
}

namespace {

// The attribute's text as the field's type; a missing attribute leaves the
// field, and so does one that does not read whole as such a number, or is
// a count below zero, which the game never writes: either is refused as a
// bad value of the file.
template< class T >
void SerializeCount(vorn::CXmlSerializer& xml, T& value, const char* name)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( name, vorn::CAnyContainer( value ) );
		return;
	}
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	T read = value;
	if( !xml.ReadCheckedAttribute( node, name, read ) )
		return;
	if( read < T() )
	{
		xml.NoteBadValue( name, vorn::AnyToString( node->GetAttribute( name ) ) );
		return;
	}
	value = read;
}

void SerializeText(vorn::CXmlSerializer& xml, std::string& text, const char* name)
{
	if( xml.IsWriting() )
		xml.WriteChildValue( text, name );
	else if( xml.HasChild( name ) )
		xml.ReadChildValue( text, name );
}

} // end of anonymous namespace

void CLevelStats::Serialize(vorn::CXmlSerializer& xml)
{
	SerializeCount( xml, myTime, "time" );
	SerializeCount( xml, myDrawnObjects, "drawn_objects" );
	SerializeCount( xml, myDrawnRopes, "drawn_ropes" );
	SerializeCount( xml, myClickedBall, "clicked_ball" );
	SerializeCount( xml, myDrawnPins, "drawn_pins" );
	SerializeCount( xml, myDrawingUnderTheBall, "drawing_under_the_ball" );
	SerializeCount( xml, myErasedObjects, "erased_objects" );
	SerializeCount( xml, myHasAwesomeSolution, "has_awesome_solution" );
	if( !mySerializeFiles )
		return;
	SerializeText( xml, myLevelFilename, "LevelFilename" );
	SerializeText( xml, myPlaybackFile, "PlaybackFile" );
	std::string version = myVersion;
	SerializeText( xml, version, "Version" );
	if( xml.IsReading() && version != myVersion )
	{
		if( IsVersionText( version ) )
			myVersion = version;
		else
			xml.NoteBadValue( "Version", version );
	}
}

bool IsVersionText(const std::string& text)
{
	if( text.empty() )
		return false;
	for( char c : text )
	{
		if( !( ( c >= '0' && c <= '9' ) || c == '.' ) )
			return false;
	}
	return true;
}

void ReadLevelStatsXml(const vorn::CXmlNode* element, CLevelStats& stats)
{
	// Reading leaves the node as it is.
	vorn::XmlNodeToObject( const_cast< vorn::CXmlNode* >( element ), stats );
}

void AddLevelStatsElement(vorn::CXmlSerializer& xml, const std::string& name, const CLevelStats& stats)
{
	xml.WriteChildObject( stats, name );
}

} // end of namespace quillo
