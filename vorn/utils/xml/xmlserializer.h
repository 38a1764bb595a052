#ifndef VORN_UTILS_XML_XMLSERIALIZER_H
#define VORN_UTILS_XML_XMLSERIALIZER_H

#include <sys/stat.h>

#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"

namespace vorn {

// The binding context handed to every data class's Serialize: one function
// of the class reads the object from a node tree or writes it into one,
// depending on the direction. The serializer owns nothing.
//
// Reading looks children up by name. Children written in the order in which
// they are read are found with one comparison each, thanks to the child
// cursor; children in another order are still found by a search from the
// first child. Missing children and attributes are no error: the members
// keep their values, which is how optional elements default.
//
// The source file name, line and warnings switch are kept for the callers
// that set them before each access. The serializer itself reports only the
// values that the checked reads below refuse.
class CXmlSerializer
{
public:
	enum EMode
	{
		MODE_READ = 0,
		MODE_WRITE = 1
	};

	CXmlSerializer( CXmlNode* node, int mode );
	// Reading a node below the one the parent binds: the file name and the
	// count of refused values are the parent's, so that the loader of the
	// file learns of a bad value however deep it lies.
	CXmlSerializer( CXmlNode* node, CXmlSerializer& parent );

	bool IsReading() const { return myMode == MODE_READ; }
	bool IsWriting() const { return myMode == MODE_WRITE; }
	int GetMode() const { return myMode; }

	CXmlNode* GetRootNode() const { return myRoot; }
	// The node whose children and attributes are being bound.
	CXmlNode* GetCurrentNode() const { return myCurrent; }
	// Where in the current node's children the next child is expected.
	int GetChildCursor() const { return myChildCursor; }

	void SetFileName( const std::string& fileName ) { myFileName = fileName; }
	const std::string& GetFileName() const { return myFileName; }
	void SetLine( int line ) { myLine = line; }
	int GetLine() const { return myLine; }
	void SetWarnings( bool warnings ) { myWarnings = warnings; }
	bool GetWarnings() const { return myWarnings; }

	// Reading: a value of the file that does not read as its type, or lies
	// outside its range, is refused. One log line names the file, the key
	// and the text; the value keeps what it held, and the loader of a
	// player's file (LoadPlayerFile) takes the file for damaged.
	void NoteBadValue( const std::string& key, const std::string& text );
	// The values refused in the read this serializer belongs to.
	int GetBadValueCount() const { return *myBadValues; }

	// Checked reads: the text must read whole as a T, else it is refused
	// (NoteBadValue) and the value stays. A missing child or attribute
	// leaves the value too and is no fault. True when the value was read.
	template< class T >
	bool ReadCheckedChildValue( T& value, const std::string& name );
	template< class T >
	bool ReadCheckedAttribute( const CXmlNode* node, const std::string& name, T& value );

	// Whether the current node has a child of that name; the cursor stays.
	bool HasChild( const std::string& name ) const;

	// The child of that name, or null. The child at the cursor is taken when
	// it has the name, and the cursor moves past it; otherwise the first
	// child of that name, and the cursor stays on it.
	CXmlNode* GetChild( const std::string& name );

	// A missing child leaves the value unchanged.
	template< class T >
	void ReadChildValue( T& value, const std::string& name )
	{
		if( IsReading() )
			XmlNodeToValue< T >( GetChild( name ), value );
	}

	template< class T >
	void WriteChildValue( const T& value, const std::string& name )
	{
		if( IsWriting() && myCurrent )
			myCurrent->AddChild( ValueToXmlNode< T >( value, name ) );
	}

	// T has a Serialize( CXmlSerializer& ) member; the child is read with a
	// serializer of its own, so each nesting level starts its own cursor.
	template< class T >
	void ReadChildObject( T& object, const std::string& name );

	template< class T >
	void WriteChildObject( const T& object, const std::string& name );

	void WriteAttribute( const std::string& name, const CAnyContainer& value );

	// Appends one element per child of that name, in order, to the container
	// (not cleared first). Ignores and leaves the cursor.
	template< class C >
	void ReadList( C& container, const std::string& name )
	{
		if( !IsReading() || !myCurrent )
			return;
		for( int i = 0; i < myCurrent->GetChildCount(); ++i )
		{
			const CXmlNode* child = myCurrent->GetChild( i );
			if( !child || child->GetName() != name )
				continue;
			typename C::value_type element{};
			XmlNodeToValue( child, element );
			container.push_back( element );
		}
	}

	template< class C >
	void WriteList( const C& container, const std::string& name )
	{
		if( !IsWriting() || !myCurrent )
			return;
		for( const typename C::value_type& element : container )
			myCurrent->AddChild( ValueToXmlNode( element, name ) );
	}

	// Writing only: appends an empty child and makes it current, for records
	// without a class of their own.
	void StartNode( const std::string& name );

	// Makes the current node's parent current again, never leaving the node
	// the serializer was built on.
	void EndNode( const std::string& name );

private:
	// A nested serializer points into its parent's count.
	CXmlSerializer( const CXmlSerializer& ) = delete;
	CXmlSerializer& operator=( const CXmlSerializer& ) = delete;

	int myMode;
	CXmlNode* myRoot;
	CXmlNode* myCurrent;
	int myChildCursor;
	std::string myFileName;
	int myLine;
	bool myWarnings;
	int myOwnBadValues;
	int* myBadValues;
};

namespace impl {

// Whether T reads and writes itself through a serializer; others have an
// XmlNodeToObject of their own (colours).
template< class T, class = void >
struct CHasSerialize : std::false_type { };

template< class T >
struct CHasSerialize< T, std::void_t< decltype( std::declval< T& >().Serialize( std::declval< CXmlSerializer& >() ) ) > >
	: std::true_type { };

} // end of namespace impl

// The whole text as a T: blanks around it are allowed, anything else left
// over is not, nor a number beyond the type's range or a sign on an
// unsigned one. A bool is "0" or "1", as the writer writes it. The value
// changes only when the text reads.
template< class T >
bool ReadWholeValue( const std::string& text, T& value )
{
	if constexpr( std::is_same< T, std::string >::value )
	{
		value = text;
		return true;
	}
	else
	{
		if constexpr( std::is_unsigned< T >::value && !std::is_same< T, bool >::value )
		{
			const std::string::size_type first = text.find_first_not_of( " \t\r\n" );
			if( first != std::string::npos && ( text[ first ] == '-' || text[ first ] == '+' ) )
				return false;
		}
		std::istringstream stream( text );
		stream.imbue( std::locale::classic() );
		T read{};
		if( !( stream >> read ) )
			return false;
		stream >> std::ws;
		if( !stream.eof() )
			return false;
		value = read;
		return true;
	}
}

//-----------------------------------------------------------------------------
// Entry points between objects, node trees and files. T has a member
// Serialize( CXmlSerializer& ) that serves both directions.

// Does nothing for a null node.
template< class T >
void XmlNodeToObject( CXmlNode* node, T& object )
{
	if( !node )
		return;
	CXmlSerializer serializer( node, CXmlSerializer::MODE_READ );
	object.Serialize( serializer );
}

// The same for a node below the one the parent reads: its refused values
// count for the parent's file.
template< class T >
void XmlNodeToObject( CXmlNode* node, T& object, CXmlSerializer& parent )
{
	if( !node )
		return;
	CXmlSerializer serializer( node, parent );
	object.Serialize( serializer );
}

// A new node named name holding the object; the caller owns it.
template< class T >
CXmlNode* ObjectToXmlNode( const T& object, const std::string& name )
{
	CXmlNode* node = CXmlNode::Create();
	if( !node )
		return nullptr;
	node->SetName( name );
	CXmlSerializer serializer( node, CXmlSerializer::MODE_WRITE );
	// Serialize serves both directions and so cannot be const; writing only
	// reads the object.
	const_cast< T& >( object ).Serialize( serializer );
	return node;
}

// XML files larger than this are refused unread: every one the game ships
// is far smaller, and a file of hundreds of megabytes would keep the player
// waiting for minutes while it ate gigabytes.
const long long MAX_XML_FILE_BYTES = 16 * 1024 * 1024;

// What a load found of its file, beside the tree it gave.
enum EXmlFileFound
{
	// Read: the tree, up to a cut when cutOff says so.
	XML_FILE_READ,
	// Nothing at the path.
	XML_FILE_MISSING,
	// No file to read: a folder, a pipe or a device, or another user's
	// link, which is noted as damaged so that it is kept aside.
	XML_FILE_NO_FILE,
	// There, but it could not be opened or read through (error says why):
	// what it holds is unknown, and a save does not replace it in this run
	// until a later read gets through (unopenedfiles.h).
	XML_FILE_NOT_OPENED,
	// Opened and read, but too large, holding no element or ending inside
	// its root element; noted as damaged (damagedfiles.h).
	XML_FILE_DAMAGED
};

struct CXmlFileRead
{
	EXmlFileFound found = XML_FILE_MISSING;
	// Why it could not be opened or read through; 0 otherwise.
	int error = 0;
	// It ends inside its root element.
	bool cutOff = false;
	// The file as it was opened (its descriptor's status), for noting it
	// as damaged after its tree was read; valid when it was opened.
	bool opened = false;
	struct stat status = {};
};

// How a load goes about its file.
enum EXmlLoad
{
	XML_LOAD_WHOLE = 0,
	// A file cut off inside its root gives the elements read before the cut
	// instead of null (still noted, as read in part), without the element
	// the cut runs through when it holds no element and no text
	// (CXmlHandler::LeaveOutCutText): its text was cut off.
	XML_LOAD_UP_TO_THE_CUT = 1,
	// A missing file is no fault (a player's file before its first save):
	// it logs nothing.
	XML_LOAD_MAY_BE_MISSING = 2
};

// The tree of a file; null when it gives none. The file is reached once,
// and everything is read through the one descriptor: its size (at most
// MAX_XML_FILE_BYTES, by its status and by what the read brings) and its
// text. Each failure but a missing file logs one line, as read tells: a
// file that could not be opened or read through is not taken for damaged
// (unopenedfiles.h); one too large, without an element or cut off is
// (damagedfiles.h), so that it is kept before anything is saved over it.
// how is a set of EXmlLoad. The caller owns the tree.
CXmlNode* LoadXmlTree( const std::string& fileName, CXmlFileRead& read, int how );
// The tree of a file whose text its caller read already through the one
// descriptor (readablefile::ReadRest), with the file's status as it was
// opened: parsed as a file is and judged as LoadXmlTree judges it, for a
// reader that needs the bytes too (the level's checksum).
CXmlNode* LoadXmlTreeOf( const std::string& fileName, const struct stat& status, const std::string& text, CXmlFileRead& read, int how );
// LoadXmlTree, whole or up to the cut; cutOff, when given, is set when the
// file ends inside its root element.
CXmlNode* LoadXmlTree( const std::string& fileName, bool* cutOff = nullptr, bool upToTheCut = false );

// Writes the tree indented into the file through the one save path
// (userfolders::ReplaceFile): the file is replaced only once the whole text
// is on the disk, so a failed save leaves the old file intact; ownerOnly
// makes it readable by its owner alone. A file that could not be opened
// when it was read in this run is left as it is (unopenedfiles.h). A
// failure is logged and answered with false.
bool SaveXmlTree( const CXmlNode* root, const std::string& fileName, bool ownerOnly = false );

// Reads the object from the file's root element, whatever that element is
// called (rootName is not compared). A missing or unreadable file leaves the
// object unchanged and answers false; found, when given, tells which. how
// is a set of EXmlLoad.
template< class T >
bool LoadObjectFromXmlFile( T& object, const std::string& fileName, const std::string& rootName, int how = XML_LOAD_WHOLE,
	EXmlFileFound* found = nullptr )
{
	CXmlFileRead read;
	CXmlNode* root = LoadXmlTree( fileName, read, how );
	if( found )
		*found = read.found;
	if( !root )
		return false;
	if constexpr( impl::CHasSerialize< T >::value )
	{
		// Named, so that a refused value's log line names the file.
		CXmlSerializer serializer( root, CXmlSerializer::MODE_READ );
		serializer.SetFileName( fileName );
		object.Serialize( serializer );
	}
	else
		XmlNodeToObject( root, object );
	ReleaseXmlNode( root );
	return true;
}

// The object from the player's copy of a data file (the name below the
// per-user folder) when the player has one, else from the installation's
// file of that name; each is reached once, by its read. A copy of the
// player's that is there but does not read leaves the object as it is, as
// a missing file does. how applies to the installation's file.
template< class T >
bool LoadObjectFromDataFile( T& object, const std::string& name, const std::string& rootName, int how = XML_LOAD_WHOLE )
{
	EXmlFileFound found = XML_FILE_MISSING;
	if( LoadObjectFromXmlFile( object, CFileSystemUtils::GetAppDataFile( name ), rootName, XML_LOAD_MAY_BE_MISSING, &found ) )
		return true;
	return found == XML_FILE_MISSING && LoadObjectFromXmlFile( object, name, rootName, how );
}

// A file of the player's (progress, solutions, options, account, cache
// index) is never read as empty and written over. Its tree is read up to a
// cut (LoadXmlTree), and it is taken for damaged, logged and kept beside
// before anything is saved over it, also when it reads but is not that
// file: its root is not rootName (another file's document), or a value in
// it is refused (CXmlSerializer::NoteBadValue). One that could not be
// opened is left as it is by the saves of this run. how may hold
// XML_LOAD_MAY_BE_MISSING, for a reader at the player's first start, before
// the first save. Null when nothing was read; read, when given, tells what
// was found.
CXmlNode* LoadPlayerXmlTree( const std::string& fileName, const std::string& rootName, int how = XML_LOAD_WHOLE,
	CXmlFileRead* read = nullptr );

// After a player's file was read through the serializer: a file with a
// refused value is noted as damaged, read in part; the file as its load
// opened it, when given, else what the serializer's file name names now.
// Answers whether none was refused.
bool EndPlayerFileRead( const CXmlSerializer& serializer, const CXmlFileRead* read = nullptr );

// LoadPlayerXmlTree, then the object from the root with checked reads;
// values refused keep what the object held. False when nothing was read;
// found, when given, tells why.
template< class T >
bool LoadPlayerFile( T& object, const std::string& fileName, const std::string& rootName, int how = XML_LOAD_WHOLE,
	EXmlFileFound* found = nullptr )
{
	CXmlFileRead read;
	CXmlNode* root = LoadPlayerXmlTree( fileName, rootName, how, &read );
	if( found )
		*found = read.found;
	if( !root )
		return false;
	CXmlSerializer serializer( root, CXmlSerializer::MODE_READ );
	serializer.SetFileName( fileName );
	object.Serialize( serializer );
	ReleaseXmlNode( root );
	EndPlayerFileRead( serializer, &read );
	return true;
}

template< class T >
bool SaveObjectToXmlFile( const T& object, const std::string& fileName, const std::string& rootName )
{
	CXmlNode* root = ObjectToXmlNode( object, rootName );
	const bool saved = SaveXmlTree( root, fileName );
	ReleaseXmlNode( root );
	return saved;
}

template< class T >
void CXmlSerializer::ReadChildObject( T& object, const std::string& name )
{
	if( !IsReading() )
		return;
	if constexpr( impl::CHasSerialize< T >::value )
		XmlNodeToObject( GetChild( name ), object, *this );
	else
		XmlNodeToObject( GetChild( name ), object );
}

template< class T >
bool CXmlSerializer::ReadCheckedChildValue( T& value, const std::string& name )
{
	if( !IsReading() )
		return false;
	const CXmlNode* child = GetChild( name );
	if( !child )
		return false;
	if( ReadWholeValue( child->GetContent(), value ) )
		return true;
	NoteBadValue( name, child->GetContent() );
	return false;
}

template< class T >
bool CXmlSerializer::ReadCheckedAttribute( const CXmlNode* node, const std::string& name, T& value )
{
	if( !node || !node->HasAttribute( name ) )
		return false;
	const std::string text = AnyToString( node->GetAttribute( name ) );
	if( ReadWholeValue( text, value ) )
		return true;
	NoteBadValue( name, text );
	return false;
}

template< class T >
void CXmlSerializer::WriteChildObject( const T& object, const std::string& name )
{
	if( IsWriting() && myCurrent )
		myCurrent->AddChild( ObjectToXmlNode( object, name ) );
}

} // end of namespace vorn

#endif
