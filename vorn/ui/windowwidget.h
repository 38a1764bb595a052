#ifndef VORN_UI_WINDOWWIDGET_H
#define VORN_UI_WINDOWWIDGET_H

#include "vorn/ui/widget.h"

namespace vorn {
namespace ui {

class CButtonWidget;

// A movable, resizable and maximizable frame: title bar, maximize and close
// buttons and a client widget for the owner's content. Dragging a border
// resizes it; the close button only raises a request that the owner polls.
class CWindowWidget : public CWidget
{
public:
	// Edge flags of HitTestBorder.
	enum
	{
		EDGE_LEFT = 1,
		EDGE_RIGHT = 2,
		EDGE_TOP = 4,
		EDGE_BOTTOM = 8
	};

	enum
	{
		BORDER_SIZE = 3,
		CORNER_SIZE = 20
	};

	CWindowWidget();
	CWindowWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile);
	~CWindowWidget() override;

	void OnEvent(IEvent* event) override;
	void OnMouseEvent(IEvent* event) override;

	virtual CWidget* GetClientWidget() const { return myClient; }
	bool IsCloseRequested() const { return myCloseRequested; }
	bool IsMaximized() const { return myMaximized; }
	bool IsResizing() const { return myResizing; }

	void ToggleMaximize();
	void OnClose();

	int HitTestBorder(const CPoint& p) const;
	static int GetResizeCursor(int edges);
	int GetResizeCursor(const CPoint& p) const { return GetResizeCursor( HitTestBorder( p ) ); }
	// (x, y) is the pointer plus the press offset.
	void ResizeTo(int edges, int x, int y);

	CButtonWidget* GetTitleBar() const { return myTitleBar; }
	CButtonWidget* GetMaximizeButton() const { return myMaximizeButton; }
	CButtonWidget* GetCloseButton() const { return myCloseButton; }

	int minimumWidth;
	int minimumHeight;

private:
	void InitFields();
	void CreateParts();
	void RestoreCursor(IMouse* mouse);

	CButtonWidget* myMaximizeButton;
	CButtonWidget* myCloseButton;
	CButtonWidget* myTitleBar;
	CWidget* myClient;
	bool myCloseRequested;
	bool myResizable;
	bool myMaximized;
	CRect< int > mySavedRect;
	int myResizeEdges;
	int myResizeButtons;
	bool myResizing;
	CPoint myPressOffset;
	bool myCursorChanged;
};

} // end of namespace ui
} // end of namespace vorn

#endif
