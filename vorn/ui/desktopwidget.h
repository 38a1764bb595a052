#ifndef VORN_UI_DESKTOPWIDGET_H
#define VORN_UI_DESKTOPWIDGET_H

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/ui/widget.h"

namespace vorn {
namespace ui {

class CKeyRepeatState;

// The root of the widget tree and its one entry for input. Before routing it
// gives pointer events to the capturing widgets and key events to the
// keyboard receiver; a left-button press then moves the focus. It keeps its
// children inside its rectangle and repeats held keys.
class CDesktopWidget : public CWidget, public CStaticSingleton< CDesktopWidget >
{
public:
	// The world area the desktop covers while the ui works in camera
	// coordinates, centred on the origin.
	enum { WORLD_WIDTH = 20480, WORLD_HEIGHT = 15360 };

	CDesktopWidget();
	~CDesktopWidget() override;

	// The player's input: while it and the key repeat hand an event on,
	// IsHandlingPlayerInput answers true.
	void OnEvent(IEvent* event) override;
	// Acts only while the ui works in screen coordinates.
	void Resize(const CPoint& size) override;
	using CWidget::Resize;
	CRect< int > ClampChildRect(const CRect< int >& rect) const override;

	void SetKeepChildrenInside(bool keep);
	bool GetKeepChildrenInside() const;
	// One key-repeat step; the ui task calls it every frame.
	void UpdateKeyRepeat();
	CKeyRepeatState* GetKeyRepeatState() const { return myKeyRepeat; }

private:
	CKeyRepeatState* myKeyRepeat;
};

// Keeps the size: a rectangle larger than the area ends with its right or
// bottom edge on the area's edge.
CRect< int > ClampRectInside(const CRect< int >& rect, const CRect< int >& area);

} // end of namespace ui
} // end of namespace vorn

#endif
