/*
 * A signal's connections are stored as pairs of names and made again from them. ConnectionsToXml
 * and ConnectionsFromXml wrap an element in a serializer, and the serializer's mode then decides
 * in SerializeConnections whether connections are written or read. No addresses are stored, so
 * reading depends on the receivers existing under the same names.
 */
#include "vorn/utils/signalslot/slotxml.h"

#include "vorn/utils/signalslot/signal.h"
#include "vorn/utils/signalslot/slotfactory.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

const char kSlotElement[] = "Slot";
const char kTargetAttribute[] = "target";
const char kFunctionAttribute[] = "function";

void WriteConnections(const CSignal& signal, CXmlSerializer& serializer)
{
	for (const CSlotConnection* connection : signal.GetConnections())
	{
		if (!connection->IsSerializable())
		{
			continue;
		}
		const std::pair<std::string, std::string> names = GetConnectionNames(connection);
		// A function that matches no registered slot comes back as two empty texts and could not
		// be found again on reading.
		if (names.first.empty() || names.second.empty())
		{
			continue;
		}
		// A connection to the slot "TestSlot" of an object named "test1" becomes a Slot with
		// target "test1" and function "TestSlot".
		serializer.StartNode(kSlotElement);
		serializer.WriteAttribute(kTargetAttribute, names.first);
		serializer.WriteAttribute(kFunctionAttribute, names.second);
		serializer.EndNode(kSlotElement);
	}
}

void ReadConnections(CSignal& signal, CXmlSerializer& serializer)
{
	const CXmlNode* node = serializer.GetCurrentNode();
	if (node == nullptr)
	{
		return;
	}
	for (int i = 0; i < node->GetChildCount(); ++i)
	{
		const CXmlNode* child = node->GetChild(i);
		// Both attributes must be present before they are fetched below; other children are passed
		// over.
		if (child == nullptr || child->GetName() != kSlotElement || !child->HasAttribute(kTargetAttribute) ||
			!child->HasAttribute(kFunctionAttribute))
		{
			continue;
		}
		const std::string target = CAnyContainerCast<std::string>(child->GetAttribute(kTargetAttribute));
		const std::string function = CAnyContainerCast<std::string>(child->GetAttribute(kFunctionAttribute));
		// The lookup happens now, so an object created after reading stays unconnected.
		ICCSSObject* receiver = FindCSSObjectByName(target);
		if (receiver != nullptr)
		{
			signal.Connect(receiver->CreateSlot(function));
		}
	}
}

}  // namespace

void SerializeConnections(CSignal& signal, CXmlSerializer* serializer)
{
	if (serializer == nullptr)
	{
		return;
	}
	if (serializer->IsWriting())
	{
		WriteConnections(signal, *serializer);
	}
	else
	{
		ReadConnections(signal, *serializer);
	}
}

CXmlNode* ConnectionsToXml(CSignal& signal, const std::string& elementName)
{
	CXmlNode* element = CXmlNode::Create();
	// The null is passed on, so callers have to allow for it.
	if (element == nullptr)
	{
		return nullptr;
	}
	element->SetName(elementName);
	CXmlSerializer serializer(element, CXmlSerializer::MODE_WRITE);
	serializer.SetWarnings(false);
	serializer.SetFileName("");
	SerializeConnections(signal, &serializer);
	return element;
}

void ConnectionsFromXml(CXmlNode* element, CSignal& signal)
{
	if (element == nullptr)
	{
		return;
	}
	CXmlSerializer serializer(element, CXmlSerializer::MODE_READ);
	SerializeConnections(signal, &serializer);
}

}  // namespace vorn
