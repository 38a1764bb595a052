#ifndef VORN_UTILS_LOCALIZATION_LOCALIZATION_H
#define VORN_UTILS_LOCALIZATION_LOCALIZATION_H

#include <map>
#include <string>
#include <utility>

namespace vorn {

class CXmlSerializer;

// The user-visible texts of the current language, by text id. A locale file
// is a root element with one "Entry" child per text: its "id" attribute is
// the id and its content the text; the first entry of an id wins.
class CLocalization
{
public:
	// The one shared table, created empty on first use.
	static CLocalization* GetSingleton();
	// Stores a new shared table (null for none), deleting the previous one.
	static void SetSingleton(CLocalization* localization);
	static void DeleteSingleton() { SetSingleton(nullptr); }

	// Replaces every text with the file's. A file that cannot be read keeps
	// the texts as they are and answers false.
	bool Load(const std::string& fileName);

	void Serialize(CXmlSerializer& serializer);

	// The text of the id; an id without text is its own text, so a missing
	// translation shows its key on screen.
	std::string GetString(const std::string& id) const;

	size_t GetCount() const { return m_texts.size(); }

private:
	std::map<std::string, std::string> m_texts;
};

void SerializeLocalizationEntry(std::pair<std::string, std::string>& entry, CXmlSerializer& serializer);

}  // namespace vorn

#endif
