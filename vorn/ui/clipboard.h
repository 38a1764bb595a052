#ifndef VORN_UI_CLIPBOARD_H
#define VORN_UI_CLIPBOARD_H

#include <string>

namespace vorn {

// The text on the system clipboard, or "" when there is none or the
// clipboard cannot be read. Waits a bounded time for the clipboard's owner.
std::string GetClipboardText();

} // end of namespace vorn

#endif
