// A task for the input recording test: it holds a mouse recorder and a player
// at the same time, so that a playback can be recorded again and compared
// with the recording it came from, and notes in the log what key bindings
// run. Linked only into the test's program.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/kernel.h"
#include "vorn/log.h"
#include "vorn/playbackmouse.h"
#include "vorn/recordmouse.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/random/random.h"

namespace vorn {
namespace test {

class CTaskInputProbe : public CTask
{
public:
	~CTaskInputProbe() override { Stop(); }

	using CTask::Init;
	bool Init() override
	{
		myConsole = CApplicationFactory::GetSingleton()->CreateConsole();
		myConsole->RegisterCommand( "Record", &myRecord );
		myConsole->RegisterCommand( "Play", &myPlay );
		myConsole->RegisterCommand( "QuitWhenPlayed", &myQuitWhenPlayed );
		myConsole->RegisterCommand( "FrameTime", &myFrameTimeCommand );
		myConsole->RegisterCommand( "Note", &myNote );
		return true;
	}

	void Update() override
	{
		// Frames as long as the game's, so that an event replayed one frame
		// late would show in its time.
		if( myFrameTime > 0 )
			std::this_thread::sleep_for( std::chrono::milliseconds( myFrameTime ) );
		if( myPlayer == nullptr )
			return;
		myPlayer->Update();
		if( myQuitWhenFinished && myPlayer->IsFinished() )
		{
			CLog::GetSingleton()->Print( "InputProbe - playback finished\n" );
			CKernel::GetSingleton()->Quit();
			myQuitWhenFinished = false;
		}
	}

	void OnKill() override { Stop(); }

	bool HandleConsoleCommand(const std::string& line) override
	{
		if( myConsole != nullptr )
			myConsole->Execute( line, false );
		return true;
	}

private:
	// The first number the generator gives after it was seeded: equal in a
	// recording and its playback.
	static void LogFirstDraw(const char* what)
	{
		char text[ 64 ];
		std::snprintf( text, sizeof( text ), "%.17g", CRandomLehmer() );
		CLog::GetSingleton()->Print( std::string( "InputProbe - first draw after " ) + what + ": " + text + "\n" );
	}

	class CRecordCommand : public CConsoleCommand
	{
	public:
		explicit CRecordCommand(CTaskInputProbe* owner) : myOwner( owner ) {}
		std::string Execute() override { return std::string(); }
		std::string Execute(const CConsoleArgs* args) override
		{
			if( args == nullptr || args->Count() < 1 )
				return std::string();
			delete myOwner->myRecorder;
			myOwner->myRecorder = new CRecordMouse( args->GetString( 0 ) );
			LogFirstDraw( "recording" );
			return std::string();
		}

	private:
		CTaskInputProbe* myOwner;
	};

	class CPlayCommand : public CConsoleCommand
	{
	public:
		explicit CPlayCommand(CTaskInputProbe* owner) : myOwner( owner ) {}
		std::string Execute() override { return std::string(); }
		std::string Execute(const CConsoleArgs* args) override
		{
			if( args == nullptr || args->Count() < 1 )
				return std::string();
			delete myOwner->myPlayer;
			myOwner->myPlayer = new CPlaybackMouse( args->GetString( 0 ) );
			LogFirstDraw( "playback" );
			return std::string();
		}

	private:
		CTaskInputProbe* myOwner;
	};

	class CQuitWhenPlayedCommand : public CConsoleCommand
	{
	public:
		explicit CQuitWhenPlayedCommand(CTaskInputProbe* owner) : myOwner( owner ) {}
		std::string Execute() override
		{
			myOwner->myQuitWhenFinished = true;
			return std::string();
		}

	private:
		CTaskInputProbe* myOwner;
	};

	class CFrameTimeCommand : public CConsoleCommand
	{
	public:
		explicit CFrameTimeCommand(CTaskInputProbe* owner) : myOwner( owner ) {}
		std::string Execute() override { return std::string(); }
		std::string Execute(const CConsoleArgs* args) override
		{
			if( args != nullptr && args->Count() > 0 && args->GetNumber( 0 ) >= 0 && args->GetNumber( 0 ) <= 100 )
				myOwner->myFrameTime = static_cast< int >( args->GetNumber( 0 ) );
			return std::string();
		}

	private:
		CTaskInputProbe* myOwner;
	};

	// Logs its argument: a key binding's line that shows in the log.
	class CNoteCommand : public CConsoleCommand
	{
	public:
		std::string Execute() override { return Execute( nullptr ); }
		std::string Execute(const CConsoleArgs* args) override
		{
			const std::string text = args != nullptr && args->Count() > 0 ? args->GetString( 0 ) : std::string();
			CLog::GetSingleton()->Print( "InputProbe - note: " + text + "\n" );
			return std::string();
		}
	};

	void Stop()
	{
		delete myConsole;
		myConsole = nullptr;
		delete myRecorder;
		myRecorder = nullptr;
		delete myPlayer;
		myPlayer = nullptr;
	}

	CConsole* myConsole = nullptr;
	CRecordMouse* myRecorder = nullptr;
	CPlaybackMouse* myPlayer = nullptr;
	bool myQuitWhenFinished = false;
	int myFrameTime = 0;
	CRecordCommand myRecord{ this };
	CPlayCommand myPlay{ this };
	CQuitWhenPlayedCommand myQuitWhenPlayed{ this };
	CFrameTimeCommand myFrameTimeCommand{ this };
	CNoteCommand myNote;
};

CTaskRegistration< CTaskInputProbe > ourInputProbeRegistration( "inputprobe" );

} // end of namespace test
} // end of namespace vorn
