#include "quillo_full/levelchecksum.h"

namespace quillo {

namespace {

std::string& CurrentLevelChecksum()
{
	static std::string checksum;
	return checksum;
}

} // end of anonymous namespace

void SetCurrentLevelChecksum(const std::string& checksum)
{
	CurrentLevelChecksum() = checksum;
}

const std::string& GetCurrentLevelChecksum()
{
	return CurrentLevelChecksum();
}

} // end of namespace quillo
