#include "quillo_full/utils/glulibrary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"

using namespace quillo;

namespace {

// Every function of the answer, loaded or not, as one list.
std::vector< const void* > Functions( const CGluLibrary& glu )
{
	return { reinterpret_cast< const void* >( glu.newTess ), reinterpret_cast< const void* >( glu.deleteTess ),
		reinterpret_cast< const void* >( glu.tessCallback ), reinterpret_cast< const void* >( glu.tessProperty ),
		reinterpret_cast< const void* >( glu.tessNormal ), reinterpret_cast< const void* >( glu.tessBeginPolygon ),
		reinterpret_cast< const void* >( glu.tessBeginContour ), reinterpret_cast< const void* >( glu.tessVertex ),
		reinterpret_cast< const void* >( glu.tessEndContour ), reinterpret_cast< const void* >( glu.tessEndPolygon ) };
}

} // namespace

// A missing library, and one that is there but is not GLU: nothing is
// loaded, no function is kept, and the log says why, naming what was asked.
TEST( GluLibrary, WhatCannotBeUsedIsNotLoaded )
{
	struct Case
	{
		const char* fileName;
		const char* logged;
	};
	const Case cases[] = {
		{ "libquillo-no-such-polygon-library.so.1", "The polygon library could not be loaded (libquillo-no-such-polygon-library.so.1" },
		{ "libm.so.6", "The polygon library libm.so.6 has no gluNewTess; no outline is cut into triangles" },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.fileName );
		vorn::test::CLogCapture log;
		const CGluLibrary glu = OpenGluLibrary( c.fileName );
		EXPECT_FALSE( glu.IsLoaded() );
		for( const void* function : Functions( glu ) )
			EXPECT_EQ( nullptr, function );
		const std::string lines = log.Joined();
		EXPECT_NE( std::string::npos, lines.find( c.logged ) ) << lines;
	}
}

// The system's GLU: every function is found, nothing is logged, and the
// program's copy is the same library, opened once.
TEST( GluLibrary, TheSystemLibraryIsFoundWhole )
{
	vorn::test::CLogCapture log;
	const CGluLibrary glu = OpenGluLibrary( GLU_LIBRARY );
	ASSERT_TRUE( glu.IsLoaded() );
	for( const void* function : Functions( glu ) )
		EXPECT_NE( nullptr, function );
	EXPECT_EQ( &GetGluLibrary(), &GetGluLibrary() );
	EXPECT_EQ( reinterpret_cast< const void* >( glu.newTess ), reinterpret_cast< const void* >( GetGluLibrary().newTess ) );
	EXPECT_EQ( "", log.Joined() );
}
