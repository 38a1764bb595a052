#ifndef VORN_UI_CHECKBOXWIDGET_H
#define VORN_UI_CHECKBOXWIDGET_H

#include "vorn/ui/widget.h"
#include "vorn/utils/signalslot/signal.h"

namespace vorn {
namespace ui {

// An on/off control: a click toggles it, its sprite shows "check_true" or
// "check_false", and myOnChanged (bool) reports every change.
class CCheckboxWidget : public CWidget
{
public:
	CCheckboxWidget();
	CCheckboxWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, bool checked = false);
	~CCheckboxWidget() override;

	void OnMouseEvent(IEvent* event) override;

	void SetChecked(bool checked);
	bool IsChecked() const { return myChecked; }
	void Toggle();

	// A mask of 0 makes clicks ineffective.
	void SetClickButtons(int mask) { myClickButtons = mask; }
	int GetClickButtons() const { return myClickButtons; }

	CSignal myOnClicked;
	CSignal myOnChanged;

private:
	void Init(bool checked);
	void UpdateLook();

	int myClickButtons;
	bool myPressed;
	bool myChecked;
};

} // end of namespace ui
} // end of namespace vorn

#endif
