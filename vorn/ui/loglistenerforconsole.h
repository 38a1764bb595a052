#ifndef VORN_UI_LOGLISTENERFORCONSOLE_H
#define VORN_UI_LOGLISTENERFORCONSOLE_H

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "vorn/gfx/rect.h"
#include "vorn/log.h"

namespace vorn {

class CFont;
class IPixel;

// Draws a vertical window of a long text into a surface.
class ILotsATextDrawer
{
public:
	virtual ~ILotsATextDrawer() {}
	// The height of the whole text in pixel rows.
	virtual int GetLineCount() = 0;
	// True when it drew.
	virtual bool Draw(IPixel* target, const CRect< int >& view, bool force) = 0;
};

// Keeps every log line from start-up on, laid out one under the other with
// the console font, for the developer console to show.
//
// Lines may end on any thread (the web requests log from theirs), but fonts
// and the layout belong to the main thread: a line is only queued under a
// lock where it arrives, and the main thread lays the queue out before it
// measures or draws.
class CLogListenerForConsole : public ILogListener, public ILotsATextDrawer
{
public:
	struct CConsoleLogEntry
	{
		int top;
		int height;
		int type;
		std::string text;
	};

	CLogListenerForConsole();
	~CLogListenerForConsole() override;

	void OnLine(const std::string& text, int type) override;
	void SetTypeFont(int type, CFont* font) {}
	// None allowed; every entry is measured again.
	void SetFont(CFont* font);
	CFont* GetFontForType(int type) const;

	int GetLineCount() override;
	bool Draw(IPixel* target, const CRect< int >& view, bool force) override;

	// Main thread.
	int GetEntryCount();
	CConsoleLogEntry GetEntry(int index);
	bool IsDirty() const { return myDirty; }

private:
	void TakeQueuedLines();
	void AddEntry(const std::string& text, int type);
	int Measure(const std::string& text, int type) const;
	void Remeasure();
	int FindEntryAt(int y) const;

	int myMinType;
	bool myDirty;
	CRect< int > myLastView;
	CFont* myDefaultFont;
	std::map< int, CFont* > myTypeFonts;
	std::vector< CConsoleLogEntry > myEntries;
	int myTotalHeight;

	std::mutex myQueueLock;
	std::vector< std::pair< std::string, int > > myQueue;
	std::vector< std::pair< std::string, int > > myTaken;
};

// The listener made during static initialization, or null after the exit
// routine removed it.
CLogListenerForConsole* GetConsoleLogListener();
void CreateConsoleLogListener();
void DestroyConsoleLogListener();

} // end of namespace vorn

#endif
