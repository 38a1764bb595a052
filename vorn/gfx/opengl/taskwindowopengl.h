#ifndef VORN_GFX_OPENGL_TASKWINDOWOPENGL_H
#define VORN_GFX_OPENGL_TASKWINDOWOPENGL_H

#include <string>

#include "vorn/console.h"
#include "vorn/eventbridge.h"
#include "vorn/tasks/task.h"

struct SDL_Surface;

namespace vorn {

// Opens the application window with an OpenGL context, letterboxes the
// 1024 x 768 virtual screen into it at 4:3, and afterwards answers the
// commands that rename, resize and switch it between windowed and fullscreen.
// It does no per-frame work: it waits in the paused list, reachable by name.
class CTaskWindowOpenGL : public CTask
{
public:
	CTaskWindowOpenGL();
	~CTaskWindowOpenGL() override;

	bool Init(const CConsoleArgs* args) override;
	bool Init() override;
	void Update() override {}
	void OnKill() override;
	bool HandleConsoleCommand(const std::string& line) override;

	// The task's resize record: sets the video mode for the new size.
	void OnWindowResize(int width, int height);

	void SetFullscreen(int mode);
	void ToggleFullscreen();
	void SetName(const std::string& caption);
	void WindowSetIcon(const std::string& file);

	int GetWidth() const { return myWidth; }
	int GetHeight() const { return myHeight; }
	int GetMode() const { return myMode; }
	bool HasScreen() const { return myScreen != nullptr; }
	CConsole* GetConsole() const { return myConsole; }

	// The flags as written after "Flags: ".
	static std::string FlagNames(unsigned int flags);

	// A console command that calls back into the task.
	class CCommand : public CConsoleCommand
	{
	public:
		void SetTask(CTaskWindowOpenGL* task) { myTask = task; }

	protected:
		CTaskWindowOpenGL* myTask = nullptr;
	};
	class CCommandSetName : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandResize : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandToggleFullscreen : public CCommand { public: std::string Execute() override; };
	class CCommandSetFullscreen : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };
	class CCommandGetFullscreen : public CCommand { public: std::string Execute() override; };
	class CCommandSetIcon : public CCommand { public: std::string Execute(const CConsoleArgs* args) override; std::string Execute() override; };

private:
	void ReadParameters(const CConsoleArgs* args);
	bool InitVideo();
	void CreateNewWindow();
	void RegisterCommands();
	void SetScreenMode();
	// Logs why there is no window and ends the program with a failure status.
	void GiveUp(const std::string& why);
	std::string VideoModeSupportList(int depth, unsigned int flags) const;
	// The size change of a command, then a full redraw.
	void ResizeAfterModeChange();

	CConsole* myConsole;
	CCommandSetName myCommandSetName;
	CCommandResize myCommandResize;
	CCommandToggleFullscreen myCommandToggleFullscreen;
	CCommandSetFullscreen myCommandSetFullscreen;
	CCommandGetFullscreen myCommandGetFullscreen;
	CCommandSetIcon myCommandSetIcon;
	SDL_Surface* myScreen;
	unsigned int myBaseFlags;
	int myWidth;
	int myHeight;
	int myDesktopWidth;
	int myDesktopHeight;
	int myBitsPerPixel;
	int myMode;
	int myLastFullscreenMode;
	int myWindowedWidth;
	int myWindowedHeight;
	bool myResizable;
	bool myFrame;
	std::string myCaption;
	std::string myIconFile;
	bool myVideoReady;
};

template <>
inline void CEventBridge::CEventResize< CTaskWindowOpenGL >::OnResize(int width, int height)
{
	myTarget->OnWindowResize( width, height );
}

} // end of namespace vorn

#endif
