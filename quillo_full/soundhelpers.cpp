/*
 * Turns sounds into console commands and decides which body impacts are heard. PlayImpactSound
 * filters an impact by speed, body, the pair's last contact, chance and the global gap, then picks
 * a file by speed for PlaySoundEffect. The times and counts behind the filters live in one static
 * state shared by all calls.
 */
#include "quillo_full/soundhelpers.h"

#include <cstdio>
#include <functional>
#include <map>
#include <utility>

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/options/globaloptions.h"
#include "vorn/consolequote.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

namespace {

// The rate limits of the impact sounds, kept for the whole program.
struct CImpactSoundState
{
	std::map< std::pair< b2PhysBody*, b2PhysBody* >, unsigned int > pairTimes;
	unsigned int lastSoundTime = 0;
	unsigned int burstStartTime = 0;
	int burstCount = 0;
	bool burstMode = false;
};

CImpactSoundState& ImpactSounds()
{
	static CImpactSoundState state;
	return state;
}

std::pair< b2PhysBody*, b2PhysBody* > PairKey(b2PhysBody* a, b2PhysBody* b)
{
	// std::greater gives pointers a total order, so (a, b) and (b, a) share one entry.
	return std::greater< b2PhysBody* >()( a, b ) ? std::make_pair( a, b ) : std::make_pair( b, a );
}

bool IsSilentBody(const b2PhysBody* body)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	// Rope pieces knock against each other all the time.
	return bridge == nullptr || bridge->HasRopeNeighbour();
}

} // end of anonymous namespace

std::string MakePlaySoundLine(const std::string& file)
{
	const std::string quoted = vorn::QuoteConsoleArgument( file, "PlaySoundEffect" );
	return quoted.empty() ? std::string() : "Audio::PlayEffect( " + quoted + " );";
}

void PlaySoundEffect(const std::string& file)
{
	const std::string line = MakePlaySoundLine( file );
	if( !line.empty() )
		ExecuteConsoleCommand( line );
}

int PlayUiSound(int code)
{
	if( code == 1 || code == 2 )
		PlaySoundEffect( "data/sfx/star_pick.wav" );
	else if( code == 3 )
		PlaySoundEffect( "data/sfx/menu_click.wav" );
	return code;
}

void PlayImpactSound(b2PhysBody* a, b2PhysBody* b, float speed)
{
	// Written as a negated >= so that a NaN speed is turned away too.
	if( !( speed >= 0.5f ) || IsSilentBody( a ) || IsSilentBody( b ) )
		return;
	if( speed <= 1.0f )
		return;

	CImpactSoundState& state = ImpactSounds();
	const unsigned int now = vorn::CGlobalAppTimer::GetSingleton()->GetTime();

	// Every impact that gets this far renews its pair's time, whether it
	// sounds or not.
	unsigned int& pairTime = state.pairTimes[ PairKey( a, b ) ];
	// A new pair starts at 0. Since the time is renewed even for silent hits, bodies that touch
	// every 60 ms stay quiet until they have been apart for more than 100 ms.
	const unsigned int previous = pairTime;
	pairTime = now;
	if( now - previous <= 100 )
		return;

	if( speed < 2.0f && vorn::RandomFloat( 0, 1 ) < 0.5f )
		return;

	const unsigned int sinceLast = now - state.lastSoundTime;
	if( sinceLast < 10 || ( state.burstMode && sinceLast < 50 ) )
		return;

	state.lastSoundTime = now;
	// A window opens with the first sound more than a second after the last window began; the 21st
	// sound in it sets burst mode, which holds until the next window.
	if( now - state.burstStartTime > 1000 )
	{
		state.burstStartTime = now;
		state.burstMode = false;
		state.burstCount = 1;
	}
	else
	{
		++state.burstCount;
	}
	if( state.burstCount > 20 )
		state.burstMode = true;

	const float s = speed / 13.0f;
	// At speed 6.5, s is 0.5 and the sum lies between 2.5 and 4.75, so the index is 2, 3 or 4; at
	// 13 it is 6 to 9, capped at 7.
	int index = vorn::math::TruncateToInt( 7.0f * s + vorn::RandomFloat( -1.0f, 2.5f * s ) );
	if( index < 1 )
		index = 1;
	if( index > 7 )
		index = 7;
	// Index 1 is a sound of silence: it still counted above.
	if( index == 1 )
		return;

	char file[ 32 ];
	std::snprintf( file, sizeof( file ), "data/sfx/hit_0%02d.wav", index );
	PlaySoundEffect( file );
}

void ClearImpactSounds()
{
	// Only the pairs go; the last sound time and the burst count carry over. Pairs are keyed by
	// address, so a later body at an old address would otherwise inherit its time.
	ImpactSounds().pairTimes.clear();
}

int GetImpactSoundPairCount()
{
	return static_cast< int >( ImpactSounds().pairTimes.size() );
}

vorn::CAnyContainer GetGameplayVariable(const std::string& name)
{
	if( name == "rocketImpactThreshold" )
		return vorn::CAnyContainer( GameplayOptions().rocketImpactThreshold );
	return vorn::CAnyContainer( 0 );
}

} // end of namespace quillo
