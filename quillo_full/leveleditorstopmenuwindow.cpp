/*
 * Wires the stop button's click through to StopTestPlay on whatever command set the window was
 * last given.
 */
#include "quillo_full/leveleditorstopmenuwindow.h"

#include "quillo_full/leveleditorcommandset.h"
#include "vorn/ui/buttonwidget.h"

namespace quillo {

CLevelEditorStopMenuWindow::CLevelEditorStopMenuWindow(vorn::ui::CWidget* parent, const std::string& name) :
	vorn::ui::CWidget( parent, vorn::CRect< int >( X, SHOWN_Y, 159, 107 ), false, name, "data/gfx/editor/editor_stop_background.xml" ),
	myPosition( static_cast< float >( X ), static_cast< float >( HIDDEN_Y ) ),
	myTargetPosition( static_cast< float >( X ), static_cast< float >( HIDDEN_Y ) ),
	myStopButton( nullptr ),
	myCommands( nullptr )
{
	myStopButton = new vorn::ui::CButtonWidget( this, vorn::CRect< int >( 23, 5, 110, 102 ), true, "stop_button",
		"data/gfx/editor/editor_stop_button.xml" );
	// Needs the button made above, since the connection goes through its pointer.
	ConnectSignals();
	// The base was built at SHOWN_Y; this brings the widget to where myPosition and
	// myTargetPosition already stand, so all three agree at the start.
	SetPosition( X, HIDDEN_Y );
}

CLevelEditorStopMenuWindow::~CLevelEditorStopMenuWindow()
{
}

void CLevelEditorStopMenuWindow::ConnectSignals()
{
	myStopButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelEditorStopMenuWindow::OnStopClicked ) );
}

void CLevelEditorStopMenuWindow::OnStopClicked()
{
	// Null until SetCommandSet is called; a click before then does nothing.
	if( myCommands )
		myCommands->StopTestPlay();
}

} // end of namespace quillo
