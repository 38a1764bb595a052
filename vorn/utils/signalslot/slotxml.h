#ifndef VORN_UTILS_SIGNALSLOT_SLOTXML_H
#define VORN_UTILS_SIGNALSLOT_SLOTXML_H

#include <string>

namespace vorn {

class CSignal;
class CXmlNode;
class CXmlSerializer;

// A signal's connections as "Slot" elements, each naming its receiver in
// "target" and its slot in "function". Only connections of registered named
// slots are written; reading connects each "Slot" whose target is a live
// named object with that slot, after the signal's own connections. Anything
// that does not resolve is skipped.
void SerializeConnections(CSignal& signal, CXmlSerializer* serializer);

// A new element of that name holding the connections; the caller owns it.
CXmlNode* ConnectionsToXml(CSignal& signal, const std::string& elementName);

// Reads the element's "Slot" children into the signal; null does nothing.
void ConnectionsFromXml(CXmlNode* element, CSignal& signal);

}  // namespace vorn

#endif
