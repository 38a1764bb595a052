/*
 * Keeps the values of a console call and converts them between text and number on demand. Both
 * directions go through the two free functions, so text and number values share one format. The
 * list holds raw pointers to heap values: the Add methods allocate them, PopFront and Clear delete
 * them. Copying rebuilds each value by its type, so two lists never share a pointer.
 */
#include "vorn/consoleargs.h"

#include "vorn/varref.h"

namespace vorn {

std::string NumberToConsoleText( double number )
{
	return impl::WriteText( number );
}

bool ConsoleTextToNumber( const std::string& text, double& number )
{
	return impl::CTextReader< double >::Read( text, number );
}

//.............................................................................

double CVariableString::GetNumber() const
{
	double number = 0;
	ConsoleTextToNumber( myValue, number );
	return number;
}

void CVariableString::SetNumber( double number )
{
	myValue = NumberToConsoleText( number );
}

std::string CVariableNumber::GetString() const
{
	return NumberToConsoleText( myValue );
}

void CVariableNumber::SetString( const std::string& text )
{
	ConsoleTextToNumber( text, myValue );
}

//.............................................................................

CConsoleArgs::CConsoleArgs( const CConsoleArgs& other )
{
	for( const CVariable* value : other.myValues )
		Add( *value );
}

CConsoleArgs& CConsoleArgs::operator=( const CConsoleArgs& other )
{
	// Without this test, assigning a list to itself would delete the values before the loop copies
	// them.
	if( this != &other )
	{
		Clear();
		for( const CVariable* value : other.myValues )
			Add( *value );
	}
	return *this;
}

CConsoleArgs::~CConsoleArgs()
{
	Clear();
}

void CConsoleArgs::Clear()
{
	for( CVariable* value : myValues )
		delete value;
	myValues.clear();
}

const CVariable* CConsoleArgs::Get( int i ) const
{
	// One shared value answers for every index outside the list, so callers must not delete it.
	static const CVariable none;
	if( i < 0 || i >= Count() )
		return &none;
	return myValues[ i ];
}

void CConsoleArgs::PopFront()
{
	if( myValues.empty() )
		return;
	// Erasing drops only the pointer, so the value is deleted first; index 1 then becomes index 0.
	delete myValues.front();
	myValues.erase( myValues.begin() );
}

void CConsoleArgs::AddString( const std::string& text )
{
	myValues.push_back( new CVariableString( text ) );
}

void CConsoleArgs::AddNumber( double number )
{
	myValues.push_back( new CVariableNumber( number ) );
}

void CConsoleArgs::AddEmpty()
{
	myValues.push_back( new CVariable );
}

void CConsoleArgs::Add( const CVariable& value )
{
	switch( value.GetType() )
	{
	case CVariable::TYPE_STRING:
		AddString( value.GetString() );
		break;
	case CVariable::TYPE_NUMBER:
		AddNumber( value.GetNumber() );
		break;
	default:
		AddEmpty();
		break;
	}
}

} // end of namespace vorn
