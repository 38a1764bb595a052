/*
 * Holds the current reason text apart from the sprite, so that a new key and a new sprite both end
 * in ShowText, which writes the text again from what is stored.
 */
#include "quillo_full/reasontext.h"

#include "quillo_full/locales.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/log.h"

namespace quillo {

CReasonText::CReasonText( const std::string& who ) :
	myWho( who ),
	myFrame{ 0, 0 },
	myMost( 0 )
{
}

void CReasonText::SetSprite( const vorn::CSmartPtr< vorn::CSprite >& sprite, int most )
{
	mySprite = sprite;
	myMost = most;
	// Only a text sprite has a frame to measure, and it is taken before ShowText replaces the
	// text. Another sprite leaves the old frame, which ShowText does not use then.
	if( mySprite.IsValid() && mySprite->GetType() == vorn::SPRITE_TYPE_TEXT )
		myFrame = FrameOf( static_cast< const vorn::CTextSprite& >( *mySprite.Get() ) );
	ShowText();
}

void CReasonText::Tell( const std::string& what, const std::string& key )
{
	Show( key );
	vorn::CLog::GetSingleton()->Debug() << myWho << " - " << what << ": " << myText << std::endl;
}

void CReasonText::Show( const std::string& key )
{
	myText = key.empty() ? std::string() : Localize( key );
	ShowText();
}

void CReasonText::ShowText()
{
	if( !mySprite.IsValid() )
		return;
	if( mySprite->GetType() != vorn::SPRITE_TYPE_TEXT )
	{
		mySprite->SetText( myText );
		return;
	}
	vorn::CTextSprite& label = static_cast< vorn::CTextSprite& >( *mySprite.Get() );
	mySprite->SetText( LayOutText( label, myFrame, myText, 0, myMost ).shown );
}

} // end of namespace quillo
