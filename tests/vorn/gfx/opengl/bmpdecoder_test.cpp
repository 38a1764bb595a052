#include "vorn/gfx/opengl/bmpdecoder.h"

#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/vorn/gfx/hostilepictures.h"
#include "tests/vorn/tasks/logcapture.h"

using namespace vorn;

// A missing library, and one that is there but has no decoder: no decoder,
// and the log says why, naming what was asked.
TEST(BmpDecoder, WhatCannotBeUsedGivesNoDecoder)
{
	struct Case
	{
		const char* fileName;
		const char* logged;
	};
	const Case cases[] = {
		{ "libvorn-no-such-picture-library.so.0", "The picture library could not be loaded (libvorn-no-such-picture-library.so.0" },
		{ "libm.so.6", "The picture library libm.so.6 has no IMG_LoadBMP_RW; BMP pictures are refused" },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.fileName );
		test::CLogCapture log;
		EXPECT_EQ( nullptr, OpenBmpDecoder( c.fileName ) );
		const std::string lines = log.Joined();
		EXPECT_NE( std::string::npos, lines.find( c.logged ) ) << lines;
	}
}

// The system's SDL_image: its decoder reads a BMP picture, and nothing is
// logged.
TEST(BmpDecoder, TheSystemLibraryDecodes)
{
	test::CLogCapture log;
	const BmpDecoder decoder = OpenBmpDecoder( SDL_IMAGE_LIBRARY );
	ASSERT_NE( nullptr, decoder ) << log.Joined();
	const std::string file = test::Bmp( 2, 1, 24, { "\x01\x02\x03\x04\x05\x06" } );
	SDL_RWops* stream = SDL_RWFromConstMem( file.data(), static_cast< int >( file.size() ) );
	ASSERT_NE( nullptr, stream );
	SDL_Surface* surface = decoder( stream );
	SDL_RWclose( stream );
	ASSERT_NE( nullptr, surface ) << SDL_GetError();
	EXPECT_EQ( 2, surface->w );
	EXPECT_EQ( 1, surface->h );
	SDL_FreeSurface( surface );
	EXPECT_EQ( "", log.Joined() );
}
