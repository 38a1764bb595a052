#ifndef VORN_UI_BUTTONWIDGET_H
#define VORN_UI_BUTTONWIDGET_H

#include "vorn/ui/widget.h"
#include "vorn/utils/signalslot/signal.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace ui {

// A push button: shows its state through the animations "mouse_over",
// "mouse_out", "mouse_button_down" and "mouse_button_up", reports clicks and
// double clicks, and when draggable reports the drag as offsets that its
// owner applies.
class CButtonWidget : public CWidget
{
public:
	enum { DOUBLE_CLICK_TIME = 300 };

	CButtonWidget();
	CButtonWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile);
	~CButtonWidget() override;

	void OnMouseEvent(IEvent* event) override;

	void SetClickButtons(int mask) { myClickButtons = mask; }
	int GetClickButtons() const { return myClickButtons; }
	void SetDoubleClickEnabled(bool enabled) { myDoubleClickEnabled = enabled; }
	bool IsDoubleClickEnabled() const { return myDoubleClickEnabled; }
	void SetDoubleClickButtons(int mask) { myDoubleClickButtons = mask; }
	int GetDoubleClickButtons() const { return myDoubleClickButtons; }
	void SetDraggable(bool draggable) { myDraggable = draggable; }
	bool IsDraggable() const { return myDraggable; }
	void SetDragButtons(int mask) { myDragButtons = mask; }
	int GetDragButtons() const { return myDragButtons; }

	bool IsPressed() const { return myPressed; }
	bool IsDragging() const { return myDragging; }

	CSignal myOnClicked;
	// (dx, dy)
	CSignal myOnDragged;
	CSignal myOnDragEnded;
	CSignal myOnDoubleClicked;

protected:
	// The offset that puts the button back under the pointer.
	CPoint DragOffsetTo(const CPoint& p) const;
	void StartDrag(const CPoint& p);
	// True when a drag ended.
	bool EndDrag();
	// True when the press completes a double click.
	bool CheckDoubleClick(int buttons);

	// The animation that shows the pointer over or off the button.
	virtual const char* HoverAnimation(bool over) const { return over ? "mouse_over" : "mouse_out"; }
	// What the button reports to its owner; any of them may delete the button.
	virtual void ReportHover(bool over) {}
	virtual void ReportPressed() {}
	virtual void ReportClicked() { myOnClicked.Emit(); }
	virtual void ReportDoubleClicked() { myOnDoubleClicked.Emit(); }
	virtual void ReportDragged(int dx, int dy) { myOnDragged.Emit( dx, dy ); }

	int myClickButtons;
	bool myPressed;
	bool myDoubleClickEnabled;
	int myDoubleClickButtons;
	CTimer myDoubleClickClock;
	bool myWaiting;
	bool myDraggable;
	int myDragButtons;
	bool myDragging;
	CPoint myDragOffset;

private:
	void Init();
};

} // end of namespace ui
} // end of namespace vorn

#endif
