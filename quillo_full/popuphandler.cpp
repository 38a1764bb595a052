#include "quillo_full/popuphandler.h"

#include <iterator>
#include <list>
#include <map>

#include "quillo_full/guistopevents.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"

namespace quillo {

namespace {

// More than this many milliseconds of application time between steps.
const unsigned int STEP_INTERVAL = 16;

std::map< int, PopUpWindowMaker >& Makers()
{
	static std::map< int, PopUpWindowMaker > makers;
	return makers;
}

vorn::ui::CDesktopWidget* Desktop()
{
	return vorn::ui::CDesktopWidget::GetSingleton();
}

// What tells whether the tree took the window down: a window that is a
// widget dies with the desktop; any other lives until the handler lets go.
std::weak_ptr< const void > LifeOf( IPopUpWindow* window )
{
	static const std::shared_ptr< const void > forever = std::make_shared< char >( 0 );
	if( const vorn::ui::CWidget* widget = dynamic_cast< const vorn::ui::CWidget* >( window ) )
		return widget->WatchWidgetLife();
	if( !window )
		return std::weak_ptr< const void >();
	return forever;
}

// A window on its way out has been answered: the keys and the pointer are
// the next window's, or those of the stop widget behind it, never its own
// controls' again.
void TakeTheInputFrom( IPopUpWindow* window )
{
	vorn::ui::CWidget* widget = dynamic_cast< vorn::ui::CWidget* >( window );
	if( !widget )
		return;
	widget->SetPointerIgnored( true );
	for( const vorn::ui::CWidget* focused = vorn::ui::GetFocusedWidget(); focused; focused = focused->GetParent() )
	{
		if( focused == widget )
		{
			vorn::ui::SetFocusedWidget( nullptr );
			return;
		}
	}
}

} // namespace

int PopUpKindFromName( const std::string& name )
{
	static const std::map< std::string, int > kinds = {
		{ "popup_login", POPUP_LOGIN },
		{ "popup_connecting", POPUP_CONNECTING },
		{ "popup_messagebox", POPUP_MESSAGEBOX },
		{ "popup_upload", POPUP_UPLOAD },
		{ "popup_timeplayed", POPUP_TIMEPLAYED },
		{ "popup_slideshow", POPUP_SLIDESHOW },
		{ "popup_options", POPUP_OPTIONS },
		{ "popup_register", POPUP_REGISTER },
		{ "popup_offline", POPUP_OFFLINE },
		{ "popup_levelsolutions", POPUP_LEVELSOLUTIONS },
		{ "popup_newstarbox", POPUP_NEWSTARBOX },
	};
	const auto kind = kinds.find( name );
	return kind != kinds.end() ? kind->second : POPUP_LOGIN;
}

CPopUpKindRegistration::CPopUpKindRegistration( int kind, PopUpWindowMaker maker )
{
	Makers()[ kind ] = maker;
}

PopUpWindowMaker FindPopUpWindowMaker( int kind )
{
	const auto maker = Makers().find( kind );
	return maker != Makers().end() ? maker->second : nullptr;
}

namespace {

IPopUpWindow* MakeWindow( int kind, const std::vector< std::string >& texts )
{
	const PopUpWindowMaker maker = FindPopUpWindowMaker( kind );
	return maker ? maker( texts ) : nullptr;
}

} // namespace

class CPopUpHandler::CAnswering
{
public:
	explicit CAnswering( int& depth ) : myDepth( depth ) { ++myDepth; }
	~CAnswering() { --myDepth; }
	CAnswering( const CAnswering& ) = delete;
	CAnswering& operator=( const CAnswering& ) = delete;

private:
	int& myDepth;
};

CPopUpHandler::CPopUpHandler() :
	myIsFinished( false ),
	myIsClosing( false ),
	myHoldsOwner( true ),
	myAnswering( 0 ),
	myStepTimer( *vorn::CGlobalAppTimer::GetSingleton() )
{
	myStopEvents.Reset( new CGuiStopEvents( Desktop() ) );
	// Windows lie partly or wholly off the screen while they slide.
	Desktop()->SetKeepChildrenInside( false );
}

CPopUpHandler::~CPopUpHandler()
{
	myStopEvents.Reset();
	LetGo( myCurrentWindow, myCurrentLife );
	LetGo( myLeavingWindow, myLeavingLife );
}

void CPopUpHandler::LetGo( vorn::CSmartPtr< IPopUpWindow >& window, const std::weak_ptr< const void >& life )
{
	if( life.expired() )
		window.Abandon();
	else
		window = nullptr;
}

void CPopUpHandler::Update()
{
	if( myStepTimer.GetDelta() <= STEP_INTERVAL )
		return;
	myStepTimer.UpdateDelta();

	// Each window is held here while it steps: a line it runs may open or
	// close pop-ups and so drop the handler's own handle of it.
	if( myCurrentWindow.IsValid() )
	{
		const vorn::CSmartPtr< IPopUpWindow > window( myCurrentWindow );
		const bool wasMoving = window->IsMoving();
		{
			const CAnswering answering( myAnswering );
			window->Update();
		}
		if( wasMoving && !window->IsMoving() && window->GetTargetPosition() == window->GetShownPosition() )
			vorn::CLog::GetSingleton()->Debug() << "Pop-up in place" << std::endl;
		if( myCurrentWindow.IsValid() && myCurrentWindow->IsDone() )
			ClosePopUp();
	}
	if( myLeavingWindow.IsValid() )
	{
		const vorn::CSmartPtr< IPopUpWindow > window( myLeavingWindow );
		window->Update();
		if( myLeavingWindow.Get() == window.Get() && !window->IsMoving() )
		{
			myLeavingWindow = nullptr;
			myLeavingLife.reset();
		}
	}
	if( myIsClosing && IsEmpty() )
		myIsFinished = true;
}

void CPopUpHandler::KeepInFront()
{
	// Front to back; a window that is no widget, or that the desktop took
	// down, has no place among its children.
	vorn::ui::CWidget* const front[] = {
		myCurrentLife.expired() ? nullptr : dynamic_cast< vorn::ui::CWidget* >( myCurrentWindow.Get() ),
		myLeavingLife.expired() ? nullptr : dynamic_cast< vorn::ui::CWidget* >( myLeavingWindow.Get() ),
		myStopEvents.Get(),
	};
	const std::list< vorn::ui::CWidget* >& children = Desktop()->GetChildren();
	std::list< vorn::ui::CWidget* >::const_iterator child = children.begin();
	bool inFront = true;
	for( vorn::ui::CWidget* widget : front )
	{
		if( !widget )
			continue;
		if( child == children.end() || *child != widget )
		{
			inFront = false;
			break;
		}
		++child;
	}
	if( inFront )
		return;
	for( auto widget = std::rbegin( front ); widget != std::rend( front ); ++widget )
	{
		if( *widget )
			( *widget )->BringToFront();
	}
}

void CPopUpHandler::ClosePopUp()
{
	if( !myCurrentWindow.IsValid() )
		return;
	const vorn::CSmartPtr< IPopUpWindow > window( myCurrentWindow );
	{
		const CAnswering answering( myAnswering );
		window->OnEscPressed();
	}
	if( myCurrentWindow.Get() != window.Get() || window->IsMoving() )
		return;
	myIsClosing = true;
	ShowPopUp( nullptr );
	// The next one comes in while this one slides out.
	if( ShowNextWaiting() )
		myIsClosing = false;
}

void CPopUpHandler::EscPressed()
{
	if( !myCurrentWindow.IsValid() || myCurrentWindow->ClosesOnEscape() )
	{
		ClosePopUp();
		return;
	}
	const vorn::CSmartPtr< IPopUpWindow > window( myCurrentWindow );
	const CAnswering answering( myAnswering );
	window->OnEscPressed();
}

void CPopUpHandler::ClosePopUpAtOnce()
{
	const vorn::CSmartPtr< IPopUpWindow > closed( myCurrentWindow );
	ClosePopUp();
	if( !closed.IsValid() || myLeavingWindow.Get() != closed.Get() )
		return;
	myLeavingWindow = nullptr;
	myLeavingLife.reset();
	if( myIsClosing && IsEmpty() )
		myIsFinished = true;
}

void CPopUpHandler::EnterPressed()
{
	if( !myCurrentWindow.IsValid() || myCurrentWindow->IsMoving() )
		return;
	const vorn::CSmartPtr< IPopUpWindow > window( myCurrentWindow );
	const CAnswering answering( myAnswering );
	window->OnEnterPressed();
}

void CPopUpHandler::ShowPopUp( IPopUpWindow* window )
{
	// The window that slides out until now is let go only once the members
	// are final: its destructor may run lines that reach this handler.
	vorn::CSmartPtr< IPopUpWindow > replaced;
	if( myCurrentWindow.IsValid() )
	{
		myCurrentWindow->SlideOut();
		TakeTheInputFrom( myCurrentWindow.Get() );
		replaced = myLeavingWindow;
		myLeavingWindow = myCurrentWindow;
		myLeavingLife = myCurrentLife;
	}
	myCurrentWindow = window;
	myCurrentLife = LifeOf( window );
	if( myCurrentWindow.IsValid() )
		myCurrentWindow->SlideIn();
	replaced = nullptr;
}

bool CPopUpHandler::IsAnswerOfCurrent() const
{
	return myAnswering > 0 || vorn::ui::IsHandlingPlayerInput();
}

bool CPopUpHandler::ShowNextWaiting()
{
	while( !myWaiting.empty() )
	{
		const SWaitingRequest request = myWaiting.front();
		myWaiting.pop_front();
		if( IPopUpWindow* window = MakeWindow( request.kind, request.texts ) )
		{
			ShowPopUp( window );
			myHoldsOwner = request.holdsOwner;
			return true;
		}
	}
	return false;
}

bool CPopUpHandler::OpenPopUp( int kind, const std::vector< std::string >& texts, bool holdsOwner )
{
	Desktop()->SetKeepChildrenInside( false );
	// The player has not read the window shown yet: the new one comes after
	// it, whatever the order the game found things to say in.
	if( myCurrentWindow.IsValid() && myCurrentWindow->WaitsForAnswer() && !IsAnswerOfCurrent() )
	{
		myWaiting.push_back( SWaitingRequest{ kind, texts, holdsOwner } );
		vorn::CLog::GetSingleton()->Debug() << "Pop-up waits for the one shown" << std::endl;
		return true;
	}
	IPopUpWindow* window = MakeWindow( kind, texts );
	if( !window )
		return false;
	// An answer goes on where the window it answers stood; anything else
	// comes first.
	if( !myCurrentWindow.IsValid() )
		myHoldsOwner = holdsOwner;
	ShowPopUp( window );
	// A handler that was closing, or had even finished, shows this one.
	myIsClosing = false;
	myIsFinished = false;
	return true;
}

} // end of namespace quillo
