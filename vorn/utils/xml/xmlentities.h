#ifndef VORN_UTILS_XML_XMLENTITIES_H
#define VORN_UTILS_XML_XMLENTITIES_H

#include <string>

namespace vorn {

// Element text as the writer puts it into a file: "&", "<" and ">" become
// entities, so that a text holding them reads back unchanged.
std::string EscapeXmlContent( const std::string& text );

// An attribute value between double quotes: as content, and the double quote
// becomes "&quot;" as well.
std::string EscapeXmlAttribute( const std::string& text );

// Replaces "&lt;", "&gt;", "&amp;", "&apos;" and "&quot;" by their
// characters in one pass from left to right; a decoded character is never
// decoded again, so "&amp;lt;" gives "&lt;". Any other "&" stays as it is,
// which keeps files written without escaping readable.
std::string DecodeXmlEntities( const std::string& text );

} // end of namespace vorn

#endif
