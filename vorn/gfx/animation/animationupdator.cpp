#include "vorn/gfx/animation/animationupdator.h"

#include <cstddef>

#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/animation/externalanimator.h"

namespace vorn {

CAnimationUpdator::CAnimationUpdator() :
	myTime( 0 ),
	myCurrentSprite( nullptr ),
	myCurrentAnimator( nullptr ),
	myTick( 0 )
{
}

CAnimationUpdator::~CAnimationUpdator()
{
	mySprites.clear();
	myAnimators.clear();
	myCurrentSprite = nullptr;
	myCurrentAnimator = nullptr;
}

void CAnimationUpdator::Update(unsigned int now)
{
	myTime = now;
	UpdateAnimators( now );
	UpdateSprites( now );
}

void CAnimationUpdator::UpdateAnimators(unsigned int now)
{
	std::size_t i = 0;
	while( i < myAnimators.size() )
	{
		IExternalAnimator* animator = myAnimators[ i ];
		myCurrentAnimator = animator;
		animator->Update( now );
		// Gone during its own update, for example with its sprite: the
		// others wait for the next tick.
		if( myCurrentAnimator == nullptr )
			break;
		myCurrentAnimator = nullptr;

		// The update may have added or removed other animators.
		const int index = IndexOfAnimator( animator );
		if( index < 0 )
			break;
		if( animator->IsFinished() )
		{
			myAnimators.erase( myAnimators.begin() + index );
			delete animator;
			i = static_cast< std::size_t >( index );
		}
		else
		{
			i = static_cast< std::size_t >( index ) + 1;
		}
	}
	myCurrentAnimator = nullptr;
}

void CAnimationUpdator::UpdateSprites(unsigned int now)
{
	++myTick;
	if( myTick == 0 )
		++myTick;

	// A visited sprite goes back into the list by its new next update time,
	// which keeps the list ordered; the walk then starts again from the
	// front, passing over the sprites it has already visited in this tick.
	// That also keeps the walk valid when a sprite's update plays another
	// animation and so lists the sprite anew.
	std::size_t i = 0;
	while( i < mySprites.size() )
	{
		CAnimatedSprite* sprite = mySprites[ i ];
		if( now < sprite->GetNextUpdateTime() )
			break;
		if( sprite->GetVisitMark() == myTick )
		{
			++i;
			continue;
		}

		sprite->SetVisitMark( myTick );
		myCurrentSprite = sprite;
		sprite->AdvanceClock( now );
		sprite->Update();
		// Stopped or deleted during its update.
		if( myCurrentSprite == nullptr )
			break;
		myCurrentSprite = nullptr;

		// Usually the sprite is still where it was taken from.
		const int index = i < mySprites.size() && mySprites[ i ] == sprite ? static_cast< int >( i ) : IndexOfSprite( sprite );
		if( index >= 0 )
		{
			mySprites.erase( mySprites.begin() + index );
			InsertSprite( sprite );
		}
		i = 0;
	}
	myCurrentSprite = nullptr;
}

int CAnimationUpdator::IndexOfSprite(const CAnimatedSprite* sprite) const
{
	for( std::size_t i = 0; i < mySprites.size(); ++i )
	{
		if( mySprites[ i ] == sprite )
			return static_cast< int >( i );
	}
	return -1;
}

int CAnimationUpdator::IndexOfAnimator(const IExternalAnimator* animator) const
{
	for( std::size_t i = 0; i < myAnimators.size(); ++i )
	{
		if( myAnimators[ i ] == animator )
			return static_cast< int >( i );
	}
	return -1;
}

void CAnimationUpdator::InsertSprite(CAnimatedSprite* sprite)
{
	// The list is ordered, so the place after every sprite due no later is
	// found by halving.
	const unsigned int next = sprite->GetNextUpdateTime();
	std::size_t low = 0;
	std::size_t high = mySprites.size();
	while( low < high )
	{
		const std::size_t middle = low + ( high - low ) / 2;
		if( mySprites[ middle ]->GetNextUpdateTime() <= next )
			low = middle + 1;
		else
			high = middle;
	}
	mySprites.insert( mySprites.begin() + static_cast< std::ptrdiff_t >( low ), sprite );
}

void CAnimationUpdator::AddSprite(CAnimatedSprite* sprite)
{
	if( sprite == nullptr )
		return;
	const int index = IndexOfSprite( sprite );
	if( index >= 0 )
		mySprites.erase( mySprites.begin() + index );
	InsertSprite( sprite );
}

void CAnimationUpdator::RemoveSprite(CAnimatedSprite* sprite)
{
	const int index = IndexOfSprite( sprite );
	if( index >= 0 )
		mySprites.erase( mySprites.begin() + index );
	if( sprite == myCurrentSprite )
		myCurrentSprite = nullptr;
}

bool CAnimationUpdator::HasSprite(const CAnimatedSprite* sprite) const
{
	return IndexOfSprite( sprite ) >= 0;
}

CAnimatedSprite* CAnimationUpdator::GetSprite(int index) const
{
	if( index < 0 || index >= GetSpriteCount() )
		return nullptr;
	return mySprites[ index ];
}

void CAnimationUpdator::AddAnimator(IExternalAnimator* animator)
{
	if( animator )
		myAnimators.push_back( animator );
}

void CAnimationUpdator::RemoveAnimator(IExternalAnimator* animator)
{
	const int index = IndexOfAnimator( animator );
	if( index >= 0 )
		myAnimators.erase( myAnimators.begin() + index );
	if( animator == myCurrentAnimator )
		myCurrentAnimator = nullptr;
}

void CAnimationUpdator::RemoveAnimatorsOf(CSprite* sprite)
{
	std::size_t i = 0;
	while( i < myAnimators.size() )
	{
		IExternalAnimator* animator = myAnimators[ i ];
		if( !animator->UsesSprite( sprite ) )
		{
			++i;
			continue;
		}
		myAnimators.erase( myAnimators.begin() + i );
		if( animator == myCurrentAnimator )
			myCurrentAnimator = nullptr;
		delete animator;
	}
}

IExternalAnimator* CAnimationUpdator::FindAnimatorOf(CSprite* sprite, IExternalAnimator* after) const
{
	std::size_t start = 0;
	if( after )
	{
		const int index = IndexOfAnimator( after );
		if( index < 0 )
			return nullptr;
		start = static_cast< std::size_t >( index ) + 1;
	}
	for( std::size_t i = start; i < myAnimators.size(); ++i )
	{
		if( myAnimators[ i ]->UsesSprite( sprite ) )
			return myAnimators[ i ];
	}
	return nullptr;
}

bool CAnimationUpdator::HasAnimator(const IExternalAnimator* animator) const
{
	return IndexOfAnimator( animator ) >= 0;
}

} // end of namespace vorn
