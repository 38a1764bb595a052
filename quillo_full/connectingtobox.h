#ifndef QUILLO_CONNECTINGTOBOX_H
#define QUILLO_CONNECTINGTOBOX_H

#include <string>

#include "quillo_full/popupbox.h"

namespace quillo {

// The box shown while a web request runs: two lines of text beside a
// turning spiral, no controls. The web interface replaces or closes it when
// the answer comes.
class CConnectingToBox : public CPopUpBox
{
public:
	CConnectingToBox( vorn::ui::CWidget* parent, const std::string& firstLine, const std::string& secondLine );

	// A close asked for while the box still slides in is kept: the handler
	// closes a done box once it is in place. An answer from a near service
	// comes before the box has arrived, and the box must not stay for ever.
	void OnEscPressed() override { Close(); }
	// The answer, or any box the game asks for meanwhile, takes its place.
	bool WaitsForAnswer() const override { return false; }
};

} // end of namespace quillo

#endif
