// Answers 0 when the X display given as "--probe-display <display>" accepts
// a connection.
#include <X11/Xlib.h>

#include <cstring>

int main(int argc, char** argv)
{
	if( argc != 3 || std::strcmp( argv[ 1 ], "--probe-display" ) != 0 )
		return 2;
	Display* display = XOpenDisplay( argv[ 2 ] );
	if( display == nullptr )
		return 1;
	XCloseDisplay( display );
	return 0;
}
