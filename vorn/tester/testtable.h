#ifndef VORN_TESTER_TESTTABLE_H
#define VORN_TESTER_TESTTABLE_H

#include "vorn/tester/tester.h"

namespace vorn {
namespace tester {

struct TestTableEntry
{
	const char* name;
	// The test's source file as the engine's build records it: without its
	// extension, the backslashes being folder separators.
	const char* file;
};

// Every built-in test of the engine, in the order in which the tests register
// and run. The order is this table's whatever the order in which the
// program's files are linked (see VORN_REGISTER_TEST).
inline constexpr TestTableEntry ourTestTable[] = {
	{ "CSingletonTest", "..\\..\\Source\\vorn\\designpatterns\\singleton\\tests\\csingleton_test" },
	{ "CStaticSingletonTest", "..\\..\\Source\\vorn\\designpatterns\\singleton\\tests\\csingleton_test" },
	{ "StringTest", "..\\..\\Source\\vorn\\utils\\string\\tests\\string_test" },
	{ "CArray2DTest", "..\\..\\Source\\vorn\\utils\\containers\\array2d\\tests\\carray2d_test" },
	{ "CMapHelperTest", "..\\..\\Source\\vorn\\utils\\containers\\map\\tests\\cmaphelper_test" },
	{ "CMapHelperSortedTest", "..\\..\\Source\\vorn\\utils\\containers\\map\\tests\\cmaphelpersorted_test" },
	{ "CAnyContainerTest", "..\\..\\Source\\vorn\\utils\\containers\\anycontainer\\tests\\canycontainer_test" },
	{ "CWeightedVectorTest", "..\\..\\Source\\vorn\\utils\\containers\\weightedvector\\tests\\cweightedvectortest" },
	{ "CStaticArrayTester", "..\\..\\Source\\vorn\\utils\\containers\\staticarray\\tests\\cstaticarray_test" },
	{ "CTimerTest", "..\\..\\Source\\vorn\\utils\\timer\\tests\\ctimer_test" },
	{ "CColorTest", "..\\..\\Source\\vorn\\utils\\color\\tests\\ccolor_test" },
	{ "CProfilerTest", "..\\..\\Source\\vorn\\utils\\profiler\\tests\\cprofiler_test" },
	{ "CXmlTest", "..\\..\\Source\\vorn\\utils\\xml\\tests\\xml_tester" },
	{ "CSmartPtrTest", "..\\..\\Source\\vorn\\utils\\smartptr\\tests\\csmartptr_test" },
	{ "CCalculatorTest", "..\\..\\Source\\vorn\\utils\\calculator\\tests\\ccalculator_test" },
	{ "CInfixToPostfixTest", "..\\..\\Source\\vorn\\utils\\calculator\\tests\\cinfixtopostfix_test" },
	{ "CPostfixTest", "..\\..\\Source\\vorn\\utils\\calculator\\tests\\cpostfix_test" },
	{ "CPostfixAndInfixToPostfix", "..\\..\\Source\\vorn\\utils\\calculator\\tests\\cpostfix_test" },
	{ "CPostfixSinCosinTest", "..\\..\\Source\\vorn\\utils\\calculator\\tests\\cpostfix_test" },
	{ "CSSObjectTest", "..\\..\\Source\\vorn\\utils\\signalslot\\tests\\cssobject_test" },
	{ "CSSObjectSerializeTest", "..\\..\\Source\\vorn\\utils\\signalslot\\tests\\cssobject_test" },
	{ "SignalSlotTest", "..\\..\\Source\\vorn\\utils\\signalslot\\tests\\signalslot_test" },
	{ "RandomTest", "..\\..\\Source\\vorn\\utils\\random\\tests\\random_test" },
	{ "CAveragerTest", "..\\..\\Source\\vorn\\utils\\math\\tests\\caverager_test" },
	{ "CStatisticsHelperTest", "..\\..\\Source\\vorn\\utils\\math\\tests\\cstatisticshelper_test" },
	{ "CVector2Test", "..\\..\\Source\\vorn\\utils\\math\\tests\\cvector2_test" },
	{ "CMathUtilsTest", "..\\..\\Source\\vorn\\utils\\math\\tests\\math_utils_test" },
	{ "CMathFunctionsTest", "..\\..\\Source\\vorn\\utils\\math\\tests\\math_utils_test" },
	{ "IsPointInsidePolygonTest", "..\\..\\Source\\vorn\\utils\\math\\tests\\point_inside_test" },
	{ "CFakeThreadTest", "..\\..\\Source\\vorn\\tasks\\tests\\cfakethread_test" },
	{ "CTextSpriteTest", "..\\..\\Source\\vorn\\gfx\\tests\\ctextsprite_tester" },
	{ "CTextureManagerTest", "..\\..\\Source\\vorn\\gfx\\tests\\ctexturemanager_tester" },
	{ "CWidgetTest", "..\\..\\Source\\vorn\\ui\\tests\\cwidget_test" },
};

inline constexpr int ourTestTableSize = static_cast< int >( sizeof( ourTestTable ) / sizeof( ourTestTable[ 0 ] ) );

constexpr bool SameTestText( const char* a, const char* b )
{
	while( *a != '\0' && *a == *b )
	{
		++a;
		++b;
	}
	return *a == *b;
}

// The test's place in the table, -1 when it has none.
constexpr int TestTablePosition( const char* name )
{
	for( int i = 0; i < ourTestTableSize; ++i )
	{
		if( SameTestText( ourTestTable[ i ].name, name ) )
			return i;
	}
	return -1;
}

// Global objects with an initialisation priority are constructed before all
// others and in ascending priority, across every file of the program.
inline constexpr int ourFirstTestPriority = 1000;

} // namespace tester
} // namespace vorn

#define VORN_TEST_JOIN_TEXT( a, b ) a##b
#define VORN_TEST_JOIN( a, b ) VORN_TEST_JOIN_TEXT( a, b )

// Registers the built-in test of that name (a text literal of the table) with
// its function, at namespace scope, under the file that the table gives it.
// The registration is constructed in the table's order, before the program's
// other global objects; it must therefore use nothing but the registry and
// the log, which are made on first use.
#define VORN_REGISTER_TEST( name, function ) \
	static_assert( ::vorn::tester::TestTablePosition( name ) >= 0, "not in the table of built-in tests: " name ); \
	::vorn::tester::CTester VORN_TEST_JOIN( ourTestRegistration, __LINE__ ) \
		__attribute__(( init_priority( ::vorn::tester::ourFirstTestPriority + ::vorn::tester::TestTablePosition( name ) ) )) \
		( function, name, ::vorn::tester::ourTestTable[ ::vorn::tester::TestTablePosition( name ) ].file )

#endif
