#ifndef TESTS_QUILLO_FULL_GAMEPLAYTESTOWNER_H
#define TESTS_QUILLO_FULL_GAMEPLAYTESTOWNER_H

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/gameplaycommandset.h"
#include "quillo_full/gameplayinterface.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/mousepath.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/playback.h"
#include "quillo_full/scriptedevents.h"
#include "tests/quillo_full/worldtestutils.h"
#include "vorn/applicationfactory.h"
#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace test {

// A small owner of the script commands, as the gameplay object owns them: a
// private console with the command set bound to this object, a physics task
// with its scripted events, and a background. What the commands ask of the
// game task, the mouse controller and the playback is written down.
class CTestGameplay : public IQuilloGameplayInterface, public IMouseControllerCommands
{
public:
	CTestGameplay() :
		myConsole( vorn::CApplicationFactory::GetSingleton()->CreateConsole() ),
		myCommands( new CGameplayCommandSet( this ) )
	{
		myCommands->RegisterCommands( myConsole );
	}

	~CTestGameplay() override
	{
		// The commands go first, then their console.
		myCommands.reset();
		delete myConsole;
		SetPlaybackRecorder( nullptr );
	}

	// A line of the gameplay's namespace: answered, and a non-empty answer
	// logged as the gameplay logs it.
	std::string Run(const std::string& line)
	{
		const std::string answer = myConsole->Execute( line, false );
		if( answer == line )
			vorn::CLog::GetSingleton()->Error() << "Unknown command - " << line << std::endl;
		else if( !answer.empty() )
			vorn::CLog::GetSingleton()->Error() << "Script returned: " << answer << std::endl;
		return answer;
	}

	// A level body with a bridge of its own name.
	b2PhysBody* AddBody(const std::string& name, float x, float y, float hx = 0.5f, float hy = 0.5f, float density = 1.0f, float angle = 0.0f)
	{
		b2PhysBody* body = MakeBox( task.GetWorld(), x, y, hx, hy, density, angle );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}

	void StartTutorialDrawABox() override { ++drawABoxTutorials; }
	void StartTutorial(const std::string& file) override { tutorials.push_back( file ); }
	CBackgroundHandler* GetBackgroundHandler() override { return &background; }
	CPhysicsTask* GetPhysicsTask() override { return &task; }
	CScriptedEvents* GetScriptedEvents() override { return task.GetScriptedEvents(); }
	IMouseControllerCommands* GetMouseController() override { return this; }
	void OpenMenu() override { ++menus; }
	void MovieBarsOpen() override { ++movieBarsOpened; }
	void MovieBarsClose() override { ++movieBarsClosed; }
	void SetPlaybackRecorder(IPlayback* recorder) override
	{
		delete playback;
		playback = recorder;
		++playbackChanges;
	}

	void SetCursorUpdates(bool updates) override { cursorUpdates = updates; }
	void FinishStrokeFromPath(const CMousePath& path) override { strokes.push_back( path.GetPathPoints().size() ); }

	CPhysicsTask task;
	CBackgroundHandler background;
	int drawABoxTutorials = 0;
	std::vector< std::string > tutorials;
	int menus = 0;
	int movieBarsOpened = 0;
	int movieBarsClosed = 0;
	IPlayback* playback = nullptr;
	int playbackChanges = 0;
	bool cursorUpdates = true;
	std::vector< size_t > strokes;

	vorn::CConsole* myConsole;
	std::unique_ptr< CGameplayCommandSet > myCommands;
};

// The task named "Game": every line sent to the namespace goes to the
// owner's console, as the game task passes the level's lines to the
// gameplay.
class CTestGameTask : public vorn::CTask
{
public:
	void Update() override {}
	bool HandleConsoleCommand(const std::string& line) override
	{
		lines.push_back( line );
		if( ourOwner )
			ourOwner->Run( line );
		return true;
	}

	std::vector< std::string > lines;
	static inline CTestGameplay* ourOwner = nullptr;
};

// The "Game" task, started on first use; it lives as long as the task
// factory.
inline CTestGameTask* GetTestGameTask()
{
	vorn::CTaskFactory* factory = vorn::CTaskFactory::GetSingleton();
	if( vorn::CTask* task = factory->FindTask( "Game" ) )
		return static_cast< CTestGameTask* >( task );
	factory->GetMakers().Register< CTestGameTask >( "quillo_test_game_task" );
	factory->StartTask( "quillo_test_game_task", "Game", 0, nullptr );
	return static_cast< CTestGameTask* >( factory->FindTask( "Game" ) );
}

} // namespace test
} // namespace quillo

#endif
