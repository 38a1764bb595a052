// Built-in self-test of the text sprite, run by the "unittest" task: a new
// text sprite writes itself to "temp/textsprite.xml" in the working folder.
#include "vorn/gfx/textsprite.h"
#include "vorn/tester/testfolder.h"
#include "vorn/tester/testtable.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

int CTextSpriteTest()
{
	const std::string fileName = "temp/textsprite.xml";
	VORN_TEST_ASSERT( tester::MakeTestFolder() );
	{
		CTextSprite sprite;
		VORN_TEST_ASSERT( SaveObjectToXmlFile( sprite, fileName, "TextSprite" ) );
	}

	CXmlNode* root = LoadXmlTree( fileName );
	const bool written = root != nullptr && root->GetName() == "TextSprite" && root->GetChildCount() > 0;
	ReleaseXmlNode( root );
	VORN_TEST_ASSERT( written );
	return 0;
}

VORN_REGISTER_TEST( "CTextSpriteTest", &CTextSpriteTest );

} // namespace
} // namespace vorn
