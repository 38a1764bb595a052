#ifndef VORN_UI_OWNEDWIDGET_H
#define VORN_UI_OWNEDWIDGET_H

#include <memory>

namespace vorn {
namespace ui {

// A widget that an object outside the widget tree owns and deletes: a game
// menu's window, a pop-up box, a view of the map. The tree may take it down
// first: when the program ends, the desktop goes with every window on it,
// and whether the owner ends before or after the desktop depends on the
// priorities a start script gives the tasks. The owner then finds the
// widget gone (Get is null) instead of deleting it a second time.
template< class T >
class COwnedWidget
{
public:
	COwnedWidget() {}
	explicit COwnedWidget( T* widget ) { Reset( widget ); }
	~COwnedWidget() { Reset(); }

	// Holds the new widget, then deletes the one held before when it is
	// still there.
	void Reset( T* widget = nullptr )
	{
		T* old = Get();
		myWidget = widget;
		myLife = widget ? widget->WatchWidgetLife() : std::weak_ptr< const void >();
		delete old;
	}

	// Null for none, and once the widget is gone.
	T* Get() const { return myLife.expired() ? nullptr : myWidget; }
	T* operator->() const { return Get(); }
	explicit operator bool() const { return Get() != nullptr; }

private:
	COwnedWidget( const COwnedWidget& ) = delete;
	COwnedWidget& operator=( const COwnedWidget& ) = delete;

	T* myWidget = nullptr;
	std::weak_ptr< const void > myLife;
};

} // end of namespace ui
} // end of namespace vorn

#endif
