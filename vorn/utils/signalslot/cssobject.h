#ifndef VORN_UTILS_SIGNALSLOT_CSSOBJECT_H
#define VORN_UTILS_SIGNALSLOT_CSSOBJECT_H

#include <string>

#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {
namespace css {

// What the named-slot registry knows of one receiving class T: the name it
// registered its slots under, and whether it registered any. Connections on
// a registered class may be written to XML.
template <typename T>
class CSSObject : public CStaticSingleton<CSSObject<T>>
{
public:
	CSSObject() : registered(false) {}

	std::string className;
	bool registered;
};

}  // namespace css
}  // namespace vorn

#endif
