/*
 * Drives the map task through its console lines and its updates and reads the result off the
 * camera: offset, zoom and angle. A line such as CameraButtonDown(camera_left) changes the state
 * of a button, and the camera moves at a later Update, once 16 ms have passed on the fake clock.
 * The camera is a shared singleton, so SetUp gives it the fixed start from which the expected
 * numbers are counted. The remaining tests cover the camera dump, the making of the task by its
 * type name and what is left after a kill.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/maptask.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace {

// The map task in a throw-away installation and HOME (an empty map), on an
// in-memory screen, with a clock that moves only when told.
class MapTaskTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		// The folders and the clock are in place before the task is made and initialised, so it
		// starts in the throw-away installation and on fake time.
		folders.Enter();
		time.reset( new vorn::test::CFakeTime( 1000 ) );
		CCamera* camera = CCamera::GetSingleton();
		// The expected values below count from offset 100,200, scale 1 and angle 0.
		camera->SetOffset( CFloatPoint( 100, 200 ) );
		camera->SetScale( 1 );
		camera->SetAngle( 0 );
		task.reset( new CMapTask );
		ASSERT_TRUE( task->Init( nullptr ) );
	}

	void TearDown() override
	{
		// One test kills the task itself, so OnKill has to bear being called twice.
		task->OnKill();
		task.reset();
		CQuilloLevelList::Delete();
		CGlobalOptions::Delete();
		time.reset();
		folders.Leave();
		vorn::test::CGfxTest::TearDown();
	}

	// Goes straight to the task's private console. GetCommands gives null after OnKill, so this is
	// for a living task.
	std::string Run( const std::string& line ) { return task->GetCommands()->GetConsole().Execute( line ); }

	// One update after the step interval.
	void Step()
	{
		time->Advance( 16 );
		task->Update();
	}

	CCamera* Camera() { return CCamera::GetSingleton(); }

	test::CProgressFolders folders;
	std::unique_ptr< vorn::test::CFakeTime > time;
	std::unique_ptr< CMapTask > task;
};

TEST_F(MapTaskTest, TheButtonCommandsAnswerEmptyForAButtonAndAnErrorForAMissingOrWrongParameter)
{
	struct { const char* line; const char* answer; } cases[] = {
		{ "CameraButtonDown(camera_left)", "" },
		{ "CameraButtonUp(camera_left)", "" },
		{ "CameraButtonDown(camera_count)", "" },
		{ "CameraButtonDown", "Error, CameraButtonDown needs a parameter" },
		{ "CameraButtonUp", "Error, CameraButtonUp needs a parameter" },
		{ "CameraButtonDown()", "Error, CameraButtonDown Couldn't figure out the given parameter." },
		{ "CameraButtonUp()", "Error, CameraButtonUp Couldn't figure out the given parameter." },
		{ "CameraButtonDown(5)", "Error, CameraButtonDown Couldn't figure out the given parameter." },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.answer, Run( c.line ) ) << c.line;
	// camera_left was pressed and released again by the first two lines, so it too must be up
	// here.
	for( int i = 0; i < CAMERA_COUNT; ++i )
		EXPECT_FALSE( task->GetCameraButtons()->IsPressed( i ) ) << "camera_count and the errors press nothing: " << i;
}

TEST_F(MapTaskTest, AnUnknownWordPressesUp_OppositeButtonsCancel)
{
	EXPECT_EQ( "", Run( "CameraButtonDown(camera_sideways)" ) );
	EXPECT_TRUE( task->GetCameraButtons()->IsPressed( CAMERA_UP ) );
	Step();
	EXPECT_FLOAT_EQ( 201.0f, Camera()->GetOffset().y );
	// Blanks around the parameter are accepted.
	Run( "CameraButtonDown( camera_down )" );
	Step();
	EXPECT_FLOAT_EQ( 201.0f, Camera()->GetOffset().y ) << "up and down together keep the offset";
	// Presses are not counted: the second release finds the button already up. With down alone
	// still held, the offset goes from 201 back to 200.
	Run( "CameraButtonUp(camera_up)" );
	Run( "CameraButtonUp(camera_up)" );
	Step();
	EXPECT_FLOAT_EQ( 200.0f, Camera()->GetOffset().y );
}

TEST_F(MapTaskTest, SpeedButtonsScaleTheStep_SlowWinsWhenBothAreHeld)
{
	Run( "CameraButtonDown(camera_left)" );
	Run( "CameraButtonDown(camera_speed_things)" );
	Step();
	// The plain step is 1, the fast one 5: 100 + 5 = 105.
	EXPECT_FLOAT_EQ( 105.0f, Camera()->GetOffset().x );
	Run( "CameraButtonDown(camera_slow_things)" );
	Step();
	// With both held the step is 0.25, not 5 or a mixture of the two.
	EXPECT_FLOAT_EQ( 105.25f, Camera()->GetOffset().x );
	Run( "CameraButtonDown(camera_rotatecounter)" );
	Step();
	// Slow scales the turning as well: a quarter of the plain 0.025 per step.
	EXPECT_NEAR( 0.25f * 0.025f, Camera()->GetAngle(), 1e-6f );
}

TEST_F(MapTaskTest, ZoomRisesByOneHundredthPerStep_AtMostOneStepPer16Ms)
{
	Run( "CameraButtonDown(camera_zoomin)" );
	Step();
	EXPECT_NEAR( 1.01f, Camera()->GetScale(), 1e-5f );
	// Ten updates 5 ms apart: a step at the first update 16 ms or more after
	// the last one, so every fourth update (20 ms) steps: two in 50 ms.
	for( int i = 0; i < 10; ++i )
	{
		time->Advance( 5 );
		task->Update();
	}
	// The steps add up, 1.01 + 0.01 + 0.01. Multiplying by 1.01 would give 1.0303, which the
	// tolerance tells apart.
	EXPECT_NEAR( 1.03f, Camera()->GetScale(), 1e-5f );
	Run( "CameraButtonDown(camera_zoomout)" );
	Step();
	EXPECT_NEAR( 1.03f, Camera()->GetScale(), 1e-5f ) << "zoom in and out together cancel";
}

TEST_F(MapTaskTest, DumpCameraDataLogsTheCameraAndTheScreenCorners_OnlyAsTheWholeLine)
{
	{
		vorn::test::CLogCapture log;
		// The answer is false even though the line is carried out, so the return value does not
		// tell whether it was.
		EXPECT_FALSE( task->HandleConsoleCommand( "DumpCameraData()" ) );
		EXPECT_TRUE( log.Contains( "Camera dump: 100, 200\t1\t0" ) );
		// A corner is shifted by half the screen less the offset: 0 + 512 - 100 = 412 and 0 + 384
		// - 200 = 184, then 1024 + 412 = 1436 and 768 + 184 = 952.
		EXPECT_TRUE( log.Contains( "Position dump: 412, 184 \t1436, 952" ) );
	}
	{
		vorn::test::CLogCapture log;
		EXPECT_FALSE( task->HandleConsoleCommand( "DumpCameraData() " ) );
		EXPECT_FALSE( log.Contains( "Camera dump: 100, 200\t1\t0" ) ) << "with a trailing blank it goes to the private console";
	}
	EXPECT_FALSE( task->HandleConsoleCommand( "CameraButtonDown(camera_right)" ) );
	EXPECT_TRUE( task->GetCameraButtons()->IsPressed( CAMERA_RIGHT ) ) << "other lines run on the private console";
}

TEST_F(MapTaskTest, TheTaskTypeMapMakesAMapTask_KillDropsTheMapAndTheCommands)
{
	std::unique_ptr< vorn::CTask > made( vorn::CTaskFactory::GetSingleton()->GetMakers().Create( "map" ) );
	EXPECT_NE( nullptr, dynamic_cast< CMapTask* >( made.get() ) );
	EXPECT_NE( nullptr, task->GetLevelMap() );
	task->OnKill();
	EXPECT_EQ( nullptr, task->GetLevelMap() );
	EXPECT_EQ( nullptr, task->GetCommands() );
	// The private console is gone by now, and the line must still be answered.
	EXPECT_FALSE( task->HandleConsoleCommand( "DumpCameraData()" ) );
	EXPECT_TRUE( task->PauseOnFocusLoss() );
}

} // namespace
} // namespace quillo
