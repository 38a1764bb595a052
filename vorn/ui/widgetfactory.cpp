#include "vorn/ui/widgetfactory.h"

#include "vorn/ui/desktopwidget.h"

namespace vorn {
namespace ui {

namespace impl {

CWidget* CDesktopFactoryMaker::Create()
{
	return CDesktopWidget::GetSingleton();
}

} // end of namespace impl

namespace {

CWidgetRegistration< CWidget > ourRegistration( "CWidget" );

} // end of anonymous namespace

} // end of namespace ui
} // end of namespace vorn
