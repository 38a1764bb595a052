#ifndef TESTS_VORN_CALLKEY_H
#define TESTS_VORN_CALLKEY_H

#include <functional>
#include <utility>

#include "vorn/keyevent.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
namespace test {

// A key event that calls its function at each press, as a binding runs its
// line from inside the keyboard's dispatch.
class CCallKey : public IKeyEvent
{
public:
	explicit CCallKey( std::function< void() > call ) : myCall( std::move( call ) ) {}
	void Execute( int ) override { myCall(); }

	static CSmartPtr< IKeyEvent > Make( std::function< void() > call ) { return CSmartPtr< IKeyEvent >( new CCallKey( std::move( call ) ) ); }

private:
	std::function< void() > myCall;
};

} // end of namespace test
} // end of namespace vorn

#endif
