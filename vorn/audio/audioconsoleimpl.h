/*
 * Lets text lines control the audio task through a console that holds only this task's commands. A
 * line given to Execute goes to the console, and the command it names then acts on the task.
 * Commands with one file name or one volume share a base class that checks the argument and hands
 * the value to Act, so such a command only has to supply its name and its Act. The others override
 * Execute themselves.
 */
#ifndef VORN_AUDIO_AUDIOCONSOLEIMPL_H
#define VORN_AUDIO_AUDIOCONSOLEIMPL_H

#include <string>

#include "vorn/audio/taskaudiosdlmixer.h"
#include "vorn/console.h"

namespace vorn {

// The audio task's own console with its eleven commands. Every command
// answers with an empty text; wrong arguments give a warning in the log.
class CTaskAudioSDLMixer::CAudioConsoleImpl
{
public:
	// A command that acts on the task.
	class CAudioCmd : public CConsoleCommand
	{
	public:
		explicit CAudioCmd(CTaskAudioSDLMixer* task) : myTask(task) {}

	protected:
		// Not owned; the task must outlive the command.
		CTaskAudioSDLMixer* myTask;
	};

	// A command whose one argument is a sound file name.
	class CFileCmd : public CAudioCmd
	{
	public:
		// This name appears only in warnings; the one typed at the console comes from the table in
		// the CAudioConsoleImpl constructor, so the two have to be kept equal.
		CFileCmd(CTaskAudioSDLMixer* task, const char* name) : CAudioCmd(task), myName(name) {}
		std::string Execute(const CConsoleArgs* args) override;
		std::string Execute() override;

	protected:
		// Called by Execute once the first argument is known to be a string.
		virtual void Act(const std::string& fileName) = 0;

	private:
		std::string myName;
	};

	// A command whose one argument is a volume factor.
	class CVolumeCmd : public CAudioCmd
	{
	public:
		CVolumeCmd(CTaskAudioSDLMixer* task, const char* name) : CAudioCmd(task), myName(name) {}
		std::string Execute(const CConsoleArgs* args) override;
		std::string Execute() override;

	protected:
		// Gets the number narrowed to float without a range check, so 1.5 arrives as 1.5.
		virtual void Act(float volume) = 0;

	private:
		std::string myName;
	};

	class CAddToPlaylistCmd : public CFileCmd
	{
	public:
		explicit CAddToPlaylistCmd(CTaskAudioSDLMixer* task) : CFileCmd(task, "AddToPlaylist") {}

	protected:
		void Act(const std::string& fileName) override { myTask->AddToPlaylist(fileName); }
	};
	class CPlayMusicCmd : public CFileCmd
	{
	public:
		explicit CPlayMusicCmd(CTaskAudioSDLMixer* task) : CFileCmd(task, "PlayMusic") {}

	protected:
		void Act(const std::string& fileName) override { myTask->PlayMusic(fileName); }
	};
	class CPreloadMusicCmd : public CFileCmd
	{
	public:
		explicit CPreloadMusicCmd(CTaskAudioSDLMixer* task) : CFileCmd(task, "PreloadMusic") {}

	protected:
		void Act(const std::string& fileName) override { myTask->PreloadMusic(fileName); }
	};
	class CPlayEffectCmd : public CFileCmd
	{
	public:
		explicit CPlayEffectCmd(CTaskAudioSDLMixer* task) : CFileCmd(task, "PlayEffect") {}

	protected:
		void Act(const std::string& fileName) override { myTask->PlayEffect(fileName); }
	};
	class CPreloadEffectCmd : public CFileCmd
	{
	public:
		explicit CPreloadEffectCmd(CTaskAudioSDLMixer* task) : CFileCmd(task, "PreloadEffect") {}

	protected:
		void Act(const std::string& fileName) override { myTask->PreloadEffect(fileName); }
	};
	class CSetMusicVolumeCmd : public CVolumeCmd
	{
	public:
		explicit CSetMusicVolumeCmd(CTaskAudioSDLMixer* task) : CVolumeCmd(task, "SetMusicVolume") {}

	protected:
		void Act(float volume) override { myTask->SetMusicVolume(volume); }
	};
	class CSetEffectVolumeCmd : public CVolumeCmd
	{
	public:
		explicit CSetEffectVolumeCmd(CTaskAudioSDLMixer* task) : CVolumeCmd(task, "SetEffectVolume") {}

	protected:
		void Act(float volume) override { myTask->SetEffectVolume(volume); }
	};
	// These four take something other than one file name or one volume, so they derive from
	// CAudioCmd directly.
	class CPlayMusicFadeInCmd;
	class CStopMusicCmd;
	class CStopMusicFadeOutCmd;
	class CToggleMusicCmd;

	explicit CAudioConsoleImpl(CTaskAudioSDLMixer* task);
	~CAudioConsoleImpl();

	// A copy would hold the same command pointers and delete them a second time.
	CAudioConsoleImpl(const CAudioConsoleImpl&) = delete;
	CAudioConsoleImpl& operator=(const CAudioConsoleImpl&) = delete;

	std::string Execute(const std::string& line) { return myConsole.Execute(line, false); }
	CConsole& GetConsole() { return myConsole; }

private:
	static const int CommandCount = 11;

	CConsole myConsole;
	// Owned here; the console is handed the same pointers.
	CAudioCmd* myCommands[CommandCount];
};

} // namespace vorn

#endif
