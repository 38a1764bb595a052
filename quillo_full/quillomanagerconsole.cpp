/*
 * Turns console lines into calls on the manager task. Each command object unpacks its arguments
 * and calls the manager, the web interface, the level map tools or the application's console, then
 * returns an empty text. HandleCommand reads an empty answer as "handled", so a command that
 * returned text would let its line go on to the sub-task. The constructor registers the commands
 * and binds console variables straight to option fields. HandleCommand runs a line through the
 * console first and only then compares it with a few fixed texts.
 */
#include "quillo_full/quillomanagerconsole.h"

#include <sstream>

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/utils/levelcache.h"
#include "quillo_full/utils/levelmapupdate.h"
#include "quillo_full/webinterface.h"
#include "vorn/applicationfactory.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/d3d/d3dtexture.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {

namespace {

typedef CQuilloManagerTask Owner;

// The arguments after the first, each as text.
std::vector< std::string > TextsAfterFirst( const vorn::CConsoleArgs* args )
{
	std::vector< std::string > texts;
	// Starts at 1, since the caller reads argument 0 itself: for three arguments the list holds
	// the second and third. Null arguments give an empty list.
	for( int i = 1; args && i < args->Count(); ++i )
		texts.push_back( args->GetString( i ) );
	return texts;
}

class CStartNewSubTaskCmd : public vorn::CConsoleCommand
{
public:
	explicit CStartNewSubTaskCmd( Owner* owner ) : myOwner( owner ) { }
	std::string Execute() override { return std::string(); }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		if( !args )
			return std::string();
		// A copy, because the caller's arguments are const and PopFront takes the name off the
		// list.
		vorn::CConsoleArgs rest( *args );
		std::string name;
		// A first argument that is not a string stays in the list and the name stays empty, so the
		// sub-task would be looked up under an empty name.
		if( rest.Count() > 0 && rest.IsType( 0, vorn::CVariable::TYPE_STRING ) )
		{
			name = rest.GetString( 0 );
			rest.PopFront();
		}
		// The manager deletes the task that sent this line; nothing of it is
		// touched afterwards.
		myOwner->StartSubTask( name, rest.Count() > 0 ? &rest : nullptr );
		return std::string();
	}

private:
	Owner* myOwner;
};

class COpenPopUpCmd : public vorn::CConsoleCommand
{
public:
	// The flag decides whether opening the box pauses the sub-task; one class thus serves both
	// OpenPopUp and OpenPopUpSoft.
	COpenPopUpCmd( Owner* owner, bool pauseSubTask ) : myOwner( owner ), myPauseSubTask( pauseSubTask ) { }
	std::string Execute() override { return std::string(); }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		if( !args )
			return std::string();
		// The login box is the default when the first argument is missing or not a string.
		// Argument 0 is left out of the texts in either case.
		int kind = POPUP_LOGIN;
		if( args->Count() > 0 && args->IsType( 0, vorn::CVariable::TYPE_STRING ) )
		{
			kind = PopUpKindFromName( args->GetString( 0 ) );
			vorn::CLog::GetSingleton()->Debug() << "Pop-up asked for: " << args->GetString( 0 ) << std::endl;
		}
		myOwner->OpenPopUp( kind, TextsAfterFirst( args ), myPauseSubTask );
		return std::string();
	}

private:
	Owner* myOwner;
	bool myPauseSubTask;
};

// ClosePopUp, or with atOnce ClosePopUpAtOnce: the box goes without
// sliding out (a screen faded to black under it).
class CClosePopUpCmd : public vorn::CConsoleCommand
{
public:
	CClosePopUpCmd( Owner* owner, bool atOnce ) : myOwner( owner ), myAtOnce( atOnce ) { }
	std::string Execute() override
	{
		// Does nothing when no pop-up handler exists, as the manager's AskPopUps returns early
		// then.
		myOwner->ClosePopUp( myAtOnce );
		return std::string();
	}

private:
	Owner* myOwner;
	bool myAtOnce;
};

class CDragNDropFileCmd : public vorn::CConsoleCommand
{
public:
	explicit CDragNDropFileCmd( Owner* owner ) : myOwner( owner ) { }
	std::string Execute() override { return std::string(); }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		if( !args )
			return std::string();
		const bool hasPath = args->Count() > 0 && args->IsType( 0, vorn::CVariable::TYPE_STRING );
		// A missing or non-string path is not ignored: it is passed on as an empty one, and the
		// manager decides what to tell the player.
		myOwner->OnFileDropped( hasPath ? args->GetString( 0 ) : std::string() );
		return std::string();
	}

private:
	Owner* myOwner;
};

class CDownloadAndPlayLevelCmd : public vorn::CConsoleCommand
{
public:
	std::string Execute() override
	{
		CWebInterface::GetSingleton()->DownloadAndPlayLevel( std::string() );
		return std::string();
	}
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		// The id is taken as text whatever the argument's type; with no argument an empty id is
		// passed, as in the form above.
		CWebInterface::GetSingleton()->DownloadAndPlayLevel( args && args->Count() > 0 ? args->GetString( 0 ) : std::string() );
		return std::string();
	}
};

class CApplyGameOptionsCmd : public vorn::CConsoleCommand
{
public:
	std::string Execute() override
	{
		// These lines go to the application's console, not to the manager's own, which has no
		// Window or Audio commands registered here. They run in list order and their answers are
		// dropped.
		vorn::CConsole* console = vorn::CApplicationFactory::GetSingleton()->GetConsole();
		for( const std::string& line : Owner::CConsoleImpl::GameOptionLines() )
			console->Execute( line );
		return std::string();
	}
};

// The level map's developer tools: thumbnails and drawing caches of every
// level of the list, and the map data brought in line with the list.
class CDevCreateThumbnailsCmd : public vorn::CConsoleCommand
{
public:
	std::string Execute() override
	{
		CreateLevelThumbnails();
		return std::string();
	}
};

class CDevUpdateLevelMapCmd : public vorn::CConsoleCommand
{
public:
	std::string Execute() override
	{
		UpdateLevelMapData();
		return std::string();
	}
};

// The window height for a width when the options name none.
int HeightForWidth( int width )
{
	switch( width )
	{
	case 640: return 480;
	case 800: return 600;
	case 1024: return 768;
	// Three quarters of the width, with the fraction cut off: 1280 gives 960, and 1366 gives 1024
	// from 1024.5.
	default: return static_cast< int >( width * 0.75 );
	}
}

} // namespace

CQuilloManagerTask::CConsoleImpl::CConsoleImpl( CQuilloManagerTask* owner ) :
	myOwner( owner )
{
	// myCommands owns each command, while the console gets the bare pointer. The header declares
	// myCommands before myConsole, so the console is destroyed first; keep that order.
	const auto add = [ this ]( const char* name, vorn::CConsoleCommand* command ) {
		myCommands.emplace_back( command );
		myConsole.RegisterCommand( name, command );
	};
	add( "StartSubTask", new CStartNewSubTaskCmd( owner ) );
	add( "DevCreateThumbnails", new CDevCreateThumbnailsCmd );
	add( "DevUpdateLevelMap", new CDevUpdateLevelMapCmd );
	add( "ApplyGameOptions", new CApplyGameOptionsCmd );
	add( "OpenPopUp", new COpenPopUpCmd( owner, true ) );
	add( "OpenPopUpSoft", new COpenPopUpCmd( owner, false ) );
	add( "ClosePopUp", new CClosePopUpCmd( owner, false ) );
	add( "ClosePopUpAtOnce", new CClosePopUpCmd( owner, true ) );
	add( "DragNDropFile", new CDragNDropFileCmd( owner ) );
	add( "DownloadAndPlayLevel", new CDownloadAndPlayLevelCmd );

	// The console is given the addresses of these fields, so the option objects must outlive it.
	COptionsDebug& debug = DebugOptions();
	COptionsGameplay& gameplay = GameplayOptions();
	COptionsGame& game = GameOptions();
	myConsole.BindVariable( "debug_physicsShowCollisions", &debug.physicsShowCollisions );
	myConsole.BindVariable( "debug_physicsShowWireframeCollisions", &debug.physicsShowWireframeCollisions );
	myConsole.BindVariable( "debug_showScriptedLinesInLog", &debug.showScriptedLinesInLog );
	myConsole.BindVariable( "gameplay_mouseOnlyMenu", &gameplay.mouseOnlyMenu );
	// Despite its prefix, this variable is bound to a field of the game options, not of the
	// gameplay options.
	myConsole.BindVariable( "gameplay_touchpadControlsInUse", &game.touchpadControlsInUse );
	myConsole.BindVariable( "gameplay_touchpadDoubleClickTime", &gameplay.touchpadDoubleClickTime );
	myConsole.BindVariable( "gameplay_ballClickForceInUse", &gameplay.ballClickForceInUse );
	myConsole.BindVariable( "gameplay_ballClickForceAngular", &gameplay.ballClickForceAngular );
	myConsole.BindVariable( "gameplay_ballClickTimeout", &gameplay.ballClickTimeout );
	myConsole.BindVariable( "gameplay_customCursorsInUse", &gameplay.customCursorsInUse );
	myConsole.BindVariable( "gameplay_userPinsCanBeAttachedToTheBall", &gameplay.userPinsCanBeAttachedToTheBall );
	myConsole.BindVariable( "gameplay_rocketImpactThreshold", &gameplay.rocketImpactThreshold );
	myConsole.BindVariable( "gameplay_ropeInUse", &gameplay.ropeInUse );
	myConsole.BindVariable( "gameplay_ropeUserPinExtraRadius", &gameplay.ropeUserPinExtraRadius );
	myConsole.BindVariable( "debug_runAutomatedTests", &debug.runAutomatedTests );
	// The map's editing mode, for a developer's start script; read when the
	// game makes its map.
	myConsole.BindVariable( "debug_mapEditing", &debug.mapEditing );
	myConsole.BindVariable( "debug_mapEditingRedrawConnections", &debug.mapEditingRedrawConnections );
}

CQuilloManagerTask::CConsoleImpl::~CConsoleImpl()
{
	for( const auto& command : myConsole.GetCommands() )
		myConsole.UnregisterCommand( command.first );
}

bool CQuilloManagerTask::CConsoleImpl::HandleCommand( const std::string& line )
{
	// Runs before the comparisons below, so the special lines pass through the console too. Those
	// comparisons need the exact text: "EscPressed( )" with a space would not match.
	const std::string answer = myConsole.Execute( line );
	if( line == "DebugMemoryDump()" )
	{
		vorn::CXmlNode::GetPool().Dump();
		// Without a texture list the count is reported as 0 instead of asking for the list.
		const size_t textures = vorn::CD3DTexture::HasList() ? vorn::CD3DTexture::GetList().size() : 0;
		vorn::CLog::GetSingleton()->Debug() << "Number o textures: " << textures << " / "
			<< vorn::CD3DDrawingHelper::GetLiveCount() << std::endl;
	}
	else if( line == "EscPressed()" && myOwner->GetPopUpHandler() )
	{
		// Returning true keeps the key from the sub-task. Lines the pop-up sends during this call
		// can still reach a held sub-task, because AskPopUps counts the call and
		// HandleConsoleCommand checks that count. With no handler, the console's answer decides.
		myOwner->PopUpEscPressed();
		return true;
	}
	else if( line == "EnterPressed()" && myOwner->GetPopUpHandler() )
	{
		myOwner->PopUpEnterPressed();
		return true;
	}
	return answer.empty();
}

std::vector< std::string > CQuilloManagerTask::CConsoleImpl::GameOptionLines()
{
	const COptionsGame& game = GameOptions();
	std::vector< std::string > lines;
	// A stored height of 0 means none was chosen: width 1280 with height 0 gives
	// "Window::Resize(1280,960)".
	const int height = game.resolutionY != 0 ? game.resolutionY : HeightForWidth( game.resolution );
	std::ostringstream resize;
	resize << "Window::Resize(" << game.resolution << "," << height << ")";
	lines.push_back( resize.str() );
	std::ostringstream fullscreen;
	fullscreen << "Window::SetFullscreen(" << game.fullscreen << ")";
	lines.push_back( fullscreen.str() );
	std::ostringstream effects;
	effects << "Audio::SetEffectVolume(" << game.soundFxVolume << ")";
	lines.push_back( effects.str() );
	std::ostringstream music;
	music << "Audio::SetMusicVolume(" << game.musicVolume << ")";
	lines.push_back( music.str() );
	// Comes last and only when the option is on, so the list has four lines or five.
	if( game.automaticUpdates )
		lines.push_back( "StartTask( \"updatedownloader\", \"UpdateDownloader\" )" );
	return lines;
}

} // end of namespace quillo
