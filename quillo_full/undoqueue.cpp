#include "quillo_full/undoqueue.h"

#include "quillo_full/options/globaloptions.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {

CUndoQueue::CUndoQueue() :
	myRecording( true ),
	myStepOpen( false )
{
}

CUndoQueue::~CUndoQueue()
{
}

void CUndoQueue::Push(const Snapshot& snapshot)
{
	// Read at every push, so that a changed option applies at once.
	const int maximum = GameplayOptions().editorUndoHistorySize;
	if( !myRecording )
		return;
	if( myStepOpen )
	{
		myStepSnapshot = snapshot;
		return;
	}

	// A gesture that left the level as it was (a drag back to its start, a
	// drop that deleted the object and recorded that already) is no step:
	// an undo would seem to do nothing.
	std::string text = vorn::CompactXmlText( snapshot.Get() );
	if( myPresent.IsValid() )
	{
		if( myPresentText.empty() )
			myPresentText = vorn::CompactXmlText( myPresent.Get() );
		if( text == myPresentText )
		{
			vorn::CLog::GetSingleton()->Debug() << "UndoQueue: the level did not change, no step" << std::endl;
			return;
		}
		myUndoList.push_back( myPresent );
	}
	myPresent = snapshot;
	myPresentText.swap( text );

	vorn::CLog::GetSingleton()->Debug() << "UndoQueue size: " << myUndoList.size() << std::endl;

	// Over the limit, the oldest entry goes. A history longer than a lowered
	// limit loses one more, so that it shrinks by one per push until it fits
	// (dropping only one would keep it at its old length for ever).
	for( int removed = 0; removed < 2 && !myUndoList.empty() && static_cast< long >( myUndoList.size() ) > maximum; ++removed )
		myUndoList.pop_front();

	ClearRedo();
}

CUndoQueue::Snapshot CUndoQueue::Undo()
{
	if( !myRecording || myStepOpen || myUndoList.empty() )
		return Snapshot();

	if( myPresent.IsValid() )
	{
		myRedoList.push_back( myPresent );
		myPresent = myUndoList.back();
		myUndoList.pop_back();
		myPresentText.clear();
		return myPresent;
	}

	// No present state yet: the entry is handed out and kept for redo.
	Snapshot previous = myUndoList.back();
	myUndoList.pop_back();
	myRedoList.push_back( previous );
	return previous;
}

CUndoQueue::Snapshot CUndoQueue::Redo()
{
	if( !myRecording || myStepOpen || myRedoList.empty() )
		return Snapshot();

	// An empty present never goes onto the undo list: stepping back to it
	// would hand the editor nothing while the world shows a level.
	if( myPresent.IsValid() )
		myUndoList.push_back( myPresent );
	myPresent = myRedoList.back();
	myRedoList.pop_back();
	myPresentText.clear();
	return myPresent;
}

void CUndoQueue::ClearRedo()
{
	if( myRecording )
		myRedoList.clear();
}

void CUndoQueue::OpenStep()
{
	myStepOpen = true;
	myStepSnapshot = Snapshot();
}

void CUndoQueue::CommitStep()
{
	if( !myStepOpen )
		return;
	myStepOpen = false;
	const Snapshot waiting = myStepSnapshot;
	myStepSnapshot = Snapshot();
	if( waiting.IsValid() )
		Push( waiting );
}

void CUndoQueue::CancelStep()
{
	myStepOpen = false;
	myStepSnapshot = Snapshot();
}

} // end of namespace quillo
