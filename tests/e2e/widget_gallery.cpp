// Task type "widgetgallery" for the widget screenshot test: built into a copy
// of the program, it opens a window on light paper holding every kind of
// widget the engine draws from its own pictures (a button, an unchecked and a
// checked box, a knob slider, a filling-bar slider and a one-line text input
// with a line longer than itself) and logs every change of the boxes. The
// widgets belong to the desktop, which the ui task deletes.
//
// The window's client area is at (60, 62, 456, 236); the widgets sit at fixed
// places in it, which tests/e2e/widget_gallery.sh reads back.
#include <string>

#include "vorn/log.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/checkboxwidget.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/sliderwidget.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/ui/windowwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"
#include "vorn/utils/signalslot/slottarget.h"

namespace vorn {
namespace {

class CTaskWidgetGallery : public CTask, public CSlotTarget
{
public:
	using CTask::Init;
	bool Init() override
	{
		ui::CWindowWidget* window = new ui::CWindowWidget( ui::CDesktopWidget::GetSingleton(), CRect< int >( 58, 40, 460, 260 ), false, "Widget gallery", "data/gui/paper_panel.png" );
		ui::CWidget* client = window->GetClientWidget();
		const CRect< int > area = client->GetRect();
		auto at = [ &area ]( int x, int y, int w, int h ) { return CRect< int >( area.x + x, area.y + y, w, h ); };

		new ui::CButtonWidget( client, at( 20, 16, 128, 32 ), false, "Gallery button", "data/gui/button.xml" );
		ui::CCheckboxWidget* unchecked = new ui::CCheckboxWidget( client, at( 180, 20, 24, 24 ), false, "Gallery unchecked box", "data/gui/checkbox.xml", false );
		ui::CCheckboxWidget* checked = new ui::CCheckboxWidget( client, at( 220, 20, 24, 24 ), false, "Gallery checked box", "data/gui/checkbox.xml", true );
		unchecked->myOnChanged.Connect( new CSlotConnection( this, &CTaskWidgetGallery::OnUncheckedChanged ) );
		checked->myOnChanged.Connect( new CSlotConnection( this, &CTaskWidgetGallery::OnCheckedChanged ) );

		ui::CSliderWidget* knob = new ui::CSliderWidget( client, at( 20, 72, 200, 24 ), false, "Gallery knob slider", "data/gui/slider.xml", CRect< int >() );
		knob->SetValue( 0.6f );
		ui::CSliderWidget* bar = new ui::CSliderWidget( client, at( 20, 112, 200, 24 ), false, "Gallery bar slider", "data/gui/slider_bar.xml", CRect< int >() );
		bar->SetValue( 0.35f );

		// At the bottom of the window: a line that wrapped would show below it.
		ui::CTextInputWidget* input = new ui::CTextInputWidget( client, at( 0, area.h - 20, area.w, 20 ), false, "Gallery input",
			"data/gui/text_input.xml", "data/gui/text_cursor.png", true );
		input->SetText( "Gallery::Say( \"a line of text much longer than the field it is typed into, to its very end\" )" );
		*CLog::GetSingleton() << "Widget gallery open" << std::endl;
		return true;
	}

	// The widgets need nothing per frame; the ui and gfx tasks run them.
	void Update() override {}

	void OnUncheckedChanged(bool checked) { LogChange( "first box", checked ); }
	void OnCheckedChanged(bool checked) { LogChange( "second box", checked ); }

private:
	void LogChange(const char* box, bool checked)
	{
		*CLog::GetSingleton() << "Widget gallery: " << box << ( checked ? " checked" : " unchecked" ) << std::endl;
	}
};

CTaskRegistration< CTaskWidgetGallery > ourRegistration( "widgetgallery" );

} // namespace
} // namespace vorn
