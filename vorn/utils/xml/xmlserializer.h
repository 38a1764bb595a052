#ifndef VORN_UTILS_XML_XMLSERIALIZER_H
#define VORN_UTILS_XML_XMLSERIALIZER_H

#include <string>

#include "vorn/utils/containers/anycontainer/anycontainer.h"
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
// that set them before each access; the serializer itself reports nothing.
class CXmlSerializer
{
public:
	enum EMode
	{
		MODE_READ = 0,
		MODE_WRITE = 1
	};

	CXmlSerializer( CXmlNode* node, int mode );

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
	int myMode;
	CXmlNode* myRoot;
	CXmlNode* myCurrent;
	int myChildCursor;
	std::string myFileName;
	int myLine;
	bool myWarnings;
};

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

// The tree of a file; null when it cannot be read: missing or not a plain
// file (the parser logs why), larger than MAX_XML_FILE_BYTES, unreadable,
// holding no element, or ending inside its root element (cutOff, when
// given, is set then). Each of these but a missing file logs one line and
// notes the file as damaged (damagedfiles.h), so that it is kept before
// anything is saved over it. upToTheCut: a file cut off inside its root
// gives the elements read before the cut instead of null (still noted).
// The caller owns the tree.
CXmlNode* LoadXmlTree( const std::string& fileName, bool* cutOff = nullptr, bool upToTheCut = false );

// Writes the tree indented into the file through the one save path
// (userfolders::ReplaceFile): the file is replaced only once the whole text
// is on the disk, so a failed save leaves the old file intact. A failure is
// logged and answered with false.
bool SaveXmlTree( const CXmlNode* root, const std::string& fileName );

// Reads the object from the file's root element, whatever that element is
// called (rootName is not compared). A missing or unreadable file leaves the
// object unchanged and answers false.
template< class T >
bool LoadObjectFromXmlFile( T& object, const std::string& fileName, const std::string& rootName )
{
	CXmlNode* root = LoadXmlTree( fileName );
	if( !root )
		return false;
	XmlNodeToObject( root, object );
	ReleaseXmlNode( root );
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
	if( IsReading() )
		XmlNodeToObject( GetChild( name ), object );
}

template< class T >
void CXmlSerializer::WriteChildObject( const T& object, const std::string& name )
{
	if( IsWriting() && myCurrent )
		myCurrent->AddChild( ObjectToXmlNode( object, name ) );
}

} // end of namespace vorn

#endif
