#ifndef VORN_UTILS_CONTAINERS_ANYCONTAINER_ANYCONTAINERXML_H
#define VORN_UTILS_CONTAINERS_ANYCONTAINER_ANYCONTAINERXML_H

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

// Rectangles (x, y, w, h) and points (x, y) as attributes of the serializer's
// current node, each field in its own type: a CRect<int> gives int
// attributes, a math::CVector2<float> float ones. Reading sets only the
// fields whose attributes are present; writing keeps attributes the node
// already has. Without a serializer nothing happens.

namespace impl {

template< class T >
void XmlReadField( const CXmlNode* node, const char* name, T& field )
{
	if( node->HasAttribute( name ) )
		field = CAnyContainerCast< T >( node->GetAttribute( name ) );
}

} // end of namespace impl

template< class Rect >
void XmlWriteRect( CXmlSerializer* xml, const Rect& rect )
{
	if( xml == nullptr || xml->GetCurrentNode() == nullptr )
		return;
	CXmlNode* node = xml->GetCurrentNode();
	node->AddAttribute( "x", CAnyContainer( rect.x ) );
	node->AddAttribute( "y", CAnyContainer( rect.y ) );
	node->AddAttribute( "w", CAnyContainer( rect.w ) );
	node->AddAttribute( "h", CAnyContainer( rect.h ) );
}

template< class Rect >
void XmlReadRect( CXmlSerializer* xml, Rect& rect )
{
	if( xml == nullptr || xml->GetCurrentNode() == nullptr )
		return;
	const CXmlNode* node = xml->GetCurrentNode();
	impl::XmlReadField( node, "x", rect.x );
	impl::XmlReadField( node, "y", rect.y );
	impl::XmlReadField( node, "w", rect.w );
	impl::XmlReadField( node, "h", rect.h );
}

template< class Point >
void XmlWritePoint( CXmlSerializer* xml, const Point& point )
{
	if( xml == nullptr || xml->GetCurrentNode() == nullptr )
		return;
	CXmlNode* node = xml->GetCurrentNode();
	node->AddAttribute( "x", CAnyContainer( point.x ) );
	node->AddAttribute( "y", CAnyContainer( point.y ) );
}

template< class Point >
void XmlReadPoint( CXmlSerializer* xml, Point& point )
{
	if( xml == nullptr || xml->GetCurrentNode() == nullptr )
		return;
	const CXmlNode* node = xml->GetCurrentNode();
	impl::XmlReadField( node, "x", point.x );
	impl::XmlReadField( node, "y", point.y );
}

} // end of namespace vorn

#endif
