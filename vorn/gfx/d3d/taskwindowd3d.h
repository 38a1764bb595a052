#ifndef VORN_GFX_D3D_TASKWINDOWD3D_H
#define VORN_GFX_D3D_TASKWINDOWD3D_H

#include <string>

#include "vorn/console.h"
#include "vorn/eventbridge.h"
#include "vorn/tasks/task.h"

struct SDL_Surface;

namespace vorn {

// Opens the SDL window (plain SDL video, no OpenGL) that the Direct3D device
// draws into, and answers the commands that rename, resize and switch it
// between windowed, fullscreen and a frameless window the size of the
// desktop. The picture is always 1024 x 768 and stretched over the window.
// It does no per-frame work: it waits in the paused list, reachable by name.
class CTaskWindowD3D : public CTask
{
public:
	CTaskWindowD3D(int priority = 1000, const std::string& name = "window");
	~CTaskWindowD3D() override;

	bool Init(const CConsoleArgs* args) override;
	bool Init() override;
	void Update() override {}
	void OnKill() override;
	bool HandleConsoleCommand(const std::string& line) override;

	// The task's resize record: the new size, and the video mode for it.
	void OnResize(int width, int height);
	void SetFullscreenMode(int mode);
	void ToggleFullscreen();
	void SetCaption(const std::string& caption);
	void WindowSetIcon(const std::string& file);

	int GetWidth() const { return myWidth; }
	int GetHeight() const { return myHeight; }
	int GetFullscreenMode() const { return myFullscreenMode; }
	bool HasScreen() const { return myScreen != nullptr; }
	unsigned int GetVideoFlags() const { return myVideoFlags; }
	const std::string& GetCaption() const { return myCaption; }
	CConsole* GetConsole() const { return myConsole; }

	// A console command that works on the task owning it.
	class CCommand : public CConsoleCommand
	{
	public:
		void SetTask(CTaskWindowD3D* task) { myTask = task; }

	protected:
		CTaskWindowD3D* myTask = nullptr;
	};
	class CCommandSetName : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandResize : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandSetIcon : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandToggleFullscreen : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandSetFullscreen : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandGetFullscreen : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };

private:
	void ParseParameters(const CConsoleArgs* args);
	bool InitVideo();
	void CreateWindow();
	void RegisterCommands();
	void SetVideoMode();
	void WriteDeviceInfo();
	// Logs why there is no window and ends the program with a failure status.
	void GiveUp(const std::string& why);

	CConsole* myConsole;
	CCommandSetName myCommandSetName;
	CCommandResize myCommandResize;
	CCommandSetIcon myCommandSetIcon;
	CCommandToggleFullscreen myCommandToggleFullscreen;
	CCommandSetFullscreen myCommandSetFullscreen;
	CCommandGetFullscreen myCommandGetFullscreen;
	SDL_Surface* myScreen;
	unsigned int myVideoFlags;
	int myWidth;
	int myHeight;
	int myBitsPerPixel;
	int myFullscreenMode;
	int myLastFullscreenMode;
	int mySavedWidth;
	int mySavedHeight;
	bool myResizable;
	bool myFramed;
	std::string myCaption;
	std::string myIconFile;
	bool myVideoReady;
};

} // end of namespace vorn

#endif
