#ifndef VORN_UTILS_CALCULATOR_POSTFIX_H
#define VORN_UTILS_CALCULATOR_POSTFIX_H

#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vorn/utils/calculator/postfixoperands.h"
#include "vorn/utils/string/stringutils.h"

namespace vorn {

// Evaluates postfix text ("1 2 3 * +") on a stack of T. Numbers are pushed,
// registered names operate on the stack, anything else is skipped.
//
// The value stack is kept between calculations: a text with more operands
// than operators leaves its lower values behind for the next one.
template <typename T>
class CPostfix
{
public:
	CPostfix() : m_separator(" ")
	{
		AddOperand("+", &m_addition);
		AddOperand("-", &m_subtract);
		AddOperand("*", &m_multiply);
		AddOperand("/", &m_divide);
	}

	// The operand is not owned. A name already present keeps its first one.
	void AddOperand(const std::string& name, IPostfixOperand<T>* operand)
	{
		m_operands.insert(std::make_pair(name, operand));
	}

	// The value left on top of the stack, or 0 when the stack is empty.
	T Calculate(const std::string& postfix)
	{
		const std::vector<std::string> pieces = Split(m_separator, postfix);
		for (const std::string& rawPiece : pieces)
		{
			const std::string piece = Trim(rawPiece);
			typename std::map<std::string, IPostfixOperand<T>*>::const_iterator operand = m_operands.find(piece);
			if (operand != m_operands.end())
			{
				operand->second->Operate(m_stack);
				continue;
			}

			T value;
			if (ReadNumber(piece, value))
			{
				m_stack.push_back(value);
			}
		}

		if (m_stack.empty())
		{
			return T(0);
		}
		const T result = m_stack.back();
		m_stack.pop_back();
		return result;
	}

	size_t GetStackSize() const { return m_stack.size(); }

private:
	// A piece of number characters only, read as far as it reads ("1.5" as an
	// int is 1). A piece that does not read at all (".", "--5") is skipped
	// like a name rather than pushing an undefined value.
	static bool ReadNumber(const std::string& piece, T& value)
	{
		if (piece.empty() || piece.find_first_not_of("0123456789.+-") != std::string::npos)
		{
			return false;
		}
		std::istringstream stream(piece);
		stream >> value;
		return !stream.fail();
	}

	std::deque<T> m_stack;
	std::map<std::string, IPostfixOperand<T>*> m_operands;
	PostfixOperandAddition<T> m_addition;
	PostfixOperandSubtract<T> m_subtract;
	PostfixOperandMultiply<T> m_multiply;
	PostfixOperandDivide<T> m_divide;
	const std::string m_separator;
};

}  // namespace vorn

#endif
