#ifndef QUILLO_ONSCREENBUTTONS_H
#define QUILLO_ONSCREENBUTTONS_H

#include "vorn/gfx/rect.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/ownedwidget.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetspriteadapter.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The two tabs the game task puts at the edge of the screen during play: the
// menu tab at the top right, which opens the in-game menu for players who use
// only the mouse, and the stop tab at the bottom right, which ends a replay.
// A tab rests half hidden, slides fully into view while the pointer is over
// its hot area and goes to its hidden height while the in-game menu is open.
// It slides on the application clock (it stands still without focus): every
// step more than 20 ms apart halves the way left, and snaps once less than
// 0.5 squared pixels remain.

// Where a tab lies and what it shows; the two tabs differ only in these.
struct SScreenTabLayout
{
	const char* widgetName;
	vorn::CRect< int > widgetRect;
	const char* backgroundSprite;
	float startX;
	float startY;
	float targetX;
	float targetY;
	// Relative to the widget.
	vorn::CRect< int > buttonRect;
	const char* buttonSprite;
	// With its own adapter the tab's pictures are placed on the screen,
	// whatever the camera does; without, it keeps the desktop's.
	bool screenAdapter;
};

// The tab on the desktop: its background picture, the engine button inside
// it, and the slide towards its target.
class CScreenTabWidget : public vorn::ui::CWidget
{
public:
	CScreenTabWidget( vorn::ui::CWidget* parent, const SScreenTabLayout& layout );
	~CScreenTabWidget() override;

	// A new height to slide to; the same height again changes nothing.
	void SetTargetY( float y );
	// One slide step (when moving).
	void Step();
	// Whether the button was clicked since the last call.
	bool TakeClick();

	float GetPositionX() const { return myPosition.x; }
	float GetPositionY() const { return myPosition.y; }
	float GetTargetX() const { return myTarget.x; }
	float GetTargetY() const { return myTarget.y; }
	bool IsMoving() const { return myIsMoving; }
	vorn::ui::CButtonWidget* GetButton() const { return myButton; }

private:
	typedef vorn::math::CVector2< float > CTabPoint;

	void OnClicked() { myWasClicked = true; }
	void PlaceAtPosition();

	bool myWasClicked;
	CTabPoint myPosition;
	CTabPoint myTarget;
	bool myIsMoving;
	vorn::ui::CButtonWidget* myButton;
	// Used only by a layout with screenAdapter; it outlives the children.
	vorn::ui::CWidgetSpriteAdapter myScreenAdapter;
};

// Heights and hot area of a tab's owner.
struct SScreenTabHeights
{
	float hiddenY;
	float shownY;
	float hoverY;
	vorn::CRect< int > hotArea;
};

// The owner that the game task keeps: it paces the slide, feeds the pointer
// and asks for clicks. Hidden, it goes to its hidden height and ignores the
// pointer until shown again.
class CScreenTab
{
public:
	virtual ~CScreenTab();

	// The widget's click since the last call; false without a widget.
	bool WasClicked();
	// One slide step when more than 20 ms of the application clock passed.
	void Update();
	void Hide();
	void Show();
	// The pointer in display pixels.
	void OnMouseMove( int x, int y );

	CScreenTabWidget* GetWidget() const { return myWidget.Get(); }
	bool IsHidden() const { return myIsHidden; }
	bool IsPointerInside() const { return myPointerInside; }
	const SScreenTabHeights& GetHeights() const { return myHeights; }

protected:
	explicit CScreenTab( const SScreenTabHeights& heights );
	// Lets the widgets lie partly outside the screen.
	static void ReleaseDesktopClamp();

	vorn::ui::COwnedWidget< CScreenTabWidget > myWidget;
	bool myPointerInside;
	bool myIsHidden;
	vorn::CTimer myTimer;
	SScreenTabHeights myHeights;

private:
	CScreenTab( const CScreenTab& ) = delete;
	CScreenTab& operator=( const CScreenTab& ) = delete;
};

// The menu tab at the top right. It has a widget only when the gameplay
// option mouseOnlyMenu is not 0: with 1 it peeks 28 pixels into the screen,
// with 2 it stays out of view until the pointer comes to the corner.
class COpenMenuButton : public CScreenTab
{
public:
	class CMenuButtonWidget : public CScreenTabWidget
	{
	public:
		explicit CMenuButtonWidget( vorn::ui::CWidget* parent );
		~CMenuButtonWidget() override;
	};

	COpenMenuButton();

	// As the tab's Show, with the debug line "Show called: " and the shown
	// height.
	void Show();
};

// The stop tab at the bottom right during a replay: it always peeks 50
// pixels above the bottom edge and rises while the pointer is on it; its
// pictures stay at their screen place whatever the replay's camera does.
class CStopMenuButton : public CScreenTab
{
public:
	class CStopButtonWidget : public CScreenTabWidget
	{
	public:
		explicit CStopButtonWidget( vorn::ui::CWidget* parent );
		~CStopButtonWidget() override;
	};

	CStopMenuButton();
};

} // end of namespace quillo

#endif
