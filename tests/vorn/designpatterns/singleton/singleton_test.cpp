/*
 * Checks how long objects of the singleton and list base classes live, using small derived
 * classes, some with static counters of constructions and destructions. A getter call creates the
 * instance, delete or Delete ends it, and the next getter call must build a new one. The counters
 * last as long as the process, so tests that count here compare with values read at their start,
 * while the exit test does its counting in a child process.
 */
#include "vorn/designpatterns/singleton/autolist.h"
#include "vorn/designpatterns/singleton/singleton.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

class CCountedStatic : public CStaticSingleton< CCountedStatic >
{
public:
	CCountedStatic() { ++ourConstructed; }
	static int ourConstructed;
};
int CCountedStatic::ourConstructed = 0;

TEST( StaticSingleton, GetterCreatesOnceAndRecreatesAfterDeletion )
{
	const int constructedBefore = CCountedStatic::ourConstructed;
	CCountedStatic* first = CCountedStatic::GetSingleton();
	EXPECT_EQ( first, CCountedStatic::GetSingleton() );
	EXPECT_EQ( constructedBefore + 1, CCountedStatic::ourConstructed );

	delete first;
	EXPECT_FALSE( CCountedStatic::HasSingleton() );

	CCountedStatic* second = CCountedStatic::GetSingleton();
	ASSERT_NE( nullptr, second );
	// The counter proves that a new object was built. Comparing second with first would not, since
	// the allocator may hand out the same address again.
	EXPECT_EQ( constructedBefore + 2, CCountedStatic::ourConstructed );
	EXPECT_TRUE( CCountedStatic::HasSingleton() );
	delete second;
}

// A second base in front moves the singleton base away from the start of the
// object, so a pointer mix-up between the two would show.
struct CPadding
{
	virtual ~CPadding() { }
	int myPadding[ 4 ] = {};
};

class COffsetStatic : public CPadding, public CStaticSingleton< COffsetStatic >
{
};

TEST( StaticSingleton, DeletingAnotherObjectKeepsTheInstance )
{
	COffsetStatic* instance = COffsetStatic::GetSingleton();
	{
		// This object does not come from the getter. Its destructor runs at the closing brace
		// while the real instance lives, and must not clear the stored pointer.
		COffsetStatic other;
	}
	EXPECT_TRUE( COffsetStatic::HasSingleton() );
	EXPECT_EQ( instance, COffsetStatic::GetSingleton() );
	delete instance;
	EXPECT_FALSE( COffsetStatic::HasSingleton() );
}

class CExitSingleton : public CSingleton< CExitSingleton >
{
public:
	CExitSingleton() { ++ourConstructed; }
	~CExitSingleton() override { ++ourDestroyed; }
	static int ourConstructed;
	static int ourDestroyed;
};
int CExitSingleton::ourConstructed = 0;
int CExitSingleton::ourDestroyed = 0;

TEST( Singleton, DestroyedExactlyOnceAtProcessEnd )
{
	// The exit routine runs in a child process that ends normally; its
	// destructor reports through the exit code.
	EXPECT_EXIT(
		{
			struct CReporter
			{
				// std::_Exit ends the process without running further exit handlers, so the status
				// chosen here is what the parent sees: 7 after exactly one destruction with no
				// instance left, 1 otherwise.
				static void Report() { std::_Exit( CExitSingleton::ourDestroyed == 1 && !CExitSingleton::HasSingleton() ? 7 : 1 ); }
			};
			// Registered first, so it runs after the singleton's exit routine.
			std::atexit( &CReporter::Report );
			CExitSingleton::GetSingleton();
			CExitSingleton::GetSingleton();
			std::exit( CExitSingleton::ourConstructed == 1 ? 0 : 2 );
		},
		::testing::ExitedWithCode( 7 ), "" );
}

class CDeletedStatic : public CStaticSingleton< CDeletedStatic >
{
public:
	// A new object starts at 1 and the test writes 2, so reading 1 later shows that the old object
	// was not reused.
	int counter = 1;
};

class CDeletedAtWill : public CSingleton< CDeletedAtWill >
{
public:
	CDeletedAtWill() { ++ourConstructed; }
	~CDeletedAtWill() override { ++ourDestroyed; }
	int counter = 1;
	static int ourConstructed;
	static int ourDestroyed;
};
int CDeletedAtWill::ourConstructed = 0;
int CDeletedAtWill::ourDestroyed = 0;

TEST( StaticSingleton, DeleteEndsTheInstanceAndTheNextGetterMakesANewOne )
{
	CDeletedStatic::Delete();
	EXPECT_FALSE( CDeletedStatic::HasSingleton() ) << "without an instance Delete does nothing";

	CDeletedStatic::GetSingleton()->counter = 2;
	CDeletedStatic::Delete();
	EXPECT_FALSE( CDeletedStatic::HasSingleton() );
	EXPECT_EQ( 1, CDeletedStatic::GetSingleton()->counter );
	CDeletedStatic::Delete();
}

TEST( Singleton, DeleteEndsTheInstanceBeforeTheProcessEnds )
{
	// This test ends with a live instance, so a repeated run in the same process would start with
	// one. Removing it before the counters are read keeps the sums below right.
	CDeletedAtWill::Delete();
	const int constructed = CDeletedAtWill::ourConstructed;
	const int destroyed = CDeletedAtWill::ourDestroyed;
	CDeletedAtWill::Delete();
	EXPECT_EQ( destroyed, CDeletedAtWill::ourDestroyed ) << "without an instance Delete does nothing";

	CDeletedAtWill::GetSingleton()->counter = 2;
	CDeletedAtWill::Delete();
	EXPECT_EQ( destroyed + 1, CDeletedAtWill::ourDestroyed );
	EXPECT_FALSE( CDeletedAtWill::HasSingleton() );
	EXPECT_EQ( 1, CDeletedAtWill::GetSingleton()->counter );
	// Two constructions: one by the getter call that set counter to 2, one by the call after
	// Delete.
	EXPECT_EQ( constructed + 2, CDeletedAtWill::ourConstructed );
}

class CListed : public CAutoList< CListed >
{
};

class COffsetListed : public CPadding, public CAutoList< COffsetListed >
{
};

TEST( AutoList, TracksLiveObjectsAndDropsTheEmptyList )
{
	EXPECT_FALSE( CListed::HasList() );
	CListed* first = new CListed;
	CListed* second = new CListed;
	ASSERT_EQ( 2u, CListed::GetList().size() );
	EXPECT_EQ( first, CListed::GetList().front() );

	delete first;
	ASSERT_EQ( 1u, CListed::GetList().size() );
	EXPECT_EQ( second, CListed::GetList().front() );

	delete second;
	EXPECT_FALSE( CListed::HasList() );
}

TEST( AutoList, ListsTheWholeObjectAndCopies )
{
	COffsetListed original;
	// The copy constructor must enter the new object in the list too, or the size would stay at 1.
	COffsetListed copy( original );
	ASSERT_EQ( 2u, COffsetListed::GetList().size() );
	// CPadding lies in front of the list base, so the base's own address differs from &original.
	// The list has to hold the address of the whole object.
	EXPECT_EQ( &original, COffsetListed::GetList().front() );
	EXPECT_EQ( &copy, COffsetListed::GetList().back() );
}

} // namespace
} // namespace vorn
