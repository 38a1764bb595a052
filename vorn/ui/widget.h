#ifndef VORN_UI_WIDGET_H
#define VORN_UI_WIDGET_H

#include <list>
#include <memory>
#include <string>

#include "vorn/gfx/rect.h"
#include "vorn/ui/event.h"
#include "vorn/ui/widgetspriteadapter.h"
#include "vorn/ui/widgetzorder.h"
#include "vorn/utils/signalslot/slottarget.h"

namespace vorn {
namespace ui {

class CWidgetGeometry;

// How a widget without geometry expressions follows a resized parent.
enum
{
	LAYOUT_KEEP_INSIDE = 0,
	LAYOUT_SCALE = 1,
	LAYOUT_KEEP_CENTER = 2
};

// A rectangle in the widget tree. A widget owns its children (the front of
// the list is the frontmost), shows an optional sprite that follows its
// rectangle and receives events through the routing of the tree. Rectangles
// are absolute ui coordinates.
class CWidget : public IEventBase, public CSlotTarget
{
public:
	CWidget();
	CWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile);
	~CWidget() override;

	void OnEvent(IEvent* event) override;

	virtual bool IsEmpty() const { return myChildren.empty(); }
	virtual void SetPosition(const CPoint& point);
	virtual void MoveBy(const CPoint& offset);
	virtual void Resize(const CPoint& size);
	virtual void Resize(int w, int h) { Resize( CPoint( w, h ) ); }
	virtual int GetLayoutMode() const { return myLayoutMode; }
	// An ignored pointer event goes on to what lies behind the widget, past
	// its children; one that ignores presses gives them no focus either.
	virtual bool IsEventIgnored(int kind) const;
	virtual void SetEventIgnored(int kind, bool ignored);
	// The pointer's moves, presses and releases all go past the widget (a
	// window on its way out), or reach it again.
	void SetPointerIgnored(bool ignored);
	// Gives the focus to the given widget.
	virtual void SetFocus(CWidget* widget);
	// The rectangle a child may take.
	virtual CRect< int > ClampChildRect(const CRect< int >& rect) const { return rect; }
	// Stores the rectangle without clamping or moving the children.
	virtual void SetRect(const CRect< int >& rect);
	virtual void UpdateSprite();
	virtual void ApplyZ();
	virtual void OnParentResized(const CRect< int >& oldParentRect);

	void SetPosition(int x, int y) { SetPosition( CPoint( x, y ) ); }
	void MoveBy(int dx, int dy) { MoveBy( CPoint( dx, dy ) ); }
	void SetLayoutMode(int mode) { myLayoutMode = mode; }

	void AddChild(CWidget* child);
	void RemoveChild(CWidget* child);
	void SetParent(CWidget* parent);
	void BringToFront();
	// The next child after `after` holding the point, else this widget, else
	// null (also when this widget is `after`).
	CWidget* FindChildAt(const CPoint& point, const CWidget* after) const;
	CWidget* FindDeepestAt(const CPoint& point);
	CWidget* FindByName(const std::string& name);

	CWidget* GetParent() const { return myParent; }
	const std::list< CWidget* >& GetChildren() const { return myChildren; }
	const std::string& GetName() const { return myName; }
	void SetName(const std::string& name) { myName = name; }

	CRect< int > GetRect() const { return myRect; }
	CRect< int > GetRelativeRect() const;

	// Texts are numbers or expressions over "parent.x" ... "this.h".
	void SetGeometry(const std::string& x, const std::string& y, const std::string& w, const std::string& h);
	bool HasGeometryExpressions() const { return myGeometry != nullptr; }

	int GetZ() const { return myZOrder->GetZ(); }
	CWidgetZOrder* GetZOrder() const { return myZOrder; }

	// What an owner outside the tree watches to learn that the tree took the
	// widget down first (ownedwidget.h).
	std::weak_ptr< const void > WatchWidgetLife() const { return myLife; }

	CSpriteHandle GetSprite() const { return mySprite; }
	void SetSprite(CSpriteHandle sprite);
	CWidgetSpriteAdapter* GetSpriteAdapter() const { return mySpriteAdapter; }
	void SetSpriteAdapter(CWidgetSpriteAdapter* adapter);

protected:
	// Notes whether the widget was destroyed while it was in scope, for
	// handlers whose signals may delete the widget that emits them.
	class CDeletionGuard
	{
	public:
		explicit CDeletionGuard(CWidget* widget);
		~CDeletionGuard();
		bool IsDestroyed() const { return myDestroyed; }

	private:
		friend class CWidget;
		CWidget* myWidget;
		bool myDestroyed;
		CDeletionGuard* myOuter;
	};

	void PlayAnimation(const std::string& name);
	// Sends the lost event to the focused widget and the gained one to the
	// widget, which then has the focus unless one of them deleted it.
	void MoveFocusTo(CWidget* widget, IEvent* gained);

	int myLayoutMode;
	CWidgetSpriteAdapter* mySpriteAdapter;
	CRect< int > myRect;
	CWidget* myParent;
	std::list< CWidget* > myChildren;
	std::string myName;
	std::list< int > myIgnoredEvents;
	CSpriteHandle mySprite;
	CWidgetGeometry* myGeometry;
	CWidgetZOrder* myZOrder;

private:
	friend class CWidgetZOrder;

	CDeletionGuard* myDeletionGuard = nullptr;
	// Lives and dies with the widget; watched through WatchWidgetLife.
	std::shared_ptr< const void > myLife = std::make_shared< char >( 0 );

	CWidget(const CWidget&) = delete;
	CWidget& operator=(const CWidget&) = delete;
};

} // end of namespace ui
} // end of namespace vorn

#endif
