#include "quillo_full/gameversion.h"

namespace quillo {

const char* const GAME_VERSION = "01.00.00";

} // end of namespace quillo
