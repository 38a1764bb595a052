/*
 * Registers a graphics test task under the name gfxtest. Init builds a colour pattern the size of
 * the screen and loads a test sprite, Update turns that sprite a step at a time, and OnKill
 * deletes both. The destructor runs OnKill too, so OnKill must stay harmless when called twice.
 */
#include "vorn/gfx/testtaskgfx.h"

#include <cstdlib>
#include <ctime>

#include "vorn/gfx/gfx.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/sprite.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/tasks/taskfactory.h"

namespace vorn {

namespace {

CTaskRegistration< CTestTaskGfx > gfxTestRegistration( "gfxtest" );

// Behind every other sprite.
const int patternDepth = 100000;

} // namespace

void CTestTaskGfx::CRotationTest::Update()
{
	angle += 0.05f;
	if( sprite )
		sprite->SetRotation( angle );
	if( angle < 0.0f )
		angle += 6.283185f;
	// Past 7.0 a full turn of two pi radians comes off, which keeps the angle bounded: 7.02
	// becomes about 0.74.
	if( angle > 7.0f )
		angle -= 6.283185f;
}

CTestTaskGfx::CTestTaskGfx()
	: myRotationTest( nullptr )
	, myPattern( nullptr )
{
	std::srand( static_cast< unsigned int >( std::time( nullptr ) ) );
}

CTestTaskGfx::~CTestTaskGfx()
{
	OnKill();
}

CColor< unsigned char > CTestTaskGfx::PatternColor(int x, int y)
{
	// Pixel (300, 200) gets red 100, green 400 % 256 = 144, blue 44 + 72 = 116 and full alpha.
	return CColor< unsigned char >( static_cast< unsigned char >( ( x / 3 ) % 256 ), static_cast< unsigned char >( ( 2 * y ) % 256 ),
									static_cast< unsigned char >( ( ( x % 128 ) + ( y % 128 ) ) % 256 ), 255 );
}

bool CTestTaskGfx::Init(const CConsoleArgs*)
{
	myRotationTest = new CRotationTest;
	const IPixel* screen = Gfx::GetScreen();
	// Without a usable screen no pattern is made and myPattern stays null, yet Init goes on to the
	// sprite.
	if( screen && !screen->IsNull() && screen->GetHeight() >= 1 )
		ShowPattern( screen );

	myRotationTest->sprite = CSpriteFactory::GetSingleton()->LoadSprite( "data/dev/rotation_tester.xml" );
	if( myRotationTest->sprite )
	{
		myRotationTest->sprite->MoveTo( 120, 120 );
		myRotationTest->sprite->SetCenterPoint( 0, 100 );
	}
	return true;
}

void CTestTaskGfx::ShowPattern(const IPixel* screen)
{
	const int width = screen->GetWidth();
	const int height = screen->GetHeight();
	CPixelData pattern( width, height );
	for( int y = 0; y < height; ++y )
		for( int x = 0; x < width; ++x )
			pattern.Set( x, y, PatternColor( x, y ) );

	IPixel* image = Gfx::NewBuffer( width, height );
	image->SetPixelData( &pattern );
	myPattern = new CSprite( image );
	myPattern->SetZ( patternDepth );
	myPattern->SetParent( CScreenLayer::GetSingleton() );
}

void CTestTaskGfx::Update()
{
	if( myRotationTest )
		myRotationTest->Update();
}

void CTestTaskGfx::OnKill()
{
	if( myRotationTest )
	{
		// The sprite goes first, because its pointer is held by the struct deleted next.
		delete myRotationTest->sprite;
		delete myRotationTest;
		myRotationTest = nullptr;
	}
	delete myPattern;
	myPattern = nullptr;
}

} // end of namespace vorn
