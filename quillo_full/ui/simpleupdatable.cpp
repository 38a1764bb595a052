/*
 * Runs timed tweens on sprites. The list limits the frame's step and passes it to its updatables,
 * which count elapsed time, turn it into a progress and hand that to their animation together with
 * the sprite. Removal during a run goes through the finished flag: the tween's own end or
 * StopAnimationsOf sets it, the next list update deletes the object, and Start clears it in
 * between.
 */
#include "quillo_full/ui/simpleupdatable.h"

#include "quillo_full/ui/simpleanimation.h"

namespace quillo {

CSimpleUpdatable::CSimpleUpdatable( const vorn::CSmartPtr< vorn::CSprite >& sprite )
	: finished( false )
	, reversing( false )
	, pingPong( false )
	, mySprite( sprite )
	, myDuration( 0 )
	, myElapsed( 0 )
	, myAnimation( nullptr )
{
}

CSimpleUpdatable::~CSimpleUpdatable()
{
	delete myAnimation;
}

void CSimpleUpdatable::Start( ISimpleAnimation* animation, unsigned int durationMs )
{
	// A restart with the animation it already holds must not delete the object it is about to run.
	if( animation != myAnimation )
		delete myAnimation;
	myAnimation = animation;
	myDuration = durationMs;
	myElapsed = 0;
	finished = false;
	reversing = false;
	pingPong = false;
}

void CSimpleUpdatable::Update( unsigned int ms )
{
	// In 64 bits: elapsed may lie a step beyond either end.
	long long elapsed = myElapsed;
	if( reversing )
	{
		elapsed -= ms;
		if( elapsed < 0 )
		{
			if( pingPong )
				reversing = false;
			else
				finished = true;
		}
	}
	else
	{
		elapsed += ms;
		// Strictly greater: with a duration of 100 and steps of 20, elapsed 100 gives t = 1
		// without ending, and 120 ends the run. With pingPong, 120 turns it round and the next
		// step is back at 100.
		if( elapsed > static_cast< long long >( myDuration ) )
		{
			if( pingPong )
				reversing = true;
			else
				finished = true;
		}
	}
	myElapsed = static_cast< int >( elapsed );

	float t = 1.0f;
	if( myDuration > 0 )
	{
		t = static_cast< float >( myElapsed ) / static_cast< float >( myDuration );
		if( t < 0.0f )
			t = 0.0f;
		else if( t > 1.0f )
			t = 1.0f;
	}
	if( myAnimation && mySprite.IsValid() )
		myAnimation->Update( t, mySprite );
}

CSimpleUpdatableList::CSimpleUpdatableList()
{
}

CSimpleUpdatableList::~CSimpleUpdatableList()
{
	Clear();
}

CSimpleUpdatable* CSimpleUpdatableList::Add( const vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	CSimpleUpdatable* updatable = new CSimpleUpdatable( sprite );
	myUpdatables.push_back( updatable );
	return updatable;
}

CSimpleUpdatable* CSimpleUpdatableList::GetOrAdd( const vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	for( CSimpleUpdatable* updatable : myUpdatables )
		if( updatable->GetSprite().Get() == sprite.Get() )
			return updatable;
	return Add( sprite );
}

void CSimpleUpdatableList::Update( unsigned int ms )
{
	const unsigned int step = ms > MAX_STEP_MS ? static_cast< unsigned int >( MAX_STEP_MS ) : ms;
	std::list< CSimpleUpdatable* >::iterator i = myUpdatables.begin();
	while( i != myUpdatables.end() )
	{
		CSimpleUpdatable* updatable = *i;
		if( updatable->finished )
		{
			// Taken out before the delete, so the list holds no dead pointer while the sprite is
			// released.
			i = myUpdatables.erase( i );
			delete updatable;
			continue;
		}
		updatable->Update( step );
		++i;
	}
}

bool CSimpleUpdatableList::StopAnimationsOf( const vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	bool found = false;
	for( CSimpleUpdatable* updatable : myUpdatables )
	{
		if( updatable->GetSprite().Get() == sprite.Get() )
		{
			// Flagged, not erased, so a call from inside an animation's step leaves the list's
			// iterators valid.
			updatable->finished = true;
			found = true;
		}
	}
	return found;
}

void CSimpleUpdatableList::Clear()
{
	// Emptied before the deletes: a sprite released by one may not reach
	// back into the list.
	std::list< CSimpleUpdatable* > updatables;
	updatables.swap( myUpdatables );
	for( CSimpleUpdatable* updatable : updatables )
		delete updatable;
}

} // end of namespace quillo
