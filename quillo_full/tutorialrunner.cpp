#include "quillo_full/tutorialrunner.h"

#include "quillo_full/deathtoasprite.h"
#include "quillo_full/tutorialdrawabox.h"
#include "quillo_full/tutorialgeneric.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/datafile.h"

namespace quillo {
namespace {

const char* const EVENT_NAMES[] = {
	"event_draw_none",
	"event_draw_object",
	"event_erase_object",
	"event_reset_level",
	"event_access_menu",
	"event_draw_rope",
	"event_draw_pin",
	"event_ball_click_left",
	"event_ball_click_right"
};
const int EVENT_COUNT = sizeof( EVENT_NAMES ) / sizeof( EVENT_NAMES[ 0 ] );

void StartFade( vorn::CSprite* sprite, unsigned char alpha, int interval )
{
	// The animation updater owns the animator: it deletes it when the fade
	// ends or when the sprite goes.
	new vorn::CExternalAnimator( new vorn::CSpriteSetAlphaUpdator( sprite, alpha, interval ), tutorialpage::FADE_MS, "t", true );
}

} // end of anonymous namespace

ITutorialRunner* CreateTutorialRunner(int type)
{
	switch( type )
	{
	case 0:
		return new CTutorialDrawABox;
	case 1:
		return new CTutorialGeneric;
	default:
		return nullptr;
	}
}

bool StartTutorialRunner(vorn::CSmartPtr< ITutorialRunner >& running, const std::string& file, bool inPlayback)
{
	if( inPlayback )
		return false;
	if( file.empty() )
	{
		if( running.IsValid() )
			return false;
		running = CreateTutorialRunner( 0 );
		return true;
	}
	running = CreateTutorialRunner( 1 );
	running->Load( file );
	return true;
}

bool UpdateTutorialRunner(vorn::CSmartPtr< ITutorialRunner >& running)
{
	if( !running.IsValid() )
		return false;
	running->Update();
	if( !running->IsFinished() )
		return false;
	running = nullptr;
	return true;
}

std::string TutorialEventName(int code)
{
	if( code < 0 || code >= EVENT_COUNT )
		return std::string();
	return EVENT_NAMES[ code ];
}

int TutorialEventFromName(const std::string& name)
{
	for( int code = 0; code < EVENT_COUNT; ++code )
		if( name == EVENT_NAMES[ code ] )
			return code;
	return ITutorialRunner::EVENT_DRAW_NONE;
}

namespace tutorialpage {

vorn::CSmartPtr< vorn::CSprite > Show(const std::string& file, int interval)
{
	// Tutorial files come with shared levels: their pages may name only the
	// game's own data. A refused or missing file shows an empty page whose
	// time runs as any other's.
	const std::string checked = vorn::CheckDataFileName( file, std::string(), "Tutorial page" );
	vorn::CSmartPtr< vorn::CSprite > page( vorn::CSpriteFactory::GetSingleton()->LoadSprite( checked ) );
	if( !page.IsValid() )
		return page;
	page->SetAlpha( 0 );
	page->SetUseCamera( false );
	StartFade( page.Get(), 255, interval );
	vorn::CLog::GetSingleton()->Debug() << "Tutorial page shown: " << checked << std::endl;
	return page;
}

void SendAway(vorn::CSmartPtr< vorn::CSprite >& page, int interval)
{
	if( !page.IsValid() )
		return;
	StartFade( page.Get(), 0, interval );
	DeleteSpriteLater( page, REMOVE_AFTER_MS );
	page = nullptr;
}

} // end of namespace tutorialpage

} // end of namespace quillo
