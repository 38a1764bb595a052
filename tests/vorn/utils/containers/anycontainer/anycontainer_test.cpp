/*
 * Exercises a container that holds one value of any type and can give it back in two ways. Get
 * returns a pointer only when the held type is exactly the one asked for, while the cast functions
 * can also go through the value's text, so an int reads as a string and a string as a number.
 * Values without a text form are still held, but print as nothing and are read back only as their
 * own type. Further tests cover copying, moving and replacing values, including after the source
 * container has gone.
 */
#include "vorn/utils/containers/anycontainer/anycontainer.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/utils/color/color.h"

namespace vorn {

// A value of the engine's own namespace without a text form: the container's
// stream operator must not reach it through the converting constructor, or
// its text would be the text of a container of itself, without end.
struct CPlainEngineRecord
{
	int value;
};

namespace {

// A value without a text form.
struct Record
{
	int value;
};

TEST( AnyContainerTest, EmptyContainerHasNoTextAndNoType )
{
	CAnyContainer empty;
	EXPECT_TRUE( empty.IsEmpty() );
	EXPECT_EQ( "", empty.ToString() );
	EXPECT_EQ( "", empty.GetTypeName() );
	// An empty container reports the type void, so callers can ask for the type without testing
	// for emptiness first.
	EXPECT_EQ( typeid( void ), empty.GetType() );
	EXPECT_EQ( nullptr, empty.Get< int >() );
	EXPECT_EQ( "", CAnyContainerCast< std::string >( empty ) );
}

TEST( AnyContainerTest, IntIsReadTypedAndThroughText )
{
	CAnyContainer box( 42 );
	EXPECT_EQ( "42", box.ToString() );
	EXPECT_EQ( "int", box.GetTypeName() );
	ASSERT_NE( nullptr, box.Get< int >() );
	EXPECT_EQ( 42, *box.Get< int >() );
	// Get makes no conversion: a held int is not reachable as unsigned int, even though 42 fits
	// both types. Conversions belong to CAnyContainerCast.
	EXPECT_EQ( nullptr, box.Get< unsigned int >() );
	EXPECT_EQ( 42, CAnyContainerCast< int >( box ) );
	EXPECT_EQ( "42", CAnyContainerCast< std::string >( box ) );

	std::ostringstream stream;
	stream << box;
	EXPECT_EQ( "42", stream.str() );
}

TEST( AnyContainerTest, TextWithLeadingBlanksReadsAsNumbers )
{
	// Number reads skip the leading blanks, but a string read must return the text unchanged,
	// blanks included.
	CAnyContainer box( std::string( "  17" ) );
	EXPECT_EQ( 17, CAnyContainerCast< int >( box ) );
	EXPECT_EQ( 17u, CAnyContainerCast< unsigned int >( box ) );
	EXPECT_EQ( 17, CAnyContainerToInt( box ) );
	EXPECT_EQ( 17u, CAnyContainerToUInt( box ) );
	EXPECT_EQ( "  17", CAnyContainerCast< std::string >( box ) );
}

TEST( AnyContainerTest, BoolReadsOnlyZeroAndOne )
{
	EXPECT_TRUE( CAnyContainerToBool( CAnyContainer( "1" ) ) );
	EXPECT_FALSE( CAnyContainerToBool( CAnyContainer( "0" ) ) );
	EXPECT_TRUE( CAnyContainerToBool( CAnyContainer( true ) ) );
	// A bool prints as a digit, not as a word, which is what lets its text be read again as a bool
	// or a number.
	EXPECT_EQ( "1", CAnyContainer( true ).ToString() );
	EXPECT_EQ( "0", CAnyContainer( false ).ToString() );
	EXPECT_TRUE( CAnyContainerToBool( CAnyContainer( 1 ) ) );
}

// Every type a container is made from comes back through its text.
TEST( AnyContainerTest, EveryBoxedTypeRoundTripsThroughText )
{
	EXPECT_EQ( -7, CAnyContainerCast< int >( CAnyContainer( CAnyContainer( -7 ).ToString() ) ) );
	// 4000000000 is above the largest 32-bit int, 2147483647, so this fails if unsigned values
	// pass through a signed int on their way to text or back.
	EXPECT_EQ( 4000000000u, CAnyContainerCast< unsigned int >( CAnyContainer( CAnyContainer( 4000000000u ).ToString() ) ) );
	EXPECT_EQ( "two words", CAnyContainerCast< std::string >( CAnyContainer( CAnyContainer( "two words" ).ToString() ) ) );
	EXPECT_TRUE( CAnyContainerCast< bool >( CAnyContainer( CAnyContainer( true ).ToString() ) ) );
	EXPECT_FALSE( CAnyContainerCast< bool >( CAnyContainer( CAnyContainer( false ).ToString() ) ) );
	// 0.25 and -1.5 have exact binary forms, so the round trip can be compared for equality
	// without a tolerance.
	EXPECT_EQ( 0.25f, CAnyContainerToFloat( CAnyContainer( CAnyContainer( 0.25f ).ToString() ) ) );
	EXPECT_EQ( -1.5, CAnyContainerCast< double >( CAnyContainer( CAnyContainer( -1.5 ).ToString() ) ) );
	EXPECT_EQ( short( -300 ), CAnyContainerCast< short >( CAnyContainer( CAnyContainer( short( -300 ) ).ToString() ) ) );
	EXPECT_EQ( 123456789L, CAnyContainerCast< long >( CAnyContainer( CAnyContainer( 123456789L ).ToString() ) ) );
}

TEST( AnyContainerTest, ColourIsReadOnlyAsTheHeldColour )
{
	const CColor< unsigned char > red( 255, 0, 0, 128 );
	CAnyContainer box( red );
	// A colour has no text form here, so the typed path is the only way to read it back.
	EXPECT_EQ( "", box.ToString() );
	EXPECT_TRUE( red == CAnyContainerCast< CColor< unsigned char > >( box ) );

	// This is the value a failed colour read yields. The number 0xFF0000FF would unpack to opaque
	// red, as would the four numbers in the text, so getting black shows that neither is
	// converted.
	const CColor< unsigned char > opaqueBlack( 0, 0, 0, 255 );
	EXPECT_TRUE( opaqueBlack == CAnyContainerCast< CColor< unsigned char > >( CAnyContainer( 0xFF0000FFu ) ) );
	EXPECT_TRUE( opaqueBlack == CAnyContainerCast< CColor< unsigned char > >( CAnyContainer( "255 0 0 255" ) ) );
	EXPECT_TRUE( opaqueBlack == CAnyContainerCast< CColor< unsigned char > >( CAnyContainer() ) );
}

TEST( AnyContainerTest, ValueWithoutTextFormIsHeldButNotPrinted )
{
	CAnyContainer box( Record{ 5 } );
	EXPECT_EQ( "", box.ToString() );
	EXPECT_EQ( 5, CAnyContainerCast< Record >( box ).value );
	// An int cannot become a Record, so the cast yields a Record whose value is 0 instead of the 5
	// that was held.
	EXPECT_EQ( 0, CAnyContainerCast< Record >( CAnyContainer( 5 ) ).value );
	EXPECT_NE( "", box.GetTypeName() );
}

TEST( AnyContainerTest, EngineValueWithoutTextFormPrintsNothing )
{
	// Checked at compile time: the trait must not count the route through the container's
	// converting constructor as a text form. The stream check below covers the same rule at run
	// time.
	static_assert( !impl::CHasTextForm< CPlainEngineRecord >::value, "no text form of its own" );
	const CAnyContainer box( CPlainEngineRecord{ 5 } );
	EXPECT_EQ( "", box.ToString() );
	std::ostringstream stream;
	stream << box;
	EXPECT_EQ( "", stream.str() );
	EXPECT_EQ( 5, CAnyContainerCast< CPlainEngineRecord >( box ).value );
}

// One parameter of the suite below: the boxed value and a label for test output.
struct CastCase
{
	const char* name;
	CAnyContainer box;
};

// googletest finds this overload by argument-dependent lookup and uses it to print a parameter, so
// a case shows up as its label. It must stay in the same namespace as CastCase.
void PrintTo( const CastCase& c, std::ostream* os ) { *os << c.name; }

class AnyContainerCastTest : public ::testing::TestWithParam< CastCase > { };

// The int 1 and the text "1" read the same in every type.
TEST_P( AnyContainerCastTest, OneReadsAsOneInEveryType )
{
	const CAnyContainer& box = GetParam().box;
	EXPECT_EQ( 1, CAnyContainerCast< int >( box ) );
	EXPECT_EQ( 1u, CAnyContainerCast< unsigned int >( box ) );
	EXPECT_EQ( 1.0f, CAnyContainerCast< float >( box ) );
	EXPECT_EQ( 1.0, CAnyContainerCast< double >( box ) );
	EXPECT_EQ( short( 1 ), CAnyContainerCast< short >( box ) );
	EXPECT_EQ( 1L, CAnyContainerCast< long >( box ) );
	EXPECT_TRUE( CAnyContainerCast< bool >( box ) );
	// This holds for the bool and float boxes too, so true and 1.0f must both print as a bare "1",
	// with no decimal part.
	EXPECT_EQ( "1", CAnyContainerCast< std::string >( box ) );
}

INSTANTIATE_TEST_SUITE_P( Boxes, AnyContainerCastTest, ::testing::Values(
	CastCase{ "int", CAnyContainer( 1 ) },
	CastCase{ "unsigned", CAnyContainer( 1u ) },
	CastCase{ "text", CAnyContainer( "1" ) },
	CastCase{ "bool", CAnyContainer( true ) },
	CastCase{ "float", CAnyContainer( 1.0f ) } ) );

TEST( AnyContainerTest, AssignmentReplacesTheValue )
{
	CAnyContainer box;
	box = 1;
	EXPECT_EQ( 1, CAnyContainerCast< int >( box ) );
	box = 2u;
	EXPECT_EQ( 2u, *box.Get< unsigned int >() );
	box = std::string( "nickna" );
	EXPECT_EQ( "nickna", CAnyContainerCast< std::string >( box ) );
	box = "literal";
	// A literal is stored as a std::string and not as a character pointer, so the typed read has
	// to ask for std::string.
	EXPECT_EQ( "literal", *box.Get< std::string >() );
	box = CAnyContainer();
	EXPECT_TRUE( box.IsEmpty() );
	EXPECT_EQ( "", box.ToString() );
	EXPECT_EQ( "", box.GetTypeName() );
}

TEST( AnyContainerTest, CopiesOutliveTheirSource )
{
	// The source lives on the heap so that it can be destroyed before its copies are read.
	CAnyContainer* source = new CAnyContainer( std::string( "kept" ) );
	CAnyContainer copy( *source );
	CAnyContainer second( *source );
	EXPECT_EQ( "kept", source->ToString() );
	delete source;
	EXPECT_EQ( "kept", copy.ToString() );
	EXPECT_EQ( "kept", second.ToString() );

	// Copying a copy again, and assigning one container to another, keep
	// every holder readable.
	CAnyContainer third;
	third = copy;
	// Replacing the value in one container must not reach the others that were copied from it or
	// to it: third and second still read "kept".
	copy = 5;
	EXPECT_EQ( "5", copy.ToString() );
	EXPECT_EQ( "kept", third.ToString() );
	EXPECT_EQ( "kept", second.ToString() );
}

TEST( AnyContainerTest, MovedFromContainerIsEmpty )
{
	CAnyContainer source( std::string( "moved" ) );
	// The value moves twice, from source to target and then to assigned, where it replaces the 1.
	// Both earlier containers must end up empty.
	CAnyContainer target( std::move( source ) );
	CAnyContainer assigned( 1 );
	assigned = std::move( target );
	EXPECT_EQ( "moved", assigned.ToString() );

	// The holder goes with the last container that reads it.
	assigned = 2;
	// Moved-from containers must still answer every query as an empty one does, even after the
	// value they once held has been replaced.
	for( const CAnyContainer* left : { &source, &target } )
	{
		EXPECT_TRUE( left->IsEmpty() );
		EXPECT_EQ( "", left->ToString() );
		EXPECT_EQ( "", left->GetTypeName() );
	}
}

TEST( AnyContainerTest, GrowingVectorsAndCopiedMapsKeepEveryValue )
{
	std::vector< CAnyContainer > values;
	// Odd indexes hold ints and even ones hold text, so reallocation as the vector grows has to
	// carry over both kinds of value.
	for( int i = 0; i < 100; ++i )
	{
		if( i % 2 )
			values.push_back( CAnyContainer( i ) );
		else
			values.push_back( CAnyContainer( std::to_string( i ) ) );
	}
	values.push_back( CAnyContainer( Record{ 3 } ) );
	// The same call reads both kinds: index 3 holds the int 3, index 4 the text "4".
	for( int i = 0; i < 100; ++i )
		EXPECT_EQ( i, CAnyContainerToInt( values[ i ] ) );
	EXPECT_EQ( 3, CAnyContainerCast< Record >( values.back() ).value );

	// The original map is deleted before the copy is read, so the copied attributes cannot depend
	// on its containers.
	std::map< std::string, CAnyContainer >* attributes = new std::map< std::string, CAnyContainer >;
	( *attributes )[ "x" ] = 12;
	( *attributes )[ "name" ] = "level";
	const std::map< std::string, CAnyContainer > written( *attributes );
	delete attributes;
	EXPECT_EQ( "12", written.at( "x" ).ToString() );
	EXPECT_EQ( "level", written.at( "name" ).ToString() );
}

} // end of anonymous namespace
} // end of namespace vorn
