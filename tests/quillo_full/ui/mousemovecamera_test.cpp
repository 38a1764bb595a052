/*
 * Exercises the camera that scrolls the map while the pointer is near a window edge. The pointer
 * position goes in through OnMouseMove, Step advances a fake clock and updates the camera, and the
 * outcome is read from the camera's velocity and from the offset of the global CCamera. Velocity
 * and offset have opposite signs: a pointer at the left edge gives a negative velocity and a
 * growing x offset. Because the view is global, it is reset before each test, and settings are
 * changed by loading small XML files.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/ui/mousemovecamera.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/mouse.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

typedef CMouseMoveCamera::CVector CVector;

class MouseMoveCameraTest : public ::testing::Test
{
protected:
	// The fake clock is in place before the camera is made, and the global view is reset because
	// the previous test may have left it scrolled. Every test thus starts at offset 512, 384.
	void SetUp() override
	{
		time.reset( new vorn::test::CFakeTime( 100000 ) );
		ResetCameraView();
		camera.reset( new CMouseMoveCamera );
	}

	void TearDown() override
	{
		camera.reset();
		time.reset();
	}

	// One step of the camera after ms of the global clock.
	void Step( unsigned int ms = 16 )
	{
		time->Advance( ms );
		camera->Update();
	}

	// Read from the global camera and not from the object under test, so it shows what really
	// reached the view.
	CVector Offset() const { return CCamera::GetSingleton()->GetOffset(); }

	// Reads a settings file (root "MouseMoveCamera") through the map's loader.
	void LoadSettings( const std::string& body )
	{
		// Only the settings named in the body change; the others keep the values the camera
		// already has. The file is written and read through the same app data path.
		const std::string file = "data/test_mousemovecamera.xml";
		vorn::test::WriteTextFile( vorn::CFileSystemUtils::GetAppDataPath( file ), "<MouseMoveCamera>" + body + "</MouseMoveCamera>" );
		ASSERT_TRUE( vorn::LoadObjectFromXmlFile( *camera, vorn::CFileSystemUtils::GetAppDataPath( file ), "MouseMoveCamera" ) );
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	std::unique_ptr< CMouseMoveCamera > camera;
};

TEST_F(MouseMoveCameraTest, APointerHalfwayIntoTheLeftZoneAcceleratesAndMovesThePictureRight)
{
	// The mouse hands every move to the camera, wherever the pointer is.
	vorn::CMouse::GetSingleton()->OnMouseMove( 40, 384 );
	EXPECT_EQ( CVector( 40, 384 ), camera->GetMousePosition() );
	Step();
	EXPECT_FLOAT_EQ( -0.3f, camera->GetVelocity().x );
	EXPECT_FLOAT_EQ( 0.0f, camera->GetVelocity().y );
	EXPECT_FLOAT_EQ( 512.3f, Offset().x );
	EXPECT_FLOAT_EQ( 384.0f, Offset().y );
	// The limit is 3 x 0.5^2 = 0.75; a quarter of the speed is taken
	// unclamped, so it settles at -0.85 (v = 0.25 (v - 0.3) - 0.75 x 0.75).
	Step();
	EXPECT_FLOAT_EQ( -0.6f, camera->GetVelocity().x );
	Step();
	// The third step worked out: -0.6 - 0.3 = -0.9 is past the limit of 0.75, so a quarter of it,
	// -0.225, is added to three quarters of the limit, -0.5625.
	EXPECT_FLOAT_EQ( -0.7875f, camera->GetVelocity().x );
	for( int i = 0; i < 30; ++i )
		Step();
	EXPECT_NEAR( -0.85f, camera->GetVelocity().x, 1e-5f );
}

TEST_F(MouseMoveCameraTest, TheZonesAreStrict_EdgesAndCornersScrollTheirAxes)
{
	struct Case
	{
		int x, y;
		int signX, signY;
	};
	// In a 1024 x 768 window with buffers of 80 and 65 the zones are x below 80 or above 944, and
	// y below 65 or above 703. The first four cases sit exactly on a border and must not scroll.
	const Case cases[] = {
		{ 80, 384, 0, 0 },
		{ 944, 384, 0, 0 },
		{ 512, 65, 0, 0 },
		{ 512, 703, 0, 0 },
		{ 79, 384, -1, 0 },
		{ 945, 384, 1, 0 },
		{ 512, 10, 0, -1 },
		{ 512, 760, 0, 1 },
		{ 10, 10, -1, -1 },
		{ 1020, 760, 1, 1 },
	};
	for( const Case& c : cases )
	{
		// Velocity, offset and the time of the last step carry over, so each case gets a fresh
		// view and camera.
		ResetCameraView();
		camera.reset( new CMouseMoveCamera );
		camera->OnMouseMove( c.x, c.y );
		Step();
		const CVector v = camera->GetVelocity();
		EXPECT_EQ( c.signX, ( v.x > 0 ) - ( v.x < 0 ) ) << c.x << ", " << c.y;
		EXPECT_EQ( c.signY, ( v.y > 0 ) - ( v.y < 0 ) ) << c.x << ", " << c.y;
		// The picture moves against the velocity.
		EXPECT_EQ( -c.signX, ( Offset().x > 512 ) - ( Offset().x < 512 ) ) << c.x << ", " << c.y;
		EXPECT_EQ( -c.signY, ( Offset().y > 384 ) - ( Offset().y < 384 ) ) << c.x << ", " << c.y;
	}
}

TEST_F(MouseMoveCameraTest, StepsCloserThan16MsAreSkipped)
{
	camera->OnMouseMove( 40, 384 );
	Step( 16 );
	EXPECT_FLOAT_EQ( 512.3f, Offset().x );
	// A skipped update does not restart the wait: 15 ms and then 1 ms add up to the 16 that are
	// needed.
	Step( 15 );
	EXPECT_FLOAT_EQ( 512.3f, Offset().x ) << "15 ms is too soon";
	Step( 1 );
	EXPECT_FLOAT_EQ( 512.9f, Offset().x ) << "16 ms after the last step";
	// Speed counts per step, not per millisecond. The offset grows by 0.7875, just as it would
	// after 16 ms.
	Step( 100 );
	EXPECT_FLOAT_EQ( 513.6875f, Offset().x ) << "a long frame is one step";
}

TEST_F(MouseMoveCameraTest, LeavingTheZoneAtFullSpeedTheMapCreepsOnByQuarters)
{
	camera->OnMouseMove( 0, 384 );
	// At the very edge the limit is the full speed of 3. At 0.3 a step that takes ten steps, and
	// twelve leave some room.
	for( int i = 0; i < 12; ++i )
		Step();
	ASSERT_FLOAT_EQ( -3.0f, camera->GetVelocity().x );
	camera->OnMouseMove( 512, 384 );
	float before = Offset().x;
	Step();
	EXPECT_FLOAT_EQ( -0.75f, camera->GetVelocity().x );
	EXPECT_NEAR( 0.75f, Offset().x - before, 1e-4f );
	before = Offset().x;
	Step();
	EXPECT_FLOAT_EQ( -0.1875f, camera->GetVelocity().x );
	EXPECT_NEAR( 0.1875f, Offset().x - before, 1e-4f );
}

TEST_F(MouseMoveCameraTest, TheOffsetStaysInsideTheRectangle_ALowBoundAboveTheHighOnePins)
{
	camera->SetOffset( CVector( 1023.9f, -50 ) );
	EXPECT_EQ( CVector( 1023.9f, 0 ), Offset() );
	// Starting 0.1 short of the high bound, the first step of 0.3 already passes it, so the
	// clamping has to apply to scrolling as well as to SetOffset.
	camera->OnMouseMove( 0, 384 );
	for( int i = 0; i < 5; ++i )
		Step();
	EXPECT_FLOAT_EQ( 1024.0f, Offset().x );

	// With low 600 and high 500 no x satisfies both bounds. The low one wins, so 550 becomes 600.
	LoadSettings( "<CameraRectLow x=\"600\" y=\"0\"/><CameraRectHigh x=\"500\" y=\"768\"/>" );
	camera->SetOffset( CVector( 550, 100 ) );
	EXPECT_EQ( CVector( 600, 100 ), Offset() );
}

TEST_F(MouseMoveCameraTest, TheOffsetForAPointCentresItAtTheCameraScale)
{
	EXPECT_EQ( CVector( 512, 384 ), camera->GetOffsetFor( CVector( 512, 384 ) ) );
	// The offset is the window's middle plus the scaled distance from the point to it: 512 + (512
	// - 100) = 924 and 384 + (384 - 100) = 668.
	EXPECT_EQ( CVector( 924, 668 ), camera->GetOffsetFor( CVector( 100, 100 ) ) );
	LoadSettings( "<CameraScale>2</CameraScale>" );
	EXPECT_EQ( CVector( 1024, 768 ), camera->GetOffsetFor( CVector( 0, 0 ) ) ) << "1536, 1152 before clamping";
	EXPECT_EQ( CVector( 512, 384 ), Offset() ) << "the camera does not move";

	// The target combines the scale from the settings with the offset the view has now, so
	// animating to it unchanged would alter only the zoom.
	const CCameraTarget target = camera->GetCameraTarget();
	EXPECT_FLOAT_EQ( 2.0f, target.zoom );
	EXPECT_EQ( CVector( 512, 384 ), target.offset );
	EXPECT_EQ( 0, target.offsetFilter );
}

TEST_F(MouseMoveCameraTest, ASettingsFileWithOnlyTheScaleKeepsTheSixVectors)
{
	LoadSettings( "<CameraScale>1.5</CameraScale>" );
	EXPECT_FLOAT_EQ( 1.5f, camera->GetCameraScale() );
	EXPECT_EQ( CVector( 1024, 768 ), camera->GetWindowSize() );
	EXPECT_EQ( CVector( 80, 65 ), camera->GetMoveBuffer() );
	EXPECT_EQ( CVector( 3, 3 ), camera->GetMaxSpeed() );
	EXPECT_EQ( CVector( 0.3f, 0.3f ), camera->GetAcceleration() );
	EXPECT_EQ( CVector( 0, 0 ), camera->GetCameraRectLow() );
	EXPECT_EQ( CVector( 1024, 768 ), camera->GetCameraRectHigh() );
}

TEST_F(MouseMoveCameraTest, SettingsWriteAllSevenAndReadBack)
{
	LoadSettings( "<WindowSize x=\"800\" y=\"600\"/><MoveBuffer x=\"40\"/><MaxSpeed x=\"5\" y=\"6\"/>"
		"<Acceleration x=\"0.5\" y=\"0.25\"/><CameraRectLow x=\"-100\" y=\"-50\"/><CameraRectHigh x=\"2000\" y=\"900\"/>"
		"<CameraScale>0.75</CameraScale>" );
	EXPECT_EQ( CVector( 40, 65 ), camera->GetMoveBuffer() ) << "a missing attribute keeps its value";

	vorn::CXmlNode* root = vorn::ObjectToXmlNode( *camera, "MouseMoveCamera" );
	ASSERT_NE( nullptr, root );
	ASSERT_EQ( 7, root->GetChildCount() );
	// The children are compared by position, so this is also the order in which the settings are
	// written.
	const char* const names[] = { "WindowSize", "MoveBuffer", "MaxSpeed", "Acceleration", "CameraRectLow", "CameraRectHigh", "CameraScale" };
	for( int i = 0; i < 7; ++i )
		EXPECT_EQ( names[ i ], root->GetChild( i )->GetName() );

	// The copy starts with the default settings, so the loaded values can only have come from the
	// node. The node tree belongs to the test, which releases it once it has been read.
	CMouseMoveCamera copy;
	vorn::XmlNodeToObject( root, copy );
	vorn::ReleaseXmlNode( root );
	EXPECT_EQ( CVector( 800, 600 ), copy.GetWindowSize() );
	EXPECT_EQ( CVector( 5, 6 ), copy.GetMaxSpeed() );
	EXPECT_EQ( CVector( 0.5f, 0.25f ), copy.GetAcceleration() );
	EXPECT_EQ( CVector( -100, -50 ), copy.GetCameraRectLow() );
	EXPECT_EQ( CVector( 2000, 900 ), copy.GetCameraRectHigh() );
	EXPECT_FLOAT_EQ( 0.75f, copy.GetCameraScale() );
}

TEST_F(MouseMoveCameraTest, AZeroMoveBufferSwitchesItsAxisOff_EvenBeyondTheWindow)
{
	LoadSettings( "<MoveBuffer x=\"0\" y=\"65\"/>" );
	// 1500 is greater than 1024 - 0, so a plain comparison would still put it in the right zone. A
	// zero buffer therefore has to be a case of its own.
	for( int x : { 0, 1023, 1024, 1500 } )
	{
		camera->OnMouseMove( x, 10 );
		Step();
		EXPECT_FLOAT_EQ( 0.0f, camera->GetVelocity().x ) << x;
		EXPECT_FLOAT_EQ( 512.0f, Offset().x ) << x;
		EXPECT_LT( camera->GetVelocity().y, 0.0f ) << "the other axis still scrolls";
	}
}

TEST_F(MouseMoveCameraTest, DuringAMoveThePointerIsIgnored_ScrollingResumesWhenItEnds)
{
	CCameraTarget target = camera->GetCameraTarget();
	target.offset = CVector( 700, 300 );
	camera->AnimateTo( target, 200, false );
	EXPECT_EQ( CMouseMoveCamera::STATE_MOVE, camera->GetState() );
	camera->OnMouseMove( 10, 384 );
	// Two steps cover 40 of the 200 ms, so the move is still under way when the velocity is
	// checked, with the pointer deep in the left zone.
	Step( 20 );
	Step( 20 );
	EXPECT_FLOAT_EQ( 0.0f, camera->GetVelocity().x ) << "no scrolling while it moves";
	EXPECT_GT( Offset().x, 512.0f ) << "the move plays";
	// The pointer goes back to the middle before the move ends. Otherwise scrolling would resume
	// and shift the offset away from the exact target.
	camera->OnMouseMove( 512, 384 );
	// Thirty steps are 600 ms, three times the length of the move. The bound turns a move that
	// never ends into a failed check instead of an endless loop.
	for( int i = 0; i < 30 && camera->GetState() == CMouseMoveCamera::STATE_MOVE; ++i )
		Step( 20 );
	EXPECT_EQ( CMouseMoveCamera::STATE_SCROLLING, camera->GetState() );
	EXPECT_FLOAT_EQ( 700.0f, Offset().x );
	EXPECT_FLOAT_EQ( 300.0f, Offset().y );
	camera->OnMouseMove( 10, 384 );
	Step( 20 );
	EXPECT_LT( camera->GetVelocity().x, 0.0f ) << "the pointer scrolls again";
	EXPECT_GT( Offset().x, 700.0f );
}

TEST_F(MouseMoveCameraTest, AnInactiveCameraNeitherScrollsNorKeepsTheMovedFlag)
{
	camera->SetActive( false );
	camera->OnMouseMove( 10, 10 );
	Step();
	EXPECT_EQ( CVector( 512, 384 ), Offset() );
	EXPECT_EQ( CMouseMoveCamera::STATE_INACTIVE, camera->GetState() );
	// No new mouse event follows, so the scrolling below proves that the position was recorded
	// while the camera was inactive.
	camera->SetActive( true );
	Step();
	EXPECT_LT( camera->GetVelocity().x, 0.0f ) << "the pointer is still at the corner";
}

TEST_F(MouseMoveCameraTest, ADestroyedCameraHearsTheMouseNoMore)
{
	camera.reset();
	// No camera exists at this moment. One still registered with the mouse would be called here
	// after its destruction.
	vorn::CMouse::GetSingleton()->OnMouseMove( 40, 384 );
	camera.reset( new CMouseMoveCamera );
	EXPECT_EQ( CVector( 512, 384 ), camera->GetMousePosition() ) << "a new camera starts in the middle";
}

} // end of anonymous namespace
} // end of namespace quillo
