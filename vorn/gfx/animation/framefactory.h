#ifndef VORN_GFX_ANIMATION_FRAMEFACTORY_H
#define VORN_GFX_ANIMATION_FRAMEFACTORY_H

#include <map>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/animation/frame.h"

namespace vorn {

// Makes objects of a family by a key, through one maker per key registered
// before main runs.
template <class Key, class Product>
class CSingletonFactory : public CStaticSingleton< CSingletonFactory< Key, Product > >
{
public:
	class CGenericMaker
	{
	public:
		virtual ~CGenericMaker() {}
		virtual Product* Create() = 0;
	};

	template <class T>
	class CTemplateMaker : public CGenericMaker
	{
	public:
		Product* Create() override { return new T; }
	};

	~CSingletonFactory() override
	{
		for( typename std::map< Key, CGenericMaker* >::iterator i = myMakers.begin(); i != myMakers.end(); ++i )
			delete i->second;
		myMakers.clear();
	}

	// Takes the maker over. A key that already has a maker keeps its first
	// one; the maker offered then is deleted, so that nothing leaks.
	void Register(Key key, CGenericMaker* maker)
	{
		if( maker == nullptr )
			return;
		if( myMakers.find( key ) != myMakers.end() )
		{
			delete maker;
			return;
		}
		myMakers[ key ] = maker;
	}

	// Null when the key has no maker.
	Product* Create(Key key)
	{
		typename std::map< Key, CGenericMaker* >::iterator i = myMakers.find( key );
		return i == myMakers.end() ? nullptr : i->second->Create();
	}

	bool IsRegistered(Key key) const { return myMakers.find( key ) != myMakers.end(); }

private:
	std::map< Key, CGenericMaker* > myMakers;
};

typedef CSingletonFactory< IFrame::frame_type, IFrame > CFrameFactory;

} // end of namespace vorn

#endif
