#include "quillo_full/slowdrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quillo_full/brushfile.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/quillodrawingdata.h"
#include "vorn/gfx/brush/brushdrawing.h"
#include "vorn/log.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/random/random.h"

namespace quillo {

using vorn::math::CVector2;

namespace {

bool ourActive = true;
bool ourDrawSlowly = false;
unsigned int ourSlowDrawingTime = 1000;

// Every live job, in creation order while none has gone.
std::vector< CSlowDrawer* >& Jobs()
{
	static std::vector< CSlowDrawer* > jobs;
	return jobs;
}

// The job steps 25 ms apart; the speed assumes about 30 steps a second.
const unsigned int STEP_INTERVAL = 25;
const float STEPS_PER_SECOND = 30;
// Short pictures (below 1.5 s) never crawl slower than this per step.
const float MINIMUM_SHORT_SPEED = 25;
const unsigned int SHORT_TIME = 1500;
const int LONGEST_START_DELAY = 650;

} // end of anonymous namespace

CSlowDrawer::CSlowDrawer( CQuilloDrawingData* drawing, const PointList& points, const vorn::CSmartPtr< vorn::CSprite >& sprite,
	const vorn::CBrush& brush, float speed, bool dots ) :
	myStartDelay( static_cast< unsigned int >( vorn::RandomInt( 0, LONGEST_START_DELAY ) ) ),
	myDrawing( drawing ),
	myPoints( points ),
	mySprite( sprite ),
	// Single stamps begin with the first point's; lines from it.
	myNextIndex( dots ? 0 : 1 ),
	myPen( points.empty() ? CVector2< float >( 0, 0 ) : points.front() ),
	mySpeed( speed ),
	myBrush( brush ),
	myDots( dots )
{
	Jobs().push_back( this );
	SetInterval( STEP_INTERVAL );
	Restart();
}

CSlowDrawer::~CSlowDrawer()
{
	std::vector< CSlowDrawer* >& jobs = Jobs();
	std::vector< CSlowDrawer* >::iterator at = std::find( jobs.begin(), jobs.end(), this );
	if( at != jobs.end() )
	{
		*at = jobs.back();
		jobs.pop_back();
		if( jobs.empty() && vorn::CLog::HasSingleton() )
			vorn::CLog::GetSingleton()->Debug() << "CSlowDrawer - every drawing is drawn" << std::endl;
	}
}

CVector2< int > CSlowDrawer::ToSprite( const CVector2< float >& p ) const
{
	// The point on the scene is cut to a pixel as drawing at once cuts it,
	// also left of or above the screen.
	vorn::CSprite* sprite = mySprite.Get();
	return CVector2< int >( vorn::math::TruncateToInt( p.x + static_cast< float >( sprite->GetX() ) ),
		vorn::math::TruncateToInt( p.y + static_cast< float >( sprite->GetY() ) ) );
}

void CSlowDrawer::Update()
{
	if( myBrush.IsEmpty() )
	{
		// The drawing's brush could not be read; the default brush draws in
		// the drawing's colour instead.
		const vorn::CColor< unsigned char > color = myBrush.GetColor();
		LoadBrushFromFile( myBrush, DEFAULT_BRUSH_FILE );
		myBrush.SetColor( color );
	}
	if( !ourActive || myDrawing == nullptr || !mySprite.IsValid() )
		return;
	if( GetTime() <= myStartDelay )
		return;
	if( myNextIndex >= myPoints.size() )
	{
		mySprite = nullptr;
		Kill();
		return;
	}

	float budget = mySpeed;
	while( budget > 0 && myNextIndex < myPoints.size() )
	{
		const CVector2< float > target = myPoints[ myNextIndex ];
		const CVector2< float > toTarget = target - myPen;
		const float d = toTarget.Length();
		CVector2< float > pen;
		if( d > budget && !myDots )
		{
			pen = myPen + ( budget / d ) * toTarget;
			budget = 0;
		}
		else
		{
			pen = target;
			++myNextIndex;
			budget -= d;
		}
		if( myDots )
			vorn::BrushDrawPoint( ToSprite( pen ), &myBrush, mySprite.Get() );
		else
			vorn::BrushDrawLine( ToSprite( myPen ), ToSprite( pen ), &myBrush, mySprite.Get() );
		myPen = pen;
	}
}

bool CSlowDrawer::Kill()
{
	if( mySprite.IsValid() && myNextIndex < myPoints.size() )
	{
		if( myDots )
		{
			// Single stamps stay single: lines between them would draw back
			// what an eraser took out.
			for( std::size_t i = myNextIndex; i < myPoints.size(); ++i )
				vorn::BrushDrawPoint( ToSprite( myPoints[ i ] ), &myBrush, mySprite.Get() );
		}
		else
		{
			vorn::BrushDrawLine( ToSprite( myPen ), ToSprite( myPoints[ myNextIndex ] ), &myBrush, mySprite.Get() );
			for( std::size_t i = myNextIndex + 1; i < myPoints.size(); ++i )
				vorn::BrushDrawLine( ToSprite( myPoints[ i - 1 ] ), ToSprite( myPoints[ i ] ), &myBrush, mySprite.Get() );
		}
		myPen = myPoints.back();
	}
	myNextIndex = myPoints.size();
	mySprite = nullptr;
	myDrawing = nullptr;
	return vorn::CFakeThread::Kill();
}

//-----------------------------------------------------------------------------

void SetSlowDrawersActive( bool active )
{
	ourActive = active;
}

bool GetSlowDrawersActive()
{
	return ourActive;
}

void SetDrawSlowly( bool slowly, unsigned int time )
{
	ourDrawSlowly = slowly;
	ourSlowDrawingTime = time;
}

bool GetDrawSlowly()
{
	return ourDrawSlowly;
}

unsigned int GetSlowDrawingTime()
{
	return ourSlowDrawingTime;
}

void StartSlowDrawer( CQuilloDrawingData* drawing, unsigned int time, const vorn::CSmartPtr< vorn::CSprite >& sprite, const CVector2< float >& offset )
{
	if( drawing == nullptr || !sprite.IsValid() )
		return;
	const bool dots = !drawing->GetDensePoints().empty();
	// The stamps of dense points fall where drawing at once puts them.
	PointList stamps;
	if( dots )
		stamps = DenseStampPlaces( drawing->GetDensePoints(), drawing->GetBrush(), sprite->GetScaleX() );
	const PointList& source = dots ? stamps : drawing->GetPoints();
	if( source.empty() )
		return;

	const CVector2< float > origin( sprite->GetX() - offset.x, sprite->GetY() - offset.y );
	float length = 0;
	PointList points;
	points.reserve( source.size() );
	for( std::size_t i = 0; i < source.size(); ++i )
	{
		if( i > 0 )
			length += ( source[ i ] - source[ i - 1 ] ).Length();
		points.push_back( source[ i ] - origin );
	}

	float speed = vorn::RandomFloat( 1, 1.25f ) * length / ( ( time / 1000.0f ) * STEPS_PER_SECOND );
	// Written so that a speed that is not a number (no length in no time)
	// takes the minimum too; a job without speed would never finish.
	if( time < SHORT_TIME && !( speed >= MINIMUM_SHORT_SPEED ) )
		speed = MINIMUM_SHORT_SPEED;
	if( !( speed > 0 ) )
		speed = MINIMUM_SHORT_SPEED;

	new CSlowDrawer( drawing, points, sprite, drawing->GetBrush(), speed, dots );

	const Vec2i centre = drawing->GetCenter() + Vec2i( vorn::math::TruncateToInt( offset.x ), vorn::math::TruncateToInt( offset.y ) );
	sprite->SetCenterPoint( centre.x - sprite->GetX(), centre.y - sprite->GetY() );
}

void FinishAllSlowDrawers()
{
	for( CSlowDrawer* job : Jobs() )
		job->Kill();
}

void FinishSlowDrawersOf( const CQuilloDrawingData* drawing )
{
	if( drawing == nullptr )
		return;
	for( CSlowDrawer* job : Jobs() )
		if( job->GetDrawing() == drawing )
			job->Kill();
}

bool IsAnySlowDrawerRunning()
{
	return !Jobs().empty();
}

} // end of namespace quillo
