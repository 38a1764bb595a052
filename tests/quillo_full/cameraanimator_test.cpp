/*
 * Drives the camera animator with a fake clock and checks the shared camera's zoom, offset and
 * angle after each update. An animation, read from XML or built from a camera target, is a queue
 * of steps. The updaters of the front step run side by side, and the next step begins once they
 * have all finished. Most tests load or start an animation, call Step a few times and compare the
 * camera with values worked out from elapsed time over length. The last ones test single updaters
 * and the reading and writing of animations and targets without an animator.
 */
#include <gtest/gtest.h>

#include <memory>

#include "quillo_full/camera.h"
#include "quillo_full/cameraanimation.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/numericfilter.h"
#include "tests/quillo_full/drawingxml.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace quillo {
namespace {

// Each Animation element is one step and each Translate in it one updater. Here zoom and offset
// move together for 2000 ms, and only then does the angle turn for 500 ms.
const char* const TWO_STEPS =
	"<CameraAnimation>"
	"<Animation>"
	"<Translate type=\"scale\" length=\"2000\"><Target>2</Target></Translate>"
	"<Translate type=\"offset\" length=\"2000\"><Target x=\"700\" y=\"300\"/></Translate>"
	"</Animation>"
	"<Animation><Translate type=\"angle\" length=\"500\"><Target>0.2</Target></Translate></Animation>"
	"</CameraAnimation>";

class CameraAnimatorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The fake clock is in place before the animator is made and is removed after it, so any
		// time the animator reads is the test's own.
		time.reset( new vorn::test::CFakeTime( 100000 ) );
		camera = CCamera::GetSingleton();
		// The camera is a singleton that outlives each test, so the expected numbers hold only
		// from a known view: zoom 1, angle 0, offset (512, 384).
		ResetCameraView();
		animator.reset( new CCameraAnimator );
	}

	void TearDown() override
	{
		animator.reset();
		time.reset();
	}

	// Moves the clock on and lets the animator step.
	void Step( unsigned int ms )
	{
		// Update takes its time from the clock, so the clock has to move first. An update moves
		// the animation only once 17 ms have built up, and by 350 ms at most, so tests that need
		// 500 ms take two calls.
		time->Advance( ms );
		animator->Update();
	}

	// Level scripts name files of the data folder; the test's go into the
	// per-user data folder of its scratch home.
	CCameraAnimation* Load( const std::string& text )
	{
		vorn::test::WriteTextFile( vorn::CFileSystemUtils::GetAppDataPath( "data/test_camera_animation.xml" ), text );
		// The animator keeps the animation and drops it after its last step, so a test may use the
		// returned pointer only while steps remain.
		return animator->LoadAnimation( "data/test_camera_animation.xml" );
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	std::unique_ptr< CCameraAnimator > animator;
	CCamera* camera = nullptr;
};

TEST_F(CameraAnimatorTest, AFilePlaysItsStepsOneAfterAnother)
{
	CCameraAnimation* animation = Load( TWO_STEPS );
	ASSERT_EQ( 2u, animation->GetStepCount() );
	EXPECT_FALSE( animator->IsIdle() );

	// 100 of 2000 ms is a twentieth of the way: zoom 1 + 0.05, offset x 512 + 0.05 * 188 = 521.4
	// and y 384 - 0.05 * 84 = 379.8.
	Step( 100 );
	EXPECT_FLOAT_EQ( 1.05f, camera->GetScale() );
	EXPECT_FLOAT_EQ( 521.4f, camera->GetOffset().x );
	EXPECT_FLOAT_EQ( 379.8f, camera->GetOffset().y );
	// Nineteen more make exactly 2000 ms, so the first step ends with this update and leaves the
	// queue.
	for( int i = 0; i < 19; ++i )
		Step( 100 );
	EXPECT_FLOAT_EQ( 2.0f, camera->GetScale() );
	EXPECT_FLOAT_EQ( 700.0f, camera->GetOffset().x );
	EXPECT_EQ( 1u, animation->GetStepCount() );
	EXPECT_EQ( 0.0f, camera->GetAngle() ) << "the second step has not begun";

	Step( 250 );
	EXPECT_FLOAT_EQ( 0.1f, camera->GetAngle() );
	Step( 250 );
	EXPECT_FLOAT_EQ( 0.2f, camera->GetAngle() );
	EXPECT_TRUE( animator->IsIdle() ) << "the animation is dropped with its last step";
	EXPECT_FLOAT_EQ( 2.0f, camera->GetScale() ) << "the camera stays where the animation left it";
}

TEST_F(CameraAnimatorTest, ShortUpdatesWaitAndLongPausesCountOnly350Milliseconds)
{
	CCameraTarget target;
	target.zoom = 2;
	animator->AnimateTo( target, 1000 );
	Step( 10 );
	EXPECT_EQ( 1.0f, camera->GetScale() ) << "10 ms: skipped";
	Step( 6 );
	EXPECT_EQ( 1.0f, camera->GetScale() ) << "16 ms: still skipped";
	// The skipped time is not lost: 10 + 6 + 1 = 17 ms now count at once, and zoom moves by
	// 17/1000.
	Step( 1 );
	EXPECT_FLOAT_EQ( 1.017f, camera->GetScale() ) << "17 ms have built up";
	Step( 2000 );
	EXPECT_FLOAT_EQ( 1.367f, camera->GetScale() ) << "a pause of 2 s moves 350 ms";
}

TEST_F(CameraAnimatorTest, AZeroLengthUpdaterArrivesAtOnce)
{
	// The zoom updater has no length and finishes in its first pass. Removing it moves the angle
	// updater to index 0, where a loop that simply went on to the next index would pass it over.
	CCameraAnimation* animation = Load(
		"<CameraAnimation><Animation><Translate type=\"scale\"><Target>3</Target></Translate>"
		"<Translate type=\"angle\" length=\"1000\"><Target>1</Target></Translate></Animation></CameraAnimation>" );
	Step( 100 );
	EXPECT_EQ( 3.0f, camera->GetScale() );
	ASSERT_EQ( 1u, animation->GetStepCount() );
	ASSERT_EQ( 1u, animation->GetFrontStep()->GetUpdators().size() ) << "removed in the same pass";
	EXPECT_EQ( CAMERA_ANIM_ANGLE, animation->GetFrontStep()->GetUpdators()[ 0 ]->GetType() );
	EXPECT_FLOAT_EQ( 0.1f, camera->GetAngle() ) << "the updater moved into its place ran in the same pass";
}

TEST_F(CameraAnimatorTest, AStepEndsWithItsLongestUpdaterAndTheNextBeginsThen)
{
	Load( "<CameraAnimation><Animation>"
		"<Translate type=\"scale\" length=\"1000\"><Target>2</Target></Translate>"
		"<Translate type=\"angle\" length=\"3000\"><Target>1</Target></Translate></Animation>"
		"<Animation><Translate type=\"scale\" length=\"1000\"><Target>4</Target></Translate></Animation></CameraAnimation>" );
	for( int i = 0; i < 10; ++i )
		Step( 100 );
	EXPECT_FLOAT_EQ( 2.0f, camera->GetScale() );
	// A value set from outside shows that the finished zoom updater no longer writes to the camera
	// while the angle still turns.
	camera->SetScale( 3 );
	for( int i = 0; i < 20; ++i )
		Step( 100 );
	EXPECT_FLOAT_EQ( 1.0f, camera->GetAngle() );
	EXPECT_EQ( 3.0f, camera->GetScale() ) << "the next step waits for the longer updater";
	// The second step starts from 3, not from the 2 its predecessor reached: 3 + 0.2 * (4 - 3) =
	// 3.2.
	Step( 200 );
	EXPECT_FLOAT_EQ( 3.2f, camera->GetScale() ) << "it begins on the next update, from the camera's value";
	Step( 300 );
	EXPECT_FLOAT_EQ( 3.5f, camera->GetScale() );
}

TEST_F(CameraAnimatorTest, AnglesTurnTheShortWayRound)
{
	struct Case { float from; float to; float start; };
	// The start is shifted by a full turn when it lies more than half a turn from the target. From
	// 3 to -3 the gap is 6, so the start becomes -3.283; from 0.5 to -2.5 the gap is 3, just under
	// pi, and the start stays.
	const Case cases[] = {
		{ 3.0f, -3.0f, 3.0f - 6.283185f },
		{ -3.0f, 3.0f, -3.0f + 6.283185f },
		{ 0.5f, -2.5f, 0.5f },
		// One correction only: the angles are not normalised further.
		{ 10.0f, 0.0f, 10.0f - 6.283185f },
	};
	for( const Case& c : cases )
	{
		camera->SetAngle( c.from );
		CCameraAnimAngle angle( c.to );
		angle.Begin( camera );
		EXPECT_FLOAT_EQ( c.start, angle.GetStart() ) << c.from << " to " << c.to;
	}

	camera->SetAngle( 3.0f );
	CCameraTarget target;
	target.angle = -3.0f;
	animator->AnimateTo( target, 1000 );
	Step( 350 );
	Step( 150 );
	// Half way through the 0.28-radian gap, not through 0.
	EXPECT_NEAR( -3.1415925f, camera->GetAngle(), 1e-5f );
}

TEST_F(CameraAnimatorTest, TargetsStartFromTheCameraWhenTheStepBegins)
{
	CCameraTarget target;
	target.zoom = 2;
	target.offset = vorn::math::CVector2< float >( 612, 384 );
	target.scaleFilter = 2;
	animator->AnimateTo( target, 1000 );
	// Changed after AnimateTo but before the first update: the zoom starts from 1.5, so the step
	// reads the camera when it begins and not when it is queued.
	camera->SetScale( 1.5f );
	Step( 250 );
	Step( 250 );
	EXPECT_FLOAT_EQ( 2.0f, camera->GetScale() ) << "up and down: the target at half time";
	EXPECT_FLOAT_EQ( 562.0f, camera->GetOffset().x ) << "linear";
	Step( 250 );
	Step( 250 );
	EXPECT_FLOAT_EQ( 1.5f, camera->GetScale() ) << "and back to the start";
	EXPECT_TRUE( animator->IsIdle() );
}

TEST_F(CameraAnimatorTest, StepsWithoutUpdatersAndMissingFilesCostOneStep)
{
	// A type of none, a missing type and an unknown one give no updater, and an element other than
	// Animation gives no step. The step left empty still takes one update to go.
	CCameraAnimation* empty = Load( "<CameraAnimation><Animation><Translate type=\"none\"/><Translate/><Translate type=\"spin\"/></Animation><Other/></CameraAnimation>" );
	ASSERT_EQ( 1u, empty->GetStepCount() );
	EXPECT_TRUE( empty->GetFrontStep()->IsEmpty() );
	Step( 20 );
	EXPECT_TRUE( animator->IsIdle() );

	// An absolute path, a path that climbs out of the data folder and a name outside it are
	// treated like a missing file: one log text and an empty animation, never null, that keeps the
	// animator busy until the next update.
	const char* const refused[] = { "data/no_such_animation.xml", "/etc/hostname", "data/../CMakeLists.txt", "CMakeLists.txt" };
	for( const char* file : refused )
	{
		vorn::test::CLogCapture log;
		CCameraAnimation* missing = animator->LoadAnimation( file );
		ASSERT_NE( nullptr, missing );
		EXPECT_TRUE( missing->IsEmpty() ) << file;
		EXPECT_FALSE( animator->IsIdle() ) << file;
		ASSERT_EQ( 1u, log.Texts().size() ) << file;
		EXPECT_EQ( 0u, log.Texts()[ 0 ].find( "CCameraAnimator::LoadAnimation - " ) ) << log.Texts()[ 0 ];
		Step( 20 );
		EXPECT_TRUE( animator->IsIdle() ) << file;
	}
}

TEST_F(CameraAnimatorTest, ClearingAndDestroyingResetTheView)
{
	camera->SetAngle( 1 );
	camera->SetScale( 2 );
	camera->SetOffset( CFloatPoint( 10, 20 ) );
	animator->Clear();
	EXPECT_EQ( 0.0f, camera->GetAngle() );
	EXPECT_EQ( 1.0f, camera->GetScale() );
	EXPECT_EQ( CFloatPoint( 512, 384 ), camera->GetOffset() );

	CCameraTarget target;
	target.zoom = 3;
	// The update runs past the 100 ms length, yet zoom stops at 3. The return to 1 below therefore
	// comes from destroying the animator, not from the animation's end.
	animator->AnimateTo( target, 100 );
	Step( 200 );
	EXPECT_EQ( 3.0f, camera->GetScale() );
	animator.reset();
	EXPECT_EQ( 1.0f, camera->GetScale() );
}

TEST_F(CameraAnimatorTest, AnimationFilesReadBackAsWritten)
{
	CCameraAnimation animation;
	test::ReadObjectText( TWO_STEPS, animation );
	const std::string written = test::WriteObjectText( animation, "CameraAnimation" );
	vorn::CXmlNode* tree = vorn::test::ParseXmlString( written );
	// The written form spells out allow_extras=1, which TWO_STEPS leaves to its default. That is
	// why the second round is compared with the written text and not with TWO_STEPS.
	EXPECT_EQ( "CameraAnimation{Animation{Translate[allow_extras=1 length=2000 type=scale]{Target'2'},"
		"Translate[allow_extras=1 length=2000 type=offset]{Target[x=700 y=300]}},"
		"Animation{Translate[allow_extras=1 length=500 type=angle]{Target'0.2'}}}", vorn::test::DescribeXmlTree( tree ) );
	vorn::ReleaseXmlNode( tree );

	CCameraAnimation again;
	test::ReadObjectText( written, again );
	EXPECT_EQ( written, test::WriteObjectText( again, "CameraAnimation" ) );
}

TEST_F(CameraAnimatorTest, WithoutExtrasTheProgressStaysWithinTheTarget)
{
	// A curve that overshoots, as a springy easing would.
	class COvershoot : public INumericFilter
	{
	public:
		// Ignores clamp, so any limit seen in the results is applied by Progress itself. At a
		// tenth of the way it gives 0.15 - 0.25 = -0.1, at nine tenths 1.35 - 0.25 = 1.1.
		float Filter( float t, bool clamp ) const override { return 1.5f * t - 0.25f; }
	};
	const COvershoot overshoot;
	struct Case { bool extras; unsigned int ms; float progress; };
	const Case cases[] = {
		{ true, 100, -0.1f }, { true, 900, 1.1f },
		{ false, 100, 0.0f }, { false, 900, 1.0f },
	};
	for( const Case& c : cases )
	{
		// Progress moves the updater on, so each case needs a fresh one.
		CCameraAnimScale zoom( 2 );
		zoom.SetLength( 1000 );
		zoom.SetFilter( &overshoot );
		zoom.SetAllowExtras( c.extras );
		EXPECT_FLOAT_EQ( c.progress, zoom.Progress( c.ms ) ) << c.extras << " " << c.ms;
	}

	CCameraAnimScale upAndDown( 2 );
	upAndDown.SetLength( 1000 );
	upAndDown.SetFilter( GetNumericFilter( 2 ) );
	EXPECT_FLOAT_EQ( 0.64f, upAndDown.Progress( 200 ) );
	EXPECT_FALSE( upAndDown.IsFinished() );
	// Being finished depends on the time and not on the eased value, which is back at 0 here.
	EXPECT_FLOAT_EQ( 0.0f, upAndDown.Progress( 1000 ) ) << "past its length the progress is 1, eased back to 0";
	EXPECT_TRUE( upAndDown.IsFinished() );
}

TEST(CameraTarget, FileValuesReplaceOnlyWhatTheyName)
{
	struct Case { const char* text; CCameraTarget expected; };
	CCameraTarget full;
	full.angleFilter = 1;
	full.scaleFilter = 2;
	full.offsetFilter = 1;
	full.angle = 0.5f;
	full.zoom = 1.5f;
	full.offset = vorn::math::CVector2< float >( 600, 300 );
	// All other fields keep their defaults, so the second case also checks that a file naming only
	// the zoom leaves the rest of the target alone.
	CCameraTarget onlyZoom;
	onlyZoom.zoom = 0.75f;
	// The second text has a root of another name than the one asked for and is read all the same.
	const Case cases[] = {
		{ "<CameraTarget angle_filter=\"1\" scale_filter=\"2\" offset_filter=\"1\"><Angle>0.5</Angle><Scale>1.5</Scale><Offset x=\"600\" y=\"300\"/></CameraTarget>", full },
		{ "<Anything><Scale>0.75</Scale></Anything>", onlyZoom },
	};
	for( const Case& c : cases )
	{
		const std::string file = vorn::test::ScratchPath( "target.xml" );
		vorn::test::WriteTextFile( file, c.text );
		CCameraTarget target;
		EXPECT_TRUE( LoadCameraTargetFile( target, file, "CameraTarget" ) );
		EXPECT_EQ( c.expected.angleFilter, target.angleFilter ) << c.text;
		EXPECT_EQ( c.expected.scaleFilter, target.scaleFilter ) << c.text;
		EXPECT_EQ( c.expected.offsetFilter, target.offsetFilter ) << c.text;
		EXPECT_EQ( c.expected.angle, target.angle ) << c.text;
		EXPECT_EQ( c.expected.zoom, target.zoom ) << c.text;
		EXPECT_EQ( c.expected.offset, target.offset ) << c.text;
	}
	// A value unlike the default shows that a failed load leaves the target as it was.
	CCameraTarget kept;
	kept.zoom = 7;
	EXPECT_FALSE( LoadCameraTargetFile( kept, vorn::test::ScratchPath( "missing_target.xml" ), "CameraTarget" ) );
	EXPECT_EQ( 7.0f, kept.zoom );

	CCameraTarget read;
	test::ReadObjectText( test::WriteObjectText( full, "CameraTarget" ), read );
	EXPECT_EQ( full.angleFilter, read.angleFilter );
	EXPECT_EQ( full.scaleFilter, read.scaleFilter );
	EXPECT_EQ( full.offsetFilter, read.offsetFilter );
	EXPECT_EQ( full.angle, read.angle );
	EXPECT_EQ( full.zoom, read.zoom );
	EXPECT_EQ( full.offset, read.offset );
}

} // end of anonymous namespace
} // end of namespace quillo
