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

// The global event that claimed a key as it arrived. Its pointer only
// names the event, and turns null when the event leaves the keyboard; the
// bindings from its priority on then stay silent all the same.
struct SClaim
{
	const IKeyEvent* by;
	int priority;
	bool made;
};

// A queued press, where the pointer was when the key went down, and who
// claimed it then.
struct SPress
{
	int key;
	int x;
	int y;
	bool pointerKnown;
	SClaim claim;
};

// A queued release goes where the press it ends went.
struct SRelease
{
	int key;
	SClaim claim;
};

} // end of anonymous namespace

class CKeyboard::CKeyboardImpl : public IKeyboardListener, public IWindowListener, public IMouseListener
{
public:
	CKeyboardImpl() : myPointerX( 0 ), myPointerY( 0 ), myPointerKnown( false ), myUpdating( false ), myPressing( false ), myForgetHeldKeys( false )
	{
		std::fill( myKeyStates, myKeyStates + KEY_CODE_COUNT, false );
		std::fill( myHeldClaims, myHeldClaims + KEY_CODE_COUNT, SClaim{} );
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
		std::fill( myHeldClaims, myHeldClaims + KEY_CODE_COUNT, SClaim{} );
		myForgetHeldKeys = true;
	}

	// Codes outside the state table cannot be held, so they are not queued.
	// A press is queued as it arrives, with the claim made then, before any
	// listener has acted on it; its going down adds nothing.
	void OnKeyArriving(int key) override
	{
		if( !IsKeyCode( key ) )
			return;
		const SClaim claim = AskForClaim( key );
		myPresses.push_back( SPress{ key, myPointerX, myPointerY, myPointerKnown, claim } );
		myHeldClaims[ key ] = claim;
	}

	void OnKeyDown(int) override {}

	void OnKeyUp(int key) override
	{
		if( !IsKeyCode( key ) )
			return;
		myReleases.push_back( SRelease{ key, myHeldClaims[ key ] } );
		myHeldClaims[ key ] = SClaim{};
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
		// Nor may a later event at its address be taken for it.
		const auto forget = [ event ]( SClaim& claim ) {
			if( claim.by == event )
				claim.by = nullptr;
		};
		for( SPress& press : myPresses )
			forget( press.claim );
		for( SRelease& release : myReleases )
			forget( release.claim );
		forget( myPress.claim );
		forget( myRelease.claim );
		std::for_each( myHeldClaims, myHeldClaims + KEY_CODE_COUNT, forget );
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
			Dispatch( myPress.key, true, myPress.claim );
		}
		myPressing = false;
		while( !myReleases.empty() )
		{
			myRelease = myReleases.front();
			myReleases.pop_front();
			Dispatch( myRelease.key, false, myRelease.claim );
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

	// The first global event, in the order of the dispatch, that claims
	// the key now.
	SClaim AskForClaim(int key) const
	{
		for( const IKeyEvent* global : myGlobals )
		{
			if( global->ClaimsKeyOnArrival( key ) )
				return SClaim{ global, global->GetPriority(), true };
		}
		return SClaim{};
	}

	// Whether a binding of the priority stays silent because the event that
	// claimed the key has gone: its claim still holds from its priority on.
	static bool ClaimOfTheGoneSilences(const SClaim& claim, int priority)
	{
		return claim.made && claim.by == nullptr && priority >= claim.priority;
	}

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

	// A global event that claimed the key consumes it, whatever it answers
	// now.
	static bool OfferGlobal(IKeyEvent* global, int key, bool press, const SClaim& claim)
	{
		const bool ends = Offer( global, key, press );
		return ends || ( claim.made && global == claim.by );
	}

	void Dispatch(int key, bool press, const SClaim& claim)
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
					stopped = OfferGlobal( global, key, press, claim );
			}
			stopped = stopped || ClaimOfTheGoneSilences( claim, priority );
			if( !stopped )
				stopped = Offer( binding, key, press );
		}

		while( nextGlobal < myOffers.size() )
		{
			IKeyEvent* global = myOffers[ nextGlobal++ ];
			if( global != nullptr && OfferGlobal( global, key, press, claim ) )
				break;
		}
		myOffers.clear();
	}

	std::deque< SPress > myPresses;
	// The press being dispatched.
	SPress myPress{};
	std::deque< SRelease > myReleases;
	// The release being dispatched.
	SRelease myRelease{};
	// By key: the claim of its last press, which its release follows.
	SClaim myHeldClaims[ KEY_CODE_COUNT ];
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
