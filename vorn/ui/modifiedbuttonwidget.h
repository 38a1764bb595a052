#ifndef VORN_UI_MODIFIEDBUTTONWIDGET_H
#define VORN_UI_MODIFIEDBUTTONWIDGET_H

#include "vorn/ui/buttonwidget.h"

namespace vorn {
namespace ui {

// A button with an identifier and a selected state. Its signals carry the
// identifier, so one handler serves many buttons: myOnClicked and
// myOnDoubleClicked pass (id), myOnDragged (dx, dy, id); myOnDragEnded passes
// nothing.
class CModifiedButtonWidget : public CButtonWidget
{
public:
	CModifiedButtonWidget();
	CModifiedButtonWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, int id = 0);
	~CModifiedButtonWidget() override;

	void SetSelected(bool selected);
	bool IsSelected() const { return mySelected; }
	int GetId() const { return myId; }

	CSignal myOnMouseOver;
	CSignal myOnMouseOut;
	CSignal myOnMouseButtonDown;
	CSignal myOnMouseButtonUp;

protected:
	const char* HoverAnimation(bool over) const override;
	void ReportHover(bool over) override;
	void ReportPressed() override;
	void ReportClicked() override;
	void ReportDoubleClicked() override;
	void ReportDragged(int dx, int dy) override;

private:
	int myId;
	bool mySelected;
};

} // end of namespace ui
} // end of namespace vorn

#endif
