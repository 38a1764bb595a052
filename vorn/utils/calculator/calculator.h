#ifndef VORN_UTILS_CALCULATOR_CALCULATOR_H
#define VORN_UTILS_CALCULATOR_CALCULATOR_H

#include <string>

#include "vorn/utils/calculator/infixtopostfix.h"
#include "vorn/utils/calculator/postfix.h"
#include "vorn/utils/calculator/postfixoperands.h"

namespace vorn {

// Evaluates infix formulas such as "sqrt(16) + 2 ^ 3". It knows no
// variables: callers replace names like "parent.x" by numbers first, and a
// name left in the text is skipped.
template <typename T>
class CCalculator
{
public:
	CCalculator()
	{
		AddFunction("sin", &m_sine);
		AddFunction("cos", &m_cosine);
		AddFunction("tan", &m_tangent);
		AddFunction("sqrt", &m_sqrt);
		AddFunction("^", &m_exponent);
	}

	T Calculate(const std::string& infix)
	{
		if (infix.empty())
		{
			return T(0);
		}
		return m_postfix.Calculate(m_converter.Convert(infix));
	}

private:
	void AddFunction(const std::string& name, IPostfixOperand<T>* operand)
	{
		m_postfix.AddOperand(name, operand);
		m_converter.AddOperator(name, 2);
	}

	CPostfix<T> m_postfix;
	CInfixToPostfix m_converter;
	PostfixOperandSine<T> m_sine;
	PostfixOperandCosine<T> m_cosine;
	PostfixOperandTangent<T> m_tangent;
	PostfixOperandSqrt<T> m_sqrt;
	PostfixOperandExponent<T> m_exponent;
};

}  // namespace vorn

#endif
