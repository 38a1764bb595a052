#include "quillo_full/strokedrawer.h"

#include "quillo_full/brushfile.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/brush/brushdrawing.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/screenlayer.h"

namespace quillo {

using vorn::CRect;
using vorn::CSmartPtr;
using vorn::CSprite;

namespace {

typedef vorn::math::CVector2< int > Vec2i;

// The canvas covers the 1024 x 768 screen with this much to spare on every
// side: canvas pixel = screen pixel + 50.
const int CANVAS_SPARE = 50;
const int CANVAS_WIDTH = 1024 + 2 * CANVAS_SPARE;
const int CANVAS_HEIGHT = 768 + 2 * CANVAS_SPARE;
// The clip rectangle starts this far around the first point and never
// reaches past the canvas's right and bottom edges.
const int CLIP_START = 100;
const int CLIP_RIGHT = 1024 + CANVAS_SPARE;
const int CLIP_BOTTOM = 768 + CANVAS_SPARE;
const int CLIP_GROWTH = 50;

} // end of anonymous namespace

class CStrokeDrawer::CStrokeDrawerImpl
{
public:
	explicit CStrokeDrawerImpl( bool useCamera ) :
		myBrushFile( DEFAULT_BRUSH_FILE ),
		mySurface( nullptr ),
		myColor( 55, 68, 223, 0 ),
		myLastPoint( 0, 0 ),
		myClip( 0, 0, 0, 0 ),
		myStroke( 0, 0, 0, 0 ),
		myStrokeBegun( false ),
		myUseCamera( useCamera ),
		myDepth( 100 ),
		myTakenDepth( 110 )
	{
		LoadBrushFromFile( myBrush, myBrushFile );

		CSprite* canvas = new CSprite;
		canvas->SetUseCamera( myUseCamera );
		canvas->SetZ( myDepth );
		canvas->SetParent( vorn::CScreenLayer::GetSingleton() );
		mySurface = vorn::Gfx::NewBuffer( CANVAS_WIDTH, CANVAS_HEIGHT );
		canvas->SetBackgroundUsage( false );
		canvas->SetImage( mySurface );
		// The surface takes the flag only once it is the sprite's image.
		canvas->SetUseCamera( myUseCamera );
		canvas->MoveTo( -CANVAS_SPARE, -CANVAS_SPARE );
		myCanvas = canvas;
	}

	void BeginStroke( int x, int y )
	{
		myLastPoint = Vec2i( x, y );
		if( myStrokeBegun )
			return;
		const Vec2i half = myBrush.GetHalfSize();
		myStroke = CRect< int >( x - half.x, y - half.y, 2 * half.x, 2 * half.y );
		myClip = CRect< int >( x - CLIP_START, y - CLIP_START, 2 * CLIP_START, 2 * CLIP_START );
		if( x + CLIP_START > CLIP_RIGHT )
			myClip.w = CLIP_RIGHT - myClip.x;
		if( y + CLIP_START > CLIP_BOTTOM )
			myClip.h = CLIP_BOTTOM - myClip.y;
		myCanvas->SetScrollRect( myClip );
		myStrokeBegun = true;
	}

	void DrawTo( int x, int y )
	{
		if( myStrokeBegun )
		{
			const Vec2i size = myBrush.GetSize();
			GrowStroke( x, size.x, myStroke.x, myStroke.w );
			GrowStroke( y, size.y, myStroke.y, myStroke.h );

			const CRect< int > clip = myClip;
			GrowClip( x, size.x, myClip.x, myClip.w );
			GrowClip( y, size.y, myClip.y, myClip.h );
			if( !( clip == myClip ) )
				myCanvas->SetScrollRect( myClip );

			vorn::BrushDrawLine( myLastPoint, Vec2i( x, y ), &myBrush, myCanvas.Get() );
		}
		myLastPoint = Vec2i( x, y );
	}

	CSmartPtr< CSprite > TakeStrokeSprite()
	{
		CSmartPtr< CSprite > taken;
		if( myStrokeBegun && myStroke.w > 0 && myStroke.h > 0 )
		{
			vorn::IPixel* surface = vorn::Gfx::NewSharedBuffer( myStroke.w, myStroke.h );
			const CRect< int > source( myStroke.x + CANVAS_SPARE, myStroke.y + CANVAS_SPARE, myStroke.w, myStroke.h );
			mySurface->BlitTo( surface, source, CRect< int >( 0, 0, myStroke.w, myStroke.h ) );
			CSprite* sprite = new CSprite;
			sprite->SetBackgroundUsage( false );
			sprite->SetImage( surface );
			sprite->MoveTo( myStroke.x, myStroke.y );
			sprite->SetZ( myTakenDepth );
			sprite->SetParent( vorn::CScreenLayer::GetSingleton() );
			taken = sprite;
		}
		myCanvas->SetScrollRect( CRect< int >( 0, 0, 1, 1 ) );
		// Every stamp of a stroke lies inside its rectangle, which grew by the
		// brush's size around each point: the rest of the canvas is blank
		// already. Without a stroke the whole canvas is cleaned.
		CRect< int > drawn( 0, 0, CANVAS_WIDTH, CANVAS_HEIGHT );
		if( myStrokeBegun )
		{
			const Vec2i size = myBrush.GetSize();
			drawn = CRect< int >( myStroke.x + CANVAS_SPARE - size.x, myStroke.y + CANVAS_SPARE - size.y, myStroke.w + 2 * size.x, myStroke.h + 2 * size.y );
		}
		mySurface->Clean( drawn );
		myStrokeBegun = false;
		return taken;
	}

	void SetColor( const Color& color )
	{
		myColor = color;
		myBrush.SetColor( color );
	}

	void SetBrushFile( const std::string& file )
	{
		if( file == myBrushFile )
			return;
		myBrushFile = file;
		// A fresh brush, so that nothing of the old brush's file stays
		// behind where the new file is silent.
		vorn::CBrush brush;
		if( LoadBrushFromFile( brush, myBrushFile ) )
		{
			brush.SetColor( myColor );
			myBrush = brush;
		}
	}

	void SetDepth( int z )
	{
		myDepth = z;
		myCanvas->SetZ( z );
	}

	vorn::CBrush myBrush;
	std::string myBrushFile;
	CSmartPtr< CSprite > myCanvas;
	vorn::IPixel* mySurface;
	Color myColor;
	Vec2i myLastPoint;
	CRect< int > myClip;
	CRect< int > myStroke;
	bool myStrokeBegun;
	bool myUseCamera;
	int myDepth;
	int myTakenDepth;

private:
	// The stroke's extent along one axis takes in the point with the brush's
	// full size around it.
	static void GrowStroke( int p, int size, int& start, int& length )
	{
		if( p + size >= start + length )
			length = p + size - start;
		if( p - size <= start )
		{
			length += start - ( p - size );
			start = p - size;
		}
	}

	// The clip grows a step toward a point that comes near its edge.
	static void GrowClip( int p, int size, int& start, int& length )
	{
		if( p + size >= start + length )
			length += CLIP_GROWTH;
		if( p - size <= start )
		{
			start -= CLIP_GROWTH;
			length += CLIP_GROWTH;
		}
	}
};

CStrokeDrawer::CStrokeDrawer( bool useCamera ) :
	myImpl( new CStrokeDrawerImpl( useCamera ) )
{
}

CStrokeDrawer::~CStrokeDrawer()
{
	delete myImpl;
}

void CStrokeDrawer::BeginStroke( int x, int y )
{
	myImpl->BeginStroke( x, y );
}

void CStrokeDrawer::DrawTo( int x, int y )
{
	myImpl->DrawTo( x, y );
}

CSmartPtr< CSprite > CStrokeDrawer::TakeStrokeSprite()
{
	return myImpl->TakeStrokeSprite();
}

void CStrokeDrawer::SetColor( const Color& color )
{
	myImpl->SetColor( color );
}

Color CStrokeDrawer::GetColor() const
{
	return myImpl->myColor;
}

void CStrokeDrawer::SetBrushFile( const std::string& file )
{
	myImpl->SetBrushFile( file );
}

const std::string& CStrokeDrawer::GetBrushFile() const
{
	return myImpl->myBrushFile;
}

void CStrokeDrawer::SetDepth( int z )
{
	myImpl->SetDepth( z );
}

void CStrokeDrawer::SetTakenSpriteDepth( int z )
{
	myImpl->myTakenDepth = z;
}

CSprite* CStrokeDrawer::GetCanvas() const
{
	return myImpl->myCanvas.Get();
}

CRect< int > CStrokeDrawer::GetClipRect() const
{
	return myImpl->myClip;
}

CRect< int > CStrokeDrawer::GetStrokeRect() const
{
	return myImpl->myStroke;
}

Vec2i CStrokeDrawer::GetLastPoint() const
{
	return myImpl->myLastPoint;
}

const vorn::CBrush& CStrokeDrawer::GetBrush() const
{
	return myImpl->myBrush;
}

} // end of namespace quillo
