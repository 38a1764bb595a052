#include <list>
#include <string>

#include "vorn/tester/tester.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

// A record shaped like a sprite file: an attribute, child values with
// defaults, a nested element of attributes and a list.
struct CXmlTestSprite
{
	std::string type = "sprite";
	std::string image = "data/gfx/none.png";
	int x = 0;
	int y = 0;
	int w = 0;
	int h = 0;
	float angle = 0.0f;
	bool visible = true;
	std::list< std::string > frames;

	bool operator==( const CXmlTestSprite& o ) const
	{
		return type == o.type && image == o.image && x == o.x && y == o.y && w == o.w && h == o.h &&
			angle == o.angle && visible == o.visible && frames == o.frames;
	}

	void Serialize( CXmlSerializer& xml )
	{
		CXmlNode* node = xml.GetCurrentNode();
		if( xml.IsReading() )
		{
			if( node->HasAttribute( "type" ) )
				type = AnyToString( node->GetAttribute( "type" ) );
			if( xml.HasChild( "Image" ) )
				xml.ReadChildValue( image, "Image" );
			if( CXmlNode* rect = xml.GetChild( "Rect" ) )
			{
				x = CAnyContainerToInt( rect->GetAttribute( "x" ) );
				y = CAnyContainerToInt( rect->GetAttribute( "y" ) );
				w = CAnyContainerToInt( rect->GetAttribute( "w" ) );
				h = CAnyContainerToInt( rect->GetAttribute( "h" ) );
			}
			if( xml.HasChild( "Angle" ) )
				xml.ReadChildValue( angle, "Angle" );
			if( xml.HasChild( "Visible" ) )
				xml.ReadChildValue( visible, "Visible" );
			xml.ReadList( frames, "Frame" );
		}
		else if( xml.IsWriting() )
		{
			xml.WriteAttribute( "type", CAnyContainer( type ) );
			xml.WriteChildValue( image, "Image" );
			xml.StartNode( "Rect" );
			xml.WriteAttribute( "x", CAnyContainer( x ) );
			xml.WriteAttribute( "y", CAnyContainer( y ) );
			xml.WriteAttribute( "w", CAnyContainer( w ) );
			xml.WriteAttribute( "h", CAnyContainer( h ) );
			xml.EndNode( "Rect" );
			xml.WriteChildValue( angle, "Angle" );
			xml.WriteChildValue( visible, "Visible" );
			xml.WriteList( frames, "Frame" );
		}
	}
};

// Saves a record and a node tree into the temp folder and reads them back.
int CXmlTest()
{
	int failures = 0;

	CXmlTestSprite written;
	written.type = "animated sprite";
	written.image = "data/gfx/ball & <star>.png";
	written.x = -5;
	written.y = 12;
	written.w = 64;
	written.h = 32;
	written.angle = 1.5f;
	written.visible = false;
	written.frames = { "frame 1", "frame \"2\"" };

	const std::string spriteFile = CFileSystemUtils::GetTempPath( "test_sprite.xml" );
	if( !SaveObjectToXmlFile( written, spriteFile, "Sprite" ) )
		++failures;
	CXmlTestSprite read;
	read.frames = { "kept" };
	if( !LoadObjectFromXmlFile( read, spriteFile, "Sprite" ) )
		++failures;
	written.frames.push_front( "kept" );
	if( !( read == written ) )
		++failures;

	CXmlNode* tree = ObjectToXmlNode( written, "Sprite" );
	const std::string treeFile = CFileSystemUtils::GetTempPath( "test_xml.xml" );
	if( !SaveXmlTree( tree, treeFile ) )
		++failures;
	CXmlNode* loaded = LoadXmlTree( treeFile );
	if( !loaded || loaded->GetName() != "Sprite" || loaded->GetChildCount() != tree->GetChildCount() )
	{
		++failures;
	}
	else
	{
		for( int i = 0; i < tree->GetChildCount(); ++i )
		{
			if( loaded->GetChild( i )->GetName() != tree->GetChild( i )->GetName() ||
				loaded->GetChild( i )->GetContent() != tree->GetChild( i )->GetContent() )
				++failures;
		}
	}
	ReleaseXmlNode( loaded );
	ReleaseXmlNode( tree );

	return failures;
}

tester::CTester ourRegistration( &CXmlTest, "CXmlTest", "..\\..\\Source\\vorn\\utils\\xml\\tests\\xml_tester" );

} // namespace
} // namespace vorn
