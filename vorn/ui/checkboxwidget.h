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
class CCheckboxWidget : public CButtonWidget
{
public:
	CCheckboxWidget();
	CCheckboxWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, bool checked = false);
	~CCheckboxWidget() override;

	void SetChecked(bool checked);
	bool IsChecked() const { return myChecked; }
	void Toggle();

	CSignal myOnChanged;

private:
	void Init(bool checked);
	void UpdateLook();

	bool myChecked;
};

} // end of namespace ui
} // end of namespace vorn

#endif
