#include "quillo_full/undoqueue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "tests/vorn/tasks/logcapture.h"

namespace quillo {
namespace {

using vorn::CXmlNode;
using vorn::test::CLogCapture;
typedef CUndoQueue::Snapshot Snapshot;

// A snapshot that tells which state of the level it stands for.
Snapshot MakeState(int number)
{
	CXmlNode* node = CXmlNode::Create();
	node->SetName( "Level" );
	node->AddAttribute( "state", std::to_string( number ) );
	return Snapshot( node );
}

// The state number of a snapshot, -1 for an empty handle.
int StateOf(const Snapshot& snapshot)
{
	if( !snapshot.IsValid() )
		return -1;
	return std::stoi( vorn::CAnyContainerCast< std::string >( snapshot->GetAttribute( "state" ) ) );
}

class UndoQueue : public ::testing::Test
{
protected:
	void TearDown() override { GameplayOptions() = COptionsGameplay(); }

	// State 0 is the loaded level, the next ones each change after it.
	void PushStates(int first, int last)
	{
		for( int number = first; number <= last; ++number )
			queue.Push( MakeState( number ) );
	}

	CUndoQueue queue;
};

TEST_F( UndoQueue, RightAfterTheLoadThereIsNothingToUndoOrRedo )
{
	EXPECT_EQ( -1, StateOf( queue.Undo() ) );
	EXPECT_EQ( -1, StateOf( queue.Redo() ) );

	PushStates( 0, 0 );
	EXPECT_EQ( -1, StateOf( queue.Undo() ) );
	EXPECT_EQ( -1, StateOf( queue.Redo() ) );
	EXPECT_EQ( 0, StateOf( queue.GetPresent() ) );
	EXPECT_EQ( 0, queue.GetUndoCount() );
}

TEST_F( UndoQueue, StepsBackAndForthThroughTheStates )
{
	PushStates( 0, 3 );
	EXPECT_EQ( 2, StateOf( queue.Undo() ) );
	EXPECT_EQ( 1, StateOf( queue.Undo() ) );
	EXPECT_EQ( 0, StateOf( queue.Undo() ) );
	EXPECT_EQ( -1, StateOf( queue.Undo() ) );
	EXPECT_EQ( 0, StateOf( queue.GetPresent() ) );

	EXPECT_EQ( 1, StateOf( queue.Redo() ) );
	EXPECT_EQ( 2, StateOf( queue.Redo() ) );
	EXPECT_EQ( 3, StateOf( queue.Redo() ) );
	EXPECT_EQ( -1, StateOf( queue.Redo() ) );
	EXPECT_EQ( 3, StateOf( queue.GetPresent() ) );
	EXPECT_EQ( 3, queue.GetUndoCount() );
}

TEST_F( UndoQueue, UndoThenRedoReturnsThePresent )
{
	PushStates( 0, 5 );
	queue.Undo();
	EXPECT_EQ( 5, StateOf( queue.Redo() ) );
	EXPECT_EQ( 5, StateOf( queue.GetPresent() ) );
	EXPECT_EQ( 4, StateOf( queue.Undo() ) );
}

TEST_F( UndoQueue, ANewChangeForgetsWhatWasUndone )
{
	PushStates( 0, 3 );
	queue.Undo();
	queue.Undo();
	EXPECT_EQ( 2, queue.GetRedoCount() );

	queue.Push( MakeState( 10 ) );
	EXPECT_EQ( 0, queue.GetRedoCount() );
	EXPECT_EQ( -1, StateOf( queue.Redo() ) );
	// The undone states are gone from both sides.
	EXPECT_EQ( 1, StateOf( queue.Undo() ) );
	EXPECT_EQ( 0, StateOf( queue.Undo() ) );
	EXPECT_EQ( -1, StateOf( queue.Undo() ) );
}

TEST_F( UndoQueue, KeepsFiftyOlderStatesAndForgetsTheLoadedLevel )
{
	ASSERT_EQ( 50, GameplayOptions().editorUndoHistorySize );
	PushStates( 0, 60 );
	EXPECT_EQ( 50, queue.GetUndoCount() );

	// The 50 states before the present one: 59 down to 10.
	int last = -1;
	for( int step = 0; step < 50; ++step )
	{
		last = StateOf( queue.Undo() );
		EXPECT_EQ( 59 - step, last );
	}
	EXPECT_EQ( 10, last );
	EXPECT_EQ( -1, StateOf( queue.Undo() ) );
}

TEST_F( UndoQueue, EachPushLogsTheSizeOfTheUndoListBeforeTrimming )
{
	CLogCapture log;
	PushStates( 0, 52 );

	std::vector< std::string > sizes;
	for( const auto& line : log.Lines() )
		if( line.first.compare( 0, 15, "UndoQueue size:" ) == 0 )
		{
			sizes.push_back( line.first );
			EXPECT_EQ( vorn::CLog::LINE_DEBUG, line.second );
		}
	ASSERT_EQ( 53u, sizes.size() );
	EXPECT_EQ( "UndoQueue size: 0", sizes[ 0 ] );
	EXPECT_EQ( "UndoQueue size: 1", sizes[ 1 ] );
	EXPECT_EQ( "UndoQueue size: 50", sizes[ 50 ] );
	EXPECT_EQ( "UndoQueue size: 51", sizes[ 51 ] );
	EXPECT_EQ( "UndoQueue size: 51", sizes[ 52 ] );
	EXPECT_EQ( 50, queue.GetUndoCount() );
}

TEST_F( UndoQueue, TheLimitIsReadAtEveryPush )
{
	struct SCase
	{
		int limit;
		int pushesAfterTwenty;
		int undoCount;
	};
	// Lowered below the list's length, the limit shrinks the history by one
	// entry per push until it fits (19 entries before the change).
	const SCase cases[] = {
		{ 30, 5, 24 },
		{ 19, 3, 19 },
		{ 10, 1, 18 },
		{ 10, 8, 11 },
		{ 10, 9, 10 },
		{ 10, 15, 10 },
		{ 0, 1, 18 },
		{ 0, 19, 0 },
	};
	for( const SCase& entry : cases )
	{
		SCOPED_TRACE( "limit " + std::to_string( entry.limit ) + ", " + std::to_string( entry.pushesAfterTwenty ) + " pushes" );
		GameplayOptions() = COptionsGameplay();
		CUndoQueue history;
		for( int number = 0; number < 20; ++number )
			history.Push( MakeState( number ) );
		ASSERT_EQ( 19, history.GetUndoCount() );

		GameplayOptions().editorUndoHistorySize = entry.limit;
		for( int number = 0; number < entry.pushesAfterTwenty; ++number )
			history.Push( MakeState( 100 + number ) );
		EXPECT_EQ( entry.undoCount, history.GetUndoCount() );
	}
}

TEST_F( UndoQueue, ALimitOfZeroOrLessKeepsNoStep )
{
	for( int limit : { 0, -3 } )
	{
		SCOPED_TRACE( limit );
		GameplayOptions().editorUndoHistorySize = limit;
		CUndoQueue history;
		for( int number = 0; number < 5; ++number )
			history.Push( MakeState( number ) );
		EXPECT_EQ( 0, history.GetUndoCount() );
		EXPECT_EQ( -1, StateOf( history.Undo() ) );
		EXPECT_EQ( 4, StateOf( history.GetPresent() ) );
	}
}

TEST_F( UndoQueue, RecordsNothingWhileTestPlaying )
{
	PushStates( 0, 2 );
	queue.Undo();
	ASSERT_EQ( 1, queue.GetRedoCount() );

	CLogCapture log;
	queue.SetRecording( false );
	PushStates( 20, 24 );
	EXPECT_EQ( -1, StateOf( queue.Undo() ) );
	EXPECT_EQ( -1, StateOf( queue.Redo() ) );
	queue.ClearRedo();
	EXPECT_TRUE( log.Lines().empty() );

	// Back to editing: the history is as it was before the test play.
	queue.SetRecording( true );
	EXPECT_EQ( 1, StateOf( queue.GetPresent() ) );
	EXPECT_EQ( 2, StateOf( queue.Redo() ) );
	EXPECT_EQ( 1, StateOf( queue.Undo() ) );
	EXPECT_EQ( 0, StateOf( queue.Undo() ) );
}

// A gesture's step: however many changes it pushes, one step of the
// history holds the last of them; a cancelled one leaves the history, the
// undone states included, as it was.
TEST_F( UndoQueue, AnOpenStepBecomesOneStepOrNothing )
{
	PushStates( 0, 2 );
	queue.Undo();
	ASSERT_EQ( 1, queue.GetRedoCount() );

	queue.OpenStep();
	PushStates( 10, 13 );
	EXPECT_TRUE( queue.IsStepOpen() );
	EXPECT_EQ( 1, StateOf( queue.GetPresent() ) );
	EXPECT_EQ( -1, StateOf( queue.Undo() ) );
	EXPECT_EQ( -1, StateOf( queue.Redo() ) );
	queue.CancelStep();
	EXPECT_FALSE( queue.IsStepOpen() );
	EXPECT_EQ( 1, StateOf( queue.GetPresent() ) );
	EXPECT_EQ( 1, queue.GetUndoCount() );
	EXPECT_EQ( 1, queue.GetRedoCount() );

	// Committed without a push, a step leaves the history alone too.
	queue.OpenStep();
	queue.CommitStep();
	EXPECT_EQ( 1, queue.GetRedoCount() );

	queue.OpenStep();
	PushStates( 20, 23 );
	queue.CommitStep();
	EXPECT_EQ( 23, StateOf( queue.GetPresent() ) );
	EXPECT_EQ( 0, queue.GetRedoCount() );
	EXPECT_EQ( 1, StateOf( queue.Undo() ) );
	EXPECT_EQ( 23, StateOf( queue.Redo() ) );
}

// Every step changes the level: a push of the level as the present state
// holds it is no step, wherever the present came from (a push, an undo, a
// redo, a gesture's step), and forgets nothing that was undone.
TEST_F( UndoQueue, APushThatChangesNothingIsNoStep )
{
	PushStates( 0, 2 );
	CLogCapture log;
	queue.Push( MakeState( 2 ) );
	EXPECT_EQ( 2, queue.GetUndoCount() );
	EXPECT_TRUE( log.Contains( "UndoQueue: the level did not change, no step" ) );
	EXPECT_FALSE( log.Contains( "UndoQueue size:" ) );
	EXPECT_EQ( 1, StateOf( queue.Undo() ) ) << "one undo takes back the last change";

	queue.Push( MakeState( 1 ) );
	EXPECT_EQ( 1, queue.GetRedoCount() );
	EXPECT_EQ( 0, StateOf( queue.Undo() ) );
	queue.Push( MakeState( 0 ) );
	EXPECT_EQ( 1, StateOf( queue.Redo() ) );
	queue.Push( MakeState( 1 ) );
	EXPECT_EQ( 1, queue.GetRedoCount() );

	queue.OpenStep();
	PushStates( 5, 5 );
	queue.Push( MakeState( 1 ) );
	queue.CommitStep();
	EXPECT_EQ( 1, queue.GetUndoCount() );
	EXPECT_EQ( 1, queue.GetRedoCount() );

	// Another attribute or another child is a change; the same again is
	// none.
	const auto marked = []( bool star ) {
		Snapshot state = MakeState( 1 );
		state->AddAttribute( "mark", std::string( "x" ) );
		if( star )
		{
			CXmlNode* child = CXmlNode::Create();
			child->SetName( "Collectable" );
			state->AddChild( child );
		}
		return state;
	};
	queue.Push( marked( false ) );
	queue.Push( marked( false ) );
	EXPECT_EQ( 2, queue.GetUndoCount() );
	queue.Push( marked( true ) );
	queue.Push( marked( true ) );
	EXPECT_EQ( 3, queue.GetUndoCount() );
	EXPECT_EQ( 0, queue.GetRedoCount() );
}

TEST_F( UndoQueue, SnapshotsOutliveTheQueueWhileTheEditorHoldsThem )
{
	Snapshot held;
	{
		CUndoQueue history;
		history.Push( MakeState( 0 ) );
		history.Push( MakeState( 1 ) );
		held = history.Undo();
	}
	ASSERT_TRUE( held.IsValid() );
	EXPECT_EQ( 0, StateOf( held ) );
	EXPECT_EQ( 1, Snapshot::Manager::GetSingleton()->GetHolderCount( held.Get() ) );
}

//.............................................................................

// The physics task records into the queue the editor attaches.
class UndoRecording : public ::testing::Test
{
protected:
	void SetUp() override { task.SetUndoQueue( &queue ); }
	void TearDown() override { GameplayOptions() = COptionsGameplay(); }

	int Stars() { return static_cast< int >( task.GetImpl()->GetStars().size() ); }

	// The lines of the snapshots taken while the capture listened.
	static int SnapshotLines(const CLogCapture& log)
	{
		int lines = 0;
		for( const std::string& line : log.Texts() )
			lines += line.compare( 0, 28, "Profiler UpdateUndoState(): " ) == 0 || line.compare( 0, 15, "UndoQueue size:" ) == 0;
		return lines;
	}

	CPhysicsTask task;
	CUndoQueue queue;
};

TEST_F( UndoRecording, EveryChangePushesAWholeLevelAndSaysHowLongItTook )
{
	CLogCapture log;
	task.UpdateUndoState();
	ASSERT_TRUE( queue.GetPresent().IsValid() );
	EXPECT_EQ( "Level", queue.GetPresent()->GetName() );
	EXPECT_EQ( 0, queue.GetUndoCount() );

	task.AddCollectable( CFloatPoint( 1.0f, 2.0f ) );
	task.AddCollectable( CFloatPoint( 5.0f, 2.0f ) );
	EXPECT_EQ( 2, queue.GetUndoCount() );

	// A size line and a profiler line for each.
	EXPECT_EQ( 6, SnapshotLines( log ) );
	EXPECT_TRUE( log.Contains( "UndoQueue size: 2" ) );
}

TEST_F( UndoRecording, ASnapshotOfTheLevelAsItWasIsNoStep )
{
	task.UpdateUndoState();
	task.AddCollectable( CFloatPoint( 1.0f, 2.0f ) );
	task.UpdateUndoState();
	task.UpdateUndoState();
	EXPECT_EQ( 1, queue.GetUndoCount() );
	task.LoadLevelXml( queue.Undo().Get() );
	task.UpdateUndoState();
	EXPECT_EQ( 0, queue.GetUndoCount() );
	EXPECT_EQ( 1, queue.GetRedoCount() );
}

TEST_F( UndoRecording, RestoringASnapshotRecordsNothing )
{
	task.UpdateUndoState();
	task.AddCollectable( CFloatPoint( 1.0f, 2.0f ) );
	task.AddCollectable( CFloatPoint( 5.0f, 2.0f ) );
	ASSERT_EQ( 2, Stars() );

	Snapshot previous = queue.Undo();
	ASSERT_TRUE( previous.IsValid() );
	task.LoadLevelXml( previous.Get() );
	EXPECT_EQ( 1, Stars() );
	EXPECT_EQ( 1, queue.GetUndoCount() );
	EXPECT_EQ( 1, queue.GetRedoCount() );

	Snapshot next = queue.Redo();
	ASSERT_TRUE( next.IsValid() );
	task.LoadLevelXml( next.Get() );
	EXPECT_EQ( 2, Stars() );
	EXPECT_EQ( 2, queue.GetUndoCount() );
}

TEST_F( UndoRecording, NothingIsBuiltWhileTheQueueDoesNotRecordOrWithoutAQueue )
{
	task.UpdateUndoState();
	CLogCapture log;

	queue.SetRecording( false );
	task.AddCollectable( CFloatPoint( 1.0f, 2.0f ) );
	task.SetUndoQueue( nullptr );
	task.AddCollectable( CFloatPoint( 3.0f, 2.0f ) );
	EXPECT_EQ( 0, SnapshotLines( log ) );

	task.SetUndoQueue( &queue );
	queue.SetRecording( true );
	EXPECT_EQ( 0, queue.GetUndoCount() );
	task.AddCollectable( CFloatPoint( 5.0f, 2.0f ) );
	EXPECT_EQ( 1, queue.GetUndoCount() );
	task.LoadLevelXml( queue.Undo().Get() );
	EXPECT_EQ( 0, Stars() );
}

} // end of anonymous namespace
} // end of namespace quillo
