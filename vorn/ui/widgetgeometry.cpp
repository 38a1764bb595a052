/*
 * Turns the x, y, w and h texts given to a widget into a rectangle and refits it when the parent
 * changes size. SetGeometry applies four plain numbers as a fixed rectangle; with one real
 * expression among them it keeps all four texts in myGeometry. OnParentResized evaluates those
 * again or, without them, follows the widget's layout mode. Evaluation replaces the rectangle
 * names with numbers as text, calculates, and truncates to int.
 */
#include "vorn/ui/widgetgeometry.h"

#include <climits>
#include <cmath>
#include <sstream>

#include "vorn/ui/widget.h"
#include "vorn/utils/calculator/calculator.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace ui {

bool IsPlainNumber(const std::string& text)
{
	const std::string::size_type first = text.find_first_not_of( " \t" );
	// Blank text counts as a number, and ReadInteger later makes it 0.
	if( first == std::string::npos )
		return true;
	const std::string::size_type last = text.find_last_not_of( " \t\r" );
	std::string trimmed = text.substr( first, last - first + 1 );
	// One leading sign is dropped, but a lone "-" stays and fails the test below.
	if( trimmed.size() > 1 && ( trimmed[ 0 ] == '+' || trimmed[ 0 ] == '-' ) )
		trimmed.erase( 0, 1 );
	return trimmed.find_first_not_of( "1234567890." ) == std::string::npos;
}

std::string ReplaceNameWithNumber(const std::string& text, const std::string& name, int number)
{
	// An empty name would match at every step without moving from forward, and the loop would not
	// end.
	if( name.empty() )
		return text;
	std::ostringstream stream;
	stream << number;
	const std::string value = stream.str();

	std::string result;
	result.reserve( text.size() );
	std::string::size_type from = 0;
	for( ;; )
	{
		const std::string::size_type at = text.find( name, from );
		if( at == std::string::npos )
			break;
		result.append( text, from, at - from );
		result += value;
		// The search goes on behind the name in the original text, so inserted digits are never
		// searched.
		from = at + name.size();
	}
	result.append( text, from, std::string::npos );
	return result;
}

namespace {

std::string ReplaceRectNames(const std::string& text, const std::string& prefix, const CRect< int >& r)
{
	std::string result = ReplaceNameWithNumber( text, prefix + ".x", r.x );
	result = ReplaceNameWithNumber( result, prefix + ".y", r.y );
	result = ReplaceNameWithNumber( result, prefix + ".w", r.w );
	return ReplaceNameWithNumber( result, prefix + ".h", r.h );
}

// Expression values and products of layout ratios, truncated and kept inside
// int.
int Truncate(double value)
{
	// NaN would slip through both comparisons below, and casting it to int is undefined.
	if( !std::isfinite( value ) )
		return 0;
	if( value >= static_cast< double >( INT_MAX ) )
		return INT_MAX;
	if( value <= static_cast< double >( INT_MIN ) )
		return INT_MIN;
	return static_cast< int >( value );
}

} // end of anonymous namespace

int EvaluateGeometryExpression(const std::string& expression, const CWidget* widget, const CWidget* parent)
{
	std::string text = expression;
	// With parent.x 100 and parent.w 400, "parent.x + parent.w - 50" becomes "100 + 400 - 50" and
	// gives 450. Without a parent its names stay in the text.
	if( parent )
		text = ReplaceRectNames( text, "parent", parent->GetRect() );
	if( widget )
		text = ReplaceRectNames( text, "this", widget->GetRect() );

	// A fresh calculator each time: the evaluator keeps values that a
	// malformed expression leaves on its stack, and they must not reach the
	// next widget's layout.
	CCalculator< double > calculator;
	return Truncate( calculator.Calculate( text ) );
}

CRect< int > CWidgetGeometry::Evaluate(const CWidget* widget, const CWidget* parent) const
{
	// All four expressions see the widget's rectangle from before the change: "this.w" in x is the
	// old width, since the caller applies the result afterwards.
	return CRect< int >(
		EvaluateGeometryExpression( x, widget, parent ),
		EvaluateGeometryExpression( y, widget, parent ),
		EvaluateGeometryExpression( w, widget, parent ),
		EvaluateGeometryExpression( h, widget, parent ) );
}

//=============================================================================

namespace {

int ReadInteger(const std::string& text)
{
	std::istringstream stream( text );
	int value = 0;
	stream >> value;
	// Reading stops at a dot, so "12.7" gives 12; blank text and numbers beyond int fail and give
	// 0.
	return stream.fail() ? 0 : value;
}

} // end of anonymous namespace

void CWidget::SetGeometry(const std::string& x, const std::string& y, const std::string& w, const std::string& h)
{
	if( IsPlainNumber( x ) && IsPlainNumber( y ) && IsPlainNumber( w ) && IsPlainNumber( h ) )
	{
		delete myGeometry;
		myGeometry = nullptr;
		SetRect( CRect< int >( ReadInteger( x ), ReadInteger( y ), ReadInteger( w ), ReadInteger( h ) ) );
		return;
	}

	if( myGeometry == nullptr )
		myGeometry = new CWidgetGeometry( x, y, w, h );
	else
		*myGeometry = CWidgetGeometry( x, y, w, h );
	SetRect( myGeometry->Evaluate( this, myParent ) );
}

// oldParentRect is the parent's rectangle before the change; the parent itself must already hold
// the new one.
void CWidget::OnParentResized(const CRect< int >& oldParentRect)
{
	if( myParent == nullptr )
		return;

	if( myGeometry )
	{
		const CRect< int > r = myGeometry->Evaluate( this, myParent );
		MoveBy( CPoint( math::SaturatingSubtract( r.x, myRect.x ), math::SaturatingSubtract( r.y, myRect.y ) ) );
		Resize( CPoint( r.w, r.h ) );
		return;
	}

	const CRect< int > parentRect = myParent->GetRect();
	// A parent that had no width or height gives nothing to scale by; the
	// child then keeps its place and size on that axis.
	const double rw = oldParentRect.w != 0 ? static_cast< double >( parentRect.w ) / oldParentRect.w : 1.0;
	const double rh = oldParentRect.h != 0 ? static_cast< double >( parentRect.h ) / oldParentRect.h : 1.0;

	switch( GetLayoutMode() )
	{
	case LAYOUT_SCALE:
	{
		const CRect< int > relative = GetRelativeRect();
		// When the parent grows from 200 to 300 wide, rw is 1.5: a child at relative x 20 with
		// width 50 goes to 30 with width 75, so it moves by 10.
		const CPoint size( Truncate( rw * myRect.w ), Truncate( rh * myRect.h ) );
		const CPoint position( Truncate( rw * relative.x ), Truncate( rh * relative.y ) );
		MoveBy( CPoint( math::SaturatingSubtract( position.x, relative.x ), math::SaturatingSubtract( position.y, relative.y ) ) );
		Resize( size );
		break;
	}
	case LAYOUT_KEEP_CENTER:
	{
		const int cx = math::SaturatingAdd( myRect.x, myRect.w / 2 );
		const int cy = math::SaturatingAdd( myRect.y, myRect.h / 2 );
		MoveBy( CPoint( Truncate( cx * rw - cx ), Truncate( cy * rh - cy ) ) );
		break;
	}
	case LAYOUT_KEEP_INSIDE:
	{
		const CRect< int > r = myParent->ClampChildRect( myRect );
		MoveBy( CPoint( math::SaturatingSubtract( r.x, myRect.x ), math::SaturatingSubtract( r.y, myRect.y ) ) );
		Resize( CPoint( r.w, r.h ) );
		break;
	}
	default:
		break;
	}
}

} // end of namespace ui
} // end of namespace vorn
