#include "quillo_full/blackfader.h"

#include <algorithm>

#include "vorn/gfx/gfx.h"
#include "vorn/gfx/spritefactory.h"

namespace quillo {

namespace {

IFaderCursor* ourCursor = nullptr;
CBlackFaderUpdator* ourJob = nullptr;

// The fader shows two of its pictures; eight are preloaded, so that a
// longer sequence can be dropped in without a change here.
const int SHOWN_FRAMES = 2;
const int PRELOADED_FRAMES = 8;
const int BRUSH_PICTURES = 6;

// Below this progress the display counts as dark enough to hide the cursor.
const float CURSOR_PROGRESS = 0.35f;
const float ALPHA_PER_PROGRESS = 280;
// The job outlives the fade by this much, so that a fade to black followed
// by a fade from black keeps the picture in between.
const unsigned int JOB_AFTERLIFE = 250;
const unsigned int STEP_INTERVAL = 8;

// One pixel beyond every edge of the 1024 x 768 display, in front of
// everything.
const int PICTURE_X = -1;
const int PICTURE_Y = -1;
const int PICTURE_W = 1026;
const int PICTURE_H = 770;
const int PICTURE_Z = -55;

std::string FaderPicture( int index )
{
	return "data/gfx/title_fader_0" + std::to_string( index ) + ".png";
}

} // end of anonymous namespace

void SetFaderCursor( IFaderCursor* cursor )
{
	ourCursor = cursor;
}

IFaderCursor* GetFaderCursor()
{
	return ourCursor;
}

//-----------------------------------------------------------------------------

CBlackFader::CBlackFader() :
	myMode( MODE_IDLE ),
	myFrame( -1 ),
	myDuration( 0 )
{
}

void CBlackFader::StartFadeToBlack( unsigned int ms )
{
	Start( MODE_TO_BLACK, ms );
}

void CBlackFader::StartFadeFromBlack( unsigned int ms )
{
	Start( MODE_FROM_BLACK, ms );
}

void CBlackFader::Start( int mode, unsigned int ms )
{
	myDuration = ms;
	myMode = mode;
	myTimer.Reset();
	myFrame = -1;
	if( myFrames.empty() )
		for( int i = 0; i < SHOWN_FRAMES; ++i )
			myFrames.push_back( FaderPicture( i ) );
	Step();
}

float CBlackFader::GetProgress() const
{
	if( myMode == MODE_IDLE )
		return 1;
	const unsigned int elapsed = myTimer.GetTime();
	const float t = ( myDuration == 0 || elapsed >= myDuration ) ? 1.0f : static_cast< float >( elapsed ) / static_cast< float >( myDuration );
	return myMode == MODE_FROM_BLACK ? t : 1 - t;
}

void CBlackFader::Step()
{
	if( myMode == MODE_IDLE )
		return;

	const float p = GetProgress();
	if( ourCursor != nullptr )
	{
		if( myMode == MODE_TO_BLACK && p < CURSOR_PROGRESS && !ourCursor->IsHidden() )
			ourCursor->Hide();
		else if( myMode == MODE_FROM_BLACK && p > CURSOR_PROGRESS && ourCursor->IsHidden() )
			ourCursor->Show();
	}

	if( myMode == MODE_FROM_BLACK && p >= 1 )
	{
		mySprite = nullptr;
		myMode = MODE_IDLE;
		return;
	}
	if( myMode == MODE_TO_BLACK && p <= 0 )
	{
		// The display stays black until the job ends or a fade from black
		// begins.
		myMode = MODE_IDLE;
		return;
	}

	const int count = static_cast< int >( myFrames.size() );
	const int frame = std::clamp( static_cast< int >( p * count ), 0, count - 1 );
	if( !mySprite.IsValid() || frame != myFrame )
		ShowFrame( frame );

	const int alpha = std::clamp( static_cast< int >( ( 1 - p ) * ALPHA_PER_PROGRESS ), 0, 255 );
	if( mySprite.IsValid() )
		mySprite->SetAlpha( alpha );
}

void CBlackFader::ShowFrame( int frame )
{
	myFrame = frame;
	mySprite = vorn::CSpriteFactory::GetSingleton()->LoadSprite( myFrames[ static_cast< std::size_t >( frame ) ] );
	if( !mySprite.IsValid() )
		return;
	mySprite->Resize( PICTURE_W, PICTURE_H );
	mySprite->MoveTo( PICTURE_X, PICTURE_Y );
	mySprite->SetZ( PICTURE_Z );
	mySprite->SetUseCamera( false );
}

//-----------------------------------------------------------------------------

CBlackFaderUpdator::CBlackFaderUpdator( unsigned int endTime ) :
	myFader( new CBlackFader ),
	myEndTime( endTime )
{
	SetInterval( STEP_INTERVAL );
	Restart();
	ourJob = this;
}

CBlackFaderUpdator::~CBlackFaderUpdator()
{
	myFader->Step();
	if( ourJob == this )
		ourJob = nullptr;
	delete myFader;
}

void CBlackFaderUpdator::Update()
{
	myFader->Step();
	if( GetTime() >= myEndTime )
	{
		Kill();
		// A fade asked for from now on needs a job that is not ending.
		if( ourJob == this )
			ourJob = nullptr;
	}
}

CBlackFaderUpdator* GetBlackFaderJob()
{
	return ourJob;
}

namespace {

CBlackFader* FaderFor( unsigned int ms )
{
	if( ourJob != nullptr && !ourJob->IsDead() )
		ourJob->SetEndTime( ourJob->GetTime() + ms + JOB_AFTERLIFE );
	else
		new CBlackFaderUpdator( ms + JOB_AFTERLIFE );
	return ourJob->GetFader();
}

} // end of anonymous namespace

void FadeToBlack( unsigned int ms )
{
	FaderFor( ms )->StartFadeToBlack( ms );
}

void FadeFromBlack( unsigned int ms )
{
	FaderFor( ms )->StartFadeFromBlack( ms );
}

void PreloadFaderImages()
{
	for( int i = 0; i < PRELOADED_FRAMES; ++i )
		vorn::Gfx::PreloadImage( FaderPicture( i ) );
	for( int j = 1; j <= BRUSH_PICTURES; ++j )
		vorn::Gfx::PreloadImage( "data/gfx/quillo_brush_0" + std::to_string( j ) + ".png" );
}

void UnloadFaderImages()
{
	// A fade still running (the menu fades as it quits) holds its picture.
	delete GetBlackFaderJob();
	for( int i = 0; i < PRELOADED_FRAMES; ++i )
		vorn::Gfx::UnloadImage( FaderPicture( i ) );
	for( int j = 1; j <= BRUSH_PICTURES; ++j )
		vorn::Gfx::UnloadImage( "data/gfx/quillo_brush_0" + std::to_string( j ) + ".png" );
}

} // end of namespace quillo
