/*
 * Fills an id-to-text table from an XML tree, writes it back and answers lookups. Load builds the
 * tree, runs Serialize over it in read mode and then releases it; the map holds its own strings,
 * so they outlive the tree. One entry helper serves both directions, which keeps reading and
 * writing on the same attribute and content.
 */
#include "vorn/utils/localization/localization.h"

#include <memory>

#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

const char kEntryElement[] = "Entry";
const char kIdAttribute[] = "id";

std::unique_ptr<CLocalization>& SharedTable()
{
	static std::unique_ptr<CLocalization> table;
	return table;
}

}  // namespace

CLocalization* CLocalization::GetSingleton()
{
	std::unique_ptr<CLocalization>& table = SharedTable();
	if (!table)
	{
		table.reset(new CLocalization);
	}
	return table.get();
}

void CLocalization::SetSingleton(CLocalization* localization)
{
	// The table owns the pointer from here on, so it must come from new. Pointers to the previous
	// table dangle afterwards, and after null the next GetSingleton makes a fresh empty one.
	SharedTable().reset(localization);
}

bool CLocalization::Load(const std::string& fileName)
{
	CXmlNode* root = LoadXmlTree(fileName);
	if (root == nullptr)
	{
		return false;
	}
	CXmlSerializer serializer(root, CXmlSerializer::MODE_READ);
	Serialize(serializer);
	ReleaseXmlNode(root);
	return true;
}

void CLocalization::Serialize(CXmlSerializer& serializer)
{
	if (serializer.IsReading())
	{
		m_texts.clear();
		const CXmlNode* node = serializer.GetCurrentNode();
		if (node == nullptr)
		{
			return;
		}
		for (int i = 0; i < node->GetChildCount(); ++i)
		{
			CXmlNode* child = node->GetChild(i);
			if (child == nullptr || child->GetName() != kEntryElement)
			{
				continue;
			}
			std::pair<std::string, std::string> entry;
			CXmlSerializer entrySerializer(child, CXmlSerializer::MODE_READ);
			SerializeLocalizationEntry(entry, entrySerializer);
			// insert, unlike operator[], leaves an id already present alone; an entry without the
			// id attribute is stored under the empty id.
			m_texts.insert(entry);
		}
		return;
	}

	for (const auto& text : m_texts)
	{
		// Copied because the map's keys are const, while the helper takes a pair it may change.
		std::pair<std::string, std::string> entry = text;
		serializer.StartNode(kEntryElement);
		SerializeLocalizationEntry(entry, serializer);
		serializer.EndNode(kEntryElement);
	}
}

void SerializeLocalizationEntry(std::pair<std::string, std::string>& entry, CXmlSerializer& serializer)
{
	CXmlNode* node = serializer.GetCurrentNode();
	if (node == nullptr)
	{
		return;
	}
	if (serializer.IsReading())
	{
		if (node->HasAttribute(kIdAttribute))
		{
			entry.first = CAnyContainerCast<std::string>(node->GetAttribute(kIdAttribute));
		}
		entry.second = node->GetContent();
	}
	else
	{
		serializer.WriteAttribute(kIdAttribute, entry.first);
		node->SetContent(entry.second);
	}
}

std::string CLocalization::GetString(const std::string& id) const
{
	const std::map<std::string, std::string>::const_iterator text = m_texts.find(id);
	return text == m_texts.end() ? id : text->second;
}

}  // namespace vorn
