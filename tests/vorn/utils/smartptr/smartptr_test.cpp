/*
 * Checks reference-counted handles whose holders are tracked by a manager per object and deletor
 * type, reached through GetSingleton(). The tests build, copy, assign and destroy handles, then
 * compare the manager's holder count with counters that the test object and the deletor keep
 * themselves. An object has to survive while a handle holds it and be deleted once when the last
 * one lets go, even if the handles were made separately from one raw pointer. The fixture clears
 * the object's counters before each test, but not the deletor's.
 */
#include "vorn/utils/smartptr/smartptr.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct CTracked
{
	CTracked() { ++ourLive; }
	~CTracked() { --ourLive; ++ourDeleted; }
	static int ourLive;
	static int ourDeleted;
};
int CTracked::ourLive = 0;
int CTracked::ourDeleted = 0;

class SmartPtr : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Static members outlive a test, so objects deleted by an earlier one would otherwise be
		// counted here.
		CTracked::ourLive = 0;
		CTracked::ourDeleted = 0;
	}
};

TEST_F( SmartPtr, TwoHandlesFromOneRawPointerDeleteOnce )
{
	CTracked* object = new CTracked;
	{
		CSmartPtr< CTracked > first( object );
		{
			CSmartPtr< CTracked > second( object );
			EXPECT_EQ( 2, CSmartPtrManager< CTracked >::GetSingleton()->GetHolderCount( object ) );
		}
		EXPECT_EQ( 1, CTracked::ourLive );
		EXPECT_EQ( object, first.Get() );
	}
	EXPECT_EQ( 0, CTracked::ourLive );
	EXPECT_EQ( 1, CTracked::ourDeleted );
	EXPECT_EQ( 0, CSmartPtrManager< CTracked >::GetSingleton()->GetHolderCount( object ) );
}

TEST_F( SmartPtr, CopiesHaveCellsOfTheirOwn )
{
	// The first handle lives on the heap so that it can be destroyed before its copies; the object
	// must then survive on the two that remain.
	CSmartPtr< CTracked >* original = new CSmartPtr< CTracked >( new CTracked );
	CSmartPtr< CTracked > copy( *original );
	CSmartPtr< CTracked > assigned;
	assigned = copy;
	EXPECT_EQ( 3, CSmartPtrManager< CTracked >::GetSingleton()->GetHolderCount( copy.Get() ) );

	delete original;
	EXPECT_EQ( 1, CTracked::ourLive );
	copy = nullptr;
	EXPECT_EQ( 1, CTracked::ourLive );
	EXPECT_FALSE( copy.IsValid() );
	EXPECT_TRUE( assigned.IsValid() );
	assigned = nullptr;
	EXPECT_EQ( 0, CTracked::ourLive );
	EXPECT_EQ( 1, CTracked::ourDeleted );
}

TEST_F( SmartPtr, AssignmentOfTheSameObjectChangesNothingAndOfAnotherReleasesTheOld )
{
	CTracked* first = new CTracked;
	CSmartPtr< CTracked > handle( first );
	handle = first;
	// The const reference turns this into a handle assigned to itself, while the line above
	// assigns the raw pointer already held. Neither may release the object or raise its count
	// above 1.
	const CSmartPtr< CTracked >& same = handle;
	handle = same;
	EXPECT_EQ( 1, CSmartPtrManager< CTracked >::GetSingleton()->GetHolderCount( first ) );
	EXPECT_EQ( 1, CTracked::ourLive );

	handle = new CTracked;
	EXPECT_EQ( 1, CTracked::ourLive );
	EXPECT_EQ( 1, CTracked::ourDeleted );
	// The new object is created before the assignment lets go of the old one, so both exist for a
	// moment and their addresses must differ.
	EXPECT_NE( first, handle.Get() );
}

TEST_F( SmartPtr, NullHandlesAreNotValidAndDeleteNothing )
{
	{
		CSmartPtr< CTracked > fromNull( nullptr );
		CSmartPtr< CTracked > empty;
		EXPECT_FALSE( fromNull.IsValid() );
		EXPECT_FALSE( empty.IsValid() );
		EXPECT_EQ( nullptr, empty.Get() );
		CSmartPtr< CTracked > copyOfEmpty( empty );
		EXPECT_FALSE( copyOfEmpty.IsValid() );
	}
	EXPECT_EQ( 0, CTracked::ourDeleted );
}

struct CCountingDeletor
{
	void operator()( int* object ) const
	{
		++ourCalls;
		delete object;
	}
	static int ourCalls;
};
int CCountingDeletor::ourCalls = 0;

TEST_F( SmartPtr, CustomDeletorHasAManagerOfItsOwn )
{
	// Nothing resets this counter, so the test compares with the value found at the start. Two
	// handles then have to add one call, not two.
	const int callsBefore = CCountingDeletor::ourCalls;
	{
		CSmartPtr< int, CCountingDeletor > value( new int( 4 ) );
		CSmartPtr< int, CCountingDeletor > other( value );
		EXPECT_EQ( 4, *other );
	}
	EXPECT_EQ( callsBefore + 1, CCountingDeletor::ourCalls );
}

} // namespace
} // namespace vorn
