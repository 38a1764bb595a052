/*
 * Shows the console log by joining three parts: a font owned by the widget, the console log
 * listener that draws with it, and a text sprite that uses the listener as its drawer. The
 * destructor takes them apart in the reverse order.
 */
#include "vorn/ui/consolewidget.h"

#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/systemfontloader.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/ui/loglistenerforconsole.h"
#include "vorn/ui/lotsatextsprite.h"
#include "vorn/ui/widgetfactory.h"

namespace vorn {
namespace ui {

namespace {

CWidgetRegistration< CConsoleWidget > ourRegistration( "CConsoleWidget" );

} // end of anonymous namespace

CConsoleWidget::CConsoleWidget() :
	myFont( nullptr )
{
}

CConsoleWidget::CConsoleWidget(CWidget* parent, const std::string& name) :
	CWidget( parent, CRect< int >( 0, 0, 400, 180 ), false, name, "" ),
	myFont( new CFont )
{
	CSystemFontLoader( myFont, "" );

	CLogListenerForConsole* listener = GetConsoleLogListener();
	if( listener )
		listener->SetFont( myFont );

	CLotsATextSprite* text = new CLotsATextSprite( 400, 180 );
	text->SetDrawer( listener );
	text->SetParent( CScreenLayer::GetSingleton() );
	SetSprite( CSpriteHandle( text ) );

	// In a parent 200 high the text area becomes 180 high.
	SetGeometry( "parent.x", "parent.y", "parent.w", "parent.h - 20" );
}

CConsoleWidget::~CConsoleWidget()
{
	// The text sprite draws with the font; it goes first.
	mySprite = nullptr;
	CLogListenerForConsole* listener = GetConsoleLogListener();
	// The listener must let go of the font before it is deleted. A widget without a font leaves
	// the listener's font alone.
	if( myFont && listener )
		listener->SetFont( nullptr );
	delete myFont;
	myFont = nullptr;
}

} // end of namespace ui
} // end of namespace vorn
