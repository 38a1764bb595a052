#include "vorn/utils/calculator/infixtopostfix.h"

#include <vector>

#include "vorn/utils/string/stringutils.h"

namespace vorn {

CInfixToPostfix::CInfixToPostfix() : m_open("("), m_close(")"), m_separator(" "), m_previousKind(TOKEN_NONE), m_signsStandAloneBefore(0)
{
	AddOperator("+", 0);
	AddOperator("-", 0);
	AddOperator("/", 1);
	AddOperator("*", 1);
}

void CInfixToPostfix::AddOperator(const std::string& name, int precedence)
{
	m_precedence.insert(std::make_pair(name, precedence));
}

bool CInfixToPostfix::IsOperator(const std::string& name) const
{
	return m_precedence.find(name) != m_precedence.end();
}

int CInfixToPostfix::GetPrecedence(const std::string& name) const
{
	const std::map<std::string, int>::const_iterator it = m_precedence.find(name);
	return it == m_precedence.end() ? 0 : it->second;
}

// The earliest operator or parenthesis in the text from the given position.
// At one position the names are tried in the table's order and win over the
// parentheses. The text is walked once up to the delimiter, so a long
// formula converts in time proportional to its length.
CInfixToPostfix::Token CInfixToPostfix::FindDelimiter(const std::string& text, std::string::size_type from) const
{
	Token best = {std::string(), TOKEN_NONE, std::string::npos};
	std::string::size_type bestPos = std::string::npos;

	const auto matches = [&](const std::string& name, std::string::size_type pos) {
		return !name.empty() && text.compare(pos, name.size(), name) == 0;
	};

	for (std::string::size_type pos = from; pos < text.size() && best.kind == TOKEN_NONE; ++pos)
	{
		for (const auto& entry : m_precedence)
		{
			if (matches(entry.first, pos))
			{
				best.text = entry.first;
				best.kind = TOKEN_OPERATOR;
				break;
			}
		}
		if (best.kind == TOKEN_NONE && matches(m_open, pos))
		{
			best.text = m_open;
			best.kind = TOKEN_OPEN;
		}
		else if (best.kind == TOKEN_NONE && matches(m_close, pos))
		{
			best.text = m_close;
			best.kind = TOKEN_CLOSE;
		}
		if (best.kind != TOKEN_NONE)
		{
			bestPos = pos;
			best.end = pos + best.text.size();
		}
	}

	// Text before the delimiter (or text without one) is an operand.
	const std::string::size_type first = text.find_first_not_of(" \t", from);
	if (first != std::string::npos && (bestPos == std::string::npos || first < bestPos))
	{
		const std::string::size_type operandEnd = bestPos == std::string::npos ? text.size() : bestPos;
		best.text = Trim(text.substr(from, operandEnd - from));
		best.kind = TOKEN_OPERAND;
		best.end = operandEnd;
	}
	if (best.kind == TOKEN_NONE)
	{
		best.end = text.size();
	}
	return best;
}

CInfixToPostfix::Token CInfixToPostfix::NextToken(const std::string& text, std::string::size_type from)
{
	if (from >= text.size())
	{
		m_previousKind = TOKEN_NONE;
		return Token{std::string(), TOKEN_NONE, text.size()};
	}

	Token token = FindDelimiter(text, from);

	// A sign after nothing, an operator or an opening parenthesis joins the
	// operand that follows it: -5, 2*-3 and (+4) are numbers, while the "-"
	// of -(2+3) and -sin(1) stays an operator. A run of signs ("--5") joins
	// as a whole when it ends in an operand; otherwise the first sign stands
	// alone. The run is walked in a loop, so no text can make it recurse deep.
	const auto isSign = [](const Token& t) { return t.kind == TOKEN_OPERATOR && (t.text == "+" || t.text == "-"); };
	const bool afterOperator =
		m_previousKind == TOKEN_NONE || m_previousKind == TOKEN_OPERATOR || m_previousKind == TOKEN_OPEN;
	if (isSign(token) && afterOperator && token.end < text.size() && token.end >= m_signsStandAloneBefore)
	{
		std::string signs = token.text;
		Token next = FindDelimiter(text, token.end);
		while (isSign(next) && next.end < text.size())
		{
			signs += next.text;
			next = FindDelimiter(text, next.end);
		}
		if (next.kind == TOKEN_OPERAND && !next.text.empty())
		{
			// Consumed through the operand even when blanks separate it from
			// its sign ("2 * - 5"), so that both are used up exactly once.
			token.end = next.end;
			token.text = signs + next.text;
			token.kind = TOKEN_OPERAND;
		}
		else
		{
			m_signsStandAloneBefore = next.end;
		}
	}

	m_previousKind = token.kind;
	return token;
}

std::string CInfixToPostfix::Convert(std::string infix)
{
	std::string output;
	std::vector<std::string> stack;
	m_previousKind = TOKEN_NONE;
	m_signsStandAloneBefore = 0;

	const std::string input = Trim(infix);
	Token token = NextToken(input, 0);

	// Every token uses up at least one character, so this ends.
	while (token.kind != TOKEN_NONE)
	{
		switch (token.kind)
		{
		case TOKEN_OPERATOR:
		{
			const int precedence = GetPrecedence(token.text);
			while (!stack.empty() && stack.back() != m_open && GetPrecedence(stack.back()) >= precedence)
			{
				output += stack.back() + m_separator;
				stack.pop_back();
			}
			stack.push_back(token.text);
			break;
		}
		case TOKEN_OPEN:
			stack.push_back(token.text);
			break;
		case TOKEN_CLOSE:
			// Without a matching opening parenthesis this empties the stack.
			while (!stack.empty() && stack.back() != m_open)
			{
				output += stack.back() + m_separator;
				stack.pop_back();
			}
			if (!stack.empty())
			{
				stack.pop_back();
			}
			break;
		default:
			if (!token.text.empty())
			{
				output += token.text + m_separator;
			}
			break;
		}

		if (token.end >= input.size())
		{
			break;
		}
		token = NextToken(input, token.end);
	}

	// What is left, unmatched opening parentheses included, goes out from
	// the top down; the evaluator skips the parentheses.
	while (!stack.empty())
	{
		output += stack.back() + m_separator;
		stack.pop_back();
	}

	if (!output.empty())
	{
		output.erase(output.size() - 1);
	}
	return output;
}

}  // namespace vorn
