/*
 * Reads a container as one of four plain types without a template at the call: a value held as
 * exactly that type is returned directly, another is parsed from its text.
 */
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {

int CAnyContainerToInt( const CAnyContainer& container )
{
	return CAnyContainerCast< int >( container );
}

unsigned int CAnyContainerToUInt( const CAnyContainer& container )
{
	return CAnyContainerCast< unsigned int >( container );
}

bool CAnyContainerToBool( const CAnyContainer& container )
{
	return CAnyContainerCast< bool >( container );
}

float CAnyContainerToFloat( const CAnyContainer& container )
{
	return CAnyContainerCast< float >( container );
}

} // end of namespace vorn
