#ifndef VORN_UI_TESTS_CWIDGET_TEST_H
#define VORN_UI_TESTS_CWIDGET_TEST_H

#include "vorn/ui/widget.h"

namespace vorn {
namespace ui {
namespace test {

// A probe widget without sprite that notes the kinds of the last two
// pointer and focus events it received.
class CWidgetTester : public CWidget
{
public:
	CWidgetTester(CWidget* parent, const CRect< int >& rect, bool relativeToParent, int value = 0);
	~CWidgetTester() override;

	void OnMouseEvent(IEvent* event) override { Note( event ); }
	void OnFocusEvent(IEvent* event) override { Note( event ); }

	static int GetLiveCount() { return ourLiveCount; }

	int value;
	int lastKind;
	int previousKind;

private:
	void Note(IEvent* event)
	{
		previousKind = lastKind;
		lastKind = event->type;
	}

	static int ourLiveCount;
};

// The built-in widget suite; always answers 0.
int RunWidgetTests();

} // end of namespace test
} // end of namespace ui
} // end of namespace vorn

#endif
