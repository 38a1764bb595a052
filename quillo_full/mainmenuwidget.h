#ifndef QUILLO_MAINMENUWIDGET_H
#define QUILLO_MAINMENUWIDGET_H

#include <string>
#include <vector>

#include "quillo_full/lifetoken.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetspriteadapter.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The window of text buttons that holds the main menu and the four pause
// menus (over a level, over a replay, over the island map, in the editor).
// It makes and labels the buttons, runs the two actions it owns (Options
// opens the options pop-up, Clear maps erases the player's map drawings)
// and slides a pause menu in from above and out again. Every other button
// is only made here: its owner connects the button's myOnClicked. A window
// is built once, with one of the Build operations; a button the menu does
// not have is null.
class CMainMenuWidget : public vorn::ui::CWidget
{
public:
	// With screenCoordinates the window's sprites, and those of its buttons,
	// are placed on the screen; without, through the camera.
	CMainMenuWidget( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& name, bool screenCoordinates );
	~CMainMenuWidget() override;

	void BuildMainMenu( bool withContinue );
	// The End rows are made only once the player has a star.
	void BuildGamePauseMenu();
	void BuildPlaybackPauseMenu();
	void BuildMapPauseMenu();
	void BuildEditorPauseMenu();

	// The window jumps 768 pixels up and slides down to where it was.
	void StartSlideIn();
	// The window slides 768 pixels up, out of view; it moves only in the
	// following UpdateSlideIn calls. On its way out it takes no click.
	void StartSlideOut();
	// One slide step, at most every 16 ms on the global clock: 35 % of the
	// way left, until it is within about a third of a pixel.
	void UpdateSlideIn();
	// Whether the last slide has come to its end.
	bool IsSlideDone() const { return mySlidePosition.x == mySlideTarget.x && mySlidePosition.y == mySlideTarget.y; }

	// The highest depth among the sprites of the buttons and decorations,
	// -50 at the least (the options and clear-maps buttons are left out).
	int GetTopLayer() const;

	// Main menu: Continue; level, replay and editor pause menus: Close.
	vorn::ui::CButtonWidget* GetContinueButton() const { return myContinueButton; }
	vorn::ui::CButtonWidget* GetNewGameButton() const { return myNewGameButton; }
	// Level: End level; replay: End playback; map: Close; editor: Load level.
	vorn::ui::CButtonWidget* GetLoadLevelButton() const { return myLoadLevelButton; }
	vorn::ui::CButtonWidget* GetLevelEditorButton() const { return myLevelEditorButton; }
	// Main menu: Quit; pause menus: Quit to menu.
	vorn::ui::CButtonWidget* GetQuitButton() const { return myQuitButton; }
	// Level: Restart level; editor: Clear level.
	vorn::ui::CButtonWidget* GetRestartButton() const { return myRestartButton; }
	vorn::ui::CButtonWidget* GetSaveButton() const { return mySaveButton; }
	vorn::ui::CButtonWidget* GetUploadButton() const { return myUploadButton; }
	vorn::ui::CButtonWidget* GetOptionsButton() const { return myOptionsButton; }
	vorn::ui::CButtonWidget* GetClearMapsButton() const { return myClearMapsButton; }
	const std::vector< vorn::ui::CWidget* >& GetDecorations() const { return myDecorations; }
	// The desktop deletes its windows when it goes: an owner that may
	// outlive it watches the window's life.
	CLifeWatch WatchLife() const { return myLife.Watch(); }

private:
	typedef vorn::math::CVector2< float > CSlidePoint;

	vorn::ui::CButtonWidget* AddButton( int x, int y, int w, int h, const std::string& spriteFile );
	vorn::ui::CButtonWidget* AddPauseButton( int y, const std::string& colour );
	// The background, the title and the Close button of every pause menu.
	vorn::ui::CButtonWidget* AddPauseFrame();
	// Every existing button gets the text of its menu.
	void LabelButtons( const char* continueKey, const char* loadLevelKey, const char* restartKey );
	void FinishPauseMenu( const char* continueKey, const char* loadLevelKey, const char* restartKey );

	vorn::ui::CButtonWidget* myContinueButton;
	vorn::ui::CButtonWidget* myNewGameButton;
	vorn::ui::CButtonWidget* myLoadLevelButton;
	vorn::ui::CButtonWidget* myLevelEditorButton;
	vorn::ui::CButtonWidget* myQuitButton;
	vorn::ui::CButtonWidget* myRestartButton;
	vorn::ui::CButtonWidget* mySaveButton;
	vorn::ui::CButtonWidget* myUploadButton;
	vorn::ui::CButtonWidget* myOptionsButton;
	vorn::ui::CButtonWidget* myClearMapsButton;
	std::vector< vorn::ui::CWidget* > myDecorations;
	CSlidePoint mySlideTarget;
	CSlidePoint mySlidePosition;
	vorn::CTimer mySlideTimer;
	vorn::ui::CWidgetSpriteAdapter mySpriteAdapter;
	CLifeToken myLife;
};

// The actions the window owns on its Options and Clear maps buttons.
void ConnectMenuActions( CMainMenuWidget* menu );
// Opens the options pop-up.
void OnOptionsClicked();
// Erases the player's own drawings of the eight islands (never the
// installation's), has the map drop its drawings and closes the menu.
void OnClearMapsClicked();
// Overwrites the file with a blank line, then deletes it; failures go
// unreported.
void EraseFile( const std::string& path );
// Keeps a widget at its screen place and size under the level camera, when
// widgets are placed through the camera.
void PlaceWidgetForCamera( vorn::ui::CWidget* widget );

} // end of namespace quillo

#endif
