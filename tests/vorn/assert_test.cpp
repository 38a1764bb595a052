/*
 * Tests failed assertions from the macro down to the log lines and the dialog's answer. A scripted
 * dialog stands in for the real one, counts how often it is shown and can act on the open record,
 * while a listener collects what reaches the log. The dialog, the ban on asserts and the ignored
 * places are shared by the whole process. The fixture resets the first two around a test, but
 * ignored places stay, so tests that ignore a place need file names or lines of their own.
 */
#include "vorn/assert.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorn {
namespace {

class CLineCollector : public ILogListener
{
public:
	CLineCollector() { CLog::GetSingleton()->AddListener( this ); }
	~CLineCollector() override { CLog::GetSingleton()->RemoveListener( this ); }

	void OnLine( const std::string& line, int type ) override
	{
		myLines.push_back( line );
		myTypes.push_back( type );
	}

	std::vector< std::string > myLines;
	std::vector< int > myTypes;
};

// Answers with a fixed choice and lets a test act on the open record.
class CScriptedDialog : public IAssertDialog
{
public:
	// The line is noted before the callback runs, because the callback gets the record itself and
	// may change it.
	EAssertAnswer Show( CAssertRecord& record ) override
	{
		++myShown;
		myLastLine = record.myLine;
		if( myWhileOpen )
			myWhileOpen( record );
		return myAnswer;
	}

	EAssertAnswer myAnswer = ASSERT_CONTINUE;
	std::function< void( CAssertRecord& ) > myWhileOpen;
	int myShown = 0;
	int myLastLine = 0;
};

class AssertTest : public ::testing::Test
{
protected:
	// The members exist before this body runs, and the destructor body runs before they go. The
	// global dialog pointer is therefore set and cleared while the dialog is alive.
	AssertTest() { SetAssertDialog( &myDialog ); BanAllAsserts( false ); }
	~AssertTest() override { SetAssertDialog( nullptr ); BanAllAsserts( false ); }

	CScriptedDialog myDialog;
	CLineCollector myLog;
};

TEST_F( AssertTest, ReportAndValuesGoToTheLogAsNormalLines )
{
	int count = 3;
	const std::string name = "ball";
	VORN_ASSERT( count > 5 ) << VORN_ASSERT_VAR( count ) << VORN_ASSERT_VAR( name );
	// This must stay directly below the assertion, since the line number is worked out as one less
	// than its own.
	const int line = __LINE__ - 1;

	const std::vector< std::string > expected = {
		"[ERROR] Assertion failed in file: " + std::string( __FILE__ ) + " at line: " + std::to_string( line ) + "\n",
		"\n",
		"Expression: 'count > 5'\n",
		"\n",
		"Values: count = 3\n",
		"        name = ball\n",
		"        Handled\n",
	};
	// The first value shares a line with "Values: ", and later lines are indented by eight spaces,
	// the width of that label. The closing "Handled" is written like one more value.
	EXPECT_EQ( expected, myLog.myLines );
	EXPECT_EQ( std::vector< int >( expected.size(), CLog::LINE_NORMAL ), myLog.myTypes );
	EXPECT_EQ( 1, myDialog.myShown );
}

TEST_F( AssertTest, PassingConditionDoesNothing )
{
	int count = 9;
	VORN_ASSERT( count > 5 ) << VORN_ASSERT_VAR( count );
	EXPECT_TRUE( myLog.myLines.empty() );
	EXPECT_EQ( 0, myDialog.myShown );
}

TEST_F( AssertTest, FailureWithoutValuesEndsOnTheValuesLine )
{
	VORN_ASSERT( false );
	ASSERT_EQ( 5u, myLog.myLines.size() );
	// With no values, "Handled" takes the place of the first one, so the report has five lines
	// instead of the seven that two values give.
	EXPECT_EQ( "Values: Handled\n", myLog.myLines[ 4 ] );
}

TEST_F( AssertTest, BannedAssertsStillLogButShowNothing )
{
	BanAllAsserts();
	int count = 1;
	VORN_ASSERT( count == 0 ) << VORN_ASSERT_VAR( count );
	EXPECT_EQ( 0, myDialog.myShown );
	ASSERT_FALSE( myLog.myLines.empty() );
	// The ban stops the dialog and not the report, which still runs to its closing line.
	EXPECT_EQ( "        Handled\n", myLog.myLines.back() );
}

void FailAt( const std::string& file, int line )
{
	// The returned stream is dropped at the end of this statement, which completes the failure, so
	// the dialog has answered before the function returns.
	AssertFailed( "x", file, line );
}

TEST_F( AssertTest, IgnoreSilencesOnlyThatFileAndLine )
{
	// An ignored place stays ignored for the whole process, so every run of
	// this test (a repeated run of the program) takes a file of its own.
	static int run = 0;
	const std::string game = "game" + std::to_string( ++run ) + ".cpp";
	const std::string other = "other" + std::to_string( run ) + ".cpp";
	myDialog.myAnswer = ASSERT_IGNORE;
	FailAt( game, 10 );
	myDialog.myAnswer = ASSERT_CONTINUE;
	// The answer is now "continue", but the place was ignored by the failure before, so the dialog
	// is not asked and the count stays at 1. A new line or a new file asks again.
	FailAt( game, 10 );
	EXPECT_EQ( 1, myDialog.myShown );
	FailAt( game, 11 );
	EXPECT_EQ( 2, myDialog.myShown );
	FailAt( other, 10 );
	EXPECT_EQ( 3, myDialog.myShown );
}

// Fails an assertion while the program's static objects are still being made
// and answers "Ignore"; this file's objects may be made before the
// assertion module's own.
struct CEarlyFailure
{
	// The dialog is a local object, so the global pointer has to be cleared before the constructor
	// ends. The count is copied out for a test to check once the program is running.
	CEarlyFailure()
	{
		CScriptedDialog dialog;
		dialog.myAnswer = ASSERT_IGNORE;
		SetAssertDialog( &dialog );
		AssertFailed( "early", "early.cpp", 7 );
		SetAssertDialog( nullptr );
		shown = dialog.myShown;
	}

	int shown = 0;
};
const CEarlyFailure earlyFailure;

TEST_F( AssertTest, IgnoreGivenBeforeMainStillHolds )
{
	EXPECT_EQ( 1, earlyFailure.shown );
	AssertFailed( "early", "early.cpp", 7 );
	EXPECT_EQ( 0, myDialog.myShown );
	// The next line of the same file still asks, which shows that the early answer was kept for
	// one place and did not ban the rest.
	AssertFailed( "early", "early.cpp", 8 );
	EXPECT_EQ( 1, myDialog.myShown );
}

TEST_F( AssertTest, IgnoreAllBansEveryDialogUntilAllowedAgain )
{
	myDialog.myAnswer = ASSERT_IGNORE_ALL;
	FailAt( "game.cpp", 20 );
	EXPECT_TRUE( AreAssertsBanned() );
	FailAt( "game.cpp", 21 );
	EXPECT_EQ( 1, myDialog.myShown );
	BanAllAsserts( false );
	FailAt( "game.cpp", 21 );
	EXPECT_EQ( 2, myDialog.myShown );
}

TEST_F( AssertTest, ChangedValueReachesTheFailingCode )
{
	int count = 3;
	const int limit = 7;
	// Value 0 can be changed and value 1 is constant. ChangeValue returns the text of the value as
	// it stands afterwards: "42" is taken, "not a number" leaves 42 in place, and "9" leaves the
	// constant at 7. Index 2 is past the end and gives an empty string.
	myDialog.myWhileOpen = []( CAssertRecord& record )
	{
		ASSERT_EQ( 2u, record.myValues.size() );
		EXPECT_FALSE( record.myValues[ 0 ]->myReadOnly );
		EXPECT_EQ( "int", record.myValues[ 0 ]->myTypeName );
		EXPECT_EQ( "count", record.myValues[ 0 ]->myName );
		EXPECT_EQ( "42", record.ChangeValue( 0, "42" ) );
		EXPECT_EQ( "42", record.ChangeValue( 0, "not a number" ) );

		EXPECT_TRUE( record.myValues[ 1 ]->myReadOnly );
		EXPECT_TRUE( record.myValues[ 1 ]->myReference->IsReadOnly() );
		EXPECT_EQ( "7", record.ChangeValue( 1, "9" ) );
		EXPECT_EQ( "", record.ChangeValue( 2, "1" ) );
	};
	VORN_ASSERT( count > limit ) << VORN_ASSERT_VAR( count ) << VORN_ASSERT_VAR( limit );
	EXPECT_EQ( 1, myDialog.myShown );
	// The record refers to the local variable itself, so the edit made in the dialog is seen here
	// after the statement.
	EXPECT_EQ( 42, count );
	EXPECT_EQ( 7, limit );
}

TEST_F( AssertTest, HeadlessDialogContinues )
{
	// With no dialog installed, a failure is logged and the program goes on, without asserts
	// becoming banned.
	SetAssertDialog( nullptr );
	float speed = 2.5f;
	VORN_ASSERT( speed < 1 ) << VORN_ASSERT_VAR( speed );
	EXPECT_FALSE( AreAssertsBanned() );
	ASSERT_FALSE( myLog.myLines.empty() );
	EXPECT_EQ( "Values: speed = 2.5\n", myLog.myLines[ 4 ] );
	EXPECT_EQ( 0, myDialog.myShown );
}

TEST_F( AssertTest, FailureDuringAnotherJoinsItsRecord )
{
	int outer = 1;
	int inner = 2;
	size_t valuesSeen = 0;
	myDialog.myWhileOpen = [ &valuesSeen ]( CAssertRecord& record ) { valuesSeen = record.myValues.size(); };
	{
		// The named stream keeps the first failure open until the block ends, so the second one
		// happens while its record is still in use.
		CAssertStream first = AssertFailed( "outer", "a.cpp", 1 );
		first << VORN_ASSERT_VAR( outer );
		AssertFailed( "inner", "a.cpp", 2 ) << VORN_ASSERT_VAR( inner );
	}
	// The inner statement ended first and handled both values at once.
	EXPECT_EQ( 1, myDialog.myShown );
	// The dialog saw the values of both failures but the line of the later one, 2.
	EXPECT_EQ( 2u, valuesSeen );
	EXPECT_EQ( 2, myDialog.myLastLine );
}

} // end of anonymous namespace
} // end of namespace vorn
