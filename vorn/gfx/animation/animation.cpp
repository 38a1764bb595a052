/*
 * Steps through an owned list of frames and reads or writes it as XML. Update runs the current
 * frame, then stays on it or moves on, and GetNextUpdateTime tells when the next visit is due. The
 * place reached is kept both here and in the sprite, which passes its index in and stores the
 * answer.
 */
#include "vorn/gfx/animation/animation.h"

#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/animation/frame.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

CAnimation::CAnimation() :
	myCurrentIndex( 0 ),
	myFrameStart( 0 ),
	myLastUpdate( 0 ),
	myLoop( true )
{
}

CAnimation::CAnimation(const std::string& name, bool loop) :
	myName( name ),
	myCurrentIndex( 0 ),
	myFrameStart( 0 ),
	myLastUpdate( 0 ),
	myLoop( loop )
{
}

CAnimation::~CAnimation()
{
	for( IFrame* frame : myFrames )
		delete frame;
}

void CAnimation::AddFrame(IFrame* frame)
{
	// Null is dropped here so that Update and GetNextUpdateTime can use the listed frames
	// unchecked.
	if( frame )
		myFrames.push_back( frame );
}

IFrame* CAnimation::GetFrame(int index) const
{
	if( index < 0 || index >= GetFrameCount() )
		return nullptr;
	return myFrames[ index ];
}

int CAnimation::Update(CSprite* sprite, int index, unsigned int time)
{
	if( myFrames.empty() )
		return index;
	if( index < 0 || index >= GetFrameCount() )
		index = 0;

	// The caller's index wins: when it differs from the place kept here, the new frame's time
	// starts now.
	if( static_cast< unsigned int >( index ) != myCurrentIndex )
	{
		myFrameStart = time;
		myCurrentIndex = index;
	}

	IFrame* frame = myFrames[ myCurrentIndex ];
	const bool done = frame->Update( sprite, time - myLastUpdate );
	// A frame ends when it says it is done or its length is used up: with length 100 and start
	// 1000, time 1060 stays and time 1100 moves on.
	if( !done && time - myFrameStart < frame->GetLength() )
	{
		myLastUpdate = time;
		return static_cast< int >( myCurrentIndex );
	}

	if( myCurrentIndex + 1 < myFrames.size() )
	{
		++myCurrentIndex;
	}
	else if( myLoop )
	{
		myCurrentIndex = 0;
		myFrameStart = time;
		myLastUpdate = time;
		return 0;
	}
	else if( sprite && sprite->GetType() == SPRITE_TYPE_ANIMATED )
	{
		// The index stays on the last frame; stopping takes the sprite off the updater's list.
		static_cast< CAnimatedSprite* >( sprite )->Stop();
	}

	myFrameStart = time;
	myLastUpdate = time;
	return static_cast< int >( myCurrentIndex );
}

unsigned int CAnimation::GetNextUpdateTime() const
{
	if( myFrames.empty() )
		return myLastUpdate;
	const unsigned int index = myCurrentIndex < myFrames.size() ? myCurrentIndex : 0;
	return myFrames[ index ]->GetDelay() + myLastUpdate;
}

void CAnimation::Serialize(CXmlSerializer& xml)
{
	CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;

	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "name", CAnyContainer( myName ) );
		xml.WriteAttribute( "loop", CAnyContainer( myLoop ? std::string( "1" ) : std::string( "0" ) ) );
		for( IFrame* frame : myFrames )
			node->AddChild( ObjectToXmlNode( *frame, "Frame" ) );
		return;
	}

	if( node->HasAttribute( "name" ) )
		myName = AnyToString( node->GetAttribute( "name" ) );
	if( node->HasAttribute( "loop" ) )
		myLoop = CAnyContainerToBool( node->GetAttribute( "loop" ) );
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "Frame" )
			continue;
		AddFrame( CreateFrameFromXml( child ) );
	}
}

} // end of namespace vorn
