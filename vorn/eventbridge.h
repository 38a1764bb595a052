#ifndef VORN_EVENTBRIDGE_H
#define VORN_EVENTBRIDGE_H

#include <list>
#include <set>
#include <sstream>
#include <string>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/rect.h"

namespace vorn {

// Hears about the game window: focus changes, new sizes and dropped files.
class IWindowListener
{
public:
	virtual ~IWindowListener();
	virtual void OnResize(int width, int height) = 0;
	virtual void OnFocus(bool focused) = 0;
	virtual void OnFileDropped(const std::string& path) {}
	// The window lost what it showed (another window lay over it).
	virtual void OnExposed() {}
};

// Hears key presses and releases; the character of the key event that came
// with them is handed over just before each call, as a Unicode code point
// (0 when the key typed none). A character composed from several keys (a
// dead key's accent, an input method's letter) comes as a press of key 0
// that no release follows.
class IKeyboardListener
{
public:
	IKeyboardListener() : myLastChar(0) {}
	virtual ~IKeyboardListener();
	// Every listener hears a press arrive before any hears it go down: what
	// is decided here sees what the key found, before another listener
	// acted on it (a Return typed into a dialog that it closes).
	virtual void OnKeyArriving(int key) {}
	virtual void OnKeyDown(int key) = 0;
	virtual void OnKeyUp(int key) = 0;
	virtual void SetLastChar(int c) { myLastChar = c; }
	virtual int GetLastChar() const { return myLastChar; }

private:
	int myLastChar;
};

// Hears the pointer in virtual-screen pixels and the buttons as single bits
// (1 left, 2 middle, 4 right, 8 wheel up, 16 wheel down).
class IMouseListener
{
public:
	virtual ~IMouseListener();
	virtual void OnMouseMove(int x, int y) = 0;
	virtual void OnMouseRelativeMove(int dx, int dy) {}
	virtual void OnMouseButtonDown(int button) = 0;
	virtual void OnMouseButtonUp(int button) = 0;
};

// The system cursor, as the running event task drives it.
class IMouseHardware
{
public:
	virtual ~IMouseHardware() {}
	virtual void ShowCursor() = 0;
	virtual void HideCursor() = 0;
	virtual void SetCursor(int kind) = 0;
	virtual void GrabInput(bool grab) = 0;
	// The mouse listeners hear where the pointer is now, as a move; nothing
	// when that is not known.
	virtual void ReportPointer() {}
};

// The one meeting point between the platform's window and input events and
// the engine objects that react to them. Listeners of one kind are called in
// ascending order of their addresses; resize records in order of addition.
class CEventBridge : public CStaticSingleton<CEventBridge>
{
public:
	class CEventResizeBase
	{
	public:
		virtual ~CEventResizeBase() {}
		virtual void OnResize(int width, int height) = 0;
	};

	// Forwards a resize to one target. Targets other than window listeners
	// specialise OnResize (a rectangle takes the size, a window task resizes).
	template <class T>
	class CEventResize : public CEventResizeBase
	{
	public:
		explicit CEventResize(T* target) : myTarget( target ) {}
		void OnResize(int width, int height) override;

	private:
		T* myTarget;
	};

	CEventBridge();
	~CEventBridge() override;

	void AddWindowListener(IWindowListener* listener);
	void RemoveWindowListener(IWindowListener* listener);

	template <class T>
	void AddResizeListener(T* target)
	{
		myResizeRecords.push_back( ResizeRecord{ KeyOf( target ), new CEventResize< T >( target ) } );
	}

	template <class T>
	void RemoveResizeListener(T* target) { RemoveResizeRecords( KeyOf( target ) ); }

	void AddKeyboardListener(IKeyboardListener* listener);
	void RemoveKeyboardListener(IKeyboardListener* listener);
	void AddMouseListener(IMouseListener* listener);
	void RemoveMouseListener(IMouseListener* listener);
	void SetMouseHardware(IMouseHardware* hardware) { myMouseHardware = hardware; }
	IMouseHardware* GetMouseHardware() const { return myMouseHardware; }

	int GetLastWidth() const { return myLastWidth; }
	int GetLastHeight() const { return myLastHeight; }

	void ShowCursor();
	void HideCursor();
	void SetCursor(int kind);
	void GrabInput(bool grab);
	// Asked when a screen opens: its pointer-driven parts learn where the
	// pointer rests without waiting for it to move.
	void ReportPointer();

	void OnKeyDown(int key, int character);
	void OnKeyUp(int key, int character);
	void OnMouseMove(int x, int y, int dx, int dy);
	void OnMouseButtonDown(int button);
	void OnMouseButtonUp(int button);
	void OnFocusChange(bool focused);
	void OnFileDrop(const std::string& path);
	void OnExpose();
	void OnResize(int width, int height);

private:
	struct ResizeRecord
	{
		std::string key;
		CEventResizeBase* handler;
	};

	// Equal texts exactly for equal addresses.
	template <class T>
	static std::string KeyOf(const T* target)
	{
		std::ostringstream key;
		key << static_cast< const void* >( target );
		return key.str();
	}

	void RemoveResizeRecords(const std::string& key);

	std::list< ResizeRecord > myResizeRecords;
	// The record a running resize dispatch calls next; moved on when that
	// record is removed during the dispatch.
	std::list< ResizeRecord >::iterator myNextResize;
	bool myResizing;
	int myLastWidth;
	int myLastHeight;
	std::set< IWindowListener* > myWindowListeners;
	std::set< IKeyboardListener* > myKeyboardListeners;
	std::set< IMouseListener* > myMouseListeners;
	IMouseHardware* myMouseHardware;
};

template <class T>
void CEventBridge::CEventResize<T>::OnResize(int width, int height)
{
	myTarget->OnResize( width, height );
}

template <>
inline void CEventBridge::CEventResize< CRect<int> >::OnResize(int width, int height)
{
	myTarget->w = width;
	myTarget->h = height;
}

} // end of namespace vorn

#endif
