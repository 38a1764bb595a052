/*
 * Plays frame animations on a sprite. The sprite owns its animations and keeps the current frame
 * and a clock of its own, while the animation updater lists playing sprites in the order of
 * GetNextUpdateTime. When a sprite is due, the updater calls AdvanceClock and then Update, which
 * lets the current animation work on the sprite and stores the frame index it answers. A clock of
 * zero means not started: the next AdvanceClock takes over the updater's time.
 */
#include "vorn/gfx/animation/animatedsprite.h"

#include <cstdint>

#include "vorn/gfx/animation/animation.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

CAnimatedSprite::CAnimatedSprite()
{
}

CAnimatedSprite::CAnimatedSprite(IPixel* image) :
	CSprite( image )
{
}

CAnimatedSprite::~CAnimatedSprite()
{
	// Unlisting comes before the animations are deleted, since the updater orders its list through
	// GetNextUpdateTime, which reads the current animation. It also tells a running walk that this
	// sprite is gone.
	if( CAnimationUpdator::HasSingleton() )
		CAnimationUpdator::GetSingleton()->RemoveSprite( this );
	DeleteAnimations();
}

void CAnimatedSprite::DeleteAnimations()
{
	myCurrentAnimation = nullptr;
	for( CAnimation* animation : myAnimations )
		delete animation;
	myAnimations.clear();
}

void CAnimatedSprite::AddAnimation(CAnimation* animation)
{
	if( animation == nullptr )
		return;
	myAnimations.push_back( animation );
	if( myCurrentAnimation == nullptr )
		myCurrentAnimation = animation;
}

CAnimation* CAnimatedSprite::GetAnimation(int index) const
{
	if( index < 0 || index >= GetAnimationCount() )
		return nullptr;
	return myAnimations[ index ];
}

void CAnimatedSprite::PlayAnimation(const std::string& name)
{
	const bool switching = myCurrentAnimation == nullptr || myCurrentAnimation->GetName() != name || !myPlay;
	if( switching )
	{
		for( CAnimation* animation : myAnimations )
		{
			if( animation->GetName() == name )
			{
				myCurrentAnimation = animation;
				break;
			}
		}
		myCurrentFrame = 0;
		myClock = 0;
	}
	// Listing comes last because AddSprite sorts by the next update time, which depends on the
	// animation chosen above.
	Play();
}

void CAnimatedSprite::Play()
{
	myPlay = true;
	CAnimationUpdator::GetSingleton()->AddSprite( this );
}

void CAnimatedSprite::Stop()
{
	myPlay = false;
	if( CAnimationUpdator::HasSingleton() )
		CAnimationUpdator::GetSingleton()->RemoveSprite( this );
}

void CAnimatedSprite::StopAndRewind()
{
	Stop();
	myCurrentFrame = 0;
	myClock = 0;
}

unsigned int CAnimatedSprite::GetNextUpdateTime() const
{
	if( myCurrentAnimation && myCurrentAnimation->GetFrameCount() > 0 )
		return myCurrentAnimation->GetNextUpdateTime();
	return myLastTick + myMinimumUpdateTime;
}

void CAnimatedSprite::AdvanceClock(unsigned int now)
{
	if( myClock == 0 )
	{
		myClock = now;
		myLastTick = now;
		return;
	}

	const unsigned int elapsed = now - myLastTick;
	const double product = static_cast< double >( elapsed ) * static_cast< double >( myTimeMultiply );
	// A factor read from a file may be infinite or not a number; such a
	// clock stands still rather than jumping to an undefined time.
	const std::int64_t advance = ( product > -9.0e18 && product < 9.0e18 ) ? static_cast< std::int64_t >( product ) : 0;
	// A negative advance wraps, so the clock runs backwards: -50 becomes 0xFFFFFFCE, and adding
	// that takes 50 off.
	myClock += static_cast< unsigned int >( static_cast< std::uint64_t >( advance ) & 0xFFFFFFFFu );
	myLastTick = myClock;
}

void CAnimatedSprite::Update()
{
	// A non-looping animation may call Stop on this sprite during the call; the index it answers
	// is still stored, so the last frame stays current.
	if( myCurrentAnimation && myPlay )
		myCurrentFrame = myCurrentAnimation->Update( this, myCurrentFrame, myClock );
}

int CAnimatedSprite::GetFrameCount() const
{
	return myCurrentAnimation ? myCurrentAnimation->GetFrameCount() : 0;
}

std::string CAnimatedSprite::GetCurrentAnimationName() const
{
	return myCurrentAnimation ? myCurrentAnimation->GetName() : std::string();
}

void CAnimatedSprite::SetTimeDivisor(float divisor)
{
	// A divisor of 2 gives a factor of 0.5, so 100 elapsed milliseconds count as 50. Zero gives an
	// infinite factor, which AdvanceClock counts as no advance.
	myTimeMultiply = 1.0f / divisor;
}

void CAnimatedSprite::Serialize(CXmlSerializer& xml)
{
	CSprite::Serialize( xml );

	if( xml.IsWriting() )
	{
		xml.WriteChildValue( GetCurrentAnimationName(), "CurrentAnimation" );
		xml.WriteChildValue( myCurrentFrame, "CurrentFrame" );
		xml.WriteChildValue( myMinimumUpdateTime, "MiniumUpdateTime" );
		xml.WriteChildValue( myPlay, "Play" );
		xml.WriteChildValue( myTimeMultiply, "TimeMultiply" );
		if( CXmlNode* node = xml.GetCurrentNode() )
		{
			for( CAnimation* animation : myAnimations )
				node->AddChild( ObjectToXmlNode( *animation, "Animation" ) );
		}
		return;
	}

	std::string current;
	xml.ReadChildValue( current, "CurrentAnimation" );
	xml.ReadChildValue( myCurrentFrame, "CurrentFrame" );
	xml.ReadChildValue( myMinimumUpdateTime, "MiniumUpdateTime" );
	xml.ReadChildValue( myPlay, "Play" );
	xml.ReadChildValue( myTimeMultiply, "TimeMultiply" );

	if( CXmlNode* node = xml.GetCurrentNode() )
	{
		for( int i = 0; i < node->GetChildCount(); ++i )
		{
			CXmlNode* child = node->GetChild( i );
			if( child == nullptr || child->GetName() != "Animation" )
				continue;
			CAnimation* animation = new CAnimation;
			XmlNodeToObject( child, *animation );
			myAnimations.push_back( animation );
		}
	}

	// Without a current animation, PlayAnimation takes the saved name as a switch even if the
	// sprite was read as playing, and so looks it up in the list filled above.
	myCurrentAnimation = nullptr;
	if( !current.empty() )
		PlayAnimation( current );
}

} // end of namespace vorn
