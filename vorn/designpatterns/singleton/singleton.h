#ifndef VORN_DESIGNPATTERNS_SINGLETON_SINGLETON_H
#define VORN_DESIGNPATTERNS_SINGLETON_SINGLETON_H

#include <cstdlib>

namespace vorn {

// One global instance of T, made by GetSingleton on first use. It lives until
// somebody deletes it (or forever); deleting it clears the pointer, so a later
// GetSingleton makes a fresh one.
template <class T>
class CStaticSingleton
{
public:
	static T* GetSingleton()
	{
		if( ourInstance == nullptr )
			ourInstance = new T;
		return ourInstance;
	}

	// True while an instance exists; asking does not create one.
	static bool HasSingleton() { return ourInstance != nullptr; }

	// Deletes the instance when there is one; the next GetSingleton makes a
	// new one.
	static void Delete()
	{
		delete ourInstance;
		ourInstance = nullptr;
	}

	virtual ~CStaticSingleton()
	{
		if( IsInstance( this ) )
			ourInstance = nullptr;
	}

protected:
	CStaticSingleton() = default;

private:
	CStaticSingleton( const CStaticSingleton& ) = delete;
	CStaticSingleton& operator=( const CStaticSingleton& ) = delete;

	// Runs while T is already destroyed, so the comparison is done on plain
	// addresses without a dynamic type check.
	__attribute__(( no_sanitize( "vptr" ) ))
	static bool IsInstance( CStaticSingleton* self ) { return ourInstance == static_cast< T* >( self ); }

	// Constant-initialised, so it is null before any constructor runs.
	inline static T* ourInstance = nullptr;
};

// The same getter for instances that are destroyed exactly once when the
// process ends: their destructors write files (options, the level list), so
// they must run, and they run from an exit routine registered at creation.
template <class T>
class CSingleton
{
public:
	static T* GetSingleton()
	{
		if( ourInstance == nullptr )
		{
			ourInstance = new T;
			if( !ourExitRegistered )
			{
				ourExitRegistered = true;
				std::atexit( &CSingleton::DestroyAtExit );
			}
		}
		return ourInstance;
	}

	static bool HasSingleton() { return ourInstance != nullptr; }

	// Deletes the instance when there is one, before the process ends; the
	// next GetSingleton makes a new one, which the exit routine deletes.
	static void Delete()
	{
		delete ourInstance;
		ourInstance = nullptr;
	}

	virtual ~CSingleton()
	{
		if( IsInstance( this ) )
			ourInstance = nullptr;
	}

protected:
	CSingleton() = default;

private:
	CSingleton( const CSingleton& ) = delete;
	CSingleton& operator=( const CSingleton& ) = delete;

	__attribute__(( no_sanitize( "vptr" ) ))
	static bool IsInstance( CSingleton* self ) { return ourInstance == static_cast< T* >( self ); }

	static void DestroyAtExit()
	{
		T* instance = ourInstance;
		ourInstance = nullptr;
		delete instance;
	}

	inline static T* ourInstance = nullptr;
	inline static bool ourExitRegistered = false;
};

} // end of namespace vorn

#endif
