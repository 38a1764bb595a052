#include "vorn/gfx/brush/brushimage.h"

#include <cmath>

#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/brush/imagebuffersampling.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/sprite.h"

namespace vorn {

namespace {

// A soft ramp, so that a brush without a file still shows something.
CImageBuffer* NewDefaultPicture()
{
	CImageBuffer* buffer = new CImageBuffer( 10, 10 );
	for( int k = 0; k < buffer->GetCount(); ++k )
		buffer->pixels[ static_cast< std::size_t >( k ) ] = static_cast< CImageBuffer::word_type >( 2 * k );
	return buffer;
}

} // end of anonymous namespace

CBrushImage::CBrushImage() :
	myX( 0 ),
	myY( 0 ),
	myWidth( 10 ),
	myHeight( 10 ),
	myCurrent( nullptr ),
	mySource( nullptr ),
	myMixer( GetColorMixer( COLOR_MIXER_QUILLO ) ),
	myColor( 0, 0, 0, 255 )
{
	SetImage( NewDefaultPicture() );
	SetColor( CColor< unsigned char >( 55, 68, 223, 0 ) );
}

CBrushImage::~CBrushImage()
{
	ReleaseBuffers();
	myMixer = nullptr;
}

void CBrushImage::ReleaseBuffers()
{
	for( CImageBuffer* turned : myTurns )
		delete turned;
	myTurns.clear();
	delete mySource;
	myCurrent = nullptr;
	mySource = nullptr;
}

void CBrushImage::SetImage(CImageBuffer* buffer)
{
	if( buffer != nullptr && buffer == mySource )
	{
		// Back to the picture as loaded; the turned copies stay for later.
		myCurrent = mySource;
		myWidth = buffer->width;
		myHeight = buffer->height;
		return;
	}
	ReleaseBuffers();
	myCurrent = buffer;
	mySource = buffer;
	// A picture without pixels counts as 0 x 0, so that it does not widen
	// the brush it belongs to.
	myWidth = buffer ? buffer->width : 0;
	myHeight = buffer ? buffer->height : 0;
}

void CBrushImage::Rotate(float angle)
{
	if( mySource == nullptr )
		return;
	// A turn of 2.8 degrees is below what a stamp of a few pixels shows.
	const double turns = std::isfinite( angle ) ? angle / ( 2.0 * M_PI ) : 0.0;
	const double whole = std::floor( turns * TURN_STEPS + 0.5 );
	const int step = static_cast< int >( whole - std::floor( whole / TURN_STEPS ) * TURN_STEPS );
	if( myTurns.empty() )
		myTurns.assign( TURN_STEPS, nullptr );
	CImageBuffer*& turned = myTurns[ static_cast< std::size_t >( step ) ];
	if( turned == nullptr )
		turned = RotateImageBuffer( *mySource, static_cast< float >( step * ( 2.0 * M_PI / TURN_STEPS ) ) );
	myCurrent = turned;
	myWidth = myCurrent->width;
	myHeight = myCurrent->height;
}

void CBrushImage::SetPosition(int x, int y)
{
	myX = x;
	myY = y;
}

void CBrushImage::SetColor(const CColor< unsigned char >& color)
{
	myColor = color;
}

void CBrushImage::Blit(CSprite* sprite)
{
	if( myCurrent == nullptr || sprite == nullptr )
		return;
	IPixel* surface = sprite->GetImageOf( sprite );
	if( surface == nullptr || surface->IsNull() )
		return;
	IBrushBlittingInterface* blitter = surface->GetBrushBlittingInterface();
	if( blitter == nullptr )
		return;
	blitter->Blit( surface, myCurrent, math::CVector2< int >( myX - sprite->GetX(), myY - sprite->GetY() ), myColor, myMixer, myColor.a );
}

} // end of namespace vorn
