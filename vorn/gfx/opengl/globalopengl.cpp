/*
 * Converts between window pixels and the virtual screen, and draws polygon outlines directly with
 * OpenGL. ComputeLetterbox finds the area of a window to show the picture in; a transform holding
 * that area's size and offset turns pointer positions back into virtual pixels.
 * SetExternalCoordinates stores the size only, so xOffset and yOffset have to be set separately to
 * match.
 */
#include "vorn/gfx/opengl/globalopengl.h"

#include <cmath>
#include <GL/gl.h>

#include "vorn/gfx/gfx.h"
#include "vorn/log.h"

namespace vorn {

namespace {

const float fourByThree = 1.3333334f;

// The scale factor from external to internal pixels, rounded to single
// precision only after the division.
float Scale(int internalSize, int externalSize)
{
	// A zero external side gives factor 0, so every position maps to 0 and no infinity reaches the
	// casts to int.
	if( externalSize == 0 )
		return 0.0f;
	return static_cast< float >( static_cast< double >( internalSize ) / static_cast< double >( externalSize ) );
}

} // namespace

void CCoordinateTransform::SetExternalCoordinates(int width, int height)
{
	externalWidth = width;
	externalHeight = height;

	const float internalAspect = static_cast< float >( static_cast< double >( internalWidth ) / internalHeight );
	const float aspect = height != 0 ? static_cast< float >( static_cast< double >( width ) / height ) : 0.0f;
	// The size is already stored, so a mismatch only adds log lines. 1001 x 750 is 1.33467, off by
	// 0.0013, and gets reported.
	if( std::fabs( internalAspect - aspect ) < 0.0001f )
		return;

	CLog* log = CLog::GetSingleton();
	log->Error() << "Weird aspect ration, the probably doesn't run properly" << std::endl;
	log->Debug() << "SetExternalCoordinates() - new_internal_width: "
				 << static_cast< int >( static_cast< float >( internalHeight ) * aspect ) << std::endl;
}

math::CVector2< int > CCoordinateTransform::MapToInternal(const math::CVector2< int >& point) const
{
	if( externalWidth == internalWidth && externalHeight == internalHeight && xOffset == 0 && yOffset == 0 )
		return point;

	const float sx = Scale( internalWidth, externalWidth );
	const float sy = Scale( internalHeight, externalHeight );
	const float x = static_cast< float >( point.x - xOffset ) * sx;
	const float y = sy * static_cast< float >( point.y - yOffset );
	// Nothing is clamped, so a point on a bar can fall outside the virtual screen. With an area
	// 960 x 720 at xOffset 160, the point (640, 360) becomes (512, 384).
	return math::CVector2< int >( static_cast< int >( x ), static_cast< int >( y ) );
}

math::CVector2< int > CCoordinateTransform::MapMotionToInternal(const math::CVector2< int >& motion) const
{
	const float x = static_cast< float >( motion.x ) * Scale( internalWidth, externalWidth );
	const float y = Scale( internalHeight, externalHeight ) * static_cast< float >( motion.y );
	return math::CVector2< int >( static_cast< int >( x ), static_cast< int >( y ) );
}

CRect< int > ComputeLetterbox(int windowWidth, int windowHeight)
{
	const float w = static_cast< float >( windowWidth );
	const float h = static_cast< float >( windowHeight );
	float left = 0.0f, bottom = 0.0f, width = w, height = h;
	const float aspect = h != 0.0f ? w / h : 0.0f;
	// Bars go left and right of a wider window, otherwise above and below: 1280 x 720 gives width
	// 960 and left 160, 1280 x 1024 gives height 960 and bottom 32.
	if( aspect > fourByThree )
	{
		width = h * fourByThree;
		left = ( w - width ) * 0.5f;
	}
	else
	{
		height = w / fourByThree;
		bottom = ( h - height ) * 0.5f;
	}
	return CRect< int >( static_cast< int >( left ), static_cast< int >( bottom ),
						 static_cast< int >( width ), static_cast< int >( height ) );
}

void DrawPolygonOutlines(CPolygonOutlineList& outlines)
{
	if( outlines.IsEmpty() )
		return;

	glEnable( GL_BLEND );
	glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
	const ICamera* camera = Gfx::GetCamera();
	for( const CPolygonOutlineList::CPolygon& polygon : outlines.GetPolygons() )
	{
		glColor4f( polygon.color.r / 255.0f, polygon.color.g / 255.0f, polygon.color.b / 255.0f, polygon.color.a / 255.0f );
		glBegin( GL_LINE_LOOP );
		for( const math::CVector2< int >& point : polygon.points )
		{
			// The rectangle has no size because only the transformed position is used.
			const float rect[ 4 ] = { static_cast< float >( point.x ), static_cast< float >( point.y ), 0.0f, 0.0f };
			const STransformedRect shown = camera->TransformRect( rect, 0.0f );
			glVertex2f( shown.x, shown.y );
		}
		glEnd();
	}
	// Blending is off afterwards whatever it was before, and the current colour stays that of the
	// last polygon.
	glDisable( GL_BLEND );
	outlines.MarkDrawn();
}

} // end of namespace vorn
