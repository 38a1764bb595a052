// Built-in self-test of the two-way XML serializer, run by the "unittest"
// task: an object with an int, lists and four sub-objects stored as XML
// attributes is written to "temp/test_xml.xml" in the working folder and read
// back twice.
#include <list>
#include <string>
#include <vector>

#include "vorn/tester/testfolder.h"
#include "vorn/tester/testtable.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

const char* const ourSourceFile = "..\\..\\Source\\vorn\\utils\\xml\\tests\\xml_tester";

struct CXmlTestAttributes
{
	CXmlTestAttributes() : integer( 0 ) { }

	bool operator==( const CXmlTestAttributes& other ) const { return integer == other.integer && string == other.string; }

	void Serialize( CXmlSerializer& xml )
	{
		CXmlNode* node = xml.GetCurrentNode();
		if( xml.IsReading() )
		{
			if( node->HasAttribute( "integer" ) )
				integer = CAnyContainerToInt( node->GetAttribute( "integer" ) );
			if( node->HasAttribute( "string" ) )
				string = AnyToString( node->GetAttribute( "string" ) );
		}
		else
		{
			node->AddAttribute( "integer", CAnyContainer( integer ) );
			node->AddAttribute( "string", CAnyContainer( string ) );
		}
	}

	int integer;
	std::string string;
};

struct CXmlTestObject
{
	CXmlTestObject() : integer( 0 ) { }

	bool operator==( const CXmlTestObject& other ) const
	{
		return integer == other.integer && vector == other.vector && list == other.list && attribute1 == other.attribute1 &&
			attribute2 == other.attribute2 && attribute3 == other.attribute3 && attribute4 == other.attribute4;
	}

	// The serializer names this file and line in its warnings.
	void Locate( CXmlSerializer& xml, int line )
	{
		xml.SetFileName( ourSourceFile );
		xml.SetLine( line );
	}

	void Serialize( CXmlSerializer& xml )
	{
		if( xml.IsReading() )
		{
			Locate( xml, __LINE__ );
			if( xml.HasChild( "integer" ) )
				XmlNodeToValue< int >( xml.GetChild( "integer" ), integer );
			Locate( xml, __LINE__ );
			xml.ReadList( vector, "vector" );
			Locate( xml, __LINE__ );
			xml.ReadList( list, "list" );
			ReadAttributes( xml, "attribute1", attribute1, __LINE__ );
			ReadAttributes( xml, "attribute2", attribute2, __LINE__ );
			ReadAttributes( xml, "attribute3", attribute3, __LINE__ );
			ReadAttributes( xml, "attribute4", attribute4, __LINE__ );
			return;
		}
		Locate( xml, __LINE__ );
		xml.WriteChildValue( integer, "integer" );
		Locate( xml, __LINE__ );
		xml.WriteList( vector, "vector" );
		Locate( xml, __LINE__ );
		xml.WriteList( list, "list" );
		Locate( xml, __LINE__ );
		xml.WriteChildObject( attribute1, "attribute1" );
		Locate( xml, __LINE__ );
		xml.WriteChildObject( attribute2, "attribute2" );
		Locate( xml, __LINE__ );
		xml.WriteChildObject( attribute3, "attribute3" );
		Locate( xml, __LINE__ );
		xml.WriteChildObject( attribute4, "attribute4" );
	}

	void ReadAttributes( CXmlSerializer& xml, const std::string& name, CXmlTestAttributes& attributes, int line )
	{
		Locate( xml, line );
		if( xml.HasChild( name ) )
			xml.ReadChildObject( attributes, name );
	}

	int integer;
	std::vector< int > vector;
	std::list< std::string > list;
	CXmlTestAttributes attribute1;
	CXmlTestAttributes attribute2;
	CXmlTestAttributes attribute3;
	CXmlTestAttributes attribute4;
};

// The written document: "integer" and the four sub-objects, no "vector" or
// "list" children.
bool DocumentIsAsWritten( const std::string& fileName )
{
	CXmlNode* root = LoadXmlTree( fileName );
	if( !root )
		return false;
	const char* const names[] = { "integer", "attribute1", "attribute2", "attribute3", "attribute4" };
	bool asWritten = root->GetName() == "Sprite" && root->GetChildCount() == 5;
	for( int i = 0; asWritten && i < 5; ++i )
	{
		const CXmlNode* child = root->GetChild( i );
		asWritten = child->GetName() == names[ i ] &&
			( i == 0 ? child->GetContent() == "5" : AnyToString( child->GetAttribute( "integer" ) ) == "0" && child->HasAttribute( "string" ) );
	}
	ReleaseXmlNode( root );
	return asWritten;
}

int CXmlTest()
{
	const std::string fileName = "temp/test_xml.xml";
	CXmlTestObject expected;
	expected.integer = 5;

	// Normally missing: the parser logs that it cannot open the file, and
	// the object stays as it was made.
	CXmlTestObject a;
	LoadObjectFromXmlFile( a, "temp/test_sprite.xml", "Sprite" );

	VORN_TEST_ASSERT( tester::MakeTestFolder() );
	a = CXmlTestObject();
	a.integer = 5;
	VORN_TEST_ASSERT( SaveObjectToXmlFile( a, fileName, "Sprite" ) );
	VORN_TEST_ASSERT( DocumentIsAsWritten( fileName ) );

	a = CXmlTestObject();
	VORN_TEST_ASSERT( LoadObjectFromXmlFile( a, fileName, "Sprite" ) );
	VORN_TEST_ASSERT( a == expected );

	// The root's name is not compared.
	CXmlTestObject b;
	VORN_TEST_ASSERT( LoadObjectFromXmlFile( b, fileName, "gprite" ) );
	VORN_TEST_ASSERT( b == expected );
	return 0;
}

VORN_REGISTER_TEST( "CXmlTest", &CXmlTest );

} // namespace
} // namespace vorn
