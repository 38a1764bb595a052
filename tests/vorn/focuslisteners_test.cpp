// The kernel and the application clock hear window focus through the event
// bridge, as the event task reports it.
#include <gtest/gtest.h>

#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/eventbridge.h"
#include "vorn/kernel.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace {

TEST(FocusListeners, KernelPausesAndResumesTasksOnBridgeFocusChanges)
{
	if( CKernel::HasSingleton() )
		delete CKernel::GetSingleton();
	CKernel* kernel = CKernel::GetSingleton();
	std::vector< std::string > journal;
	test::CRecordingTask game( "game", 10, &journal, true );
	game.SetPausesOnFocusLoss( true );
	kernel->AddTask( &game );

	journal.clear();

	CEventBridge::GetSingleton()->OnFocusChange( false );
	EXPECT_FALSE( kernel->GetFocusHandler()->IsFocused() );
	CEventBridge::GetSingleton()->OnFocusChange( true );
	EXPECT_TRUE( kernel->GetFocusHandler()->IsFocused() );
	EXPECT_EQ( ( std::vector< std::string >{ "game:pause", "game:resume" } ), journal );

	delete kernel;
	// The deleted kernel's handler has left the bridge: no call reaches it.
	CEventBridge::GetSingleton()->OnFocusChange( false );
	// The window has focus again for whatever runs next.
	CEventBridge::GetSingleton()->OnFocusChange( true );
}

TEST(FocusListeners, ApplicationClockStopsWhileTheWindowHasNoFocus)
{
	CGlobalAppTimer* clock = CGlobalAppTimer::GetSingleton();
	CEventBridge::GetSingleton()->OnFocusChange( true );
	ASSERT_FALSE( clock->IsPaused() );
	CEventBridge::GetSingleton()->OnFocusChange( false );
	EXPECT_TRUE( clock->IsPaused() );
	EXPECT_FALSE( clock->GetFocusHandler()->IsFocused() );
	CEventBridge::GetSingleton()->OnFocusChange( true );
	EXPECT_FALSE( clock->IsPaused() );
}

} // namespace
} // namespace vorn
