// Built-in self-tests of the two singleton templates, run by the "unittest"
// task: an instance is made on first use, changed, deleted, and made afresh.
#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/tester/testtable.h"

namespace vorn {
namespace test {

class CSingletonTest : public CSingleton< CSingletonTest >
{
public:
	CSingletonTest() : counter( 1 ) { }
	~CSingletonTest() override { }

	int counter;
};

class CStaticSingletonTest : public CStaticSingleton< CStaticSingletonTest >
{
public:
	CStaticSingletonTest() : counter( 1 ) { }
	~CStaticSingletonTest() override { }

	int counter;
};

namespace {

// A second run of the tests finds the instance that the first one left, so
// only the instances made after a Delete are sure to be new.
int CSingletonTestFunction()
{
	CSingleton< CSingletonTest >::GetSingleton()->counter += 1;

	CSingleton< CSingletonTest >::Delete();
	VORN_TEST_ASSERT( !CSingleton< CSingletonTest >::HasSingleton() );

	CSingletonTest* second = CSingleton< CSingletonTest >::GetSingleton();
	VORN_TEST_ASSERT( second->counter == 1 );
	second->counter += 1;
	VORN_TEST_ASSERT( CSingleton< CSingletonTest >::GetSingleton()->counter == 2 );
	// The second instance lives on; the exit routine deletes it.
	return 0;
}

int CStaticSingletonTestFunction()
{
	CStaticSingleton< CStaticSingletonTest >::GetSingleton()->counter += 1;

	CStaticSingleton< CStaticSingletonTest >::Delete();
	VORN_TEST_ASSERT( !CStaticSingleton< CStaticSingletonTest >::HasSingleton() );

	CStaticSingletonTest* second = CStaticSingleton< CStaticSingletonTest >::GetSingleton();
	VORN_TEST_ASSERT( second->counter == 1 );
	second->counter += 1;
	VORN_TEST_ASSERT( CStaticSingleton< CStaticSingletonTest >::GetSingleton()->counter == 2 );
	// The second instance is never deleted.
	return 0;
}

VORN_REGISTER_TEST( "CSingletonTest", &CSingletonTestFunction );
VORN_REGISTER_TEST( "CStaticSingletonTest", &CStaticSingletonTestFunction );

} // namespace
} // namespace test
} // namespace vorn
