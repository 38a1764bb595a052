#ifndef VORN_ASSERT_H
#define VORN_ASSERT_H

#include <memory>
#include <string>
#include <vector>

#include "vorn/log.h"
#include "vorn/varref.h"

// Tests a condition; on failure reports it with the values captured after it:
//   VORN_ASSERT( count < limit ) << VORN_ASSERT_VAR( count ) << VORN_ASSERT_VAR( limit );
// A const variable is captured read-only; any other can be changed from the
// dialog before the failing code goes on.
#define VORN_ASSERT( expression ) \
	if( expression ) { } else ::vorn::AssertFailed( #expression, __FILE__, __LINE__ )

#define VORN_ASSERT_VAR( variable ) ::vorn::CAssertCapture< std::remove_reference_t< decltype( variable ) > >( #variable, &( variable ) )

namespace vorn {

// One captured variable of the failing code.
class CAssertValue
{
public:
	CAssertValue( const std::string& typeName, const std::string& name, bool readOnly, CVarRefBase* reference );

	std::string myTypeName;
	std::string myName;
	bool myReadOnly;
	std::unique_ptr< CVarRefBase > myReference;
};

// The report of the assertion being handled.
class CAssertRecord
{
public:
	CAssertRecord();
	~CAssertRecord();

	CAssertRecord( const CAssertRecord& ) = delete;
	CAssertRecord& operator=( const CAssertRecord& ) = delete;

	// True while asserts are banned, or when this file and line were ignored.
	bool IsIgnored() const;
	void Ignore();
	void SendMail( const std::string& description );

	// Writes the text into the captured value at the index through its
	// reference and returns the value's text as it now reads; an index
	// beyond the last value changes nothing and gives "".
	std::string ChangeValue( int index, const std::string& text );

	std::string myReport;
	std::string myExpression;
	std::string myFile;
	int myLine;
	std::vector< CAssertValue* > myValues;
};

// What the developer chose when an assertion was shown.
enum EAssertAnswer
{
	ASSERT_CONTINUE,
	ASSERT_DEBUG,
	ASSERT_ABORT,
	ASSERT_IGNORE,
	ASSERT_IGNORE_ALL
};

// The text a dialog puts into its description box before the developer
// writes one.
extern const char* const AssertDescriptionText;

// Shows a failed assertion and waits for the developer's answer. It may edit
// the record's values (ChangeValue) and pass on a description (SendMail)
// while it is open.
class IAssertDialog
{
public:
	virtual ~IAssertDialog() { }
	virtual EAssertAnswer Show( CAssertRecord& record ) = 0;
};

// The dialog of a machine without a window to show it in: the report is
// already in the log, so it only lets the program continue.
class CAssertDialogHeadless : public IAssertDialog
{
public:
	EAssertAnswer Show( CAssertRecord& record ) override { return ASSERT_CONTINUE; }
};

// The dialog used from now on; null restores the headless one. The caller
// keeps ownership.
void SetAssertDialog( IAssertDialog* dialog );
IAssertDialog* GetAssertDialog();

// Shows the record unless it is ignored, and carries out the answer.
void ShowAssertDialog( CAssertRecord& record );

// Bans (or with false allows again) every assertion dialog.
void BanAllAsserts( bool ban = true );
bool AreAssertsBanned();

//.............................................................................

template< class T >
struct CAssertCapture
{
	CAssertCapture( const char* name, T* address ) : myName( name ), myAddress( address ) { }

	const char* myName;
	T* myAddress;
};

// Lives for the statement that failed; its end finishes the handling.
class CAssertStream
{
public:
	CAssertStream() { }
	~CAssertStream();

	template< class T >
	CAssertStream& operator<<( const CAssertCapture< T >& capture )
	{
		CLog::GetSingleton()->operator<<( capture.myName ) << " = " << *capture.myAddress << "\n" << "        ";
		AddValue( impl::TypeName< std::remove_const_t< T > >(), capture.myName, std::is_const< T >::value, MakeReference( capture.myName, capture.myAddress ) );
		return *this;
	}

private:
	template< class T >
	static CVarRefBase* MakeReference( const std::string& name, const T* address ) { return new CVarRefConst< T >( name, address ); }

	template< class T >
	static CVarRefBase* MakeReference( const std::string& name, T* address ) { return new CVarRef< T >( name, address ); }

	static void AddValue( const std::string& typeName, const std::string& name, bool readOnly, CVarRefBase* reference );
};

// Starts the handling of a failure: logs the report and opens the record
// that the captured values join.
CAssertStream AssertFailed( const std::string& expression, const std::string& file, int line );

} // end of namespace vorn

#endif
