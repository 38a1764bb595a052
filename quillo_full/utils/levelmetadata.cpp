/*
 * Moves a level's descriptive record to and from the serializer's current element: the two flags
 * as attributes, the six texts as child elements. Both helpers take the direction from the
 * serializer, so the one Serialize covers loading and saving under the same names.
 */
#include "quillo_full/utils/levelmetadata.h"

#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

void SerializeText(vorn::CXmlSerializer& xml, std::string& text, const std::string& name)
{
	if( xml.IsWriting() )
		xml.WriteChildValue( text, name );
	else if( xml.HasChild( name ) )
		xml.ReadChildValue( text, name );
}

void SerializeFlag(vorn::CXmlSerializer& xml, bool& flag, const std::string& name)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( name, vorn::CAnyContainer( flag ) );
		return;
	}
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	// An element without the attribute leaves the flag alone.
	if( node && node->HasAttribute( name ) )
		flag = vorn::CAnyContainerToBool( node->GetAttribute( name ) );
}

} // end of anonymous namespace

CLevelMetadata::CLevelMetadata()
{
	// The two bools have no initialisers in the class; without this call they would start with
	// indeterminate values.
	Clear();
}

void CLevelMetadata::Clear()
{
	uid.clear();
	author.clear();
	dateCreated.clear();
	gameVersion.clear();
	levelName.clear();
	levelDescription.clear();
	fullVersion = false;
	editable = true;
}

void CLevelMetadata::Serialize(vorn::CXmlSerializer& xml)
{
	SerializeFlag( xml, fullVersion, "full_version" );
	SerializeFlag( xml, editable, "is_editable" );
	SerializeText( xml, uid, "UID" );
	SerializeText( xml, author, "Author" );
	SerializeText( xml, dateCreated, "DateCreated" );
	SerializeText( xml, gameVersion, "GameVersion" );
	SerializeText( xml, levelName, "LevelName" );
	SerializeText( xml, levelDescription, "LevelDescription" );
}

} // end of namespace quillo
