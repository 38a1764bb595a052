/*
 * Runs one sprite button: tests the pointer against it, plays its hover and press animations,
 * emits its hover signals and moves its hover text. SetMouseOver and SetPressed act only when
 * their state changes. The hover text goes through ShowTooltip and HideTooltip, which either
 * switch the sprite in and out of its layer or add movers to the animation list shared with the
 * button's owner. The free functions at the end work out the flight's end points, going from scene
 * to display coordinates and back.
 */
#include "quillo_full/cheapwidget.h"

#include "quillo_full/numericfilter.h"
#include "quillo_full/textframe.h"
#include "quillo_full/ui/simpleanimation.h"
#include "quillo_full/ui/simpleupdatable.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/random/random.h"

namespace quillo {

using vorn::math::TruncateToInt;

namespace {

// How long a hover text takes to fly in and out; the hider runs a little
// longer than the fly-out, so the text vanishes as it arrives.
const unsigned int flyInMs = 175;
const unsigned int flyOutMs = 345;
const unsigned int hideMs = 383;

const float displayWidth = 1024.0f;
const float displayHeight = 768.0f;

// The display point at which the camera shows the scene point: the corner
// of the 1 x 1 rectangle there, truncated.
CIntPoint DisplayPointOf( const CFloatPoint& p )
{
	const float rect[ 4 ] = { p.x, p.y, 1.0f, 1.0f };
	const vorn::STransformedRect shown = CCamera::GetSingleton()->GetTransformer()->TransformRect( rect, 0.0f );
	return CIntPoint( TruncateToInt( shown.x ), TruncateToInt( shown.y ) );
}

CFloatPoint SceneOf( float x, float y )
{
	return CCamera::GetSingleton()->DisplayToScreen( CIntPoint( TruncateToInt( x ), TruncateToInt( y ) ) );
}

} // end of anonymous namespace

//.............................................................................

CCheapWidget::CCheapWidget( const CCheapSpriteHandle& sprite, CSimpleUpdatableList* animations ) :
	mySprite( sprite ),
	myValue( 0 ),
	myIsDraggable( false ),
	myTooltipMode( TOOLTIP_FLYING ),
	myIsSelected( false ),
	myAnimations( animations ),
	myIsMouseOver( false ),
	myIsPressed( false )
{
}

CCheapWidget::~CCheapWidget()
{
	// The animation list is shared and can outlive the widget. Movers left in it would go on
	// moving a text whose button is gone.
	if( myAnimations && myTooltip.Get() )
		myAnimations->StopAnimationsOf( myTooltip );
}

bool CCheapWidget::ContainsPoint( const CFloatPoint& point ) const
{
	if( mySprite.Get() == nullptr )
		return false;

	CFloatPoint p = point;
	if( !mySprite->GetUseCamera() )
	{
		// The exact forward view transform, so that the sprite is hit where
		// it is drawn however the camera is panned, zoomed or turned.
		const float rect[ 4 ] = { point.x, point.y, 0.0f, 0.0f };
		const vorn::STransformedRect shown = CCamera::GetSingleton()->GetTransformer()->TransformRect( rect, 0.0f );
		p = CFloatPoint( shown.x, shown.y );
	}

	// The box runs from the rect's corner by the scaled size, without its right and bottom edges.
	// A width of 50 at scale 1.5 gives 75, so with rect.x at 100 the hits run from 100 up to, but
	// not including, 175.
	const vorn::CRect< int > rect = mySprite->GetRect();
	const int w = TruncateToInt( rect.w * mySprite->GetScaleX() );
	const int h = TruncateToInt( rect.h * mySprite->GetScaleY() );
	return rect.x <= p.x && p.x < rect.x + w && rect.y <= p.y && p.y < rect.y + h;
}

void CCheapWidget::SetMouseOver( bool over )
{
	if( over == myIsMouseOver )
		return;
	// Stored before anything else runs, because UpdateHoverAnimation reads it and a slot may ask
	// IsMouseOver. The hover text comes after the signals, so a text that a slot has just set is
	// the one shown.
	myIsMouseOver = over;
	UpdateHoverAnimation();
	if( over )
		mySignalMouseOver.Emit( myValue );
	else
		mySignalMouseOut.Emit( myValue );

	if( myTooltip.Get() )
	{
		if( myIsMouseOver )
			ShowTooltip( myTooltip, myTooltipMode );
		else
			HideTooltip( myTooltip, myTooltipMode );
	}
}

void CCheapWidget::SetPressed( bool pressed )
{
	// The list calls this on every move during a press; without this check the animation would be
	// started again each time.
	if( pressed == myIsPressed )
		return;
	myIsPressed = pressed;
	if( mySprite.Get() )
		mySprite->PlayAnimation( pressed ? "mouse_down" : "mouse_up" );
}

void CCheapWidget::UpdateHoverAnimation()
{
	if( mySprite.Get() == nullptr )
		return;
	if( myIsSelected )
		mySprite->PlayAnimation( myIsMouseOver ? "selected_mouse_over" : "selected_mouse_out" );
	else
		mySprite->PlayAnimation( myIsMouseOver ? "mouse_over" : "mouse_out" );
}

void CCheapWidget::SetSelected( bool selected )
{
	if( selected == myIsSelected )
		return;
	myIsSelected = selected;
	UpdateHoverAnimation();
}

void CCheapWidget::SetTooltipSprite( const CCheapSpriteHandle& tooltip )
{
	myTooltip = tooltip;
	if( myTooltip.Get() == nullptr )
		return;
	if( myIsMouseOver )
		ShowTooltip( myTooltip, myTooltipMode );
	else
		HideTooltip( myTooltip, myTooltipMode );
}

void CCheapWidget::ShowTooltip( const CCheapSpriteHandle& tooltip, int mode )
{
	if( tooltip.Get() == nullptr )
		return;
	if( mode == TOOLTIP_AT_ONCE )
	{
		tooltip->SetInLayer( true );
		return;
	}
	if( mode != TOOLTIP_FLYING || myAnimations == nullptr )
		return;

	tooltip->SetInLayer( true );
	// Stopping also drops a CVisibilitySetter left by HideTooltip, which would otherwise hide the
	// text shortly after it was shown again. The result tells whether the text was still in
	// flight.
	const bool wasMoving = myAnimations->StopAnimationsOf( tooltip );

	CFloatPoint start( 0, 0 );
	CFloatPoint end( 0, 0 );
	if( mySprite.Get() )
	{
		const CFloatPoint centre = mySprite->GetCenterPos();
		start = TooltipOffscreenPoint( centre, 100.0f );
		end = TooltipRestPoint( centre, 100.0f );
	}
	// An interrupted fly-out turns back from where it is.
	if( wasMoving )
		start = tooltip->GetCenterPos();

	tooltip->SetCenterPos( TruncateToInt( start.x ), TruncateToInt( start.y ) );
	const float angle = vorn::RandomFloat( -0.75f, 0.75f );
	tooltip->SetRotation( angle );

	INumericFilter* smooth = GetNumericFilter( 1 );
	myAnimations->Add( tooltip )->Start( new animations::CMover( start, end, smooth, false ), flyInMs );
	myAnimations->Add( tooltip )->Start( new animations::CRotator( angle, vorn::RandomFloat( -0.2f, 0.2f ), smooth ), flyInMs );
}

void CCheapWidget::HideTooltip( const CCheapSpriteHandle& tooltip, int mode )
{
	if( tooltip.Get() == nullptr )
		return;
	if( mode == TOOLTIP_AT_ONCE )
	{
		tooltip->SetInLayer( false );
		return;
	}
	if( mode != TOOLTIP_FLYING || myAnimations == nullptr )
		return;

	CFloatPoint end( -10000, -10000 );
	if( mySprite.Get() )
		end = TooltipOffscreenPoint( mySprite->GetCenterPos(), 400.0f );
	// Position and angle are taken as they stand, so a fly-in cut short turns back from where it
	// is without a jump.
	const CFloatPoint start = tooltip->GetCenterPos();
	const float angle = tooltip->GetRotation();
	myAnimations->StopAnimationsOf( tooltip );

	INumericFilter* smooth = GetNumericFilter( 1 );
	myAnimations->Add( tooltip )->Start( new animations::CMover( start, end, smooth, false ), flyOutMs );
	myAnimations->Add( tooltip )->Start( new animations::CRotator( angle, angle + vorn::RandomFloat( -0.2f, 0.2f ), smooth ), flyOutMs );
	myAnimations->Add( tooltip )->Start( new animations::CVisibilitySetter( false, nullptr ), hideMs );
}

void CCheapWidget::ClearTextIfShowing( const CCheapSpriteHandle& textSprite, const std::string& text )
{
	// Compared first, so that a different text put there in the meantime stays.
	if( textSprite.Get() && textSprite->GetText() == text )
		textSprite->SetText( "" );
}

//.............................................................................

void SetWidgetTooltip( CCheapWidget* widget, const std::string& text, const std::string& spriteFile )
{
	if( widget == nullptr )
		return;
	CCheapSpriteHandle tooltip( vorn::CSpriteFactory::GetSingleton()->LoadSprite( spriteFile ) );
	if( tooltip.Get() == nullptr )
		return;
	if( tooltip->GetType() == vorn::SPRITE_TYPE_TEXT )
	{
		vorn::CTextSprite& tip = static_cast< vorn::CTextSprite& >( *tooltip.Get() );
		ShowTipText( tip, FrameOf( tip ), tip.GetY(), text );
	}
	else
		tooltip->SetText( text );
	// Layer and mode are settled before the handover, because SetTooltipSprite acts on the mode
	// straight away: under the default flying mode it would start a flight.
	tooltip->SetInLayer( false );
	widget->SetTooltipMode( CCheapWidget::TOOLTIP_AT_ONCE );
	widget->SetTooltipSprite( tooltip );
}

// Works in display pixels and converts at the end. With p shown at (700, 300) and a distance of
// 100, the right half is nearer, so the point is x = 1024 + 100 = 1124 and y = 300 - 300 = 0.
CFloatPoint TooltipOffscreenPoint( const CFloatPoint& p, float distance )
{
	const CIntPoint shown = DisplayPointOf( p );
	const float x = shown.x >= displayWidth / 2 ? displayWidth + distance : -distance;
	const float y = static_cast< float >( shown.y ) - 3.0f * distance;
	return SceneOf( x, y );
}

// The pushes are applied after the text is lifted. With p shown at (50, 80) and a distance of 100,
// y becomes -20 and is pushed to 210, below p instead of above it, while x goes from 50 to 150.
CFloatPoint TooltipRestPoint( const CFloatPoint& p, float distance )
{
	const CIntPoint shown = DisplayPointOf( p );
	float x = static_cast< float >( shown.x );
	float y = static_cast< float >( shown.y ) - distance;
	if( x < distance )
		x += distance;
	if( x > displayWidth - distance )
		x -= distance;
	if( y < distance )
		y += 2.3f * distance;
	if( y > displayHeight - distance )
		y -= 2.3f * distance;
	return SceneOf( x, y );
}

} // end of namespace quillo
