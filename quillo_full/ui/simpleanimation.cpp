#include "quillo_full/ui/simpleanimation.h"

#include "quillo_full/numericfilter.h"

namespace quillo {
namespace animations {
namespace {

float Ease( const INumericFilter* filter, float t, bool clamp )
{
	return filter ? filter->Filter( t, clamp ) : t;
}

// The size for f, and the centre offset of the sprite before the resize:
// half its rectangle, or the centre point of a turning sprite.
CVector SizeAt( const CVector& start, const CVector& end, float f )
{
	return CVector( start.x + f * ( end.x - start.x ), start.y + f * ( end.y - start.y ) );
}

CVector CentreOffset( const vorn::CSprite& sprite )
{
	if( const vorn::CSpriteTransform* transform = sprite.GetTransform() )
		return CVector( transform->centreX, transform->centreY );
	const vorn::CRect< int > rect = sprite.GetRect();
	return CVector( rect.w * 0.5f, rect.h * 0.5f );
}

} // end of anonymous namespace

CMover::CMover( const CVector& start, const CVector& end, INumericFilter* filter, bool centreMode )
	: myStart( start )
	, myEnd( end )
	, myFilter( filter )
	, myCentreMode( centreMode )
{
}

void CMover::Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	const float f = Ease( myFilter, t, true );
	const CVector p( ( 1 - f ) * myStart.x + f * myEnd.x, ( 1 - f ) * myStart.y + f * myEnd.y );
	if( !myCentreMode )
	{
		sprite->SetCenterPos( static_cast< int >( p.x ), static_cast< int >( p.y ) );
		return;
	}
	const vorn::CRect< int > image = sprite->GetImageRect();
	const float w = image.w * sprite->GetScaleX();
	const float h = image.h * sprite->GetScaleY();
	sprite->MoveTo( static_cast< int >( p.x - w * 0.5f ), static_cast< int >( p.y - h * 0.5f ) );
}

CRotator::CRotator( float start, float end, INumericFilter* filter )
	: myStart( start )
	, myEnd( end )
	, myFilter( filter )
{
}

void CRotator::Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	const float f = Ease( myFilter, t, true );
	sprite->SetRotation( ( 1 - f ) * myStart + f * myEnd );
}

CVisibilitySetter::CVisibilitySetter( bool visible, INumericFilter* filter )
	: myVisible( visible )
	, myFilter( filter )
{
}

void CVisibilitySetter::Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	const float f = Ease( myFilter, t, true );
	if( !( f > 0.9f ) )
		return;
	// Asked again at every later step: only a change costs a redraw.
	const bool shown = sprite->GetHiddenFrom() == nullptr;
	if( shown != myVisible )
		sprite->SetInLayer( myVisible );
}

CResizer::CResizer( const CVector& start, const CVector& end, INumericFilter* filter )
	: myStart( start )
	, myEnd( end )
	, myFilter( filter )
{
}

void CResizer::Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	const float f = Ease( myFilter, t, false );
	if( f == 0.0f )
		return;
	const CVector size = SizeAt( myStart, myEnd, f );
	const int w = static_cast< int >( size.x );
	const int h = static_cast< int >( size.y );
	if( sprite->GetTransform() )
	{
		// A turning sprite keeps its turning centre where it is.
		const CVector c = CentreOffset( *sprite );
		const CVector centre( sprite->GetX() + c.x, sprite->GetY() + c.y );
		sprite->Resize( w, h );
		sprite->SetCenterPos( static_cast< int >( centre.x ), static_cast< int >( centre.y ) );
		return;
	}
	// Resize scales the image and keeps the sprite's rectangle at the
	// image's size; the drawn rectangle (rectangle x scale, from the corner)
	// is the one whose centre stays.
	const vorn::CRect< int > rect = sprite->GetRect();
	const CVector centre( sprite->GetX() + rect.w * sprite->GetScaleX() * 0.5f, sprite->GetY() + rect.h * sprite->GetScaleY() * 0.5f );
	sprite->Resize( w, h );
	sprite->MoveTo( static_cast< int >( centre.x - w * 0.5f ), static_cast< int >( centre.y - h * 0.5f ) );
}

CAlphaSetter::CAlphaSetter( int start, int end, INumericFilter* filter )
	: myStart( start )
	, myEnd( end )
	, myFilter( filter )
{
}

void CAlphaSetter::Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	const float f = Ease( myFilter, t, true );
	int alpha = static_cast< int >( ( 1 - f ) * myStart + f * myEnd );
	if( alpha < 0 )
		alpha = 0;
	else if( alpha > 255 )
		alpha = 255;
	sprite->SetAlpha( alpha );
}

CResizerWithScale::CResizerWithScale( const CVector& start, const CVector& end, INumericFilter* filter )
	: myStart( start )
	, myEnd( end )
	, myFilter( filter )
{
}

void CResizerWithScale::Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	const float f = Ease( myFilter, t, false );
	if( f == 0.0f )
		return;
	const CVector size = SizeAt( myStart, myEnd, f );
	const CVector c = CentreOffset( *sprite );
	const CVector centre( sprite->GetX() + c.x * sprite->GetScaleX(), sprite->GetY() + c.y * sprite->GetScaleY() );
	sprite->Resize( static_cast< int >( size.x ), static_cast< int >( size.y ) );
	sprite->MoveTo( static_cast< int >( centre.x - size.x * 0.5f ), static_cast< int >( centre.y - size.y * 0.5f ) );
}

} // end of namespace animations
} // end of namespace quillo
