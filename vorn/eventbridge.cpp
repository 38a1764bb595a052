#include "vorn/eventbridge.h"

namespace vorn {

namespace {

// Calls every listener in ascending address order. The next one is looked up
// only after each call, so a listener that leaves the bridge during its call
// (a closed window, an object deleting itself) or removes another one never
// leaves the walk on a freed position.
template <class Listener, class Call>
void FanOut(std::set< Listener* >& listeners, Call call)
{
	auto i = listeners.begin();
	while( i != listeners.end() )
	{
		Listener* listener = *i;
		call( listener );
		i = listeners.upper_bound( listener );
	}
}

} // namespace

// Listeners leave the bridge on their own, but never bring a finished bridge
// back to life while the program shuts down.
IWindowListener::~IWindowListener()
{
	if( CEventBridge::HasSingleton() )
		CEventBridge::GetSingleton()->RemoveWindowListener( this );
}

IKeyboardListener::~IKeyboardListener()
{
	if( CEventBridge::HasSingleton() )
		CEventBridge::GetSingleton()->RemoveKeyboardListener( this );
}

IMouseListener::~IMouseListener()
{
	if( CEventBridge::HasSingleton() )
		CEventBridge::GetSingleton()->RemoveMouseListener( this );
}

CEventBridge::CEventBridge()
	: myNextResize( myResizeRecords.end() )
	, myResizing( false )
	, myLastWidth( 0 )
	, myLastHeight( 0 )
	, myMouseHardware( nullptr )
{
}

CEventBridge::~CEventBridge()
{
	for( ResizeRecord& record : myResizeRecords )
		delete record.handler;
	myResizeRecords.clear();
	myWindowListeners.clear();
	myKeyboardListeners.clear();
	myMouseListeners.clear();
}

void CEventBridge::AddWindowListener(IWindowListener* listener)
{
	AddResizeListener( listener );
	myWindowListeners.insert( listener );
}

void CEventBridge::RemoveWindowListener(IWindowListener* listener)
{
	RemoveResizeListener( listener );
	myWindowListeners.erase( listener );
}

void CEventBridge::RemoveResizeRecords(const std::string& key)
{
	for( auto i = myResizeRecords.begin(); i != myResizeRecords.end(); )
	{
		if( i->key == key )
		{
			delete i->handler;
			const bool next = myResizing && i == myNextResize;
			i = myResizeRecords.erase( i );
			if( next )
				myNextResize = i;
		}
		else
		{
			++i;
		}
	}
}

void CEventBridge::AddKeyboardListener(IKeyboardListener* listener) { myKeyboardListeners.insert( listener ); }
void CEventBridge::RemoveKeyboardListener(IKeyboardListener* listener) { myKeyboardListeners.erase( listener ); }
void CEventBridge::AddMouseListener(IMouseListener* listener) { myMouseListeners.insert( listener ); }
void CEventBridge::RemoveMouseListener(IMouseListener* listener) { myMouseListeners.erase( listener ); }

void CEventBridge::ShowCursor()
{
	if( myMouseHardware )
		myMouseHardware->ShowCursor();
}

void CEventBridge::HideCursor()
{
	if( myMouseHardware )
		myMouseHardware->HideCursor();
}

void CEventBridge::SetCursor(int kind)
{
	if( myMouseHardware )
		myMouseHardware->SetCursor( kind );
}

void CEventBridge::GrabInput(bool grab)
{
	if( myMouseHardware )
		myMouseHardware->GrabInput( grab );
}

void CEventBridge::ReportPointer()
{
	if( myMouseHardware )
		myMouseHardware->ReportPointer();
}

void CEventBridge::OnKeyDown(int key, int character)
{
	FanOut( myKeyboardListeners, [=](IKeyboardListener* listener) {
		listener->SetLastChar( character );
		listener->OnKeyArriving( key );
	} );
	FanOut( myKeyboardListeners, [=](IKeyboardListener* listener) {
		listener->SetLastChar( character );
		listener->OnKeyDown( key );
	} );
}

void CEventBridge::OnKeyUp(int key, int character)
{
	FanOut( myKeyboardListeners, [=](IKeyboardListener* listener) {
		listener->SetLastChar( character );
		listener->OnKeyUp( key );
	} );
}

void CEventBridge::OnMouseMove(int x, int y, int dx, int dy)
{
	FanOut( myMouseListeners, [=](IMouseListener* listener) {
		listener->OnMouseMove( x, y );
		if( myMouseListeners.count( listener ) )
			listener->OnMouseRelativeMove( dx, dy );
	} );
}

void CEventBridge::OnMouseButtonDown(int button)
{
	FanOut( myMouseListeners, [=](IMouseListener* listener) { listener->OnMouseButtonDown( button ); } );
}

// A listener may remove itself here (a dragged object that lets go).
void CEventBridge::OnMouseButtonUp(int button)
{
	FanOut( myMouseListeners, [=](IMouseListener* listener) { listener->OnMouseButtonUp( button ); } );
}

void CEventBridge::OnFocusChange(bool focused)
{
	FanOut( myWindowListeners, [=](IWindowListener* listener) { listener->OnFocus( focused ); } );
}

void CEventBridge::OnFileDrop(const std::string& path)
{
	FanOut( myWindowListeners, [&path](IWindowListener* listener) { listener->OnFileDropped( path ); } );
}

void CEventBridge::OnExpose()
{
	FanOut( myWindowListeners, [](IWindowListener* listener) { listener->OnExposed(); } );
}

void CEventBridge::OnResize(int width, int height)
{
	myLastWidth = width;
	myLastHeight = height;
	// A handler may remove records, its own among them (a listener deleted
	// on a resize): the walk keeps its next position up to date instead.
	myResizing = true;
	myNextResize = myResizeRecords.begin();
	while( myNextResize != myResizeRecords.end() )
	{
		CEventResizeBase* handler = myNextResize->handler;
		++myNextResize;
		handler->OnResize( width, height );
	}
	myResizing = false;
}

} // end of namespace vorn
