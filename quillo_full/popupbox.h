#ifndef QUILLO_POPUPBOX_H
#define QUILLO_POPUPBOX_H

#include <string>
#include <vector>

#include "quillo_full/popupwindow.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetspriteadapter.h"

namespace quillo {

// What the pop-up boxes share: a box is at once a window that slides
// between its hidden and shown places and a widget on the desktop with a
// background picture. Its pictures, labels and controls are children of that
// widget at places relative to the box's corner, made in a fixed order (the
// order decides their stacking), and all of them are drawn in screen
// coordinates, lifted as every pop-up window is (SPRITE_Z_OFFSET).
class CPopUpBox : public IPopUpWindow, public vorn::ui::CWidget
{
public:
	// The widget is made at the rectangle (screen pixels), then moved to the
	// hidden place, where the window starts.
	CPopUpBox( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& name,
		const std::string& backgroundFile, const Position& shown, const Position& hidden );
	~CPopUpBox() override;

	// Places the widget, with all its children, at the position truncated
	// towards zero.
	void MoveTo( const Position& position ) override;

	// The pictures and labels in the order they were made; entries may be
	// null.
	const std::vector< vorn::ui::CWidget* >& GetDecorations() const { return myDecorations; }

protected:
	// A picture or label (a button named "login_decoration") at a place
	// relative to the box, appended to the decorations.
	vorn::ui::CButtonWidget* AddDecoration( const std::string& spriteFile, const vorn::CRect< int >& rect );
	// A button of the box at a place relative to the box.
	vorn::ui::CButtonWidget* AddButton( const std::string& name, const std::string& spriteFile, const vorn::CRect< int >& rect );
	// The text of a child's sprite, laid out by the rule of textframe.h;
	// pictures that show no text ignore it. A decoration grows to its text,
	// first fitted into room: what lies below it moves down by as much and
	// the card grows with it, staying about its middle and on the screen.
	// Buttons and the other controls keep their size and fit the text into
	// it. Children made later are not moved: a box sets its texts once its
	// children are made. Answers the text as the child shows it.
	std::string SetChildText( vorn::ui::CWidget* child, const std::string& text, int room = 0 );

	vorn::ui::CWidgetSpriteAdapter mySpriteAdapterOfBox;
	std::vector< vorn::ui::CWidget* > myDecorations;

private:
	// The card grows by growth at the height below (relative to the box),
	// where each child at or under it moves down by as much.
	void GrowAt( int below, int growth );
	// How much taller the card may grow and stay on the screen.
	int RoomToGrow() const;
};

} // end of namespace quillo

#endif
