/*
 * Supplies the version text and orders versions with std::string's lexicographic comparison.
 */
#include "quillo_full/gameversion.h"

namespace quillo {

const char* const GAME_VERSION = "01.00.00";

bool IsNewerVersion(const std::string& version, const std::string& than)
{
	return version > than;
}

} // end of namespace quillo
