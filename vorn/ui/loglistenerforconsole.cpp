/*
 * Collects log lines and paints the part of them that a view asks for. OnLine only queues; the
 * main thread's calls move the queue into a list of entries, each with its top row and height in
 * one tall column of text. Draw looks up the entry at the view's first row and paints downwards
 * from there. Heights depend on the font and the view width, so a change of either lays out the
 * whole column again.
 */
#include "vorn/ui/loglistenerforconsole.h"

#include <cstdlib>

#include "vorn/gfx/font/font.h"
#include "vorn/gfx/pixel.h"

namespace vorn {

namespace {

// Null before any constructor runs, so the start object below can rely on it; creating twice or
// destroying twice does nothing.
CLogListenerForConsole* ourListener = nullptr;

struct SConsoleLogListenerStart
{
	SConsoleLogListenerStart()
	{
		CreateConsoleLogListener();
		std::atexit( &DestroyConsoleLogListener );
	}
} ourStart;

// The height measured with no font.
const int NO_FONT_HEIGHT = 1;
// The rows a measured or drawn entry may take at most.
const int ENTRY_ROWS = 200;

} // end of anonymous namespace

CLogListenerForConsole* GetConsoleLogListener() { return ourListener; }

void CreateConsoleLogListener()
{
	if( ourListener )
		return;
	ourListener = new CLogListenerForConsole;
	CLog::GetSingleton()->AddListener( ourListener );
}

void DestroyConsoleLogListener()
{
	if( ourListener == nullptr )
		return;
	// At exit the log may be gone already, and then there is no list to leave.
	if( CLog::HasSingleton() )
		CLog::GetSingleton()->RemoveListener( ourListener );
	delete ourListener;
	ourListener = nullptr;
}

CLogListenerForConsole::CLogListenerForConsole() :
	myMinType( CLog::LINE_DEBUG ),
	myDirty( true ),
	myDefaultFont( nullptr ),
	myTotalHeight( 0 )
{
}

CLogListenerForConsole::~CLogListenerForConsole()
{
}

void CLogListenerForConsole::OnLine(const std::string& text, int type)
{
	// Read without the lock, as nothing changes it after construction.
	if( type < myMinType )
		return;
	std::lock_guard< std::mutex > lock( myQueueLock );
	myQueue.push_back( std::make_pair( text, type ) );
}

void CLogListenerForConsole::TakeQueuedLines()
{
	{
		std::lock_guard< std::mutex > lock( myQueueLock );
		if( myQueue.empty() )
			return;
		// Only the swap happens under the lock. Logging threads never wait for fonts, and a line
		// logged while the entries are measured can still be queued without a deadlock.
		myTaken.swap( myQueue );
	}
	for( const std::pair< std::string, int >& line : myTaken )
		AddEntry( line.first, line.second );
	myTaken.clear();
}

void CLogListenerForConsole::AddEntry(const std::string& text, int type)
{
	CConsoleLogEntry entry;
	entry.top = myTotalHeight;
	entry.height = Measure( text, type );
	entry.type = type;
	entry.text = text;
	// Only an entry that starts in the last view, or directly at its lower edge, calls for a
	// repaint: with a view from row 100 and 50 high, a top of 150 does and 151 does not.
	if( entry.top >= myLastView.y && entry.top <= myLastView.y + myLastView.h )
		myDirty = true;
	myEntries.push_back( entry );
	myTotalHeight += entry.height;
}

int CLogListenerForConsole::Measure(const std::string& text, int type) const
{
	CFont* font = GetFontForType( type );
	if( font == nullptr )
		return NO_FONT_HEIGHT;
	// Without a target the font only lays the text out; as it starts at row 0, the row where it
	// ends is the height.
	return font->Draw( nullptr, text, CRect< int >( 0, 0, myLastView.w, ENTRY_ROWS ) ).y;
}

void CLogListenerForConsole::Remeasure()
{
	// Each top is the sum of the heights before it: heights 10, 20 and 10 give tops 0, 10 and 30
	// and a total of 40.
	int top = 0;
	for( CConsoleLogEntry& entry : myEntries )
	{
		entry.top = top;
		entry.height = Measure( entry.text, entry.type );
		top += entry.height;
	}
	myTotalHeight = top;
	myDirty = true;
}

void CLogListenerForConsole::SetFont(CFont* font)
{
	// The old font may be on its way out: nothing is measured with it.
	myDefaultFont = font;
	TakeQueuedLines();
	Remeasure();
}

CFont* CLogListenerForConsole::GetFontForType(int type) const
{
	std::map< int, CFont* >::const_iterator found = myTypeFonts.find( type );
	return found == myTypeFonts.end() ? myDefaultFont : found->second;
}

int CLogListenerForConsole::GetLineCount()
{
	TakeQueuedLines();
	return myTotalHeight;
}

int CLogListenerForConsole::GetEntryCount()
{
	TakeQueuedLines();
	return static_cast< int >( myEntries.size() );
}

CLogListenerForConsole::CConsoleLogEntry CLogListenerForConsole::GetEntry(int index)
{
	TakeQueuedLines();
	// An index out of range gives an entry of zeroes with an empty text.
	if( index < 0 || index >= static_cast< int >( myEntries.size() ) )
		return CConsoleLogEntry();
	return myEntries[ static_cast< size_t >( index ) ];
}

int CLogListenerForConsole::FindEntryAt(int y) const
{
	for( size_t i = 0; i < myEntries.size(); ++i )
	{
		const CConsoleLogEntry& entry = myEntries[ i ];
		// The lower bound belongs to the entry and the upper one to the next, so neighbours never
		// both match a row.
		if( entry.top <= y && y < entry.top + entry.height )
			return static_cast< int >( i );
	}
	// A text shorter than the view puts the view above the first entry; it
	// is then drawn from the first entry on, at the bottom of the image.
	if( y < 0 && !myEntries.empty() )
		return 0;
	return -1;
}

bool CLogListenerForConsole::Draw(IPixel* target, const CRect< int >& view, bool force)
{
	TakeQueuedLines();
	if( view.w != myLastView.w )
	{
		// Stored before measuring, because Measure takes its width from the last view.
		myLastView.w = view.w;
		Remeasure();
	}
	if( !myDirty && !force && view == myLastView )
		return false;

	if( target )
		target->Clean( CRect< int >( 0, 0, target->GetWidth(), target->GetHeight() ) );
	myLastView = view;

	bool remeasure = false;
	int y = view.y;
	// Here y counts rows of the whole text, while the font works in rows of the image. With 30
	// rows of text in a view 100 high, the view starts at -70, entry 0 is found and its top lands
	// on image row 70, so the text fills the lowest 30 rows.
	for( int i = FindEntryAt( view.y ); i >= 0 && i < static_cast< int >( myEntries.size() ) && y < view.y + view.h; ++i )
	{
		CConsoleLogEntry& entry = myEntries[ static_cast< size_t >( i ) ];
		CFont* font = GetFontForType( entry.type );
		if( font == nullptr )
			continue;
		const int drawTop = entry.top - view.y;
		const CFont::Point end = font->Draw( target, entry.text, CRect< int >( view.x, drawTop, view.w, ENTRY_ROWS ) );
		y = end.y + view.y;
		const int drawnHeight = end.y - drawTop;
		// An entry that came out at another height than measured makes the tops of those after it
		// wrong, so the layout is redone once the loop is over.
		if( drawnHeight != entry.height )
		{
			entry.height = drawnHeight;
			remeasure = true;
		}
	}

	// Cleared before Remeasure, which sets it again, so that the next call repaints with the
	// corrected tops.
	myDirty = false;
	if( remeasure )
		Remeasure();
	return true;
}

} // end of namespace vorn
