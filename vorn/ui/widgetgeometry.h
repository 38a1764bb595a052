#ifndef VORN_UI_WIDGETGEOMETRY_H
#define VORN_UI_WIDGETGEOMETRY_H

#include <string>

#include "vorn/gfx/rect.h"

namespace vorn {
namespace ui {

class CWidget;

// A widget's rectangle as four expressions over its parent's and its own
// rectangle ("parent.x + parent.w - 50"), evaluated again whenever the
// parent changes size.
class CWidgetGeometry
{
public:
	CWidgetGeometry(const std::string& x_, const std::string& y_, const std::string& w_, const std::string& h_) :
		x( x_ ), y( y_ ), w( w_ ), h( h_ )
	{
	}

	CRect< int > Evaluate(const CWidget* widget, const CWidget* parent) const;

	std::string x;
	std::string y;
	std::string w;
	std::string h;
};

// Digits and dots after an optional sign; an empty text counts as a number.
bool IsPlainNumber(const std::string& text);
// Every occurrence of name, left to right, becomes the decimal number.
std::string ReplaceNameWithNumber(const std::string& text, const std::string& name, int number);
// "parent.*" and "this.*" replaced, calculated and truncated toward zero.
// Results that are not finite give 0, results beyond int are clamped.
int EvaluateGeometryExpression(const std::string& expression, const CWidget* widget, const CWidget* parent);

} // end of namespace ui
} // end of namespace vorn

#endif
