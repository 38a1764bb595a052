/*
 * Polls the physics engine's overload flag and, while it is set, gives the console a script line
 * that opens a message box.
 */
#include "quillo_full/overloadmessage.h"

#include "quillo_full/executeconsolecommand.h"
#include "vorn/physics/box2d/Source/Common/b2Settings.h"

namespace quillo {

std::string MakeOverloadMessageLine()
{
	// The third argument is itself script, quoted inside the outer call.
	return "Game::OpenPopUp( \"popup_messagebox\", "
		"\"You broke my game!\n"
		"There's too many objects on the screen. The physics engine can't keep up with it. "
		"Unfortunately you'll have to restart the level :(\", "
		"\"Game::ClosePopUp();Game::Reset();Game::Undo()\", "
		"\"Error\", "
		"\"\" )";
}

void ShowOverloadMessage()
{
	if( vorn::physics::b2IsWorldOverloaded() )
		ExecuteConsoleCommand( MakeOverloadMessageLine() );
}

} // end of namespace quillo
