#ifndef QUILLO_LOCALES_H
#define QUILLO_LOCALES_H

#include <map>
#include <string>
#include <vector>

namespace quillo {

// The texts the player sees, by "LOL_" key, in the current language. The
// installed languages are the files "data/locales/" + two-letter code +
// ".xml"; the first Localize finds them, takes the language of the game
// options and loads its texts.

// The key's text in the current language; a key without one is its own
// text, so a missing text shows its key.
std::string Localize(const std::string& key);

// Loads the language's texts at once. Before the first Localize, the game
// options' language still wins when the locales start.
void SetLanguage(const std::string& code);
std::string GetLanguage();

// The installed languages by code, with the names they give themselves.
const std::map< std::string, std::string >& GetLocaleNames();

// The codes "aa" to "zz" whose file exists in the installation.
std::vector< std::string > ListLocales();

// The text between `language="` and the next double quote on the first line
// that has other text before the marker; "" when no line has one or the
// file cannot be read.
std::string ReadLocaleDisplayName(const std::string& file);

// The file of a language code.
std::string LocaleFileName(const std::string& code);

// Forgets the languages found and the current language, so that the next
// Localize starts the locales again (for tests and a new installation
// folder).
void ResetLocales();

} // end of namespace quillo

#endif
