#ifndef VORN_GFX_ANIMATION_FRAMEFACTORY_H
#define VORN_GFX_ANIMATION_FRAMEFACTORY_H

#include "vorn/designpatterns/factory/factory.h"
#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/animation/frame.h"

namespace vorn {

// Makes objects of a family by a key, through one maker per key registered
// before main runs.
template <class Key, class Product>
class CSingletonFactory : public CStaticSingleton< CSingletonFactory< Key, Product > >, public CFactory< Key, Product >
{
public:
	typedef typename CFactory< Key, Product >::CGenericMaker CGenericMaker;

	// Takes the maker over. A key that already has a maker keeps its first
	// one; the maker offered then is deleted. A null maker is ignored.
	void Register( Key key, CGenericMaker* maker )
	{
		if( maker != nullptr )
			this->RegisterMaker( key, maker );
	}
};

typedef CSingletonFactory< IFrame::frame_type, IFrame > CFrameFactory;

} // end of namespace vorn

#endif
