#ifndef VORN_UI_CHECKBOXWIDGET_H
#define VORN_UI_CHECKBOXWIDGET_H

#include "vorn/ui/buttonwidget.h"
#include "vorn/utils/signalslot/signal.h"

namespace vorn {
namespace ui {

// An on/off control: a button whose click toggles it, without double clicks
// or dragging. Its sprite shows "check_true" or "check_false", and
// myOnChanged (bool) reports every change. A click-button mask of 0 makes
// clicks ineffective.
//
// A check box with a label answers clicks on its box and its label only:
// its rectangle is often drawn larger than both, over empty space or other
// texts of its owner, where a click must not change a setting. The box is
// the square at the rectangle's corner that reaches to where the label
// starts. Without a label the whole rectangle answers.
class CCheckboxWidget : public CButtonWidget
{
public:
	CCheckboxWidget();
	CCheckboxWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, bool checked = false);
	~CCheckboxWidget() override;

	void SetChecked(bool checked);
	bool IsChecked() const { return myChecked; }
	void Toggle();

	void OnMouseEvent(IEvent* event) override;
	// Whether a click at the point (ui coordinates) reaches the box.
	bool AnswersClickAt(const CPoint& point) const;

	CSignal myOnChanged;

private:
	void Init(bool checked);
	void UpdateLook();

	bool myChecked;
};

} // end of namespace ui
} // end of namespace vorn

#endif
