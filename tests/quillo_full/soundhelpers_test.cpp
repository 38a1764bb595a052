#include "quillo_full/soundhelpers.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/options/globaloptions.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/gfx/animation/audioprobe.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {
namespace {

using namespace test;

class SoundHelpersTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		audio = vorn::test::GetAudioProbe();
		audio->lines.clear();
		// The application clock, which times the sounds, runs on from where
		// an earlier test left it, a long while later: every limit that an
		// earlier test's sounds set has passed, and the first impact comes
		// well after the clock's start.
		vorn::CGlobalAppTimer* appClock = vorn::CGlobalAppTimer::GetSingleton();
		appClock->SetTime( appClock->GetTime() + 100000 );
		ClearImpactSounds();
		world = MakeWorld();
		for( int i = 0; i < 8; ++i )
		{
			bodies[ i ] = MakeBox( world, static_cast< float >( i ) * 3, 0, 1, 1 );
			SetBridge( bodies[ i ], CreateGraphicsBridge( bodies[ i ], CSpritePtr() ) );
		}
	}

	void TearDown() override
	{
		for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
		{
			delete GetBridge( body );
			body->m_userData = nullptr;
		}
		delete world;
		ClearImpactSounds();
	}

	// Waits long enough for every limit, then an impact of a pair.
	void Impact(int a, int b, float speed, unsigned int wait = 1100)
	{
		clock.Advance( wait );
		PlayImpactSound( bodies[ a ], bodies[ b ], speed );
	}

	vorn::test::CFakeTime clock{ 1000000 };
	vorn::test::CAudioProbe* audio = nullptr;
	b2PhysWorld* world = nullptr;
	b2PhysBody* bodies[ 8 ];
};

TEST_F(SoundHelpersTest, SoundEffectsGoToTheAudioTask)
{
	EXPECT_EQ( "Audio::PlayEffect( \"data/sfx/hit_003.wav\" );", MakePlaySoundLine( "data/sfx/hit_003.wav" ) );
	EXPECT_EQ( "", MakePlaySoundLine( "a\"b" ) );
	PlaySoundEffect( "data/sfx/hit_003.wav" );
	ASSERT_EQ( 1u, audio->lines.size() );
	// The audio task gets the statement without its namespace and semicolon.
	EXPECT_EQ( "PlayEffect( \"data/sfx/hit_003.wav\" )", audio->lines[ 0 ] );

	vorn::test::CLogCapture log;
	PlaySoundEffect( "x\" ); quit(); //" );
	EXPECT_EQ( 1u, audio->lines.size() );
	EXPECT_EQ( 1u, log.Lines().size() );

	EXPECT_EQ( 1, PlayUiSound( 1 ) );
	EXPECT_EQ( 2, PlayUiSound( 2 ) );
	EXPECT_EQ( 3, PlayUiSound( 3 ) );
	EXPECT_EQ( 4, PlayUiSound( 4 ) );
	ASSERT_EQ( 4u, audio->lines.size() );
	EXPECT_EQ( "PlayEffect( \"data/sfx/star_pick.wav\" )", audio->lines[ 1 ] );
	EXPECT_EQ( "PlayEffect( \"data/sfx/star_pick.wav\" )", audio->lines[ 2 ] );
	EXPECT_EQ( "PlayEffect( \"data/sfx/menu_click.wav\" )", audio->lines[ 3 ] );
}

struct SpeedCase
{
	float speed;
	int lowest;    // the lowest index that may sound, 0 for none at all
	int highest;
};

TEST_F(SoundHelpersTest, TheImpactSpeedPicksTheSound)
{
	vorn::CRandomSeed( 987654321 );
	const SpeedCase cases[] = {
		{ 0.4f, 0, 0 },
		{ 0.9f, 0, 0 },
		{ 2.7f, 0, 0 },      // below 13 * 2 / 9.5 the index stays at 1
		{ 6.0f, 2, 7 },
		{ 13.0f, 6, 7 },
		{ 200.0f, 6, 7 },
	};
	for( const SpeedCase& c : cases )
	{
		std::set< std::string > played;
		int sounds = 0;
		for( int i = 0; i < 200; ++i )
		{
			audio->lines.clear();
			Impact( i % 4, 4 + i % 4, c.speed );
			if( audio->lines.empty() )
				continue;
			++sounds;
			played.insert( audio->lines[ 0 ] );
		}
		if( c.lowest == 0 )
		{
			EXPECT_EQ( 0, sounds ) << c.speed;
			continue;
		}
		EXPECT_GT( sounds, 0 ) << c.speed;
		for( const std::string& line : played )
		{
			const int index = line[ line.find( "hit_0" ) + 6 ] - '0';
			EXPECT_GE( index, c.lowest ) << line;
			EXPECT_LE( index, c.highest ) << line;
			EXPECT_NE( std::string::npos, line.find( "data/sfx/hit_00" ) ) << line;
		}
	}
	// At 13 both loud sounds come up.
	std::set< std::string > loud;
	for( int i = 0; i < 100; ++i )
	{
		audio->lines.clear();
		Impact( 0, 1, 13 );
		if( !audio->lines.empty() )
			loud.insert( audio->lines[ 0 ] );
	}
	EXPECT_EQ( 2u, loud.size() );
}

TEST_F(SoundHelpersTest, APairSoundsAtMostOncePerTenthOfASecond)
{
	Impact( 0, 1, 20 );
	ASSERT_EQ( 1u, audio->lines.size() );
	Impact( 1, 0, 20, 80 );
	EXPECT_EQ( 1u, audio->lines.size() );
	// The refused impact renewed the pair's time: 80 ms after it is too early.
	Impact( 0, 1, 20, 80 );
	EXPECT_EQ( 1u, audio->lines.size() );
	Impact( 0, 1, 20, 150 );
	EXPECT_EQ( 2u, audio->lines.size() );
	// Another pair is not held back by it, only by the 10 ms between sounds.
	Impact( 2, 3, 20, 5 );
	EXPECT_EQ( 2u, audio->lines.size() );
	Impact( 4, 5, 20, 10 );
	EXPECT_EQ( 3u, audio->lines.size() );
	EXPECT_EQ( 3, GetImpactSoundPairCount() );
	ClearImpactSounds();
	EXPECT_EQ( 0, GetImpactSoundPairCount() );
}

TEST_F(SoundHelpersTest, ABurstSlowsTheSoundsDown)
{
	// 21 sounds within a second, from ever new pairs 20 ms apart.
	clock.Advance( 5000 );
	int pair = 0;
	auto next = [ & ]( unsigned int wait )
	{
		++pair;
		Impact( pair % 8, ( pair / 8 ) % 8 == pair % 8 ? ( pair + 1 ) % 8 : ( pair / 8 ) % 8, 20, wait );
	};
	ClearImpactSounds();
	int played = 0;
	for( int i = 0; i < 21; ++i )
	{
		ClearImpactSounds();   // no pair limit in the way
		const size_t before = audio->lines.size();
		next( 20 );
		played += audio->lines.size() > before ? 1 : 0;
	}
	EXPECT_EQ( 21, played );
	// Burst mode: 20 ms apart is too soon now, 60 ms is not.
	ClearImpactSounds();
	size_t before = audio->lines.size();
	next( 20 );
	EXPECT_EQ( before, audio->lines.size() );
	ClearImpactSounds();
	next( 60 );
	EXPECT_EQ( before + 1, audio->lines.size() );
	// A sound more than a second after the burst began ends it.
	ClearImpactSounds();
	next( 1000 );
	ClearImpactSounds();
	before = audio->lines.size();
	next( 20 );
	EXPECT_EQ( before + 1, audio->lines.size() );
}

TEST_F(SoundHelpersTest, RopePiecesAndBodiesWithoutBridgesAreSilent)
{
	GetBridge( bodies[ 1 ] )->SetNextRopeBody( bodies[ 2 ] );
	Impact( 0, 1, 20 );
	b2PhysBody* bare = MakeBox( world, 40, 0, 1, 1 );
	Impact( 0, 0, 20 );
	clock.Advance( 1100 );
	PlayImpactSound( bodies[ 0 ], bare, 20 );
	PlayImpactSound( nullptr, bodies[ 0 ], 20 );
	EXPECT_EQ( 1u, audio->lines.size() );   // only the pair of body 0 with itself
}

TEST_F(SoundHelpersTest, GameplayVariablesByName)
{
	GameplayOptions().rocketImpactThreshold = 7.5f;
	EXPECT_FLOAT_EQ( 7.5f, vorn::CAnyContainerCast< float >( GetGameplayVariable( "rocketImpactThreshold" ) ) );
	EXPECT_EQ( 0, vorn::CAnyContainerCast< int >( GetGameplayVariable( "ropeDensity" ) ) );
	GameplayOptions() = COptionsGameplay();
}

} // namespace
} // namespace quillo
