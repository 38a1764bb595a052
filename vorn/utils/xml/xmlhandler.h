#ifndef VORN_UTILS_XML_XMLHANDLER_H
#define VORN_UTILS_XML_XMLHANDLER_H

#include <map>
#include <string>

#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {

class CXmlNode;

// Attributes of one start tag by name; every value the parser delivers is a
// std::string.
typedef std::map< std::string, CAnyContainer > CXmlAttributeMap;

// Receives what the parser finds, in document order.
class CXmlHandlerInterface
{
public:
	virtual ~CXmlHandlerInterface() { }

	virtual void StartDocument() { }
	virtual void EndDocument() { }
	// Element text as it stands in the file, entities not yet decoded.
	virtual void Characters( const std::string& text ) { }
	// Attribute values arrive with their entities decoded.
	virtual void StartElement( const std::string& name, const CXmlAttributeMap& attributes ) { }
	virtual void EndElement( const std::string& name ) { }
};

// Builds a node tree from the parser's events.
class CXmlHandler : public CXmlHandlerInterface
{
public:
	CXmlHandler();
	// Releases a tree that nobody took with GetRootNode.
	~CXmlHandler() override;

	void StartDocument() override;
	void EndDocument() override;
	void Characters( const std::string& text ) override;
	void StartElement( const std::string& name, const CXmlAttributeMap& attributes ) override;
	void EndElement( const std::string& name ) override;

	// The root of the last parse, null when the document held no element.
	// The caller takes the tree over and frees it with ReleaseXmlNode; the
	// handler forgets it.
	virtual CXmlNode* GetRootNode();

private:
	CXmlHandler( const CXmlHandler& ) = delete;
	CXmlHandler& operator=( const CXmlHandler& ) = delete;

	CXmlNode* myRoot;
	CXmlNode* myCurrent;
};

} // end of namespace vorn

#endif
