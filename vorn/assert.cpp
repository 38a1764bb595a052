#include "vorn/assert.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace vorn {

const char* const AssertDescriptionText = "Write a little description on what happened and then press the mail button";

namespace {

// Process-wide state of the failure being handled. Code may fail an
// assertion before main and in exit routines, so the state is either
// constant-initialised or made on first use and never freed.
CAssertRecord* currentRecord = nullptr;
bool inProgress = false;
bool assertsBanned = false;
// Null while the headless dialog is in use.
IAssertDialog* assertDialog = nullptr;

std::vector< std::pair< std::string, int > >& IgnoreList()
{
	static std::vector< std::pair< std::string, int > >* list = new std::vector< std::pair< std::string, int > >;
	return *list;
}

IAssertDialog& HeadlessDialog()
{
	static CAssertDialogHeadless* dialog = new CAssertDialogHeadless;
	return *dialog;
}

// A breakpoint trap without a debugger would end the program, which is the
// abort button's job, not the debug button's.
bool IsDebuggerAttached()
{
	std::ifstream status( "/proc/self/status" );
	std::string line;
	while( std::getline( status, line ) )
	{
		if( line.compare( 0, 10, "TracerPid:" ) == 0 )
			return std::atoi( line.c_str() + 10 ) != 0;
	}
	return false;
}

} // end of anonymous namespace

//.............................................................................

CAssertValue::CAssertValue( const std::string& typeName, const std::string& name, bool readOnly, CVarRefBase* reference ) :
	myTypeName( typeName ),
	myName( name ),
	myReadOnly( readOnly ),
	myReference( reference )
{
}

CAssertRecord::CAssertRecord() :
	myLine( 0 )
{
}

CAssertRecord::~CAssertRecord()
{
	for( CAssertValue* value : myValues )
		delete value;
}

bool CAssertRecord::IsIgnored() const
{
	if( assertsBanned )
		return true;
	for( const auto& entry : IgnoreList() )
	{
		if( entry.first == myFile && entry.second == myLine )
			return true;
	}
	return false;
}

void CAssertRecord::Ignore()
{
	IgnoreList().push_back( std::make_pair( myFile, myLine ) );
}

void CAssertRecord::SendMail( const std::string& description )
{
}

std::string CAssertRecord::ChangeValue( int index, const std::string& text )
{
	if( index < 0 || index >= static_cast< int >( myValues.size() ) )
		return std::string();
	CVarRefBase* reference = myValues[ index ]->myReference.get();
	reference->SetFromString( text );
	return reference->ToString();
}

//.............................................................................

void SetAssertDialog( IAssertDialog* dialog )
{
	assertDialog = dialog;
}

IAssertDialog* GetAssertDialog()
{
	return assertDialog ? assertDialog : &HeadlessDialog();
}

void BanAllAsserts( bool ban )
{
	assertsBanned = ban;
}

bool AreAssertsBanned()
{
	return assertsBanned;
}

void ShowAssertDialog( CAssertRecord& record )
{
	if( record.IsIgnored() )
		return;

	switch( GetAssertDialog()->Show( record ) )
	{
	case ASSERT_DEBUG:
		if( IsDebuggerAttached() )
			std::raise( SIGTRAP );
		break;
	case ASSERT_ABORT:
		std::abort();
	case ASSERT_IGNORE:
		record.Ignore();
		break;
	case ASSERT_IGNORE_ALL:
		BanAllAsserts( true );
		break;
	case ASSERT_CONTINUE:
		break;
	}
}

//.............................................................................

CAssertStream AssertFailed( const std::string& expression, const std::string& file, int line )
{
	// A failure that starts while another is being handled joins its record.
	inProgress = true;
	if( currentRecord == nullptr )
		currentRecord = new CAssertRecord;

	std::ostringstream report;
	report << "[ERROR] Assertion failed in file: " << file << " at line: " << line << "\n\n"
		<< "Expression: '" << expression << "'" << "\n\n";

	CLog* log = CLog::GetSingleton();
	*log << report.str();
	*log << "Values: ";

	currentRecord->myFile = file;
	currentRecord->myLine = line;
	currentRecord->myExpression = expression;
	currentRecord->myReport = report.str();

	return CAssertStream();
}

void CAssertStream::AddValue( const std::string& typeName, const std::string& name, bool readOnly, CVarRefBase* reference )
{
	if( currentRecord == nullptr )
	{
		delete reference;
		return;
	}
	currentRecord->myValues.push_back( new CAssertValue( typeName, name, readOnly, reference ) );
}

CAssertStream::~CAssertStream()
{
	// Copies of the stream may end in any number; the first one finishes.
	if( !inProgress )
		return;

	if( currentRecord )
	{
		ShowAssertDialog( *currentRecord );
		delete currentRecord;
		currentRecord = nullptr;
		*CLog::GetSingleton() << "Handled" << std::endl;
	}
	inProgress = false;
}

} // end of namespace vorn
