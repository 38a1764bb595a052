#ifndef VORN_UI_SLIDERWIDGET_H
#define VORN_UI_SLIDERWIDGET_H

#include "vorn/ui/widget.h"
#include "vorn/utils/signalslot/signal.h"

namespace vorn {
namespace ui {

// A horizontal value control from 0 to 1, set by pressing and dragging along
// its track. Its slider sprite shows the value; myOnValueChanged (float)
// reports changes and myOnReleased the end of a press.
class CSliderWidget : public CWidget
{
public:
	CSliderWidget();
	// A track of width and height 0 takes the widget's own rectangle.
	CSliderWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, const CRect< int >& track);
	~CSliderWidget() override;

	void OnMouseEvent(IEvent* event) override;
	// The track moves by the full offset, even when the widget is clamped.
	void MoveBy(const CPoint& offset) override;
	using CWidget::MoveBy;

	float GetValue() const { return myValue; }
	// Clamped to 0..1; signals only a change.
	void SetValue(float value);
	// Shows the value without signalling.
	void ApplyValue(float value);
	void SetValueFromPoint(const CPoint& point);

	const CRect< int >& GetTrackRect() const { return myTrackRect; }
	void SetTrackRect(const CRect< int >& track) { myTrackRect = track; }
	int GetClickButtons() const { return myClickButtons; }
	void SetClickButtons(int mask) { myClickButtons = mask; }
	bool IsPressed() const { return myPressed; }
	bool IsDragging() const { return myDragging; }

	CSignal myOnReleased;
	CSignal myOnValueChanged;

private:
	int myClickButtons;
	bool myPressed;
	bool myDragging;
	float myValue;
	CRect< int > myTrackRect;
};

} // end of namespace ui
} // end of namespace vorn

#endif
