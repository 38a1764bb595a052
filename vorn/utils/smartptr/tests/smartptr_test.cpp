// Built-in self-test of the smart pointers, run by the "unittest" task.
#include "vorn/tester/tester.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
namespace {

struct CSmartPtrTestObject
{
	CSmartPtrTestObject() { ++ourLiveCount; }
	~CSmartPtrTestObject() { --ourLiveCount; }
	static int ourLiveCount;
};

int CSmartPtrTestObject::ourLiveCount = 0;

int CSmartPtrTest()
{
	int failures = 0;
	auto check = [ &failures ]( bool passed ) { failures += passed ? 0 : 1; };

	{
		int* raw = new int( 3 );
		CSmartPtr< int > first( raw );
		{
			// Made from the raw pointer rather than from first, yet the manager counts by address,
			// so all three handles share one count and the end of this block must not delete the
			// integer.
			CSmartPtr< int > second( raw );
			CSmartPtr< int > copy( second );
			check( *copy == 3 );
		}
		check( first.IsValid() && *first == 3 );
	}

	// Later checks are relative to this number.
	const int before = CSmartPtrTestObject::ourLiveCount;
	{
		CSmartPtr< CSmartPtrTestObject > handle( new CSmartPtrTestObject );
		CSmartPtr< CSmartPtrTestObject > other( handle );
		// Assigning the pointer already held changes nothing.
		handle = handle.Get();
		check( CSmartPtrTestObject::ourLiveCount == before + 1 );
		// The old object lives on through other, so two are alive until other is set to null.
		handle = new CSmartPtrTestObject;
		check( CSmartPtrTestObject::ourLiveCount == before + 2 );
		other = nullptr;
		check( CSmartPtrTestObject::ourLiveCount == before + 1 );
		check( !other.IsValid() );
	}
	// The end of the block took the last handle, so the count is back where it began.
	check( CSmartPtrTestObject::ourLiveCount == before );

	return failures;
}

tester::CTester ourRegistration( &CSmartPtrTest, "CSmartPtrTest", "..\\..\\Source\\vorn\\utils\\smartptr\\tests\\smartptr_test" );

} // namespace
} // namespace vorn
