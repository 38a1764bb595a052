#ifndef QUILLO_GAMEVERSION_H
#define QUILLO_GAMEVERSION_H

namespace quillo {

// The game's version text: two digits, a point, two digits, a point, two
// digits. Level pictures carry it, and a game refuses pictures from a newer
// one; the editor stores it as a level's "GameVersion"; the user id record
// and the update request carry it too. Versions compare as plain text,
// character by character, so every game keeps this form.
extern const char* const GAME_VERSION;

} // end of namespace quillo

#endif
