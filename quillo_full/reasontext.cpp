#include "quillo_full/reasontext.h"

#include "quillo_full/locales.h"
#include "vorn/log.h"

namespace quillo {

CReasonText::CReasonText( const std::string& who ) :
	myWho( who )
{
}

void CReasonText::SetSprite( const vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	mySprite = sprite;
	if( mySprite.IsValid() )
		mySprite->SetText( myText );
}

void CReasonText::Tell( const std::string& what, const std::string& key )
{
	Show( key );
	vorn::CLog::GetSingleton()->Debug() << myWho << " - " << what << ": " << myText << std::endl;
}

void CReasonText::Show( const std::string& key )
{
	myText = key.empty() ? std::string() : Localize( key );
	if( mySprite.IsValid() )
		mySprite->SetText( myText );
}

} // end of namespace quillo
