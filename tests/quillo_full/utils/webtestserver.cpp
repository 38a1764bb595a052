/*
 * Runs a Python web server as a child process for the tests and talks to it. The constructor forks
 * the child and reads its port from a pipe; a port still 0 means the start failed. Control and the
 * request count go over HTTP, while recorded requests are read from files in the folder. The
 * destructor ends the child and reaps it.
 */
#include "tests/quillo_full/utils/webtestserver.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "quillo_full/utils/httptransfer.h"

#ifndef QUILLO_SOURCE_DIR
#error "QUILLO_SOURCE_DIR must name the source folder"
#endif

CWebTestServer::CWebTestServer( const std::string& folder ) :
	myFolder( folder ),
	myPid( -1 ),
	myStdin( -1 ),
	myPort( 0 )
{
	mkdir( folder.c_str(), 0700 );
	int input[ 2 ];
	int output[ 2 ];
	if( pipe( input ) != 0 )
		return;
	if( pipe( output ) != 0 )
	{
		close( input[ 0 ] );
		close( input[ 1 ] );
		return;
	}
	const std::string script = std::string( QUILLO_SOURCE_DIR ) + "/tests/quillo_full/utils/webtestserver.py";
	myPid = fork();
	if( myPid == 0 )
	{
		dup2( input[ 0 ], 0 );
		dup2( output[ 1 ], 1 );
		// A child keeping its own copy of this write end would never see its input end when the
		// parent closes the other.
		close( input[ 1 ] );
		close( output[ 0 ] );
		execlp( "python3", "python3", script.c_str(), "--dir", folder.c_str(), static_cast< char* >( nullptr ) );
		// When exec fails, _exit leaves out the exit handlers and stdio buffers copied from the
		// parent.
		_exit( 127 );
	}
	close( input[ 0 ] );
	// With this copy open, the read below would block forever if the child died without printing.
	close( output[ 1 ] );
	myStdin = input[ 1 ];
	if( myPid < 0 )
	{
		close( output[ 0 ] );
		return;
	}
	// The first line is "PORT <n>"; reading it waits until the server listens.
	FILE* answer = fdopen( output[ 0 ], "r" );
	char line[ 64 ] = { 0 };
	if( answer && fgets( line, sizeof( line ), answer ) )
		std::sscanf( line, "PORT %d", &myPort );
	if( answer )
		fclose( answer );
}

CWebTestServer::~CWebTestServer()
{
	if( myStdin >= 0 )
		close( myStdin );
	if( myPid > 0 )
	{
		kill( myPid, SIGTERM );
		waitpid( myPid, nullptr, 0 );
	}
}

std::string CWebTestServer::GetAddress() const
{
	return "http://127.0.0.1:" + std::to_string( myPort ) + "/";
}

bool CWebTestServer::Control( const std::string& query ) const
{
	return quillo::WebApiGetText( GetAddress() + "__control?" + query ) == "ok";
}

int CWebTestServer::GetRequestCount() const
{
	return std::atoi( quillo::WebApiGetText( GetAddress() + "__count" ).c_str() );
}

std::string CWebTestServer::GetRequest( int number ) const
{
	char name[ 32 ];
	// Number 7 gives "/requests/0007.txt".
	std::snprintf( name, sizeof( name ), "/requests/%04d.txt", number );
	std::ifstream in( ( myFolder + name ).c_str(), std::ios::binary );
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}
