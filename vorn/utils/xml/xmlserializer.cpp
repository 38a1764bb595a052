#include "vorn/utils/xml/xmlserializer.h"

#include <fstream>
#include <sstream>

#include "vorn/log.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace vorn {

CXmlSerializer::CXmlSerializer( CXmlNode* node, int mode ) :
	myMode( mode ),
	myRoot( node ),
	myCurrent( node ),
	myChildCursor( 0 ),
	myLine( 0 ),
	myWarnings( false ),
	myOwnBadValues( 0 ),
	myBadValues( &myOwnBadValues )
{
}

CXmlSerializer::CXmlSerializer( CXmlNode* node, CXmlSerializer& parent ) :
	myMode( parent.myMode ),
	myRoot( node ),
	myCurrent( node ),
	myChildCursor( 0 ),
	myFileName( parent.myFileName ),
	myLine( 0 ),
	myWarnings( parent.myWarnings ),
	myOwnBadValues( 0 ),
	myBadValues( parent.myBadValues )
{
}

void CXmlSerializer::NoteBadValue( const std::string& key, const std::string& text )
{
	++*myBadValues;
	CLog::GetSingleton()->Error() << ( myFileName.empty() ? std::string( "An xml-text" ) : "The xml-file " + myFileName ) << " holds "
		<< ExcerptForLog( key, 40 ) << " \"" << ExcerptForLog( text, 40 ) << "\", which is not a value it takes, the default stands in"
		<< std::endl;
}

bool CXmlSerializer::HasChild( const std::string& name ) const
{
	if( !myCurrent )
		return false;

	const CXmlNode* expected = myCurrent->GetChild( myChildCursor );
	if( expected && expected->GetName() == name )
		return true;

	for( int i = 0; i < myCurrent->GetChildCount(); ++i )
	{
		if( myCurrent->GetChild( i )->GetName() == name )
			return true;
	}
	return false;
}

CXmlNode* CXmlSerializer::GetChild( const std::string& name )
{
	if( !myCurrent )
		return nullptr;

	CXmlNode* expected = myCurrent->GetChild( myChildCursor );
	if( expected && expected->GetName() == name )
	{
		++myChildCursor;
		return expected;
	}

	for( int i = 0; i < myCurrent->GetChildCount(); ++i )
	{
		CXmlNode* child = myCurrent->GetChild( i );
		if( child->GetName() == name )
		{
			myChildCursor = i;
			return child;
		}
	}
	return nullptr;
}

void CXmlSerializer::WriteAttribute( const std::string& name, const CAnyContainer& value )
{
	if( IsWriting() && myCurrent )
		myCurrent->AddAttribute( name, value );
}

void CXmlSerializer::StartNode( const std::string& name )
{
	if( !IsWriting() || !myCurrent )
		return;

	CXmlNode* node = CXmlNode::Create();
	if( !node )
		return;
	node->SetName( name );
	myCurrent->AddChild( node );
	myCurrent = node;
}

void CXmlSerializer::EndNode( const std::string& name )
{
	if( myCurrent && myCurrent != myRoot && myCurrent->GetParent() )
		myCurrent = myCurrent->GetParent();
}

CXmlNode* LoadXmlTree( const std::string& fileName, bool* cutOff, bool upToTheCut )
{
	if( cutOff )
		*cutOff = false;
	const bool exists = userfolders::IsRegularFile( fileName );
	if( exists && userfolders::GetByteCount( fileName ) > MAX_XML_FILE_BYTES )
	{
		CLog::GetSingleton()->Error() << "The xml-file " << fileName << " is larger than " << MAX_XML_FILE_BYTES / ( 1024 * 1024 )
			<< " MiB, it is not read" << std::endl;
		damagedfiles::NoteDamagedFile( fileName );
		return nullptr;
	}

	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseFile( fileName );
	const bool whole = handler.IsRootClosed();
	if( !whole && upToTheCut )
		handler.LeaveOutCutText();
	CXmlNode* root = handler.GetRootNode();
	if( root && !whole )
	{
		if( cutOff )
			*cutOff = true;
		damagedfiles::NoteDamagedFile( fileName, upToTheCut ? damagedfiles::DAMAGE_READ_IN_PART : damagedfiles::DAMAGE_NOT_READ );
		const std::string name = ExcerptForLog( root->GetName(), 40 );
		if( upToTheCut )
		{
			CLog::GetSingleton()->Error() << "The xml-file " << fileName << " ends before its element <" << name
				<< "> does, only what comes before the cut is read" << std::endl;
			return root;
		}
		CLog::GetSingleton()->Error() << "The xml-file " << fileName << " ends before its element <" << name
			<< "> does, it is not read" << std::endl;
		ReleaseXmlNode( root );
		return nullptr;
	}
	if( !root && exists )
	{
		// The parser has said so when it could not open the file.
		if( readablefile::Opens( fileName ) )
			CLog::GetSingleton()->Error() << "The xml-file " << fileName << " holds no element, it is not read" << std::endl;
		damagedfiles::NoteDamagedFile( fileName );
	}
	return root;
}

CXmlNode* LoadPlayerXmlTree( const std::string& fileName, const std::string& rootName )
{
	CXmlNode* root = LoadXmlTree( fileName, nullptr, true );
	if( !root || root->GetName() == rootName )
		return root;
	CLog::GetSingleton()->Error() << "The xml-file " << fileName << " holds <" << ExcerptForLog( root->GetName(), 40 ) << ">, not <"
		<< rootName << ">, it is not read" << std::endl;
	damagedfiles::NoteDamagedFile( fileName );
	ReleaseXmlNode( root );
	return nullptr;
}

bool EndPlayerFileRead( const CXmlSerializer& serializer )
{
	if( serializer.GetBadValueCount() == 0 )
		return true;
	damagedfiles::NoteDamagedFile( serializer.GetFileName(), damagedfiles::DAMAGE_READ_IN_PART );
	return false;
}

bool SaveXmlTree( const CXmlNode* root, const std::string& fileName )
{
	if( !root )
	{
		CLog::GetSingleton()->Error() << "Unable to write xml-file: " << fileName << std::endl;
		return false;
	}

	// Written beside the file first, so that a failed save (a full disk, a
	// crash) leaves the player's old file whole.
	std::ostringstream text;
	CXmlStreamHandler writer;
	writer.WriteNode( root, text );
	if( userfolders::ReplaceFile( fileName, text.str() ) )
		return true;
	// The save path has said once that this copy saves nothing.
	if( userfolders::SavesNothingTo( fileName ) )
		return false;

	CLog::GetSingleton()->Error() << "Unable to write xml-file: " << fileName << std::endl;
	return false;
}

} // end of namespace vorn
