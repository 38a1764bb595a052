#ifndef VORN_UTILS_TIMER_TIMER_H
#define VORN_UTILS_TIMER_TIMER_H

#include <cstdint>
#include <string>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/eventbridge.h"

namespace vorn {

class CXmlSerializer;

// A source of global milliseconds. The process installs a monotonic clock
// before main runs; input playback replaces it with its own clock.
class IGlobalTimerImpl
{
public:
	virtual ~IGlobalTimerImpl() {}
	virtual unsigned int GetTime() = 0;
};

// Milliseconds of a monotonic clock since the process started. A monotonic
// clock rather than SDL's ticks: those restart at SDL_Init, which would make
// every timer started before it jump backwards.
class CGlobalTimerImplTimeH : public IGlobalTimerImpl
{
public:
	unsigned int GetTime() override;
};

// The current source's time, or 0 when no source is installed.
unsigned int GetGlobalTime();

// Installs a new source; a different previous source is deleted. Every timer
// chain follows the new source at once.
void SetGlobalTimerImpl(IGlobalTimerImpl* source);

class CTimer
{
public:
	// A running timer that reads 0, measured against the global timer.
	CTimer();
	// A running timer that reads 0, measured against the given timer.
	explicit CTimer(CTimer& base);
	virtual ~CTimer();

	// Copies the state; the base stays.
	virtual CTimer& operator=(const CTimer& other);

	// Copies of this timer reading the given amount less.
	virtual CTimer operator-(unsigned int ms) const;
	virtual CTimer operator-(const CTimer& other) const;
	virtual CTimer& operator-=(unsigned int ms);
	virtual CTimer& operator-=(const CTimer& other);

	virtual unsigned int GetTime() const;
	virtual float GetSeconds() const;
	virtual unsigned int GetDelta() const;
	virtual float GetDeltaSeconds() const;
	virtual unsigned int UpdateDelta();

	virtual unsigned int Pause();
	virtual unsigned int Resume();
	virtual unsigned int Reset();
	virtual unsigned int SetTime(unsigned int ms);
	virtual bool IsPaused() const;

	// Writes "time" (and "pause" while paused); reading sets the timer to
	// show the stored time.
	virtual void Serialize(CXmlSerializer& serializer);

protected:
	struct SBaseless {};
	explicit CTimer(SBaseless);

private:
	CTimer(CTimer* base, std::int64_t start, std::int64_t pausedTime, bool paused, unsigned int deltaMark);

	unsigned int GetBaseTime() const;

	CTimer* myBase;
	std::int64_t myStart;
	std::int64_t myPausedTime;
	bool myPaused;
	unsigned int myDeltaMark;
};

// The bottom of every timer chain: reads the global time source.
class CDerivedGlobalTimer : public CTimer
{
public:
	CDerivedGlobalTimer();
	unsigned int GetTime() const override;
};

CTimer& GetGlobalTimer();

// The application clock: stands still while the game window has no focus.
class CGlobalAppTimer : public CSingleton<CGlobalAppTimer>, public CTimer
{
public:
	class CGlobalAppFocusHandler : public IWindowListener
	{
	public:
		explicit CGlobalAppFocusHandler(CGlobalAppTimer* owner);
		~CGlobalAppFocusHandler() override;
		void OnResize(int width, int height) override {}
		void OnFocus(bool focused) override;
		bool IsFocused() const { return myFocused; }

	private:
		bool myFocused;
		CGlobalAppTimer* myOwner;
	};

	CGlobalAppTimer();
	~CGlobalAppTimer() override;

	CGlobalAppFocusHandler* GetFocusHandler() { return myFocusHandler; }

private:
	CGlobalAppFocusHandler* myFocusHandler;
};

} // namespace vorn

#endif
