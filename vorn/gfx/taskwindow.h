#ifndef VORN_GFX_TASKWINDOW_H
#define VORN_GFX_TASKWINDOW_H

#include <string>

#include "vorn/console.h"
#include "vorn/eventbridge.h"
#include "vorn/tasks/task.h"

struct SDL_Surface;

namespace vorn {

// What the window tasks of both back ends share: reading the window's
// arguments, opening the SDL window, switching it between windowed (mode 0),
// fullscreen (1) and a frameless window the size of the desktop (2), taking
// resizes, and the console commands that rename, resize and switch it
// ("SetName", "Resize", "SetIcon", "ToggleFullscreen", "SetFullscreen",
// "GetFullscreen"). A back end says only how its video mode is set and what
// the graphics side learns of the mode. It does no per-frame work: it waits
// in the paused list, reachable by name.
class CTaskWindow : public CTask
{
public:
	~CTaskWindow() override;

	bool Init(const CConsoleArgs* args) override;
	bool Init() override;
	void Update() override {}
	void OnKill() override;
	bool HandleConsoleCommand(const std::string& line) override;

	// The task's resize record: the new size, and the video mode for it. The
	// desktop-size window keeps its size; what arrives then is the windowed
	// size to return to.
	void OnWindowResize(int width, int height);

	void SetFullscreen(int mode);
	void ToggleFullscreen();
	// The window's caption (the console command "SetName"); not the task's
	// name, which the task factory sets through CTask::SetName.
	void SetCaption(const std::string& caption);
	void WindowSetIcon(const std::string& file);

	int GetWidth() const { return myWidth; }
	int GetHeight() const { return myHeight; }
	int GetMode() const { return myMode; }
	bool HasScreen() const { return myScreen != nullptr; }
	const std::string& GetCaption() const { return myCaption; }
	CConsole* GetConsole() const { return myConsole; }

	// A console command that calls back into the task.
	class CCommand : public CConsoleCommand
	{
	public:
		void SetTask(CTaskWindow* task) { myTask = task; }

	protected:
		CTaskWindow* myTask = nullptr;
	};
	class CCommandSetName : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandResize : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandToggleFullscreen : public CCommand { public: std::string Execute() override; };
	class CCommandSetFullscreen : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandGetFullscreen : public CCommand { public: std::string Execute() override; };
	class CCommandSetIcon : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };

protected:
	CTaskWindow(int priority, const std::string& name);

	// After SDL's video started.
	virtual void OnVideoStarted() {}
	// Before the first video mode, while SDL still answers the desktop's size.
	virtual void RememberDesktop() = 0;
	// The desktop's size; false where it is not known.
	virtual bool GetDesktopSize(int& width, int& height) const = 0;
	// The flags the back end adds to every video mode.
	virtual unsigned int GetBackEndFlags() const { return 0; }
	// After the window's caption and icon are set.
	virtual void OnWindowCreated() {}
	// Sets the video mode for the size and mode now held (myScreen), and
	// tells the back end of the window's new size.
	virtual void SetVideoMode() = 0;
	// What the graphics side needs of the mode and of the window.
	virtual void WriteScreenState() = 0;
	// Whether an icon both too wide and too high gets both warnings.
	virtual bool WarnsOfBothIconSides() const { return true; }

	SDL_Surface* myScreen;
	// The flags of the window as created, the back end's among them.
	unsigned int myBaseFlags;
	int myWidth;
	int myHeight;
	int myBitsPerPixel;
	int myMode;
	bool myVideoReady;

private:
	void ReadParameters(const CConsoleArgs* args);
	bool InitVideo();
	void CreateNewWindow();
	void RegisterCommands();
	// Keeps the windowed size to return to and takes the desktop's.
	void TakeDesktopSize();
	// Logs why there is no window and ends the program with a failure status.
	void GiveUp(const std::string& why);
	// The size change of a command, then a full redraw.
	void ResizeAfterModeChange();

	CConsole* myConsole;
	CCommandSetName myCommandSetName;
	CCommandResize myCommandResize;
	CCommandToggleFullscreen myCommandToggleFullscreen;
	CCommandSetFullscreen myCommandSetFullscreen;
	CCommandGetFullscreen myCommandGetFullscreen;
	CCommandSetIcon myCommandSetIcon;
	int myLastFullscreenMode;
	int myWindowedWidth;
	int myWindowedHeight;
	bool myResizable;
	bool myFrame;
	std::string myCaption;
	std::string myIconFile;
};

template <>
inline void CEventBridge::CEventResize< CTaskWindow >::OnResize(int width, int height)
{
	myTarget->OnWindowResize( width, height );
}

} // end of namespace vorn

#endif
