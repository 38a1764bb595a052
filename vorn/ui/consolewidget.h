#ifndef VORN_UI_CONSOLEWIDGET_H
#define VORN_UI_CONSOLEWIDGET_H

#include "vorn/ui/widget.h"

namespace vorn {

class CFont;

namespace ui {

// The read-only text area of the developer console: a multi-line text
// sprite that shows the lines of the console log listener in the built-in
// font. It fills its parent but for a strip of 20 pixels at the bottom.
class CConsoleWidget : public CWidget
{
public:
	CConsoleWidget();
	CConsoleWidget(CWidget* parent, const std::string& name);
	~CConsoleWidget() override;

	CFont* GetFont() const { return myFont; }

private:
	CFont* myFont;
};

} // end of namespace ui
} // end of namespace vorn

#endif
