#include "vorn/gfx/animation/framesound.h"

#include "vorn/applicationfactory.h"
#include "vorn/console.h"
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
	return "Audio::PlayEffect( \"" + file + "\" );";
}

bool CFrameSound::IsSafeSoundFile(const std::string& file)
{
	for( char c : file )
	{
		if( c == '"' || static_cast< unsigned char >( c ) < 0x20 )
			return false;
	}
	return true;
}

void CFrameSound::SetSoundFile(const std::string& file)
{
	if( IsSafeSoundFile( file ) )
	{
		mySoundFile = file;
		return;
	}
	CLog::GetSingleton()->Warning() << "CFrameSound - the sound file name \"" << file << "\" holds a double quote or a control character, the frame stays silent" << std::endl;
	mySoundFile.clear();
}

bool CFrameSound::Update(CSprite* sprite, unsigned int elapsed)
{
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
