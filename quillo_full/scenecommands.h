#ifndef QUILLO_SCENECOMMANDS_H
#define QUILLO_SCENECOMMANDS_H

#include <string>

#include "quillo_full/gameplaycommand.h"

namespace quillo {

// The script commands that change what surrounds the world: tutorials, the
// camera, the in-game menu, the options, the background, the cursor, the
// level's end and the movie bars.

// "TutorialStart": without arguments the draw-a-box tutorial, with a file
// name the tutorial of that file; a number does nothing.
class CTutorialStartCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "CameraLoadAnimation( file )": the file's camera animation replaces the
// running one.
class CCameraLoadAnimationCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

class CMenuOpenCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

class COptionsReloadCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

// "BackgroundAddElement( file, element_id )": a background layer from the
// file's "BackgroundData", known by the id.
class CBackgroundAddElementCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

class CBackgroundHideElementCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

class CBackgroundShowElementCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "MousePushCursor( cursor_id )": pushes the cursor of that name (any other
// name the system arrow) and keeps the mouse controller from changing the
// cursor until it is popped.
class CMousePushCursorCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;

	// The cursor type of a script name: "cursor_normal_arrow" 0 ...
	// "cursor_anything" 7; any other text 0.
	static int CursorType(const std::string& name);

	// How many cursors the scripts pushed and did not pop, for the whole
	// program; popping may take it below 0.
	static int ourPushedCount;
};

class CMousePopCursorCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

// "GameSetLevelEnd( value )": the script decides the level's end from now
// on; the value is truncated first (0.5 is no).
class CGameSetLevelEndCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

class CMovieBarsOpenCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

class CMovieBarsCloseCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

} // end of namespace quillo

#endif
