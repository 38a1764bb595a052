// Built-in self-test of the weighted vector, run by the "unittest" task.
#include <string>

#include "vorn/tester/testtable.h"
#include "vorn/utils/containers/weightedvector/weightedvector.h"

namespace vorn {
namespace {

typedef CWeightedVector< std::string > Names;

bool EntryIs( Names::iterator entry, const Names& names, int start, int weight, const std::string& value )
{
	// The comparison with end() has to come first: Find returns end() for an uncovered position,
	// and that must not be dereferenced.
	return entry != names.end() && entry->start == start && entry->weight == weight && entry->value == value;
}

int CWeightedVectorTest()
{
	const std::string firstName = "Anneli";
	// Bytes beyond ASCII, which must come back unchanged from the container.
	const std::string latin1Word = "\xe5\xe4\xf6\xe9";
	const std::string surname = "Berglund";

	Names names;
	names.Add( firstName, 5 );
	VORN_TEST_ASSERT( names.GetTotalWeight() == 5 );
	names.Add( latin1Word, 1 );
	VORN_TEST_ASSERT( names.GetTotalWeight() == 6 );
	names.Add( surname, 5 );
	VORN_TEST_ASSERT( names.GetTotalWeight() == 11 );

	// The second entry covers the position 5 alone.
	const Names::iterator second = names.Find( 5 );
	VORN_TEST_ASSERT( EntryIs( second, names, 5, 1, latin1Word ) );
	// Starts and total are stale from here until Recalculate: the entries still start at 0, 5 and
	// 6, with a total of 11. Afterwards they start at 0, 5 and 10, with a total of 15.
	second->weight = 5;

	names.Recalculate();
	VORN_TEST_ASSERT( names.GetTotalWeight() == 15 );
	VORN_TEST_ASSERT( EntryIs( names.Find( 0 ), names, 0, 5, firstName ) );
	// The last position of the widened entry: 5 + 5 is greater than 9.
	VORN_TEST_ASSERT( EntryIs( names.Find( 9 ), names, 5, 5, latin1Word ) );
	VORN_TEST_ASSERT( EntryIs( names.Find( 10 ), names, 10, 5, surname ) );
	// The total itself is already outside, as positions run from 0 to 14.
	VORN_TEST_ASSERT( names.Find( 15 ) == names.end() );

	names.Clear();
	VORN_TEST_ASSERT( names.Empty() && names.GetTotalWeight() == 0 );
	return 0;
}

VORN_REGISTER_TEST( "CWeightedVectorTest", &CWeightedVectorTest );

} // namespace
} // namespace vorn
