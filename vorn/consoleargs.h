#ifndef VORN_CONSOLEARGS_H
#define VORN_CONSOLEARGS_H

#include <string>
#include <vector>

namespace vorn {

// A value that a console call carries: none, a text or a number.
class CVariable
{
public:
	enum Type
	{
		TYPE_NONE = 0,
		TYPE_STRING = 1,
		TYPE_NUMBER = 2
	};

	virtual ~CVariable() { }

	virtual std::string GetString() const { return std::string(); }
	virtual double GetNumber() const { return 0; }
	virtual void SetString( const std::string& ) { }
	virtual void SetNumber( double ) { }
	virtual int GetType() const { return TYPE_NONE; }
	virtual bool IsType( int type ) const { return type == GetType(); }
};

class CVariableString : public CVariable
{
public:
	explicit CVariableString( const std::string& text = std::string() ) : myValue( text ) { }

	std::string GetString() const override { return myValue; }
	double GetNumber() const override;
	void SetString( const std::string& text ) override { myValue = text; }
	void SetNumber( double number ) override;
	int GetType() const override { return TYPE_STRING; }

private:
	std::string myValue;
};

class CVariableNumber : public CVariable
{
public:
	explicit CVariableNumber( double number = 0 ) : myValue( number ) { }

	std::string GetString() const override;
	double GetNumber() const override { return myValue; }
	void SetString( const std::string& text ) override;
	void SetNumber( double number ) override { myValue = number; }
	int GetType() const override { return TYPE_NUMBER; }

private:
	double myValue;
};

// Numbers as the console language writes and reads them: six significant
// digits, and a leading number read in the C locale.
std::string NumberToConsoleText( double number );
bool ConsoleTextToNumber( const std::string& text, double& number );

//.............................................................................

// The argument list of one console call. It owns its values.
class CConsoleArgs
{
public:
	CConsoleArgs() { }
	~CConsoleArgs();

	// Copies hold copies of the values, so a task may keep its start
	// parameters after the console has deleted the list it was given.
	CConsoleArgs( const CConsoleArgs& other );
	CConsoleArgs& operator=( const CConsoleArgs& other );

	int Count() const { return static_cast< int >( myValues.size() ); }

	// Commands test Count() before they read; an index beyond the list reads
	// as a value of type none instead of touching foreign memory.
	const CVariable* Get( int i ) const;
	int GetType( int i ) const { return Get( i )->GetType(); }
	bool IsType( int i, int type ) const { return Get( i )->IsType( type ); }
	double GetNumber( int i ) const { return Get( i )->GetNumber(); }
	std::string GetString( int i ) const { return Get( i )->GetString(); }

	// Does nothing on an empty list.
	void PopFront();

	void AddString( const std::string& text );
	void AddNumber( double number );
	void AddEmpty();
	void Add( const CVariable& value );

private:
	void Clear();

	std::vector< CVariable* > myValues;
};

} // end of namespace vorn

#endif
