#ifndef TESTS_VORN_UI_UIRESET_H
#define TESTS_VORN_UI_UIRESET_H

#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"

namespace vorn {
namespace test {

// The widgets as a test finds them and leaves them: no desktop, and no
// widget focused, hovered or taking the keys.
inline void ResetUi()
{
	if( ui::CDesktopWidget::HasSingleton() )
		delete ui::CDesktopWidget::GetSingleton();
	ui::SetFocusedWidget( nullptr );
	ui::SetHoveredWidget( nullptr );
	ui::SetKeyboardReceiver( nullptr );
}

} // end of namespace test
} // end of namespace vorn

#endif
