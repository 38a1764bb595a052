/*
 * Moves data between XML files, node trees and objects. A load opens the file once, parses it into
 * a tree, judges whether that tree is usable and fills a CXmlFileRead with what it found. A
 * serializer then walks the tree for the object, reading children through a cursor or appending
 * them below the current node. Nested serializers share one count of refused values, which
 * EndPlayerFileRead turns into a damage note once the object is read. Saving builds the whole text
 * in memory before the file is replaced.
 */
#include "vorn/utils/xml/xmlserializer.h"

#include <cerrno>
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

// The count starts out as this serializer's own, so one built this way stands at the top of a read
// and gathers the refusals of those nested in it.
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

// The file name and the warnings switch are copied here, so they must be set on the parent before
// it reads child objects. The count is reached by pointer, so the parent has to outlive this
// serializer.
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
	// Counted through the pointer: a value refused three levels down still raises the number the
	// outermost serializer reports.
	++*myBadValues;
	CLog::GetSingleton()->Error() << ( myFileName.empty() ? std::string( "An xml-text" ) : "The xml-file " + myFileName ) << " holds "
		<< ExcerptForLog( key, 40 ) << " \"" << ExcerptForLog( text, 40 ) << "\", which is not a value it takes, the default stands in"
		<< std::endl;
}

bool CXmlSerializer::HasChild( const std::string& name ) const
{
	if( !myCurrent )
		return false;

	// After the last child was taken the cursor equals the child count, so this relies on GetChild
	// answering null for that index.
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

	// With children a, b, c read in that order, the cursor goes 0, 1, 2, 3 and no search is
	// needed.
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
			// With children a, b, c and the cursor at 0, asking for c sets it to 2. Asking for a
			// next fails the comparison at 2, searches from the start and sets it back to 0.
			myChildCursor = i;
			return child;
		}
	}
	return nullptr;
}

void CXmlSerializer::WriteAttribute( const std::string& name, const CAnyContainer& value )
{
	// The attribute goes to the current node, so between StartNode and EndNode it lands on the
	// started child, not on the root.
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
	// Attached before it becomes current: EndNode finds its way back through the parent, and the
	// tree, not the serializer, keeps the node.
	myCurrent->AddChild( node );
	myCurrent = node;
}

void CXmlSerializer::EndNode( const std::string& name )
{
	// The name is not compared. A surplus call at the root changes nothing, so later writes still
	// land inside the tree.
	if( myCurrent && myCurrent != myRoot && myCurrent->GetParent() )
		myCurrent = myCurrent->GetParent();
}

namespace {

// The tree builder's document from the open file, up to its cut or whole.
// The tree the handler built of the file as it was opened, judged: a file
// that holds no element or ends inside its root is damaged.
CXmlNode* JudgedTree( const std::string& fileName, const struct stat& status, CXmlHandler& handler, CXmlFileRead& read, int how )
{
	const bool upToTheCut = ( how & XML_LOAD_UP_TO_THE_CUT ) != 0;
	const bool whole = handler.IsRootClosed();
	if( !whole && upToTheCut )
		handler.LeaveOutCutText();
	// Taking the root makes this function answerable for it: it is either returned to the caller
	// or released below.
	CXmlNode* root = handler.GetRootNode();
	if( !root )
	{
		read.found = XML_FILE_DAMAGED;
		CLog::GetSingleton()->Error() << "The xml-file " << fileName << " holds no element, it is not read" << std::endl;
		damagedfiles::NoteDamagedFile( fileName, status );
		return nullptr;
	}
	if( !whole )
	{
		// On a partial read found keeps the XML_FILE_READ its caller set, so cutOff is the only
		// sign in read that elements may be lacking.
		read.cutOff = true;
		damagedfiles::NoteDamagedFile( fileName, status, upToTheCut ? damagedfiles::DAMAGE_READ_IN_PART : damagedfiles::DAMAGE_NOT_READ );
		const std::string name = ExcerptForLog( root->GetName(), 40 );
		if( upToTheCut )
		{
			CLog::GetSingleton()->Error() << "The xml-file " << fileName << " ends before its element <" << name
				<< "> does, only what comes before the cut is read" << std::endl;
			return root;
		}
		read.found = XML_FILE_DAMAGED;
		CLog::GetSingleton()->Error() << "The xml-file " << fileName << " ends before its element <" << name
			<< "> does, it is not read" << std::endl;
		ReleaseXmlNode( root );
		return nullptr;
	}
	return root;
}

// The tree of the open file, read through its descriptor up to the limit.
CXmlNode* ParseOpenXmlFile( const std::string& fileName, const readablefile::COpenFile& file, CXmlFileRead& read, int how )
{
	// A file of exactly the limit, 16777216 bytes, still passes. The limit is handed to the parser
	// as well, since the file can grow after its status was taken.
	if( file.status.st_size > MAX_XML_FILE_BYTES )
		read.error = EFBIG;
	// The handler frees what it built unless its root is taken.
	CXmlHandler handler;
	if( read.error == 0 )
	{
		CXmlParser parser;
		parser.SetHandler( &handler );
		read.error = parser.ParseOpenFile( file.descriptor.Get(), MAX_XML_FILE_BYTES );
	}
	if( read.error == EFBIG )
	{
		// Too large counts as damaged, not as unreadable, so the error is cleared and found
		// carries the verdict.
		read.error = 0;
		read.found = XML_FILE_DAMAGED;
		CLog::GetSingleton()->Error() << "The xml-file " << fileName << " is larger than " << MAX_XML_FILE_BYTES / ( 1024 * 1024 )
			<< " MiB, it is not read" << std::endl;
		damagedfiles::NoteDamagedFile( fileName, file.status );
		return nullptr;
	}
	if( read.error != 0 )
	{
		read.found = XML_FILE_NOT_OPENED;
		CLog::GetSingleton()->Error() << "The xml-file " << fileName << " " << readablefile::NotReadReason( file, read.error )
			<< ", it is not read" << std::endl;
		readablefile::NoteFailedRead( file, read.error );
		return nullptr;
	}
	return JudgedTree( fileName, file.status, handler, read, how );
}

} // end of anonymous namespace

CXmlNode* LoadXmlTree( const std::string& fileName, CXmlFileRead& read, int how )
{
	// Cleared first, so that a struct used for an earlier load brings no old error, cut or status
	// into this one.
	read = CXmlFileRead();
	const readablefile::COpenFile file = readablefile::OpenOrHold( fileName );
	if( !file.IsOpen() )
	{
		read.error = file.error;
		switch( readablefile::OpenFailureOf( file.error ) )
		{
		case readablefile::OPEN_FAILURE_MISSING:
			read.found = XML_FILE_MISSING;
			// how is a set of bits, so the flag is tested by itself. It silences the log line
			// only; found says missing either way.
			if( ( how & XML_LOAD_MAY_BE_MISSING ) == 0 )
				CLog::GetSingleton()->Error() << "Unable to open xml-file: " << fileName << std::endl;
			break;
		case readablefile::OPEN_FAILURE_LINK:
			// The link itself is kept aside, so that a save can put a file
			// of the player's in its place; the walk has named it.
			read.found = XML_FILE_NO_FILE;
			CLog::GetSingleton()->Error() << "Unable to open xml-file: " << fileName << std::endl;
			damagedfiles::NoteDamagedFile( fileName );
			break;
		case readablefile::OPEN_FAILURE_NO_FILE:
			read.found = XML_FILE_NO_FILE;
			CLog::GetSingleton()->Error() << "Unable to open xml-file: " << fileName << std::endl;
			break;
		case readablefile::OPEN_FAILURE_NOT_REACHED:
			read.found = XML_FILE_NOT_OPENED;
			CLog::GetSingleton()->Error() << "The xml-file " << fileName << " " << readablefile::NotReadReason( file, file.error )
				<< ", it is not read" << std::endl;
			break;
		}
		return nullptr;
	}
	// Set ahead of the parse as the outcome of a good read; the steps that follow overwrite found
	// when they refuse the file.
	read.found = XML_FILE_READ;
	read.opened = true;
	read.status = file.status;
	return ParseOpenXmlFile( fileName, file, read, how );
}

CXmlNode* LoadXmlTreeOf( const std::string& fileName, const struct stat& status, const std::string& text, CXmlFileRead& read, int how )
{
	read = CXmlFileRead();
	read.found = XML_FILE_READ;
	read.opened = true;
	read.status = status;
	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseFileText( text.data(), text.size() );
	return JudgedTree( fileName, status, handler, read, how );
}

CXmlNode* LoadXmlTree( const std::string& fileName, bool* cutOff, bool upToTheCut )
{
	CXmlFileRead read;
	// A missing file is logged on this path, as neither choice holds XML_LOAD_MAY_BE_MISSING.
	CXmlNode* root = LoadXmlTree( fileName, read, upToTheCut ? XML_LOAD_UP_TO_THE_CUT : XML_LOAD_WHOLE );
	if( cutOff )
		*cutOff = read.cutOff;
	return root;
}

CXmlNode* LoadPlayerXmlTree( const std::string& fileName, const std::string& rootName, int how, CXmlFileRead* read )
{
	CXmlFileRead own;
	// The status is needed below to note the file as damaged, so a local struct steps in when the
	// caller passes none.
	CXmlFileRead& found = read ? *read : own;
	CXmlNode* root = LoadXmlTree( fileName, found, how | XML_LOAD_UP_TO_THE_CUT );
	if( !root || root->GetName() == rootName )
		return root;
	CLog::GetSingleton()->Error() << "The xml-file " << fileName << " holds <" << ExcerptForLog( root->GetName(), 40 ) << ">, not <"
		<< rootName << ">, it is not read" << std::endl;
	found.found = XML_FILE_DAMAGED;
	damagedfiles::NoteDamagedFile( fileName, found.status );
	ReleaseXmlNode( root );
	return nullptr;
}

// Uses just the count and the file name, not the tree, so LoadPlayerFile may call it after
// releasing the root.
bool EndPlayerFileRead( const CXmlSerializer& serializer, const CXmlFileRead* read )
{
	if( serializer.GetBadValueCount() == 0 )
		return true;
	// The status from the opening ties the note to the file that was read, even if another has
	// taken its path since.
	if( read && read->opened )
		damagedfiles::NoteDamagedFile( serializer.GetFileName(), read->status, damagedfiles::DAMAGE_READ_IN_PART );
	else
		damagedfiles::NoteDamagedFile( serializer.GetFileName(), damagedfiles::DAMAGE_READ_IN_PART );
	return false;
}

bool SaveXmlTree( const CXmlNode* root, const std::string& fileName, bool ownerOnly )
{
	// ObjectToXmlNode gives null when no node could be created; stopping here leaves the old file
	// untouched.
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
	// errno is looked at right after a failure here, so no call that may change it belongs in
	// between.
	if( userfolders::ReplaceFile( fileName, text.str(), ownerOnly ) )
		return true;
	// The save path has said once why it refuses the file.
	if( errno == EBUSY )
		return false;

	CLog::GetSingleton()->Error() << "Unable to write xml-file: " << fileName << std::endl;
	return false;
}

} // end of namespace vorn
