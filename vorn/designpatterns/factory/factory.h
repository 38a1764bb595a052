#ifndef VORN_DESIGNPATTERNS_FACTORY_FACTORY_H
#define VORN_DESIGNPATTERNS_FACTORY_FACTORY_H

#include <map>
#include <vector>

namespace vorn {

// A registry of makers: creates objects of registered types by key.
template <class Key, class Product>
class CFactory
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

	CFactory() {}
	CFactory( const CFactory& ) = delete;
	CFactory& operator=( const CFactory& ) = delete;

	~CFactory()
	{
		for( auto& entry : myMakers )
			delete entry.second;
	}

	// Keeps an earlier maker under the same key; the new one is discarded.
	template <class T>
	void Register( const Key& key )
	{
		if( myMakers.find( key ) == myMakers.end() )
			myMakers[ key ] = new CTemplateMaker< T >;
	}

	// Takes ownership of the maker; one offered for a key that already has a
	// maker is deleted, so that nothing leaks.
	void RegisterMaker( const Key& key, CGenericMaker* maker )
	{
		if( myMakers.find( key ) == myMakers.end() )
			myMakers[ key ] = maker;
		else
			delete maker;
	}

	bool IsRegistered( const Key& key ) const { return myMakers.find( key ) != myMakers.end(); }

	// Null when no maker has the key; the factory keeps owning the maker.
	CGenericMaker* GetMaker( const Key& key ) const
	{
		typename std::map< Key, CGenericMaker* >::const_iterator i = myMakers.find( key );
		return i != myMakers.end() ? i->second : nullptr;
	}

	// In key order.
	std::vector< Key > GetKeys() const
	{
		std::vector< Key > keys;
		for( const auto& entry : myMakers )
			keys.push_back( entry.first );
		return keys;
	}

	// Null when no maker has the key.
	Product* Create( const Key& key ) const
	{
		typename std::map< Key, CGenericMaker* >::const_iterator i = myMakers.find( key );
		return i != myMakers.end() ? i->second->Create() : nullptr;
	}

private:
	std::map< Key, CGenericMaker* > myMakers;
};

} // end of namespace vorn

#endif
