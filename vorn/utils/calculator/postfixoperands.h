#ifndef VORN_UTILS_CALCULATOR_POSTFIXOPERANDS_H
#define VORN_UTILS_CALCULATOR_POSTFIXOPERANDS_H

#include <cmath>
#include <deque>
#include <limits>
#include <type_traits>

namespace vorn {

// One named operator or function of the postfix evaluator. It takes its
// operands from the back of the value stack and pushes its result there.
// Operators tolerate a short stack, as malformed layout formulas must not
// crash: see each Operate.
template <typename T>
class IPostfixOperand
{
public:
	virtual ~IPostfixOperand() {}
	virtual void Operate(std::deque<T>& stack) = 0;

protected:
	static T Pop(std::deque<T>& stack)
	{
		const T value = stack.back();
		stack.pop_back();
		return value;
	}

	// Takes the operands of a two-place operator: x from the top, then a.
	// False when there is nothing to work on: an empty stack, or a lone x
	// that is taken unless it pairs with 0 (loneTakesZero).
	static bool PopPair(std::deque<T>& stack, T& a, T& x, bool loneTakesZero)
	{
		if (stack.empty())
		{
			return false;
		}
		x = Pop(stack);
		if (stack.empty())
		{
			a = T(0);
			return loneTakesZero;
		}
		a = Pop(stack);
		return true;
	}
};

// a + x; a lone x counts as 0 + x.
template <typename T>
class PostfixOperandAddition : public IPostfixOperand<T>
{
public:
	void Operate(std::deque<T>& stack) override
	{
		T a = T(), x = T();
		if (this->PopPair(stack, a, x, true))
		{
			stack.push_back(static_cast<T>(a + x));
		}
	}
};

// a - x; a lone x gives -x, which makes the prefix minus of -(2 + 3) work.
template <typename T>
class PostfixOperandSubtract : public IPostfixOperand<T>
{
public:
	void Operate(std::deque<T>& stack) override
	{
		T a = T(), x = T();
		if (this->PopPair(stack, a, x, true))
		{
			stack.push_back(static_cast<T>(a - x));
		}
	}
};

// x * a; a lone x is taken and nothing is pushed.
template <typename T>
class PostfixOperandMultiply : public IPostfixOperand<T>
{
public:
	void Operate(std::deque<T>& stack) override
	{
		T a = T(), x = T();
		if (this->PopPair(stack, a, x, false))
		{
			stack.push_back(static_cast<T>(x * a));
		}
	}
};

// a / d, and 0 for a divisor of 0; a lone d is taken and nothing is pushed.
template <typename T>
class PostfixOperandDivide : public IPostfixOperand<T>
{
public:
	void Operate(std::deque<T>& stack) override
	{
		T a = T(), d = T();
		if (this->PopPair(stack, a, d, false))
		{
			stack.push_back(Divide(a, d));
		}
	}

	static T Divide(T a, T d)
	{
		if (d == T(0))
		{
			return T(0);
		}
		if constexpr (std::is_integral<T>::value)
		{
			// The one integer quotient that overflows; it wraps as the
			// hardware would, without trapping.
			if (std::is_signed<T>::value && d == T(-1) && a == std::numeric_limits<T>::min())
			{
				return a;
			}
		}
		return static_cast<T>(a / d);
	}
};

// Functions of one value; an empty stack is left alone.
template <typename T, double (*Function)(double)>
class PostfixOperandFunction : public IPostfixOperand<T>
{
public:
	void Operate(std::deque<T>& stack) override
	{
		if (stack.empty())
		{
			return;
		}
		const T x = this->Pop(stack);
		stack.push_back(static_cast<T>(Function(static_cast<double>(x))));
	}
};

namespace calculator_detail {
inline double Sine(double x) { return std::sin(x); }
inline double Cosine(double x) { return std::cos(x); }
inline double Tangent(double x) { return std::tan(x); }
inline double SquareRoot(double x) { return std::sqrt(x); }
}  // namespace calculator_detail

template <typename T>
class PostfixOperandSine : public PostfixOperandFunction<T, &calculator_detail::Sine>
{
};

template <typename T>
class PostfixOperandCosine : public PostfixOperandFunction<T, &calculator_detail::Cosine>
{
};

template <typename T>
class PostfixOperandTangent : public PostfixOperandFunction<T, &calculator_detail::Tangent>
{
};

template <typename T>
class PostfixOperandSqrt : public PostfixOperandFunction<T, &calculator_detail::SquareRoot>
{
};

// b ^ p; a lone p is taken and nothing is pushed.
template <typename T>
class PostfixOperandExponent : public IPostfixOperand<T>
{
public:
	void Operate(std::deque<T>& stack) override
	{
		T b = T(), p = T();
		if (this->PopPair(stack, b, p, false))
		{
			stack.push_back(static_cast<T>(std::pow(static_cast<double>(b), static_cast<double>(p))));
		}
	}
};

}  // namespace vorn

#endif
