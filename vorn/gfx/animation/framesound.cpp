/*
 * Plays a sound by building a console line and having the application's console execute it. Names
 * read from XML also go through SetSoundFile, so a name that cannot be quoted is never stored. A
 * wrapped frame is owned and asked for its delay and length, but its Update is not called.
 */
#include "vorn/gfx/animation/framesound.h"

#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/consolequote.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

CFrameSound::CFrameSound() :
	myWrapped( nullptr )
{
}

CFrameSound::CFrameSound(IFrame* wrapped) :
	myWrapped( wrapped )
{
}

CFrameSound::~CFrameSound()
{
	delete myWrapped;
}

std::string CFrameSound::MakePlayLine(const std::string& file)
{
	const std::string quoted = QuoteConsoleArgument( file, "CFrameSound" );
	// An empty quoted text means the name was refused; the empty result passes that on instead of
	// forming a call without an argument.
	return quoted.empty() ? std::string() : "Audio::PlayEffect( " + quoted + " );";
}

void CFrameSound::SetSoundFile(const std::string& file)
{
	// Checked here rather than when playing, so that a refused name is
	// logged once and the frame stays silent.
	if( QuoteConsoleArgument( file, "CFrameSound" ).empty() )
		mySoundFile.clear();
	else
		mySoundFile = file;
}

bool CFrameSound::Update(CSprite* sprite, unsigned int elapsed)
{
	// Silent frames still report that they are done, so an animation is not held up by a missing
	// sound.
	if( mySoundFile.empty() )
		return true;
	CApplicationFactory::GetSingleton()->GetConsole()->Execute( MakePlayLine( mySoundFile ), false );
	return true;
}

unsigned int CFrameSound::GetDelay() const
{
	return myWrapped ? myWrapped->GetDelay() : GetLength();
}

unsigned int CFrameSound::GetLength() const
{
	return myWrapped ? myWrapped->GetLength() : 0;
}

void CFrameSound::Serialize(CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "type", CAnyContainer( TypeToName( GetType() ) ) );
		xml.WriteAttribute( "sound_file", CAnyContainer( mySoundFile ) );
		return;
	}

	const CXmlNode* node = xml.GetCurrentNode();
	if( node && node->HasAttribute( "sound_file" ) )
		SetSoundFile( AnyToString( node->GetAttribute( "sound_file" ) ) );
}

} // end of namespace vorn
