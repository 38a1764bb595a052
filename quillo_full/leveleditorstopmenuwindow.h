#ifndef QUILLO_LEVELEDITORSTOPMENUWINDOW_H
#define QUILLO_LEVELEDITORSTOPMENUWINDOW_H

#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/lifetoken.h"
#include "vorn/ui/widget.h"

namespace vorn {
namespace ui {
class CButtonWidget;
}
}

namespace quillo {

class ILevelEditorCommandSet;

// The window with the stop button that stands at the bottom right of the
// screen during test play; its button returns the editor to editing. It
// slides between its places (the editor's controls move it); it starts just
// below the screen.
class CLevelEditorStopMenuWindow : public vorn::ui::CWidget
{
public:
	enum
	{
		X = 750,
		SHOWN_Y = 662,
		PEEKING_Y = 718,
		HIDDEN_Y = 768
	};

	CLevelEditorStopMenuWindow(vorn::ui::CWidget* parent, const std::string& name);
	~CLevelEditorStopMenuWindow() override;
	void ConnectSignals();
	void SetCommandSet(ILevelEditorCommandSet* commands) { myCommands = commands; }

	void OnStopClicked();

	CFloatPoint& Position() { return myPosition; }
	CFloatPoint& TargetPosition() { return myTargetPosition; }
	vorn::ui::CButtonWidget* GetStopButton() const { return myStopButton; }
	CLifeWatch WatchLife() const { return myLife.Watch(); }

private:
	CFloatPoint myPosition;
	CFloatPoint myTargetPosition;
	vorn::ui::CButtonWidget* myStopButton;
	ILevelEditorCommandSet* myCommands;
	CLifeToken myLife;
};

} // end of namespace quillo

#endif
