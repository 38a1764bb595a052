#ifndef VORN_UI_LOTSATEXTSPRITE_H
#define VORN_UI_LOTSATEXTSPRITE_H

#include "vorn/gfx/sprite.h"
#include "vorn/tasks/fakethread.h"

namespace vorn {

class ILotsATextDrawer;

namespace impl {

// The sprite and the fake thread both name their step Update; this layer
// gives the thread's step a name of its own.
class CLotsATextThread : public CFakeThread
{
public:
	void Update() override { OnThreadStep(); }
	virtual void OnThreadStep() = 0;
};

} // end of namespace impl

// A sprite over a blank surface that its drawer repaints with a window of a
// long text; every 100 ms it asks the drawer whether anything changed.
class CLotsATextSprite : public CSprite, public impl::CLotsATextThread
{
public:
	enum { REDRAW_INTERVAL = 100 };

	CLotsATextSprite(int width, int height);
	~CLotsATextSprite() override;

	void Resize(int w, int h) override;
	void OnThreadStep() override;

	// None allowed; not owned.
	void SetDrawer(ILotsATextDrawer* drawer) { myDrawer = drawer; }
	ILotsATextDrawer* GetDrawer() const { return myDrawer; }
	// 0 shows the oldest text at the top, 1 the newest at the bottom.
	void SetScroll(float scroll);
	float GetScroll() const { return myScroll; }
	CRect< int > GetViewRect() const;

private:
	ILotsATextDrawer* myDrawer;
	float myScroll;
};

} // end of namespace vorn

#endif
