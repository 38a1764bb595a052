#ifndef QUILLO_GAMEVERSION_H
#define QUILLO_GAMEVERSION_H

#include <string>

namespace quillo {

// The game's version text: two digits, a point, two digits, a point, two
// digits. Level pictures carry it, and a game refuses pictures from a newer
// one; the editor stores it as a level's "GameVersion"; the user id record
// and the update request carry it too. Versions compare as plain text,
// character by character, so every game keeps this form.
extern const char* const GAME_VERSION;

// Whether a version is newer than another: compared as text, byte by byte,
// so "9.00.00" is newer than "10.00.00" and an empty version is newer than
// none.
bool IsNewerVersion(const std::string& version, const std::string& than);

} // end of namespace quillo

#endif
