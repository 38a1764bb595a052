#ifndef VORN_UTILS_CALCULATOR_INFIXTOPOSTFIX_H
#define VORN_UTILS_CALCULATOR_INFIXTOPOSTFIX_H

#include <map>
#include <string>

namespace vorn {

// Turns infix text into postfix text (tokens separated by single blanks) with
// an operator-precedence stack. Every operator is left-associative, so
// "2 ^ 3 ^ 2" is (2 ^ 3) ^ 2. Operator names are found anywhere in the text,
// also inside longer names.
class CInfixToPostfix
{
public:
	enum TokenKind
	{
		TOKEN_NONE = 0,
		TOKEN_OPERATOR = 1,
		TOKEN_OPEN = 3,
		TOKEN_CLOSE = 4,
		TOKEN_OPERAND = 5
	};

	CInfixToPostfix();

	// A name already present keeps its first precedence.
	void AddOperator(const std::string& name, int precedence);

	// "" for an empty or blank input.
	std::string Convert(std::string infix);

private:
	struct Token
	{
		std::string text;
		TokenKind kind;
		// Where in the text the token ends, sign and blanks included.
		std::string::size_type end;
	};

	Token NextToken(const std::string& text, std::string::size_type from);
	Token FindDelimiter(const std::string& text, std::string::size_type from) const;
	bool IsOperator(const std::string& name) const;
	int GetPrecedence(const std::string& name) const;

	std::map<std::string, int> m_precedence;
	const std::string m_open;
	const std::string m_close;
	const std::string m_separator;
	TokenKind m_previousKind;
	// Signs that end before this position belong to a run already found not
	// to end in an operand; they stand alone without walking it again.
	std::string::size_type m_signsStandAloneBefore;
};

}  // namespace vorn

#endif
