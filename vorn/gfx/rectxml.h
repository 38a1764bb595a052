#ifndef VORN_GFX_RECTXML_H
#define VORN_GFX_RECTXML_H

#include <string>

#include "vorn/gfx/rect.h"

namespace vorn {

class CXmlSerializer;

// Rectangles and points in sprite files are child elements whose attributes
// "x", "y", "w", "h" hold the numbers.

// Appends the child to the serializer's current node.
void WriteRectElement(CXmlSerializer& xml, const std::string& name, const CRect< int >& rect);
// False when the child is missing; a missing attribute keeps its number.
bool ReadRectElement(CXmlSerializer& xml, const std::string& name, CRect< int >& rect);

void WriteIntPointElement(CXmlSerializer& xml, const std::string& name, int x, int y);
bool ReadIntPointElement(CXmlSerializer& xml, const std::string& name, int& x, int& y);

void WriteFloatPointElement(CXmlSerializer& xml, const std::string& name, float x, float y);
bool ReadFloatPointElement(CXmlSerializer& xml, const std::string& name, float& x, float& y);

} // end of namespace vorn

#endif
