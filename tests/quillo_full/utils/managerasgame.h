#ifndef TESTS_QUILLO_FULL_UTILS_MANAGERASGAME_H
#define TESTS_QUILLO_FULL_UTILS_MANAGERASGAME_H

#include "quillo_full/quillomanagertask.h"
#include "vorn/consoleargs.h"
#include "vorn/kernel.h"
#include "vorn/keyboard.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace test {

// The manager task as the program starts it: the task "Game" of the main
// console, so that the lines of keys and boxes reach it, started with the
// arguments of the start script's line (the sub-task's name first). It goes
// with this object, and the engine's keyboard, with the keys bound
// meanwhile, goes with it.
class CManagerAsGame
{
public:
	explicit CManagerAsGame( const vorn::CConsoleArgs& args )
	{
		if( vorn::CTaskFactory::GetSingleton()->StartTask( "quillo", "Game", 35, &args ) )
			myManager = dynamic_cast< CQuilloManagerTask* >( vorn::CTaskFactory::GetSingleton()->FindTask( "Game" ) );
	}

	~CManagerAsGame()
	{
		if( myManager )
		{
			vorn::CTaskFactory::GetSingleton()->RemoveTask( myManager );
			delete vorn::CKernel::GetSingleton();
			delete myManager;
		}
		if( vorn::CKeyboard::HasSingleton() )
			delete vorn::CKeyboard::GetSingleton();
	}

	CManagerAsGame( const CManagerAsGame& ) = delete;
	CManagerAsGame& operator=( const CManagerAsGame& ) = delete;

	// Null when the task could not start.
	CQuilloManagerTask* Get() const { return myManager; }

private:
	CQuilloManagerTask* myManager = nullptr;
};

} // namespace test
} // namespace quillo

#endif
