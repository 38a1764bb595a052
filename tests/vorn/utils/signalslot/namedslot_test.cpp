/*
 * Covers slots that are registered under a class name and a slot name, then created by name on an
 * object and written to or read from XML. Registration happens once, while the program's globals
 * are initialised, and the tests share that table. A named object can be looked up while it lives,
 * CreateSlot copies a registered prototype onto it, and GetConnectionNames goes the other way,
 * from a connection to its pair of names. The XML tests join both directions: a signal becomes
 * Slot elements, and those are resolved against the objects alive at reading time.
 */
#include "vorn/utils/signalslot/slotfactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "vorn/utils/signalslot/signal.h"
#include "vorn/utils/signalslot/slotxml.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

// Its slots leave different traces, so a test can tell which function ran: TestSlot adds 1,
// OtherSlot adds 10 and ValueSlot stores its argument.
class CNamedTester : public CCSSObject<CNamedTester>
{
public:
	explicit CNamedTester(const std::string& name) : m_name(name), called(0), lastValue(0) {}

	std::string GetName() const override { return m_name; }

	void TestSlot() { ++called; }
	void OtherSlot() { called += 10; }
	void ValueSlot(int value) { lastValue = value; }
	// Left out of the registrations below, so a connection to it has no name to be written under.
	void Unregistered() {}

	std::string m_name;
	int called;
	int lastValue;
};

// A named class whose first base is not the named-object part.
class CPadding
{
public:
	virtual ~CPadding() {}
	// Moves the following base away from the start of the object, so a pointer cast without
	// adjustment would miss it.
	double padding[4] = {};
};

class CLaterBaseTester : public CPadding, public CCSSObject<CLaterBaseTester>
{
public:
	explicit CLaterBaseTester(const std::string& name) : m_name(name), called(0) {}
	std::string GetName() const override { return m_name; }
	void Poke() { ++called; }

	std::string m_name;
	int called;
};

// A named class whose slot is a member of a second, unnamed base.
class CBaseWithSlot
{
public:
	virtual ~CBaseWithSlot() {}
	void Hit() { ++hits; }
	int hits = 0;
};

// Hit belongs to the second base, so calling it needs the address of that part and not the address
// of the named-object part.
class CDerivedNamed : public CCSSObject<CDerivedNamed>, public CBaseWithSlot
{
public:
	explicit CDerivedNamed(const std::string& name) : m_name(name) {}
	std::string GetName() const override { return m_name; }
	std::string m_name;
};

// Two classes that register under the same class name by mistake.
class CClashA : public CCSSObject<CClashA>
{
public:
	std::string GetName() const override { return "clashA"; }
	void Fn() { ++calls; }
	int calls = 0;
};

// Shares the registered name "Clash" with CClashA but has another layout, so running CClashA's Fn
// on it would write to the wrong memory.
class CClashB : public CCSSObject<CClashB>
{
public:
	std::string GetName() const override { return "clashB"; }
	void Other() {}
	double payload = 0;
};

// A plain receiver that never registered a named slot.
class CPlainReceiver : public CSlotTarget
{
public:
	void Ping() {}
};

// The && chain runs the registrations from top to bottom and stops at the first that returns
// false. The order matters: TestSlot comes before its alias, and the second "Other" comes after
// the first.
const bool g_registered = css::RegisterNamedSlot<CNamedTester>("CNamedTester", "TestSlot",
																	 &CNamedTester::TestSlot) &&
						  css::RegisterNamedSlot<CNamedTester>("CNamedTester", "Other",
																	 &CNamedTester::OtherSlot) &&
						  css::RegisterNamedSlot<CNamedTester>("CNamedTester", "Value",
																	 &CNamedTester::ValueSlot) &&
						  // The same function under a second name: written under the first.
						  css::RegisterNamedSlot<CNamedTester>("CNamedTester", "AliasOfTest",
																	 &CNamedTester::TestSlot) &&
						  // A later registration of a name wins when looking it up.
						  css::RegisterNamedSlot<CNamedTester>("CNamedTester", "Other",
																	 &CNamedTester::TestSlot) &&
						  css::RegisterNamedSlot<CLaterBaseTester>("CLaterBaseTester", "Poke",
																	 &CLaterBaseTester::Poke) &&
						  css::RegisterNamedSlot<CDerivedNamed>("CDerivedNamed", "Hit", &CBaseWithSlot::Hit) &&
						  css::RegisterNamedSlot<CClashA>("Clash", "Fn", &CClashA::Fn) &&
						  css::RegisterNamedSlot<CClashB>("Clash", "Other", &CClashB::Other);

TEST(NamedSlotTest, ObjectsAreFoundByNameAndCreateTheirSlots)
{
	ASSERT_TRUE(g_registered);
	CNamedTester first("test1");
	CNamedTester second("test2");
	EXPECT_EQ(&first, FindCSSObjectByName("test1"));
	EXPECT_EQ(&second, FindCSSObjectByName("test2"));
	// Lookup by name is case-sensitive.
	EXPECT_EQ(nullptr, FindCSSObjectByName("Test1"));
	EXPECT_EQ("CNamedTester", first.GetClassName());

	CSlotConnection* one = first.CreateSlot("TestSlot");
	CSlotConnection* two = second.CreateSlot("TestSlot");
	ASSERT_NE(nullptr, one);
	ASSERT_NE(nullptr, two);
	EXPECT_TRUE(one->IsSerializable());
	EXPECT_EQ(nullptr, one->GetSignal());
	one->Call();
	EXPECT_EQ(1, first.called);
	EXPECT_EQ(0, second.called);

	EXPECT_EQ(std::make_pair(std::string("test1"), std::string("TestSlot")), GetConnectionNames(one));
	EXPECT_EQ(std::make_pair(std::string("test2"), std::string("TestSlot")), GetConnectionNames(two));

	EXPECT_EQ(nullptr, first.CreateSlot("NoSuchSlot"));
	// A created slot that was not connected to a signal belongs to the caller. Deleting it also
	// takes it off its receiver's list, as the next checks show.
	delete one;
	delete two;
	EXPECT_FALSE(first.HasConnections());
	EXPECT_FALSE(second.HasConnections());
}

TEST(NamedSlotTest, FactoryLookups)
{
	css::CCSSSlotFactory* factory = css::CCSSSlotFactory::GetSingleton();
	EXPECT_EQ(nullptr, factory->FindSlot("NoClass", "TestSlot"));
	EXPECT_EQ(nullptr, factory->FindSlot("CNamedTester", "Missing"));

	// "Other" was registered twice; the last (TestSlot's function) wins.
	CNamedTester object("other");
	CSlotConnection* other = object.CreateSlot("Other");
	ASSERT_NE(nullptr, other);
	other->Call();
	// The count is 1 and not 10, so TestSlot ran instead of OtherSlot.
	EXPECT_EQ(1, object.called);

	// A prototype has no receiver and so names its class.
	CSlotConnection* prototype = factory->FindSlot("CNamedTester", "Value");
	ASSERT_NE(nullptr, prototype);
	// With no object to ask for a name, the first of the pair is the class. The prototype stays
	// with the factory and is not deleted here, unlike the connection from CreateSlot.
	EXPECT_EQ(std::make_pair(std::string("CNamedTester"), std::string("Value")), GetConnectionNames(prototype));

	CPlainReceiver plain;
	CSlotConnection unregistered(&plain, &CPlainReceiver::Ping);
	EXPECT_FALSE(unregistered.IsSerializable());
	EXPECT_EQ(std::make_pair(std::string(), std::string()), GetConnectionNames(&unregistered));
	EXPECT_EQ(std::make_pair(std::string(), std::string()), GetConnectionNames(nullptr));
	delete other;
}

TEST(NamedSlotTest, NamesWorkWhateverTheBaseOrder)
{
	CLaterBaseTester object("later");
	// The cast moves the pointer past CPadding to the part that the lookup returns; the two
	// addresses differ.
	EXPECT_EQ(static_cast<ICCSSObject*>(&object), FindCSSObjectByName("later"));
	CSignal signal;
	signal.Connect(object.CreateSlot("Poke"));
	signal.Emit();
	EXPECT_EQ(1, object.called);
	EXPECT_EQ(std::make_pair(std::string("later"), std::string("Poke")),
			  GetConnectionNames(signal.GetConnections().front()));
}

TEST(NamedSlotTest, SlotOfASecondBaseReachesTheRightObject)
{
	CDerivedNamed object("derived");
	CSignal signal;
	signal.Connect(object.CreateSlot("Hit"));
	ASSERT_EQ(1u, signal.GetConnectionCount());
	EXPECT_TRUE(signal.GetConnections().front()->IsSerializable());
	signal.Emit();
	EXPECT_EQ(1, object.hits);
	EXPECT_EQ(std::make_pair(std::string("derived"), std::string("Hit")),
			  GetConnectionNames(signal.GetConnections().front()));
}

TEST(NamedSlotTest, PrototypeOfAnotherClassNeverCallsIntoTheObject)
{
	CClashB object;
	// The name lookup finds CClashA's prototype, so a connection does come back, but with no
	// target. Call then does nothing, and the object does not list the connection.
	CSlotConnection* connection = object.CreateSlot("Fn");
	ASSERT_NE(nullptr, connection);
	EXPECT_EQ(nullptr, connection->GetFunctor()->GetTarget());
	connection->Call();
	delete connection;
	EXPECT_FALSE(object.HasConnections());
}

class SlotXmlTest : public ::testing::Test
{
protected:
	static std::string Attribute(const CXmlNode* node, const std::string& name)
	{
		return CAnyContainerCast<std::string>(node->GetAttribute(name));
	}
};

TEST_F(SlotXmlTest, WritesOnlyNamedConnectionsInOrder)
{
	CNamedTester first("test1");
	CNamedTester second("test2");
	CPlainReceiver plain;
	CSignal signal;
	// Of five connections three are written. Ping and Unregistered have no registered name.
	// ValueSlot is connected by its function pointer and still gets the name "Value", and the
	// alias is written as "TestSlot".
	signal.Connect(first.CreateSlot("TestSlot"))
		->Connect(new CSlotConnection(&plain, &CPlainReceiver::Ping))
		->Connect(new CSlotConnection(&second, &CNamedTester::Unregistered))
		->Connect(new CSlotConnection(&second, &CNamedTester::ValueSlot))
		->Connect(second.CreateSlot("AliasOfTest"));

	CXmlNode* element = ConnectionsToXml(signal, "rootelement");
	ASSERT_NE(nullptr, element);
	EXPECT_EQ("rootelement", element->GetName());
	ASSERT_EQ(3, element->GetChildCount());
	const struct
	{
		const char* target;
		const char* function;
	} expected[] = {{"test1", "TestSlot"}, {"test2", "Value"}, {"test2", "TestSlot"}};
	for (int i = 0; i < 3; ++i)
	{
		const CXmlNode* slot = element->GetChild(i);
		EXPECT_EQ("Slot", slot->GetName());
		EXPECT_EQ(expected[i].target, Attribute(slot, "target"));
		EXPECT_EQ(expected[i].function, Attribute(slot, "function"));
		EXPECT_EQ(0, slot->GetChildCount());
	}
	ReleaseXmlNode(element);

	// An empty signal still gives a root element, which the caller must release.
	CSignal empty;
	CXmlNode* none = ConnectionsToXml(empty, "rootelement");
	EXPECT_EQ(0, none->GetChildCount());
	ReleaseXmlNode(none);
}

TEST_F(SlotXmlTest, RoundTripThroughAFile)
{
	// A writable array, because mkdtemp replaces the X characters in place.
	char folder[] = "/tmp/vorn_slotxml_XXXXXX";
	ASSERT_NE(nullptr, mkdtemp(folder));
	const std::string fileName = std::string(folder) + "/signal_test.xml";

	{
		// This tester ends with the block, before another "test1" is made below, so reading the
		// file can resolve to the new object alone.
		CNamedTester tester("test1");
		CSignal signal;
		signal.Connect(tester.CreateSlot("TestSlot"));
		signal.Connect(tester.CreateSlot("Value"));
		CXmlNode* element = ConnectionsToXml(signal, "rootelement");
		ASSERT_TRUE(SaveXmlTree(element, fileName));
		ReleaseXmlNode(element);
	}

	CNamedTester tester("test1");
	CSignal signal;
	CXmlNode* root = LoadXmlTree(fileName);
	ASSERT_NE(nullptr, root);
	ConnectionsFromXml(root, signal);
	ReleaseXmlNode(root);
	ASSERT_EQ(2u, signal.GetConnectionCount());

	// The number of arguments picks the slot: the empty emission reaches TestSlot, and the one
	// with 17 reaches ValueSlot.
	signal.Emit();
	EXPECT_EQ(1, tester.called);
	signal.Emit(17);
	EXPECT_EQ(17, tester.lastValue);

	// The file goes first, since rmdir removes just empty directories.
	unlink(fileName.c_str());
	rmdir(folder);
}

TEST_F(SlotXmlTest, ReadingSkipsWhatDoesNotResolve)
{
	CXmlNode* root = CXmlNode::Create();
	root->SetName("rootelement");
	// A null target or function means that the attribute is left off the element. One of the six
	// rows can connect.
	const struct
	{
		const char* name;
		const char* target;
		const char* function;
	} children[] = {
		{"Slot", "ghost", "TestSlot"},     // no such object
		{"Slot", "dup", "Missing"},        // no such slot
		{"Slot", nullptr, "TestSlot"},     // no target
		{"Slot", "dup", nullptr},          // no function
		{"NotASlot", "dup", "TestSlot"},   // other element
		{"Slot", "dup", "TestSlot"},       // the one that connects
	};
	for (const auto& c : children)
	{
		CXmlNode* child = CXmlNode::Create();
		child->SetName(c.name);
		if (c.target)
		{
			child->AddAttribute("target", std::string(c.target));
		}
		if (c.function)
		{
			child->AddAttribute("function", std::string(c.function));
		}
		root->AddChild(child);
	}

	// Two live objects share a name; the counts below show that the one made first is found.
	CNamedTester firstDup("dup");
	CNamedTester secondDup("dup");
	CSignal signal;
	CNamedTester existing("existing");
	signal.Connect(existing.CreateSlot("TestSlot"));
	ConnectionsFromXml(root, signal);
	// A null element is accepted in both directions and leaves the signal as it was.
	ConnectionsFromXml(nullptr, signal);
	SerializeConnections(signal, nullptr);

	// Reading adds to what is there: the existing connection plus the one row that resolves.
	ASSERT_EQ(2u, signal.GetConnectionCount());
	signal.Emit();
	EXPECT_EQ(1, existing.called);
	EXPECT_EQ(1, firstDup.called);
	EXPECT_EQ(0, secondDup.called);

	// A "ghost" made later is not connected after the fact.
	CNamedTester ghost("ghost");
	// Names are resolved once, at reading time, so this emission does not look for "ghost" again.
	signal.Emit();
	EXPECT_EQ(0, ghost.called);
	ReleaseXmlNode(root);
}

}  // namespace
}  // namespace vorn
