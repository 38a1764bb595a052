/*
 * Records a stroke as two thinned point lists, a fine and a coarse one, along with its extreme
 * points and bounding rectangle. AddPoint cuts a point to whole pixels, updates the extremes and
 * rectangle, then offers it to both lists through AddThinned with tolerances from the gameplay
 * options. Clear sets limits that the first point replaces, and has to run before a path takes
 * another stroke. Serialize moves points and bounds to and from XML but leaves out the start pin,
 * which is held as a plain pointer guarded by a life watch.
 */
#include "quillo_full/mousepath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/userpin.h"
#include "quillo_full/utils/vertexserializer.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/log.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

typedef CMousePath::Vec2 Vec2;

const float LARGEST = std::numeric_limits< float >::max();
// Uses lowest() because min() is the smallest positive float and would beat negative coordinates.
const float LOWEST = std::numeric_limits< float >::lowest();

// Appends p to the copy, or lets it take the place of the last point when
// that one lay nearly on the segment from the point before it to p. With
// scaleLongSteps the tolerance shrinks a little for long steps, so that a
// fast stroke keeps its corners in the coarse copy.
void AddThinned( std::vector< Vec2 >& points, const Vec2& p, float plot, float change, bool scaleLongSteps )
{
	// The test below needs two earlier points, so the first two go in unchecked, even when they
	// are equal.
	if( points.size() < 2 )
	{
		points.push_back( p );
		return;
	}

	Vec2& last = points.back();
	const Vec2& beforeLast = points[ points.size() - 2 ];
	const float step = ( p - last ).LengthSquared();
	// Both sides are squared lengths. A point too close to the last one is dropped, and the
	// negated comparison drops a NaN step as well.
	if( !( step > plot ) )
		return;

	// With (0, 0) and (10, 0) in the list, p = (20, 0) gives 0 and merely moves the end to (20,
	// 0), while p = (10, 10) gives 50 and is appended if change is below 50, which keeps the
	// corner.
	const float off = vorn::math::DistanceSquaredToSegment( beforeLast, p, last );
	if( scaleLongSteps )
	{
		// Takes effect once the squared step passes 90 times plot. With plot 4 and step 720, f is
		// 0.5 and change is scaled by 0.95; for very long steps the factor approaches 0.9.
		const float f = plot * 90.0f / step;
		if( f < 1.0f )
			change *= ( f + 9.0f ) * 0.1f;
	}

	if( off > change )
		points.push_back( p );
	else
		last = p;
}

void WritePointList( vorn::CXmlSerializer& xml, const std::vector< Vec2 >& points, const std::string& name )
{
	xml.StartNode( name );
	std::string text;
	for( const Vec2& p : points )
		AppendPointText( text, p );
	xml.WriteChildValue( text, "PData" );
	xml.EndNode( name );
}

void ReadPointList( vorn::CXmlSerializer& xml, std::vector< Vec2 >& points, const std::string& name )
{
	vorn::CXmlNode* node = xml.GetChild( name );
	if( !node )
		return;
	vorn::CXmlSerializer list( node, vorn::CXmlSerializer::MODE_READ );
	std::string text;
	list.ReadChildValue( text, "PData" );
	PointList read;
	ReadPointText( text, read );
	// Points read are added to those already in the list, so the cap covers both together. The
	// comparison comes first because the unsigned subtraction would wrap round for a list past the
	// cap.
	const std::size_t room = points.size() < static_cast< std::size_t >( CMousePath::MAX_POINTS_READ )
		? CMousePath::MAX_POINTS_READ - points.size() : 0;
	if( read.size() > room )
	{
		vorn::CLog::GetSingleton()->Warning() << "CMousePath::Serialize() - " << name << " holds more than "
			<< CMousePath::MAX_POINTS_READ << " points, the rest is ignored" << std::endl;
		read.resize( room );
	}
	points.insert( points.end(), read.begin(), read.end() );
}

void ReadPoint( vorn::CXmlSerializer& xml, const std::string& name, Vec2& point )
{
	vorn::ReadFloatPointElement( xml, name, point.x, point.y );
	// NaN or infinity becomes 0, since a NaN would make later comparisons false. The limits set by
	// Clear are finite and pass this test.
	if( !std::isfinite( point.x ) )
		point.x = 0.0f;
	if( !std::isfinite( point.y ) )
		point.y = 0.0f;
}

} // end of anonymous namespace

CMousePath::CMousePath() :
	myStartPin( nullptr ),
	myStalePinLogged( false )
{
	Clear();
}

void CMousePath::Clear()
{
	myPoints.clear();
	mySimplifiedPoints.clear();
	// The limits start at the opposite ends, so the first point replaces them, and a path without
	// points has a minimum above its maximum.
	myLeft = Vec2( LARGEST, 0.0f );
	myRight = Vec2( LOWEST, 0.0f );
	myTop = Vec2( 0.0f, LARGEST );
	myBottom = Vec2( 0.0f, LOWEST );
	myRectMin = Vec2( LARGEST, LARGEST );
	myRectMax = Vec2( LOWEST, LOWEST );
	myCenter = Vec2( 0.0f, 0.0f );
	SetStartPin( nullptr );
}

CUserPin* CMousePath::GetStartPin() const
{
	// The watch, not the pointer, tells whether the pin still exists. A pin that is gone counts as
	// none and is logged once until SetStartPin runs again.
	if( myStartPin == nullptr || myStartPinLife.IsAlive() )
		return myStartPin;
	if( !myStalePinLogged )
	{
		myStalePinLogged = true;
		vorn::CLog::GetSingleton()->Error() << "CMousePath::GetStartPin() - the stroke's start pin isn't there anymore, the stroke starts on none" << std::endl;
	}
	return nullptr;
}

void CMousePath::SetStartPin( CUserPin* pin )
{
	myStartPin = pin;
	// The pin has to be alive here, because the watch is taken from it.
	myStartPinLife = pin ? pin->WatchLife() : CLifeWatch();
	myStalePinLogged = false;
}

void CMousePath::AddPoint( const Vec2& point )
{
	// Cut toward zero: 3.7 becomes 3 and -3.7 becomes -3.
	const Vec2 p( std::trunc( point.x ), std::trunc( point.y ) );

	// Ties: the newer point wins for the right and bottom extremes, the older
	// one for the left and top ones.
	if( p.x < myLeft.x )
		myLeft = p;
	if( p.x >= myRight.x )
		myRight = p;
	if( p.y < myTop.y )
		myTop = p;
	if( p.y >= myBottom.y )
		myBottom = p;
	// Bounds are taken before thinning, so they include points that neither list keeps.
	myRectMin.x = std::min( myRectMin.x, p.x );
	myRectMin.y = std::min( myRectMin.y, p.y );
	myRectMax.x = std::max( myRectMax.x, p.x );
	myRectMax.y = std::max( myRectMax.y, p.y );

	const COptionsGameplay& options = GameplayOptions();
	AddThinned( myPoints, p, options.highDetailPixelPlot, options.highDetailPixelChange, false );
	AddThinned( mySimplifiedPoints, p, options.lowDetailPixelPlot, options.lowDetailPixelChange, true );
}

bool CMousePath::IsEmpty() const
{
	// A file can fill just one of the lists, and such a path counts as empty.
	return myPoints.empty() || mySimplifiedPoints.empty();
}

void CMousePath::Reverse()
{
	std::reverse( myPoints.begin(), myPoints.end() );
	std::reverse( mySimplifiedPoints.begin(), mySimplifiedPoints.end() );
}

void CMousePath::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsReading() )
	{
		ReadPoint( xml, "RectMin", myRectMin );
		ReadPoint( xml, "RectMax", myRectMax );
		ReadPoint( xml, "PLeft", myLeft );
		ReadPoint( xml, "PRight", myRight );
		ReadPoint( xml, "PTop", myTop );
		ReadPoint( xml, "PBottom", myBottom );
		// Both lists have to be read before the rectangle is checked, because the fallback is
		// built from them.
		ReadPointList( xml, myPoints, "PathPoints" );
		ReadPointList( xml, mySimplifiedPoints, "SimplifiedPathPoints" );
		// A file without its rectangle (or with one that holds nothing)
		// gets the one around its points: the empty one's limits would
		// pass for coordinates far off any screen.
		if( !( myRectMin.x <= myRectMax.x && myRectMin.y <= myRectMax.y ) )
		{
			myRectMin = Vec2( LARGEST, LARGEST );
			myRectMax = Vec2( LOWEST, LOWEST );
			for( const std::vector< Vec2 >* list : { &myPoints, &mySimplifiedPoints } )
			{
				for( const Vec2& p : *list )
				{
					myRectMin.x = std::min( myRectMin.x, p.x );
					myRectMin.y = std::min( myRectMin.y, p.y );
					myRectMax.x = std::max( myRectMax.x, p.x );
					myRectMax.y = std::max( myRectMax.y, p.y );
				}
			}
			// Still inverted, so neither list held a point; the rectangle shrinks to the origin
			// instead of keeping the float limits.
			if( myRectMin.x > myRectMax.x )
			{
				myRectMin = Vec2( 0.0f, 0.0f );
				myRectMax = Vec2( 0.0f, 0.0f );
			}
		}
	}
	else
	{
		// The element names have to match those of the reading branch, or a saved value is not
		// found again.
		vorn::WriteFloatPointElement( xml, "RectMin", myRectMin.x, myRectMin.y );
		vorn::WriteFloatPointElement( xml, "RectMax", myRectMax.x, myRectMax.y );
		vorn::WriteFloatPointElement( xml, "PLeft", myLeft.x, myLeft.y );
		vorn::WriteFloatPointElement( xml, "PRight", myRight.x, myRight.y );
		vorn::WriteFloatPointElement( xml, "PTop", myTop.x, myTop.y );
		vorn::WriteFloatPointElement( xml, "PBottom", myBottom.x, myBottom.y );
		WritePointList( xml, myPoints, "PathPoints" );
		WritePointList( xml, mySimplifiedPoints, "SimplifiedPathPoints" );
	}
}

} // end of namespace quillo
