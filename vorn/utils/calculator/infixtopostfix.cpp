#include "vorn/utils/calculator/infixtopostfix.h"

#include <vector>

#include "vorn/utils/string/stringutils.h"

namespace vorn {

CInfixToPostfix::CInfixToPostfix() : m_open("("), m_close(")"), m_separator(" "), m_previousKind(TOKEN_NONE)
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

// The earliest operator or parenthesis in the text. Names are tried in the
// table's order and a later one wins only when it occurs strictly earlier.
CInfixToPostfix::Token CInfixToPostfix::FindDelimiter(const std::string& text) const
{
	Token best = {std::string(), TOKEN_NONE, std::string::npos};
	std::string::size_type bestPos = std::string::npos;

	const auto consider = [&](const std::string& name, TokenKind kind) {
		if (name.empty())
		{
			return;
		}
		const std::string::size_type pos = text.find(name);
		if (pos != std::string::npos && (bestPos == std::string::npos || pos < bestPos))
		{
			bestPos = pos;
			best.text = name;
			best.kind = kind;
			best.end = pos + name.size();
		}
	};

	for (const auto& entry : m_precedence)
	{
		consider(entry.first, TOKEN_OPERATOR);
	}
	consider(m_open, TOKEN_OPEN);
	consider(m_close, TOKEN_CLOSE);

	// Text before the delimiter (or text without one) is an operand.
	const std::string::size_type first = text.find_first_not_of(" \t");
	if (first != std::string::npos && (bestPos == std::string::npos || first < bestPos))
	{
		const std::string::size_type operandEnd = bestPos == std::string::npos ? text.size() : bestPos;
		best.text = Trim(text.substr(0, operandEnd));
		best.kind = TOKEN_OPERAND;
		best.end = operandEnd;
	}
	if (best.kind == TOKEN_NONE)
	{
		best.end = text.size();
	}
	return best;
}

CInfixToPostfix::Token CInfixToPostfix::NextToken(const std::string& text)
{
	if (text.empty())
	{
		m_previousKind = TOKEN_NONE;
		return Token{std::string(), TOKEN_NONE, 0};
	}

	Token token = FindDelimiter(text);

	// A sign after nothing, an operator or an opening parenthesis joins the
	// operand that follows it: -5, 2*-3 and (+4) are numbers, while the "-"
	// of -(2+3) and -sin(1) stays an operator.
	const bool isSign = token.kind == TOKEN_OPERATOR && (token.text == "+" || token.text == "-");
	const bool afterOperator =
		m_previousKind == TOKEN_NONE || m_previousKind == TOKEN_OPERATOR || m_previousKind == TOKEN_OPEN;
	if (isSign && afterOperator && token.end < text.size())
	{
		const Token next = NextToken(text.substr(token.end));
		if (next.kind == TOKEN_OPERAND && !next.text.empty())
		{
			// Consumed through the operand even when blanks separate it from
			// its sign ("2 * - 5"), so that both are used up exactly once.
			token.end += next.end;
			token.text += next.text;
			token.kind = TOKEN_OPERAND;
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

	std::string input = Trim(infix);
	Token token = NextToken(input);
	input.erase(0, token.end);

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

		if (input.empty())
		{
			break;
		}
		token = NextToken(input);
		input.erase(0, token.end);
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
