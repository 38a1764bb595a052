#ifndef QUILLO_LEVELSPRITE_H
#define QUILLO_LEVELSPRITE_H

#include <string>

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// A sprite loaded from a file that level data name: only files of the data
// folder are loaded (vorn::CheckDataFileName); anything else gives an empty
// handle, with one log line naming who asked. An empty name gives an empty
// handle quietly.
vorn::CSmartPtr< vorn::CSprite > LoadLevelSprite(const std::string& file, const std::string& who);

} // end of namespace quillo

#endif
