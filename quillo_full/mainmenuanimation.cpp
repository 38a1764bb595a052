/*
 * Loads the sprites of the main menu's backdrop and moves them in fixed steps. The constructor
 * scatters the clouds, hands the apple and three branches to the list of swings and starts the
 * thread. Each Update that finds enough time gone advances the swings, then moves the clouds
 * either smoothly or, in stop-motion, in rare jumps. The move functions only flag a cloud that has
 * left the screen; Update then lets Respawn send it in again from the right.
 */
#include "quillo_full/mainmenuanimation.h"

#include <string>

#include "quillo_full/numericfilter.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/ui/simpleanimation.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/utils/random/random.h"

namespace quillo {

namespace {

const char* const BACKGROUND_FILE = "data/gfx/ui/main_menu_background.xml";
const char* const BRANCH_FILE = "data/gfx/ui/main_menu_branch_0";
const char* const CLOUD_FILE = "data/gfx/ui/main_menu_cloud_0";
const char* const TORN_LEFT_FILE = "data/gfx/ui/main_menu_ripped_left.xml";
const char* const TORN_RIGHT_FILE = "data/gfx/ui/main_menu_ripped_right.xml";
const char* const APPLE_FILE = "data/gfx/ui/main_menu_apple.xml";
const char* const BLACK_HOLE_FILE = "data/gfx/ui/main_menu_blackhole.xml";

const float SCREEN_W = 1024.0f;
// The clouds start spread over four strips a third of the screen wide.
const float CLOUD_STRIP = 341.33334f;
const unsigned int STEP_MS = 16;
const unsigned int SWING_STEP_MS = 15;
const float CLOUD_STEP = 0.015f;
// In stop-motion the clouds move on every this many steps, by eighty
// steps' worth at once.
const int STOP_MOTION_STEPS = 20;
// With CLOUD_STEP one jump covers 80 * 0.015 = 1.2 units of time. A cloud at -20.48 pixels per
// unit jumps about 24.6 pixels, four times what twenty smooth steps would cover.
const float STOP_MOTION_TRAVEL = 80.0f;
// A cloud counts as gone once its centre is this share of its width
// beyond the edge.
const float LEAVE_SHARE = 0.65f;

// Shared by every animation for the life of the process.
int ourCloudSteps = 0;

vorn::CSmartPtr< vorn::CSprite > Load( const std::string& file )
{
	// A failed load is logged and the invalid pointer still returned, so the lists keep their
	// length and order; users of a sprite test IsValid first.
	vorn::CSmartPtr< vorn::CSprite > sprite( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
	if( !sprite.IsValid() )
		vorn::CLog::GetSingleton()->Error() << "CMainMenuAnimation - could not load " << file << std::endl;
	return sprite;
}

// s is the time in which a cloud drifts one screen width to the left, and must not be 0. For s =
// 50 the speed is -1024 / 50 = -20.48 across and at most 0.4 up or down.
vorn::math::CVector2< float > NewVelocity( int s )
{
	return vorn::math::CVector2< float >( -SCREEN_W / static_cast< float >( s ), vorn::RandomFloat( -20, 20 ) / static_cast< float >( s ) );
}

void PlaceCentre( vorn::CSprite* sprite, float x, float y )
{
	// Whole pixels only. A smooth step can be as short as 0.3 pixels, so the exact place has to be
	// kept in the cloud's own position, not read back from the sprite.
	sprite->SetCenterPos( static_cast< int >( x ), static_cast< int >( y ) );
}

bool HasLeftTheScreen( const CMainMenuAnimation::CCloud& cloud )
{
	// Only the edge the cloud is heading for counts, so one waiting beyond the right edge while
	// drifting left is not taken for gone. A sprite 200 wide leaves on the left once its centre is
	// below -130; a missing sprite counts as 0 wide.
	const float w = cloud.sprite.IsValid() ? static_cast< float >( cloud.sprite->GetRect().w ) : 0.0f;
	if( cloud.velocity.x < 0 && cloud.position.x < -LEAVE_SHARE * w )
		return true;
	return cloud.velocity.x > 0 && cloud.position.x > SCREEN_W + LEAVE_SHARE * w;
}

void StartSwing( CSimpleUpdatableList& list, const vorn::CSmartPtr< vorn::CSprite >& sprite, float end, float start,
	unsigned int ms )
{
	// Mind the parameter order: end comes before start. The apple's call with 0.25f, -0.25f swings
	// from -0.25 to 0.25.
	CSimpleUpdatable* swing = list.Add( sprite );
	swing->Start( new animations::CRotator( start, end, GetNumericFilter( 1 ) ), ms );
	swing->pingPong = true;
}

} // namespace

CMainMenuAnimation::CMainMenuAnimation() :
	myTimer( *vorn::CGlobalAppTimer::GetSingleton() )
{
	myBackground = Load( BACKGROUND_FILE );
	for( int n = 1; n <= BRANCH_COUNT; ++n )
		myBranches.push_back( Load( BRANCH_FILE + std::to_string( n ) + ".xml" ) );

	for( int k = 0; k < CLOUD_COUNT; ++k )
	{
		const int s = vorn::RandomInt( 0, 50 ) + 50;
		CCloud cloud;
		cloud.sprite = Load( CLOUD_FILE + std::to_string( k + 1 ) + ".xml" );
		const float y = vorn::RandomFloat( 10, 135 );
		// Cloud 0 starts between 0 and 341, while cloud 3 starts between 1024 and 1365, with its
		// centre beyond the right edge.
		const float x = vorn::RandomFloat( static_cast< float >( k ) * CLOUD_STRIP, static_cast< float >( k + 1 ) * CLOUD_STRIP );
		if( cloud.sprite.IsValid() )
			PlaceCentre( cloud.sprite.Get(), x, y );
		cloud.position = vorn::math::CVector2< float >( x, y );
		cloud.velocity = NewVelocity( s );
		cloud.respawn = false;
		myClouds.push_back( cloud );
	}

	myTornEdges.push_back( Load( TORN_LEFT_FILE ) );
	myTornEdges.push_back( Load( TORN_RIGHT_FILE ) );
	myApple = Load( APPLE_FILE );
	myBlackHole = Load( BLACK_HOLE_FILE );

	if( myApple.IsValid() )
		StartSwing( myAnimations, myApple, 0.25f, -0.25f, 1000 );
	// Starts at 1, so the first branch hangs still. The random durations, from 2000 ms up, keep
	// the others from swaying in step.
	for( int n = 1; n < BRANCH_COUNT; ++n )
	{
		const unsigned int d = static_cast< unsigned int >( vorn::RandomInt( 0, 3000 ) + 2000 );
		if( myBranches[ n ].IsValid() )
			StartSwing( myAnimations, myBranches[ n ], n == 1 ? 0.1f : -0.1f, 0.0f, d );
	}

	// Comes last, when everything that Update works on has been filled.
	Restart();
}

CMainMenuAnimation::~CMainMenuAnimation()
{
	// The swings hold the sprites too: they go first.
	myAnimations.Clear();
	myBlackHole = vorn::CSmartPtr< vorn::CSprite >();
	myApple = vorn::CSmartPtr< vorn::CSprite >();
	while( !myTornEdges.empty() )
		myTornEdges.pop_back();
	while( !myClouds.empty() )
		myClouds.pop_back();
	while( !myBranches.empty() )
		myBranches.pop_back();
	myBackground = vorn::CSmartPtr< vorn::CSprite >();
}

int CMainMenuAnimation::GetCloudStepCounter()
{
	return ourCloudSteps;
}

void CMainMenuAnimation::Update()
{
	const bool stopMotion = GameplayOptions().mainMenuStopMotion;
	if( myTimer.GetDelta() < STEP_MS )
		return;
	myTimer.UpdateDelta();

	// Before the stop-motion return below, so the swings stay smooth while the clouds jump.
	myAnimations.Update( SWING_STEP_MS );

	++ourCloudSteps;
	if( stopMotion && ourCloudSteps < STOP_MOTION_STEPS )
		return;
	// Smooth mode gets here on each step, so the counter stays near 0 and the first jump after a
	// switch to stop-motion takes a full 20 steps.
	ourCloudSteps = 0;

	for( CCloud& cloud : myClouds )
	{
		if( stopMotion )
			MoveCloudStopMotion( cloud, CLOUD_STEP );
		else
			MoveCloud( cloud, CLOUD_STEP );
		if( cloud.respawn )
			Respawn( cloud );
	}
}

void CMainMenuAnimation::Respawn( CCloud& cloud )
{
	const int s = vorn::RandomInt( 0, 50 ) + 50;
	cloud.respawn = false;
	const float y = vorn::RandomFloat( 0, 135 );
	// At least 1127, thus 103 pixels or more beyond the right edge; NewVelocity points left, which
	// brings the cloud back in.
	const float x = static_cast< float >( vorn::RandomInt( 0, 1024 ) + 615 + 512 );
	cloud.position = vorn::math::CVector2< float >( x, y );
	if( cloud.sprite.IsValid() )
		PlaceCentre( cloud.sprite.Get(), x, y );
	cloud.velocity = NewVelocity( s );
}

void CMainMenuAnimation::MoveCloud( CCloud& cloud, float t )
{
	cloud.position = cloud.position + t * cloud.velocity;
	if( cloud.sprite.IsValid() )
		PlaceCentre( cloud.sprite.Get(), cloud.position.x, cloud.position.y );
	if( HasLeftTheScreen( cloud ) )
		cloud.respawn = true;
}

void CMainMenuAnimation::MoveCloudStopMotion( CCloud& cloud, float t )
{
	cloud.position = cloud.position + ( STOP_MOTION_TRAVEL * t ) * cloud.velocity;
	if( cloud.sprite.IsValid() )
	{
		// The shake is only drawn; the stored position stays unshaken.
		const float r1 = vorn::RandomFloat( -20, 20 );
		const float r2 = vorn::RandomFloat( -20, 20 );
		// Set afresh on each jump, within 0.02 either way, so the tilt does not add up. The shake
		// of the place below stays within 2 pixels.
		cloud.sprite->SetRotation( vorn::RandomFloat( -0.2f, 0.2f ) * 0.1f );
		PlaceCentre( cloud.sprite.Get(), cloud.position.x + 0.1f * r2, cloud.position.y + 0.1f * r1 );
	}
	if( HasLeftTheScreen( cloud ) )
		cloud.respawn = true;
}

} // end of namespace quillo
