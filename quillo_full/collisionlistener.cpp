/*
 * Creates collision listeners from type names through a table of maker functions. RegisterType has
 * to run for a name before CreateNew can make it.
 */
#include "quillo_full/collisionlistener.h"

#include <map>

#include "vorn/log.h"

namespace quillo {

namespace {

std::map< std::string, ICollisionListener::Maker >& Makers()
{
	// Built on first use, so types can register during program start whatever order the source
	// files are initialised in.
	static std::map< std::string, ICollisionListener::Maker > makers;
	return makers;
}

} // end of anonymous namespace

ICollisionListener* ICollisionListener::CreateNew(const std::string& typeName)
{
	std::map< std::string, Maker >::const_iterator maker = Makers().find( typeName );
	if( maker == Makers().end() )
	{
		vorn::CLog::GetSingleton()->Error() << "ICollisionListener::CreateNew() - couldn't create a new ICollisionListener of type: " << typeName << std::endl;
		return nullptr;
	}
	return maker->second();
}

void ICollisionListener::RegisterType(const std::string& typeName, Maker maker)
{
	// Registering a name again replaces its maker.
	Makers()[ typeName ] = maker;
}

} // end of namespace quillo
