/*
 * Named slots are tested in two ways: directly, by finding objects by name and creating slots on
 * them, and through a file, by saving a signal's connections and reading them into another signal.
 * Both tests return their number of failures, so 0 means success.
 */
#include <string>

#include "vorn/tester/testtable.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/signalslot/signal.h"
#include "vorn/utils/signalslot/slotfactory.h"
#include "vorn/utils/signalslot/slotxml.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

class CCSSObjectTester : public CCSSObject<CCSSObjectTester>
{
public:
	explicit CCSSObjectTester(const std::string& name) : myName(name), myFlag(false) {}

	std::string GetName() const override { return myName; }
	void TestSlot() { myFlag = true; }
	bool GetFlag() const { return myFlag; }

private:
	std::string myName;
	bool myFlag;
};

// Initialising this constant performs the registration, ahead of the test registrations further
// down, so CreateSlot can find "TestSlot" by the time a test runs.
const bool ourTestSlotRegistered =
	css::RegisterNamedSlot<CCSSObjectTester>("CCSSObjectTester", "TestSlot", &CCSSObjectTester::TestSlot);

int CSSObjectTest()
{
	int failures = 0;
	CCSSObjectTester test1("test1");
	CCSSObjectTester test2("test2");
	ICCSSObject* found1 = FindCSSObjectByName("test1");
	ICCSSObject* found2 = FindCSSObjectByName("test2");
	// The pointers are used below, so a wrong or null result ends the test here.
	if (found1 != &test1 || found2 != &test2)
	{
		return 1;
	}

	CSlotConnection* slot1 = found1->CreateSlot("TestSlot");
	CSlotConnection* slot2 = found2->CreateSlot("TestSlot");
	if (slot1 == nullptr || slot2 == nullptr)
	{
		delete slot1;
		delete slot2;
		return 1;
	}
	// Both slots come from one prototype; calling the first must set the flag of test1 alone.
	slot1->GetFunctor()->Call();
	failures += test1.GetFlag() && !test2.GetFlag() ? 0 : 1;
	failures += GetConnectionNames(slot1) == std::make_pair(std::string("test1"), std::string("TestSlot")) ? 0 : 1;
	failures += GetConnectionNames(slot2) == std::make_pair(std::string("test2"), std::string("TestSlot")) ? 0 : 1;

	// No signal holds these connections, so the test deletes them, which must also empty the
	// receivers' lists.
	delete slot1;
	delete slot2;
	failures += test1.HasConnections() || test2.HasConnections() ? 1 : 0;
	return failures;
}

int CSSObjectSerializeTest()
{
	const std::string fileName = CFileSystemUtils::GetTempPath("signal_test.xml");
	{
		// This object has to be gone before the second "test1" exists, or the lookup by name could
		// find the wrong one.
		CCSSObjectTester tester("test1");
		CSignal signal;
		signal.Connect(tester.CreateSlot("TestSlot"));
		CXmlNode* element = ConnectionsToXml(signal, "rootelement");
		const bool saved = SaveXmlTree(element, fileName);
		// Released before the result is examined, so the failing path frees the tree as well.
		ReleaseXmlNode(element);
		if (!saved)
		{
			return 1;
		}
	}

	CSignal signal;
	// The receiver must exist before the connections are read, because reading looks it up by
	// name.
	CCSSObjectTester tester("test1");
	CXmlNode* root = LoadXmlTree(fileName);
	ConnectionsFromXml(root, signal);
	ReleaseXmlNode(root);
	signal.Emit();
	return tester.GetFlag() ? 0 : 1;
}

VORN_REGISTER_TEST("CSSObjectTest", &CSSObjectTest);
VORN_REGISTER_TEST("CSSObjectSerializeTest", &CSSObjectSerializeTest);

}  // namespace
}  // namespace vorn
