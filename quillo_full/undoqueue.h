#ifndef QUILLO_UNDOQUEUE_H
#define QUILLO_UNDOQUEUE_H

#include <list>
#include <string>

#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {

// The level editor's history: whole "Level" snapshots of the level, the one
// of the present state, the older ones to undo to and the undone ones to redo.
// The physics task builds a snapshot after every gesture that may have
// changed the level and pushes it here; a step is made only when the level
// differs from the present state, so that every undo takes back a change.
// The editor makes one queue per loaded level and rebuilds the world from
// what Undo and Redo hand back. Snapshots are shared handles, so the editor
// may hold one at the same time.
class CUndoQueue
{
public:
	typedef vorn::CSmartPtr< vorn::CXmlNode > Snapshot;

	// Empty history, no present snapshot, recording.
	CUndoQueue();
	~CUndoQueue();

	// The snapshot becomes the present state, the previous one goes onto the
	// undo list and every undone state is forgotten. The undo list keeps at
	// most the gameplay option editorUndoHistorySize entries; a history longer
	// than a lowered limit shrinks by one per push. Ignored while not
	// recording, and when the snapshot holds the same level as the present
	// state (the redo list stays then too).
	void Push(const Snapshot& snapshot);
	// The state before the present one, which becomes the present; empty
	// when there is nothing to undo or while not recording.
	Snapshot Undo();
	// The state last undone, which becomes the present; empty when there is
	// nothing to redo or while not recording.
	Snapshot Redo();
	// Forgets what was undone; nothing while not recording.
	void ClearRedo();

	// A gesture that changes the level several times while it lasts (an
	// object added from the toolbars and carried to its place) is one step:
	// while its step is open, pushes wait and each replaces the last, and
	// Undo and Redo refuse to step, as the level is in the gesture's hands.
	// Committing pushes what waits, if anything; cancelling forgets it and
	// leaves the history as it was before the step opened.
	void OpenStep();
	void CommitStep();
	void CancelStep();
	bool IsStepOpen() const { return myStepOpen; }

	// The editor stops recording for the time of a test play: pushes are
	// dropped then and Undo and Redo refuse to step.
	bool IsRecording() const { return myRecording; }
	void SetRecording(bool recording) { myRecording = recording; }

	// For the editor's checks and the tests.
	int GetUndoCount() const { return static_cast< int >( myUndoList.size() ); }
	int GetRedoCount() const { return static_cast< int >( myRedoList.size() ); }
	const Snapshot& GetPresent() const { return myPresent; }

private:
	CUndoQueue(const CUndoQueue&) = delete;
	CUndoQueue& operator=(const CUndoQueue&) = delete;

	// Oldest first; the back is the state before the present one.
	std::list< Snapshot > myUndoList;
	// The back is the state to redo first.
	std::list< Snapshot > myRedoList;
	Snapshot myPresent;
	bool myRecording;
	bool myStepOpen;
	// The last snapshot pushed while the step is open.
	Snapshot myStepSnapshot;
	// The present snapshot as text, to tell a push that changes nothing;
	// empty until it is needed after an undo or a redo.
	std::string myPresentText;
};

} // end of namespace quillo

#endif
