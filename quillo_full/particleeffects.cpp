/*
 * Builds the named effects out of particles with random settings. A player function draws its
 * values, asks the system whether a particle of that priority would be dropped, loads and dresses
 * a sprite only if not, and then sets the remaining rates on the particle it gets back, which may
 * be the system's dummy. Sparks skip that question and are made live by hand. Distances are pixels
 * and rates are per second, with negative y pointing up the screen; the alpha rates are matched to
 * the life times so that pictures have faded out when their particles die.
 */
#include "quillo_full/particleeffects.h"

#include <algorithm>

#include "quillo_full/particlesystem.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/utils/random/random.h"

namespace quillo {

namespace {

const int particleDepth = 75;

const char* const smokePictures[] = {
	"data/gfx/smoke_01.png", "data/gfx/smoke_02.png", "data/gfx/smoke_03.png", "data/gfx/smoke_04.png", "data/gfx/smoke_05.png",
};
const char* const sparkPictures[] = {
	"data/gfx/spark_01.png", "data/gfx/spark_02.png", "data/gfx/spark_03.png", "data/gfx/spark_04.png", "data/gfx/spark_05.png",
};
const char* const zetorPicture = "data/gfx/zetor.png";

// A fresh value of the engine's generator for every use, as the effects'
// tables are written: r in 0..1, R(a, b) in a..b, RV a vector in -1..1.
float r()
{
	return vorn::RandomFloat( 0, 1 );
}

float R(float a, float b)
{
	return vorn::RandomFloat( a, b );
}

CParticleVector RV()
{
	// Two statements fix the order of the draws; C++ leaves the order of evaluation among
	// constructor arguments open.
	const float x = R( -1, 1 );
	const float y = R( -1, 1 );
	return CParticleVector( x, y );
}

const char* SmokePicture()
{
	// The draw covers 1 to 5 and the index 0 to 4, so the bounds must follow the number of
	// pictures in the table.
	return smokePictures[ vorn::RandomInt( 1, 5 ) - 1 ];
}

const char* SparkPicture()
{
	return sparkPictures[ vorn::RandomInt( 1, 5 ) - 1 ];
}

// A particle sprite in place: depth, scale, centre and colour set before the
// particle takes it over. A negative scale keeps the picture's own size, an
// empty colour the picture's own colours.
CSpritePtr LoadParticleSprite(const char* file, float scale, const CParticleVector& centre, const float* color)
{
	CSpritePtr sprite( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
	if( !sprite.IsValid() )
		return sprite;
	sprite->SetZ( particleDepth );
	if( scale >= 0 )
		sprite->SetScale( scale, scale );
	sprite->SetCenterPos( centre );
	if( color )
		sprite->SetColor( std::vector< float >( color, color + 4 ) );
	return sprite;
}

CParticleVector Around(const CParticleVector& point, float spread)
{
	// Each offset lies within 7.5 pixels either way before the spread; a spread of 0.3 narrows
	// that to 2.25.
	const float x = ( r() - 0.5f ) * 15.0f;
	const float y = ( r() - 0.5f ) * 15.0f;
	return CParticleVector( point.x + spread * x, point.y + spread * y );
}

void PlayFire(CParticleSystem& system, const CParticleVector& point)
{
	// The draws are made whether or not the flame is dropped, so a dropped flame takes as many
	// values for its own settings as a shown one.
	const char* picture = SmokePicture();
	const CParticleVector position = Around( point, 0.3f );
	const float red = R( 0.75f, 1 );
	const float green = R( 0, 1 );
	const float color[ 4 ] = { red, green, 0, 1 };
	const float vx = ( r() - 0.5f ) * 0.6f * 120.00001f;
	const float vy = ( r() - 0.5f ) * 120.00001f;
	const float spin = R( -12, 12 );
	const int priority = vorn::RandomInt( -1, 0 );

	// Nothing changes the live count between this test and the one in AddParticle, so a sprite
	// left empty here for a dropped flame goes to the dummy. Loading is skipped for a picture
	// nobody would see.
	const CSpritePtr sprite = system.WouldDrop( priority ) ? CSpritePtr() : LoadParticleSprite( picture, 0.85f, position, color );
	CParticle& particle = system.AddParticle( sprite, 0.25f, CParticleVector( vx, vy ), spin, priority );
	// Over 0.25 s a rate of -4 takes the alpha from 1 to exactly 0.
	particle.myAlphaRate = -4.0f;
	particle.myAcceleration = CParticleVector( 0, -R( 300, 600 ) );
	particle.myDrag = 1.0f;
}

void PlaySmoke(CParticleSystem& system, const CParticleVector& point)
{
	// R(2, 7) can round to 7 itself.
	const int count = std::min( 6, static_cast< int >( R( 2, 7 ) ) );
	for( int i = 0; i < count; ++i )
	{
		const char* picture = SmokePicture();
		const float scale = R( 0.75f, 1.25f );
		const CParticleVector position = Around( point, 1.0f );
		const float grey = R( 0, 0.25f );
		const float color[ 4 ] = { grey, grey, grey, 1 };
		const float vx = ( r() - 0.5f ) * 0.6f * 400.0f;
		const float vy = ( r() - 0.5f ) * 400.0f;
		// Between 0.75 and 1.25 s. The alpha rate below follows from it: 1.25 s gives -0.8 per
		// second, which reaches 0 at the end of life.
		const float lifeTime = ( r() - 0.5f ) * 0.5f + 1.0f;
		const float spin = R( -12, 12 );
		const int priority = vorn::RandomInt( -1, 0 );

		const CSpritePtr sprite = system.WouldDrop( priority ) ? CSpritePtr() : LoadParticleSprite( picture, scale, position, color );
		CParticle& particle = system.AddParticle( sprite, lifeTime, CParticleVector( vx, vy ), spin, priority );
		particle.myAlphaRate = -1.0f / lifeTime;
		particle.myAcceleration = CParticleVector( 0, -R( 300, 600 ) );
		particle.myDrag = 1.0f;
	}
}

void PlayFlame(CParticleSystem& system, const CParticleVector& point)
{
	const char* picture = SmokePicture();
	const CParticleVector position = Around( point, 0.3f );
	const float red = R( 0.75f, 1 );
	const float green = R( 0, 1 );
	const float color[ 4 ] = { red, green, 0, 1 };
	const float vx = ( r() - 0.5f ) * 0.6f * 400.0f;
	const float vy = ( r() - 0.5f ) * 400.0f;
	const float spin = R( -12, 12 );
	const int priority = vorn::RandomInt( -1, 0 );

	const CSpritePtr sprite = system.WouldDrop( priority ) ? CSpritePtr() : LoadParticleSprite( picture, 0.85f, position, color );
	CParticle& particle = system.AddParticle( sprite, 1.0f, CParticleVector( vx, vy ), spin, priority );
	// Red and green are spent after at most half a second while the alpha lasts the whole second,
	// so the flame ends as a dark puff.
	particle.myColorRates[ 0 ] = -2.0f;
	particle.myColorRates[ 1 ] = -2.0f;
	particle.myAlphaRate = -1.0f;
	particle.myDrag = 1.0f;
}

void PlaySpark(CParticleSystem& system, const CParticleVector& point)
{
	const char* picture = SparkPicture();
	const CParticleVector spread = RV();
	const CParticleVector position( point.x + 5.0f * spread.x, point.y + 5.0f * spread.y );
	const float red = R( 0.75f, 1 );
	const float green = R( 0.75f, 1 );
	const float color[ 4 ] = { red, green, 0, 1 };
	const CParticleVector direction = RV();
	// From 0.1 * 1.4 * 1500 = 210 up to 1050 pixels per second, times each component of the
	// direction, which is not of unit length.
	const float speed = R( 0.1f, 0.5f ) * 1.4f * 1500.0f;
	const float lifeTime = ( r() - 0.5f ) * 0.5f + 1.0f;
	const bool reddens = r() < 0.5f;

	// Sparks are never dropped: each makes room for itself instead.
	CParticle* particle = system.ObtainParticle( LoadParticleSprite( picture, -1.0f, position, color ) );
	// Reset keeps the priority of a pooled particle's earlier use, so it must be set here.
	particle->myPriority = 0;
	particle->myLifeTime = lifeTime;
	particle->myVelocity = CParticleVector( direction.x * speed, direction.y * speed );
	particle->mySpin = 0;
	// Green fades in every spark. When the flag is set, red fades too and the spark darkens;
	// otherwise it turns from yellow to red.
	particle->myColorRates[ 1 ] = -1.0f / lifeTime;
	particle->myColorRates[ 0 ] = reddens ? -1.0f / lifeTime : 0.0f;
	particle->myAlphaRate = -1.0f / lifeTime;
	particle->myAcceleration = CParticleVector( 0, 600 );
	particle->myDrag = 0.2f;
	particle->myOrientToVelocity = true;
	particle->myDeathAnimation = true;
	// ObtainParticle hands out a particle that is neither live nor pooled; until this call the
	// system does not update it and would not delete it.
	system.AddLive( particle );
}

void PlayExplosion(CParticleSystem& system, const CParticleVector& point)
{
	PlaySmoke( system, point );
	for( int i = 0; i < 15; ++i )
		PlayFlame( system, point );
	for( int i = 0; i < 25; ++i )
		PlaySpark( system, point );
}

void PlayZetor(CParticleSystem& system, const CParticleVector& point)
{
	const float scale = R( 0.15f, 0.5f );
	const float x = ( r() - 0.5f ) * 5.0f;
	const float y = ( r() - 0.5f ) * 5.0f;
	const CParticleVector position( point.x + x, point.y + y );
	const float vx = ( r() - 0.75f ) * 40.0f;
	const float vy = -r() * 0.5f * 40.0f;
	const float lifeTime = r() + 1.0f;
	const int priority = vorn::RandomInt( -1, 0 );

	const CSpritePtr sprite = system.WouldDrop( priority ) ? CSpritePtr() : LoadParticleSprite( zetorPicture, scale, position, nullptr );
	CParticle& particle = system.AddParticle( sprite, lifeTime, CParticleVector( vx, vy ), 0, priority );
	particle.myScaleVelocity = CParticleVector( 5, 5 );
	particle.myAlphaRate = -1.0f / lifeTime;
	particle.myAcceleration = CParticleVector( 0, -R( 150, 300 ) );
	particle.myDrag = 1.0f;
}

} // end of anonymous namespace

bool IsParticleEffectName(const std::string& name)
{
	// PlayParticleEffect takes a listed name that it does not compare itself for the last effect,
	// so a new name needs a branch there too.
	return name == "smoke" || name == "fire" || name == "explosion" || name == "zetor";
}

void PreloadParticlePictures()
{
	// Once per back end: a new one starts without the pictures.
	static vorn::CGfxFactory* preloadedFor = nullptr;
	vorn::CGfxFactory* factory = vorn::Gfx::GetGfxFactory();
	// Without a factory nothing is remembered, so the next effect tries again.
	if( factory == nullptr || factory == preloadedFor )
		return;
	preloadedFor = factory;
	for( const char* picture : smokePictures )
		vorn::Gfx::PreloadImage( picture );
	for( const char* picture : sparkPictures )
		vorn::Gfx::PreloadImage( picture );
	vorn::Gfx::PreloadImage( zetorPicture );
}

void PlayParticleEffect(CParticleSystem& system, const CParticleVector& point, const std::string& name)
{
	if( !IsParticleEffectName( name ) )
		return;
	PreloadParticlePictures();
	if( name == "smoke" )
		PlaySmoke( system, point );
	else if( name == "fire" )
		PlayFire( system, point );
	else if( name == "explosion" )
		PlayExplosion( system, point );
	else
		PlayZetor( system, point );
}

} // end of namespace quillo
