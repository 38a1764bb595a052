#include "quillo_full/options/optionsgame.h"

#include "quillo_full/options/optionsxml.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/windowarguments.h"
#include "vorn/gfx/opengl/globalopengl.h"

namespace quillo {

void COptionsGame::UpdateFullscreenFromWindow()
{
	// Only asked, never made here: the Direct3D record may already be gone
	// when the options are written at exit.
	if( vorn::impl::CGlobalD3D::HasSingleton() )
	{
		const vorn::impl::CGlobalD3D::CD3DDeviceInfo& info = vorn::impl::CGlobalD3D::GetSingleton()->GetDeviceInfo();
		if( info.myWindowOpened )
			fullscreen = info.myMode;
	}
	if( vorn::impl::CGlobalOpenGL::HasSingleton() )
	{
		const vorn::CScreenState& state = vorn::impl::CGlobalOpenGL::GetSingleton()->screenState;
		if( state.windowOpened )
			fullscreen = state.mode;
	}
}

void COptionsGame::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
		UpdateFullscreenFromWindow();
	QUILLO_RANGED_OPTION( xml, fullscreen, 0, 2 );
	// The window sides the window takes; a height of 0 follows the width.
	QUILLO_RANGED_OPTION( xml, resolution, 1, vorn::maxWindowSide );
	QUILLO_RANGED_OPTION( xml, resolutionY, 0, vorn::maxWindowSide );
	QUILLO_RANGED_OPTION( xml, soundFxVolume, 0.0f, 1.0f );
	QUILLO_RANGED_OPTION( xml, musicVolume, 0.0f, 1.0f );
	QUILLO_OPTION( xml, automaticUpdates );
	QUILLO_OPTION( xml, playOffline );
	QUILLO_OPTION( xml, showWelcomeMessage );
	QUILLO_OPTION( xml, registeredUser );
	QUILLO_OPTION( xml, touchpadControlsInUse );
	if( xml.IsWriting() )
	{
		QUILLO_OPTION( xml, language );
		return;
	}
	// The code becomes part of a file name.
	if( const vorn::CXmlNode* child = xml.GetChild( "language" ) )
	{
		if( IsLanguageCode( child->GetContent() ) )
			language = child->GetContent();
		else
			xml.NoteBadValue( "language", child->GetContent() );
	}
}

bool IsLanguageCode(const std::string& code)
{
	return code.size() == 2 && code[ 0 ] >= 'a' && code[ 0 ] <= 'z' && code[ 1 ] >= 'a' && code[ 1 ] <= 'z';
}

} // end of namespace quillo
