// Checks screen snapshots of the gfxtest task taken by the preloaded swap
// wrapper: each raw snapshot is kept as a PNG beside it, and the checks read
// the PNGs. The window is 1024 x 768, so window and virtual screen agree.
//
//   opengl_snapshot_check <snapshot.rgba>...
//   opengl_snapshot_check --probe-display <display>
//
// Every snapshot must show the test pattern at pixels the turning sprite
// never covers, and the yellow bar of the sprite on a circle about its pivot;
// the bar must not stand at the same angle in all snapshots.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "vorn/gfx/pngcodec.h"

using vorn::CPngImage;

namespace {

int failures = 0;
int passes = 0;

void Check(bool ok, const std::string& what)
{
	if( ok )
	{
		++passes;
		return;
	}
	++failures;
	std::printf( "FAILED: %s\n", what.c_str() );
}

bool ToPng(const std::string& raw, const std::string& png)
{
	std::ifstream in( raw, std::ios::binary );
	CPngImage image;
	std::string header;
	if( !std::getline( in, header ) )
		return false;
	std::istringstream( header ) >> image.width >> image.height;
	image.rgba.resize( static_cast< size_t >( image.width ) * image.height * 4 );
	in.read( reinterpret_cast< char* >( image.rgba.data() ), static_cast< std::streamsize >( image.rgba.size() ) );
	return in.gcount() == static_cast< std::streamsize >( image.rgba.size() ) && vorn::WritePngFile( png, image );
}

struct CPixel { int r, g, b; };

CPixel At(const CPngImage& image, int x, int y)
{
	const unsigned char* p = image.rgba.data() + ( static_cast< size_t >( y ) * image.width + x ) * 4;
	return CPixel{ p[ 0 ], p[ 1 ], p[ 2 ] };
}

bool Near(const CPixel& a, const CPixel& b, int tolerance)
{
	return std::abs( a.r - b.r ) <= tolerance && std::abs( a.g - b.g ) <= tolerance && std::abs( a.b - b.b ) <= tolerance;
}

std::string Text(const CPixel& p)
{
	return "(" + std::to_string( p.r ) + "," + std::to_string( p.g ) + "," + std::to_string( p.b ) + ")";
}

// The direction of the sprite's yellow bar seen from its pivot, in degrees,
// or a negative number when no yellow lies on the circle.
double BarAngle(const CPngImage& image, const std::string& name)
{
	const double pivotX = 120.0, pivotY = 220.0, radius = 60.0;
	const CPixel yellow{ 250, 220, 40 };
	double sumX = 0.0, sumY = 0.0;
	int hits = 0;
	std::vector< double > angles;
	for( int i = 0; i < 720; ++i )
	{
		const double a = i * M_PI / 360.0;
		const int x = static_cast< int >( std::lround( pivotX + radius * std::cos( a ) ) );
		const int y = static_cast< int >( std::lround( pivotY + radius * std::sin( a ) ) );
		if( Near( At( image, x, y ), yellow, 12 ) )
		{
			sumX += std::cos( a );
			sumY += std::sin( a );
			angles.push_back( a );
			++hits;
		}
	}
	Check( hits >= 3, name + ": the sprite's bar crosses the circle about its pivot" );
	if( hits < 3 )
		return -1.0;
	const double mean = std::atan2( sumY, sumX );
	// A bar 16 pixels wide crosses a circle of radius 60 within about 16 degrees.
	for( double a : angles )
	{
		const double off = std::fabs( std::remainder( a - mean, 2.0 * M_PI ) );
		Check( off < 20.0 * M_PI / 180.0, name + ": the yellow on the circle is one bar" );
	}
	return std::fmod( mean * 180.0 / M_PI + 360.0, 360.0 );
}

} // namespace

int main(int argc, char** argv)
{
	// Whether the display answers: the tests start their own server.
	if( argc == 3 && std::string( argv[ 1 ] ) == "--probe-display" )
	{
		Display* display = XOpenDisplay( argv[ 2 ] );
		if( display == nullptr )
			return 1;
		XCloseDisplay( display );
		return 0;
	}

	std::vector< double > angles;
	for( int i = 1; i < argc; ++i )
	{
		const std::string raw = argv[ i ];
		const std::string png = raw.substr( 0, raw.size() - 5 ) + ".png";
		Check( ToPng( raw, png ), raw + " becomes " + png );
		CPngImage image;
		if( !vorn::ReadPngFile( png, image ) )
		{
			Check( false, png + " can be read" );
			continue;
		}
		Check( image.width == 1024 && image.height == 768, png + " is 1024 x 768" );
		if( image.width != 1024 || image.height != 768 )
			continue;

		struct CExpected { int x, y; CPixel color; };
		const CExpected pattern[] = {
			{ 0, 0, { 0, 0, 0 } },
			{ 3, 1, { 1, 2, 4 } },
			{ 130, 5, { 43, 10, 7 } },
			{ 600, 500, { 200, 232, 204 } },
			{ 1023, 767, { 85, 254, 254 } },
			{ 700, 100, { 233, 200, 160 } },
		};
		for( const CExpected& e : pattern )
		{
			const CPixel got = At( image, e.x, e.y );
			Check( Near( got, e.color, 1 ), png + ": pattern pixel (" + std::to_string( e.x ) + "," + std::to_string( e.y ) +
				   ") is " + Text( got ) + ", expected " + Text( e.color ) );
		}
		const double angle = BarAngle( image, png );
		if( angle >= 0.0 )
			angles.push_back( angle );
	}

	bool turned = false;
	for( size_t i = 1; i < angles.size(); ++i )
		if( std::fabs( std::remainder( angles[ i ] - angles[ 0 ], 360.0 ) ) > 2.0 )
			turned = true;
	Check( angles.size() >= 2 && turned, "the sprite turns between snapshots" );

	std::printf( "%d passed, %d failed\n", passes, failures );
	return failures == 0 ? 0 : 1;
}
