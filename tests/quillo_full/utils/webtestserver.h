#ifndef TESTS_QUILLO_FULL_UTILS_WEBTESTSERVER_H
#define TESTS_QUILLO_FULL_UTILS_WEBTESTSERVER_H

#include <string>

// The tests' own level-sharing service (webtestserver.py) on a loopback
// port, for as long as the object lives. Its folder keeps every request it
// was sent (requests/NNNN.txt) and every uploaded level.
class CWebTestServer
{
public:
	// Starts the server with its folder below the given one; IsRunning says
	// whether it answered with its port.
	explicit CWebTestServer( const std::string& folder );
	~CWebTestServer();

	CWebTestServer( const CWebTestServer& ) = delete;
	CWebTestServer& operator=( const CWebTestServer& ) = delete;

	bool IsRunning() const { return myPort > 0; }
	int GetPort() const { return myPort; }
	// "http://127.0.0.1:<port>/"
	std::string GetAddress() const;
	const std::string& GetFolder() const { return myFolder; }

	// "/__control?<query>" (see the script); false when it did not answer.
	bool Control( const std::string& query ) const;
	// How many requests the server recorded.
	int GetRequestCount() const;
	// The n-th recorded request (1 is the first), "" when there is none.
	std::string GetRequest( int number ) const;

private:
	std::string myFolder;
	int myPid;
	int myStdin;
	int myPort;
};

#endif
