/*
 * Shows a rectangle of a sprite's image and answers for the timing, either its own or that of a
 * wrapped frame. Update sets the rectangle first and then lets the wrapped frame act on the same
 * sprite, so a wrapped rect frame's rectangle replaces this one. Serialize stores the wrapped
 * frame as a nested element.
 */
#include "vorn/gfx/animation/framerect.h"

#include "vorn/gfx/rectxml.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

CFrameRect::CFrameRect() :
	myRect( 0, 0, 0, 0 ),
	myFrameLength( 0 ),
	myWrapped( nullptr )
{
}

CFrameRect::CFrameRect(IFrame* wrapped) :
	myRect( 0, 0, 0, 0 ),
	myFrameLength( 0 ),
	myWrapped( wrapped )
{
}

CFrameRect::CFrameRect(IFrame* wrapped, unsigned int length, const CRect< int >& rect) :
	myRect( rect ),
	myFrameLength( length ),
	myWrapped( wrapped )
{
}

CFrameRect::CFrameRect(unsigned int length, const CRect< int >& rect) :
	myRect( rect ),
	myFrameLength( length ),
	myWrapped( nullptr )
{
}

CFrameRect::~CFrameRect()
{
	delete myWrapped;
}

bool CFrameRect::Update(CSprite* sprite, unsigned int elapsed)
{
	if( sprite )
		sprite->SetImageRect( myRect );
	if( myWrapped )
		return myWrapped->Update( sprite, elapsed );
	// With a length of 100, 99 elapsed milliseconds give false and 100 give true; a length of 0 is
	// done at once.
	return elapsed >= myFrameLength;
}

unsigned int CFrameRect::GetDelay() const
{
	return myWrapped ? myWrapped->GetDelay() : GetLength();
}

unsigned int CFrameRect::GetLength() const
{
	return myWrapped ? myWrapped->GetLength() : myFrameLength;
}

void CFrameRect::Serialize(CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "type", CAnyContainer( TypeToName( GetType() ) ) );
		WriteRectElement( xml, "Rect", myRect );
		xml.WriteChildValue( myFrameLength, "FrameLength" );
		if( myWrapped && xml.GetCurrentNode() )
			xml.GetCurrentNode()->AddChild( ObjectToXmlNode( *myWrapped, "Wrapped" ) );
		return;
	}

	ReadRectElement( xml, "Rect", myRect );
	xml.ReadChildValue( myFrameLength, "FrameLength" );
	// A null result keeps the frame already wrapped. Otherwise this object owns the new frame and
	// must delete the old one before overwriting the pointer.
	if( IFrame* wrapped = CreateFrameFromXml( xml.GetChild( "Wrapped" ) ) )
	{
		delete myWrapped;
		myWrapped = wrapped;
	}
}

} // end of namespace vorn
