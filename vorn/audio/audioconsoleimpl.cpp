/*
 * Turns console commands into calls on the audio task. The console object creates its commands,
 * registers each under its name and deletes them in its destructor. When a command is executed it
 * checks the count and types of its arguments and then calls the task through myTask, either
 * directly or through the Act override of a command built on one of the two shared base classes.
 * Where a required argument is missing or has the wrong type, a warning takes the place of that
 * call.
 */
#include "vorn/audio/audioconsoleimpl.h"

#include "vorn/audio/audioformat.h"
#include "vorn/consoleargs.h"
#include "vorn/log.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {

namespace {

void Warn(const char* text)
{
	CLog::GetSingleton()->Warning() << text << std::endl;
}

bool HasString(const CConsoleArgs* args, int i)
{
	// The tests run in this order so that neither a null list nor one that is too short reaches
	// IsType.
	return args != nullptr && args->Count() > i && args->IsType(i, CVariable::TYPE_STRING);
}

bool HasNumber(const CConsoleArgs* args, int i)
{
	return args != nullptr && args->Count() > i && args->IsType(i, CVariable::TYPE_NUMBER);
}

// An empty argument list, as in "PlayEffect()", counts as no arguments.
bool NoArguments(const CConsoleArgs* args)
{
	return args == nullptr || args->Count() == 0;
}

} // namespace

std::string CTaskAudioSDLMixer::CAudioConsoleImpl::CFileCmd::Execute(const CConsoleArgs* args)
{
	// A null or empty list goes to the overload without arguments, which only warns.
	if (NoArguments(args))
		return Execute();
	if (HasString(args, 0))
		Act(args->GetString(0));
	else
		Warn((myName + " -command the 1st parameter is of wrong type, should be string").c_str());
	return std::string();
}

std::string CTaskAudioSDLMixer::CAudioConsoleImpl::CFileCmd::Execute()
{
	Warn((myName + " -command requires atleast one parameter").c_str());
	return std::string();
}

std::string CTaskAudioSDLMixer::CAudioConsoleImpl::CVolumeCmd::Execute(const CConsoleArgs* args)
{
	// A missing argument and one of the wrong type end in the same warning here; arguments after
	// the first are ignored.
	if (!HasNumber(args, 0))
		return Execute();
	Act(static_cast<float>(args->GetNumber(0)));
	return std::string();
}

std::string CTaskAudioSDLMixer::CAudioConsoleImpl::CVolumeCmd::Execute()
{
	Warn((myName + " -command requires at least one parameter").c_str());
	return std::string();
}

class CTaskAudioSDLMixer::CAudioConsoleImpl::CPlayMusicFadeInCmd : public CAudioCmd
{
public:
	using CAudioCmd::CAudioCmd;

	std::string Execute(const CConsoleArgs* args) override
	{
		if (NoArguments(args))
			return Execute();
		if (!HasString(args, 0))
		{
			Warn("PlayMusicFadeIn -command the 1st parameter is of wrong type, should be string");
			return std::string();
		}

		// The 1000 stands when the second argument is missing or not a number:
		// PlayMusicFadeIn("a.ogg") warns and still starts the music, whereas a bad first argument
		// ends the command.
		int ms = 1000;
		if (HasNumber(args, 1))
			ms = math::TruncateToInt(args->GetNumber(1));
		else
			Warn("PlayMusicFadeIn -command the 2nd parameter is of wrong type, should be a number");

		myTask->PlayMusicFadeIn(args->GetString(0), ms);
		return std::string();
	}

	std::string Execute() override
	{
		Warn("PlayMusicFadeIn -command requires atleast one parameter");
		return std::string();
	}
};

class CTaskAudioSDLMixer::CAudioConsoleImpl::CStopMusicCmd : public CAudioCmd
{
public:
	using CAudioCmd::CAudioCmd;

	std::string Execute(const CConsoleArgs* args) override
	{
		// Superfluous arguments are reported but do not keep the music from stopping.
		if (!NoArguments(args))
			Warn("StopMusic -command, no parameters needed");
		return Execute();
	}

	std::string Execute() override
	{
		myTask->StopMusic();
		return std::string();
	}
};

class CTaskAudioSDLMixer::CAudioConsoleImpl::CStopMusicFadeOutCmd : public CAudioCmd
{
public:
	using CAudioCmd::CAudioCmd;

	std::string Execute(const CConsoleArgs* args) override
	{
		if (NoArguments(args))
			return Execute();
		if (HasNumber(args, 0))
			myTask->StopMusicFadeOut(math::TruncateToInt(args->GetNumber(0)));
		else
			Warn("StopMusicFadeOut -command the 1st parameter is of wrong type, should be number");
		return std::string();
	}

	std::string Execute() override
	{
		Warn("StopMusicFadeOut -command requires atleast one parameter");
		return std::string();
	}
};

class CTaskAudioSDLMixer::CAudioConsoleImpl::CToggleMusicCmd : public CAudioCmd
{
public:
	using CAudioCmd::CAudioCmd;

	// Arguments are dropped without a warning, unlike in StopMusic.
	std::string Execute(const CConsoleArgs*) override { return Execute(); }

	std::string Execute() override
	{
		myTask->ToggleMusic();
		return std::string();
	}
};

CTaskAudioSDLMixer::CAudioConsoleImpl::CAudioConsoleImpl(CTaskAudioSDLMixer* task)
{
	// Names and objects are paired by index, so entry 4 here belongs to myCommands[4]. A new
	// command needs a higher CommandCount and an entry at the same index in both arrays; a
	// forgotten object would leave an uninitialised pointer to be registered and later deleted.
	const char* names[CommandCount] = {
		"AddToPlaylist", "PlayMusic", "PlayMusicFadeIn", "StopMusic", "StopMusicFadeOut", "ToggleMusic",
		"SetMusicVolume", "PreloadMusic", "PlayEffect", "PreloadEffect", "SetEffectVolume",
	};
	myCommands[0] = new CAddToPlaylistCmd(task);
	myCommands[1] = new CPlayMusicCmd(task);
	myCommands[2] = new CPlayMusicFadeInCmd(task);
	myCommands[3] = new CStopMusicCmd(task);
	myCommands[4] = new CStopMusicFadeOutCmd(task);
	myCommands[5] = new CToggleMusicCmd(task);
	myCommands[6] = new CSetMusicVolumeCmd(task);
	myCommands[7] = new CPreloadMusicCmd(task);
	myCommands[8] = new CPlayEffectCmd(task);
	myCommands[9] = new CPreloadEffectCmd(task);
	myCommands[10] = new CSetEffectVolumeCmd(task);
	for (int i = 0; i < CommandCount; ++i)
		myConsole.RegisterCommand(names[i], myCommands[i]);
}

CTaskAudioSDLMixer::CAudioConsoleImpl::~CAudioConsoleImpl()
{
	// The console never touches its commands again once this body has run.
	for (int i = 0; i < CommandCount; ++i)
		delete myCommands[i];
}

} // namespace vorn
