#ifndef TESTS_QUILLO_FULL_UTILS_GAMELINES_H
#define TESTS_QUILLO_FULL_UTILS_GAMELINES_H

#include <string>
#include <vector>

#include "vorn/kernel.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace test {

// The lines the main console sends to the task "Game" (or another task
// name) while it lives: a stand-in for the manager task, which opens the
// pop-ups, or for the audio task.
class CGameLines
{
public:
	explicit CGameLines( const char* name = "Game" )
	{
		if( !vorn::CTaskFactory::GetSingleton()->GetMakers().IsRegistered( TYPE ) )
			vorn::CTaskFactory::GetSingleton()->GetMakers().Register< CLineTask >( TYPE );
		vorn::CTaskFactory::GetSingleton()->StartTask( TYPE, name, 100, nullptr );
		myTask = dynamic_cast< CLineTask* >( vorn::CTaskFactory::GetSingleton()->FindTask( name ) );
	}

	~CGameLines()
	{
		if( myTask == nullptr )
			return;
		// The name is free again for the next test.
		vorn::CTaskFactory::GetSingleton()->RemoveTask( myTask );
		delete vorn::CKernel::GetSingleton();
		delete myTask;
	}

	// The lines in order, without the task's name in front.
	const std::vector< std::string >& Lines() const
	{
		static const std::vector< std::string > none;
		return myTask ? myTask->lines : none;
	}

private:
	static constexpr const char* TYPE = "test_game_lines";

	class CLineTask : public vorn::CTask
	{
	public:
		void Update() override {}
		bool HandleConsoleCommand( const std::string& line ) override
		{
			lines.push_back( line );
			return true;
		}
		std::vector< std::string > lines;
	};

	CLineTask* myTask = nullptr;
};

} // namespace test
} // namespace quillo

#endif
