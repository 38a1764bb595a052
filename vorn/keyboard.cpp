#include "vorn/keyboard.h"

#include <algorithm>
#include <deque>

#include "vorn/eventbridge.h"
#include "vorn/keynames.h"
#include "vorn/utils/containers/map/maphelper.h"

namespace vorn {

namespace {

// One handle in a key's list, ordered by the event's priority.
struct CKeyBinding
{
	CSmartPtr< IKeyEvent > event;

	bool operator<(const CKeyBinding& other) const
	{
		return event->GetPriority() < other.event->GetPriority();
	}
};

// A queued press and where the pointer was when the key went down.
struct SPress
{
	int key;
	int x;
	int y;
	bool pointerKnown;
};

} // end of anonymous namespace

class CKeyboard::CKeyboardImpl : public IKeyboardListener, public IWindowListener, public IMouseListener
{
public:
	CKeyboardImpl() : myPointerX( 0 ), myPointerY( 0 ), myPointerKnown( false ), myUpdating( false ), myPressing( false ), myForgetHeldKeys( false )
	{
		std::fill( myKeyStates, myKeyStates + KEY_CODE_COUNT, false );
	}

	void OnResize(int, int) override {}
	// The releases of keys held when the window loses the focus go to
	// another program; a modifier left held would turn later single keys
	// into its combinations. Presses still queued are dispatched first.
	void OnFocus(bool focused) override
	{
		if( focused )
			return;
		std::fill( myKeyStates, myKeyStates + KEY_CODE_COUNT, false );
		myForgetHeldKeys = true;
	}

	// Codes outside the state table cannot be held, so they are not queued.
	void OnKeyDown(int key) override
	{
		if( IsKeyCode( key ) )
			myPresses.push_back( SPress{ key, myPointerX, myPointerY, myPointerKnown } );
	}

	void OnKeyUp(int key) override
	{
		if( IsKeyCode( key ) )
			myReleases.push_back( key );
	}

	// The pointer is heard in the order of the key events: a press takes
	// the place of the last move before it, wherever the pointer went
	// before the frame's dispatch.
	void OnMouseMove(int x, int y) override
	{
		myPointerX = x;
		myPointerY = y;
		myPointerKnown = true;
	}
	void OnMouseButtonDown(int) override {}
	void OnMouseButtonUp(int) override {}

	void AddBinding(int key, const CSmartPtr< IKeyEvent >& event)
	{
		// Inserted before the bindings of equal priority: the later one goes
		// first.
		myBindings.Add( key, CKeyBinding{ event } );
	}

	void AddGlobal(IKeyEvent* event)
	{
		myGlobals.push_back( event );
		std::stable_sort( myGlobals.begin(), myGlobals.end(),
			[]( const IKeyEvent* a, const IKeyEvent* b ) { return a->GetPriority() < b->GetPriority(); } );
	}

	void RemoveGlobal(IKeyEvent* event)
	{
		std::vector< IKeyEvent* >::iterator found = std::find( myGlobals.begin(), myGlobals.end(), event );
		if( found == myGlobals.end() )
			return;
		myGlobals.erase( found );

		// A dispatch under way must not offer the key to an event that has
		// gone, perhaps deleted.
		std::vector< IKeyEvent* >::iterator pending = std::find( myOffers.begin(), myOffers.end(), event );
		if( pending != myOffers.end() )
			*pending = nullptr;
	}

	void Update()
	{
		// Bound lines run from inside the dispatch; none of them may start a
		// second dispatch of the same queues.
		if( myUpdating )
			return;
		myUpdating = true;

		myPressing = true;
		while( !myPresses.empty() )
		{
			myPress = myPresses.front();
			myPresses.pop_front();
			Dispatch( myPress.key, true );
		}
		myPressing = false;
		while( !myReleases.empty() )
		{
			Dispatch( myReleases.front(), false );
			myReleases.pop_front();
		}
		if( myForgetHeldKeys )
		{
			std::fill( myKeyStates, myKeyStates + KEY_CODE_COUNT, false );
			myForgetHeldKeys = false;
		}

		myUpdating = false;
	}

	const bool* GetKeyStates() const { return myKeyStates; }
	bool IsPressing() const { return myPressing; }

	bool GetPressPointer(int& x, int& y) const
	{
		if( !myPressing || !myPress.pointerKnown )
			return false;
		x = myPress.x;
		y = myPress.y;
		return true;
	}

private:
	static bool IsKeyCode(int key) { return key >= 0 && key < KEY_CODE_COUNT; }

	// True when the offer ends the key's dispatch.
	static bool Offer(IKeyEvent* event, int key, bool press)
	{
		if( press )
		{
			if( !event->FiresOnKeyDown() )
				return false;
			event->OnKeyDown( key );
		}
		else
		{
			if( !event->FiresOnKeyUp() )
				return false;
			event->OnKeyUp( key );
		}
		return event->ConsumesKey();
	}

	void Dispatch(int key, bool press)
	{
		myKeyStates[ key ] = press;

		CMapHelperSorted< int, CKeyBinding >::MapType::iterator entry = myBindings.myMap.find( key );
		if( entry == myBindings.myMap.end() )
			return;

		myOffers = myGlobals;
		std::size_t nextGlobal = 0;

		// Bindings are only ever added, and a list keeps its iterators
		// valid when that happens during the walk.
		std::list< CKeyBinding >& bindings = entry->second;
		bool stopped = false;
		for( std::list< CKeyBinding >::iterator i = bindings.begin(); i != bindings.end() && !stopped; ++i )
		{
			IKeyEvent* binding = i->event.Get();
			const int priority = binding->GetPriority();
			while( !stopped && nextGlobal < myOffers.size() )
			{
				IKeyEvent* global = myOffers[ nextGlobal ];
				if( global != nullptr && global->GetPriority() > priority )
					break;
				++nextGlobal;
				if( global != nullptr )
					stopped = Offer( global, key, press );
			}
			if( !stopped )
				stopped = Offer( binding, key, press );
		}

		while( nextGlobal < myOffers.size() )
		{
			IKeyEvent* global = myOffers[ nextGlobal++ ];
			if( global != nullptr && Offer( global, key, press ) )
				break;
		}
		myOffers.clear();
	}

	std::deque< SPress > myPresses;
	// The press being dispatched.
	SPress myPress{};
	std::deque< int > myReleases;
	int myPointerX;
	int myPointerY;
	bool myPointerKnown;
	bool myKeyStates[ KEY_CODE_COUNT ];
	CMapHelperSorted< int, CKeyBinding > myBindings;
	std::vector< IKeyEvent* > myGlobals;
	// The global events of the dispatch under way; removed ones are null.
	std::vector< IKeyEvent* > myOffers;
	bool myUpdating;
	// While the presses are dispatched.
	bool myPressing;
	// Set by a focus loss until the presses queued before it are dispatched.
	bool myForgetHeldKeys;
};

CKeyboard::CKeyboard()
	: myImpl( new CKeyboardImpl )
{
	CEventBridge::GetSingleton()->AddKeyboardListener( myImpl );
	CEventBridge::GetSingleton()->AddWindowListener( myImpl );
	CEventBridge::GetSingleton()->AddMouseListener( myImpl );
}

CKeyboard::~CKeyboard()
{
	// The listener parts leave the bridge in their own destructors.
	delete myImpl;
}

void CKeyboard::AddKeyEvent(int key, CSmartPtr< IKeyEvent > event, int priority)
{
	if( !event.IsValid() )
		return;
	event->SetPriority( priority );
	myImpl->AddBinding( key, event );
}

void CKeyboard::AddMultiKeyEvent(const std::vector< int >& keys, CSmartPtr< IKeyEvent > event, int priority)
{
	if( !event.IsValid() )
		return;
	event->SetPriority( priority );
	event->SetKeyStates( myImpl->GetKeyStates() );
	for( int key : keys )
		myImpl->AddBinding( key, event );
}

void CKeyboard::AddGlobalKeyEvent(IKeyEvent* event, int priority)
{
	if( event == nullptr )
		return;
	event->SetPriority( priority );
	myImpl->AddGlobal( event );
}

void CKeyboard::RemoveGlobalKeyEvent(IKeyEvent* event)
{
	myImpl->RemoveGlobal( event );
}

void CKeyboard::Update()
{
	myImpl->Update();
}

bool CKeyboard::IsDispatchingPress() const
{
	return myImpl->IsPressing();
}

bool CKeyboard::GetPressPointer(int& x, int& y) const
{
	return myImpl->GetPressPointer( x, y );
}

} // end of namespace vorn
