#include "quillo_full/options/optionsgame.h"

#include "quillo_full/options/optionsxml.h"
#include "vorn/gfx/d3d/globald3d.h"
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
	QUILLO_OPTION( xml, fullscreen );
	QUILLO_OPTION( xml, resolution );
	QUILLO_OPTION( xml, resolutionY );
	QUILLO_OPTION( xml, soundFxVolume );
	QUILLO_OPTION( xml, musicVolume );
	QUILLO_OPTION( xml, automaticUpdates );
	QUILLO_OPTION( xml, playOffline );
	QUILLO_OPTION( xml, showWelcomeMessage );
	QUILLO_OPTION( xml, registeredUser );
	QUILLO_OPTION( xml, touchpadControlsInUse );
	QUILLO_OPTION( xml, language );
}

} // end of namespace quillo
