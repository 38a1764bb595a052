#ifndef QUILLO_GUISTOPEVENTS_H
#define QUILLO_GUISTOPEVENTS_H

#include "vorn/ui/widget.h"

namespace quillo {

// An empty widget over the whole virtual screen: pointer events that miss
// the windows above it end here instead of reaching the widgets below, and
// being one more child of the desktop it also quiets the sprite buttons,
// which listen only while the desktop has few children.
class CGuiStopEvents : public vorn::ui::CWidget
{
public:
	explicit CGuiStopEvents( vorn::ui::CWidget* parent ) :
		vorn::ui::CWidget( parent, vorn::CRect< int >( 0, 0, 1024, 768 ), false, "stop_events", "" )
	{
	}
};

} // end of namespace quillo

#endif
