/*
 * Computes elapsed milliseconds on demand; no timer counts by itself. A running timer keeps the
 * point on its base's time line where it would read 0 and subtracts it from the base's time, so a
 * reading passes down the chain of bases to the global timer and from there to the installed
 * source. A paused timer answers from a frozen value instead, and resuming shifts the start point
 * so that the reading goes on from that value. The application timer drives the same pause and
 * resume from window focus events.
 */
#include "vorn/utils/timer/timer.h"

#include <chrono>

#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

IGlobalTimerImpl* ourGlobalTimerImpl = nullptr;

const std::chrono::steady_clock::time_point ourProcessStart = std::chrono::steady_clock::now();

// Installs the monotonic clock before main. It lives in this file so that
// any program using timers links it.
struct CGlobalTimerInitializer
{
	CGlobalTimerInitializer()
	{
		// The pointer is null from constant initialisation, so a source installed earlier by
		// another file's static initialiser is kept.
		if (ourGlobalTimerImpl == nullptr)
			ourGlobalTimerImpl = new CGlobalTimerImplTimeH;
	}
	~CGlobalTimerInitializer()
	{
		delete ourGlobalTimerImpl;
		ourGlobalTimerImpl = nullptr;
	}
};

CGlobalTimerInitializer ourGlobalTimerInitializer;

} // namespace

unsigned int CGlobalTimerImplTimeH::GetTime()
{
	const auto elapsed = std::chrono::steady_clock::now() - ourProcessStart;
	// The cast wraps to 0 after 2^32 milliseconds, about 49.7 days.
	return static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

unsigned int GetGlobalTime()
{
	return ourGlobalTimerImpl != nullptr ? ourGlobalTimerImpl->GetTime() : 0;
}

void SetGlobalTimerImpl(IGlobalTimerImpl* source)
{
	// The source is owned from here on and must come from new; installing the current one again
	// must not delete it.
	if (source != ourGlobalTimerImpl)
		delete ourGlobalTimerImpl;
	ourGlobalTimerImpl = source;
}

CTimer::CTimer()
	: CTimer(GetGlobalTimer())
{
}

// Taking a non-const CTimer&, this is also the class's copy constructor: it gives a child that
// starts at 0, not a duplicate. The base is held by pointer and must outlive this timer.
CTimer::CTimer(CTimer& base)
	: myBase(&base)
	, myStart(base.GetTime())
	, myPausedTime(0)
	, myPaused(false)
	, myDeltaMark(0)
{
}

CTimer::CTimer(SBaseless)
	: myBase(nullptr)
	, myStart(0)
	, myPausedTime(0)
	, myPaused(false)
	, myDeltaMark(0)
{
}

CTimer::CTimer(CTimer* base, std::int64_t start, std::int64_t pausedTime, bool paused, unsigned int deltaMark)
	: myBase(base)
	, myStart(start)
	, myPausedTime(pausedTime)
	, myPaused(paused)
	, myDeltaMark(deltaMark)
{
}

CTimer::~CTimer()
{
}

CTimer& CTimer::operator=(const CTimer& other)
{
	myStart = other.myStart;
	myPausedTime = other.myPausedTime;
	myPaused = other.myPaused;
	myDeltaMark = other.myDeltaMark;
	return *this;
}

// A later start lowers a running reading, a smaller paused value a frozen one. With base 1500 and
// start 1000 the reading is 500; subtracting 200 moves the start to 1200 and gives 300.
CTimer CTimer::operator-(unsigned int ms) const
{
	return CTimer(myBase, myStart + ms, myPausedTime - ms, myPaused, myDeltaMark);
}

CTimer CTimer::operator-(const CTimer& other) const
{
	return *this - other.GetTime();
}

CTimer& CTimer::operator-=(unsigned int ms)
{
	myStart += ms;
	myPausedTime -= ms;
	return *this;
}

CTimer& CTimer::operator-=(const CTimer& other)
{
	return *this -= other.GetTime();
}

unsigned int CTimer::GetBaseTime() const
{
	return myBase != nullptr ? myBase->GetTime() : 0;
}

unsigned int CTimer::GetTime() const
{
	if (myPaused)
		return myPausedTime >= 0 ? static_cast<unsigned int>(myPausedTime) : 0;

	// The start is kept signed and wide, so that a timer set ahead of its
	// base reads the time it was set to.
	const std::int64_t elapsed = static_cast<std::int64_t>(GetBaseTime()) - myStart;
	if (elapsed < 0)
		return 0;
	return static_cast<unsigned int>(elapsed);
}

float CTimer::GetSeconds() const
{
	return static_cast<float>(GetTime() / 1000.0);
}

unsigned int CTimer::GetDelta() const
{
	return GetTime() - myDeltaMark;
}

float CTimer::GetDeltaSeconds() const
{
	return static_cast<float>(GetDelta() / 1000.0);
}

// Returns the new mark, not the delta, so read GetDelta before this call.
unsigned int CTimer::UpdateDelta()
{
	myDeltaMark = GetTime();
	return myDeltaMark;
}

unsigned int CTimer::Pause()
{
	if (myPaused)
		return 0;
	// Read before the flag is set, or GetTime would answer with the old frozen value.
	const unsigned int now = GetTime();
	myPausedTime = now;
	myPaused = true;
	return now;
}

unsigned int CTimer::Resume()
{
	if (!myPaused)
		return 0;
	myPaused = false;
	// The result is the new start point, not the reading.
	return SetTime(myPausedTime >= 0 ? static_cast<unsigned int>(myPausedTime) : 0);
}

// The paused flag is left alone, so a paused timer stays paused, at 0.
unsigned int CTimer::Reset()
{
	myPausedTime = 0;
	myDeltaMark = 0;
	myStart = GetBaseTime();
	return static_cast<unsigned int>(myStart);
}

unsigned int CTimer::SetTime(unsigned int ms)
{
	const unsigned int base = GetBaseTime();
	myPausedTime = ms;
	// With base 50 and ms 120 the start becomes -70, and the reading 50 + 70 = 120.
	myStart = static_cast<std::int64_t>(base) - static_cast<std::int64_t>(ms);
	return static_cast<unsigned int>(myStart);
}

bool CTimer::IsPaused() const
{
	return myPaused;
}

void CTimer::Serialize(CXmlSerializer& serializer)
{
	if (serializer.IsWriting())
	{
		serializer.WriteChildValue(GetTime(), "time");
		if (myPaused)
			serializer.WriteChildValue(1, "pause");
		return;
	}

	if (serializer.HasChild("time"))
	{
		unsigned int time = 0;
		serializer.ReadChildValue(time, "time");
		// Signed, so that a stored time larger than the base's current
		// time (early in a run) is kept rather than read as 0.
		myStart = static_cast<std::int64_t>(GetBaseTime()) - static_cast<std::int64_t>(time);
	}
	if (serializer.HasChild("pause"))
		serializer.ReadChildValue(myPaused, "pause");
	// Runs after "time" has set the start, because the frozen value is worked out from it.
	if (myPaused)
	{
		const std::int64_t shown = static_cast<std::int64_t>(GetBaseTime()) - myStart;
		myPausedTime = shown > 0 ? shown : 0;
	}
}

// The default CTimer constructor would call GetGlobalTimer again while its static is still being
// initialised, hence the baseless one.
CDerivedGlobalTimer::CDerivedGlobalTimer()
	: CTimer(SBaseless())
{
}

unsigned int CDerivedGlobalTimer::GetTime() const
{
	return GetGlobalTime();
}

CTimer& GetGlobalTimer()
{
	// Never destroyed: timers of objects that end during the process's own
	// shut-down still measure against it.
	static CDerivedGlobalTimer* globalTimer = new CDerivedGlobalTimer;
	return *globalTimer;
}

CGlobalAppTimer::CGlobalAppFocusHandler::CGlobalAppFocusHandler(CGlobalAppTimer* owner)
	: myFocused(true)
	, myOwner(owner)
{
}

CGlobalAppTimer::CGlobalAppFocusHandler::~CGlobalAppFocusHandler()
{
}

// Repeated events of one kind change nothing, since Pause and Resume return early when already in
// that state.
void CGlobalAppTimer::CGlobalAppFocusHandler::OnFocus(bool focused)
{
	myFocused = focused;
	if (focused)
		myOwner->Resume();
	else
		myOwner->Pause();
}

CGlobalAppTimer::CGlobalAppTimer()
	: CTimer(GetGlobalTimer())
	, myFocusHandler(new CGlobalAppFocusHandler(this))
{
	CEventBridge::GetSingleton()->AddWindowListener(myFocusHandler);
}

CGlobalAppTimer::~CGlobalAppTimer()
{
	delete myFocusHandler;
}

} // namespace vorn
