/*
 * Keeps the script side of a level running: event scripts fire at given moments, and timed scripts
 * wait in a queue sorted by due time that Update empties as level time advances. Any script may
 * end the level and delete this object, so methods that go on working after a script put a
 * CDestroyWatch on the stack and return once it reports destruction. The current collision body,
 * shared by the whole process, ties timed scripts to a body so that OnBodyRemoved can drop them.
 * Statistics and the tutorial are fed by the same player actions.
 */
#include "quillo_full/scriptedevents.h"

#include "quillo_full/bodyparticleemitter.h"
#include "quillo_full/collisionlistener.h"
#include "quillo_full/graphicsbridgeinterface.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/scriptconsole.h"
#include "vorn/applicationfactory.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// The index is the event code, so the order must match the enum, and eventCount must grow with the
// list.
const char* const eventNames[] = { "", "event_startup", "event_levelend", "event_drawanobject" };
const int eventCount = 4;

b2PhysBody* currentCollisionBody = nullptr;

// The debug strokes the mouse controller saves, for the automated test run.
const char* const debugStrokeFolder = "data/temp/debug/mouse_path_";

// Notices when a script run meanwhile deletes the scripted events (the
// level ends under them): the caller must then return at once, touching
// nothing of the object. Watches nest.
class CDestroyWatch
{
public:
	// The outer watch's pointer is saved before the object's flag is pointed at this one.
	explicit CDestroyWatch(bool*& flag) : myFlag( flag ), myOuter( flag ), myDestroyed( false ) { flag = &myDestroyed; }
	~CDestroyWatch()
	{
		// After destruction myFlag refers to a member that is gone, so it is not written. The news
		// goes to the outer watch instead: if Update runs a script that leads to OnDrawObject and
		// the object dies there, both callers learn of it.
		if( !myDestroyed )
			myFlag = myOuter;
		else if( myOuter )
			*myOuter = true;
	}
	bool IsDestroyed() const { return myDestroyed; }

private:
	bool*& myFlag;
	bool* myOuter;
	bool myDestroyed;
};

} // end of anonymous namespace

b2PhysBody* GetCurrentCollisionBody()
{
	return currentCollisionBody;
}

void SetCurrentCollisionBody(b2PhysBody* body)
{
	currentCollisionBody = body;
}

int CScriptedEvents::EventFromName(const std::string& name)
{
	// Starts at 1 so that an empty name is not taken for a match with entry 0.
	for( int code = 1; code < eventCount; ++code )
		if( name == eventNames[ code ] )
			return code;
	return EVENT_NONE;
}

std::string CScriptedEvents::EventName(int code)
{
	return code > 0 && code < eventCount ? eventNames[ code ] : "";
}

CScriptedEvents::CScriptedEvents() :
	myTime( 0 ),
	myDestroyedFlag( nullptr )
{
}

CScriptedEvents::~CScriptedEvents()
{
	// The flag lives on the stack of the method that is still running a script, so it outlasts
	// this object.
	if( myDestroyedFlag )
		*myDestroyedFlag = true;
	Clear();
	myTutorialRunner = nullptr;
}

void CScriptedEvents::Clear()
{
	// When a script run by Update leads here, the loop there finds the queue empty and ends. The
	// tutorial runner and the destruction flag are left alone.
	myEventScripts.clear();
	myTime = 0;
	myDelayed.clear();
	ResetStats();
	myParticles.Clear();
	for( CBodyParticleEmitter* emitter : myEmitters )
		delete emitter;
	myEmitters.clear();
}

void CScriptedEvents::ResetStats()
{
	myStats.Reset();
}

//.............................................................................

void CScriptedEvents::Serialize(vorn::CXmlSerializer& xml)
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;

	if( xml.IsWriting() )
	{
		for( const auto& entry : myEventScripts )
		{
			xml.StartNode( "OnEvent" );
			xml.WriteAttribute( "event", vorn::CAnyContainer( EventName( entry.first ) ) );
			xml.WriteChildValue( entry.second, "ExecuteScript" );
			xml.EndNode( "OnEvent" );
		}
		return;
	}

	// Only the event scripts are replaced; the queue, the level time and the emitters stay as they
	// are.
	myEventScripts.clear();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "OnEvent" )
			continue;
		// A missing or unknown name is stored under EVENT_NONE, which Serialize writes back with
		// an empty name.
		const int code = child->HasAttribute( "event" ) ? EventFromName( vorn::AnyToString( child->GetAttribute( "event" ) ) ) : EVENT_NONE;
		std::string script;
		for( int j = 0; j < child->GetChildCount(); ++j )
		{
			const vorn::CXmlNode* text = child->GetChild( j );
			if( text && text->GetName() == "ExecuteScript" )
			{
				script = text->GetContent();
				break;
			}
		}
		// insert leaves an existing entry alone, so a second script for the same event is dropped,
		// even when the first is empty.
		myEventScripts.insert( std::make_pair( code, script ) );
	}
}

//.............................................................................

void CScriptedEvents::FireEvent(int code)
{
	std::map< int, std::string >::const_iterator entry = myEventScripts.find( code );
	if( entry == myEventScripts.end() )
		return;
	// The script may clear or replace its own entry while it runs.
	const std::string script = entry->second;
	GetScriptConsole()->RunScript( script );
}

void CScriptedEvents::OnStartup()
{
	{
		CDestroyWatch watch( myDestroyedFlag );
		FireEvent( EVENT_STARTUP );
		if( watch.IsDestroyed() )
			return;
	}
	if( DebugOptions().runAutomatedTests )
		QueueAutomatedTestRun();
	// Comes after the script, so anything counted while it ran is dropped.
	ResetStats();
}

void CScriptedEvents::OnLevelEnd()
{
	// Needs no watch, since nothing of this object is touched after the script.
	FireEvent( EVENT_LEVELEND );
}

void CScriptedEvents::OnDrawObject(int kind)
{
	{
		// The script runs before the tutorial is told and the object counted, so with two objects
		// drawn before, it still runs at a count of 2.
		CDestroyWatch watch( myDestroyedFlag );
		FireEvent( EVENT_DRAWANOBJECT );
		if( watch.IsDestroyed() )
			return;
	}
	if( ITutorialRunner* runner = GetRunner() )
		runner->OnDrawObject( kind );
	++myStats.myDrawnObjects;
}

void CScriptedEvents::OnDrawRope()
{
	if( ITutorialRunner* runner = GetRunner() )
		runner->OnDrawRope();
	++myStats.myDrawnRopes;
}

void CScriptedEvents::OnEraseObject()
{
	if( ITutorialRunner* runner = GetRunner() )
		runner->OnEraseObject();
	++myStats.myErasedObjects;
}

void CScriptedEvents::OnDrawPin()
{
	if( ITutorialRunner* runner = GetRunner() )
		runner->OnDrawPin();
	++myStats.myDrawnPins;
}

void CScriptedEvents::OnBallClickLeft()
{
	if( ITutorialRunner* runner = GetRunner() )
		runner->OnBallClickLeft();
	// Both buttons share this counter: one left and two right clicks give 3.
	++myStats.myClickedBall;
}

void CScriptedEvents::OnBallClickRight()
{
	if( ITutorialRunner* runner = GetRunner() )
		runner->OnBallClickRight();
	++myStats.myClickedBall;
}

void CScriptedEvents::OnDrawingUnderTheBall()
{
	++myStats.myDrawingUnderTheBall;
}

void CScriptedEvents::ClearEvent(const std::string& name)
{
	const int code = EventFromName( name );
	// An event without a script gains an empty entry here, which Serialize then writes too.
	if( code != EVENT_NONE )
		myEventScripts[ code ].clear();
}

//.............................................................................

void CScriptedEvents::AddDelayedScript(const std::string& script, unsigned int ms, bool trusted)
{
	// Keeps the queue sorted by due time; Update depends on it, as it looks only at the front.
	CDelayedScript entry;
	entry.myTime = myTime + ms;
	entry.myScript = script;
	entry.myBody = currentCollisionBody;
	entry.myTrusted = trusted;

	// After every entry due at the same time or earlier.
	std::list< CDelayedScript >::iterator place = myDelayed.begin();
	while( place != myDelayed.end() && place->myTime <= entry.myTime )
		++place;
	myDelayed.insert( place, entry );
}

void CScriptedEvents::SetTimeAt(const std::string& script, unsigned int time, bool trusted)
{
	// At level time 500 a request for 400 is dropped rather than run at once, while one for 500 is
	// queued with a delay of 0.
	if( time < myTime )
		return;
	AddDelayedScript( script, time - myTime, trusted );
}

void CScriptedEvents::ClearDelayed()
{
	myDelayed.clear();
}

void CScriptedEvents::AddBodyEmitter(b2PhysBody* body, const std::string& effect, unsigned int interval, const CParticleVector& offset)
{
	// The emitter is owned here and deleted by Clear or OnBodyRemoved. It holds a pointer to
	// myParticles, so it must not outlive this object.
	myEmitters.push_back( new CBodyParticleEmitter( &myParticles, body, effect, interval, offset ) );
}

void CScriptedEvents::OnBodyRemoved(b2PhysBody* body)
{
	for( std::list< CDelayedScript >::iterator entry = myDelayed.begin(); entry != myDelayed.end(); )
	{
		if( entry->myBody == body )
			entry = myDelayed.erase( entry );
		else
			++entry;
	}

	// The last emitter fills the gap and the index stays, so the moved one is checked as well:
	// removing A from A, B, C leaves C, B and looks at C next. The order of emitters is not kept.
	for( size_t i = 0; i < myEmitters.size(); )
	{
		if( myEmitters[ i ]->GetBody() == body )
		{
			delete myEmitters[ i ];
			myEmitters[ i ] = myEmitters.back();
			myEmitters.pop_back();
		}
		else
		{
			++i;
		}
	}

	if( body == nullptr || body->m_userData == nullptr )
		return;
	// The cast relies on the user data having been stored as an IGraphicsBridge pointer.
	if( ICollisionListener* listener = static_cast< IGraphicsBridge* >( body->m_userData )->GetCollisionListener() )
		listener->Reset();
}

//.............................................................................

void CScriptedEvents::OnLevelTime(int ms)
{
	// A negative step would turn into a huge unsigned one: -1 would become 4294967295 ms.
	if( ms > 0 )
		Update( static_cast< unsigned int >( ms ) );
}

void CScriptedEvents::Update(unsigned int ms)
{
	myTime += ms;
	{
		CDestroyWatch watch( myDestroyedFlag );
		// A script that queues another due now has it run in this same loop.
		while( !myDelayed.empty() && myDelayed.front().myTime <= myTime )
		{
			// Copied and taken off the queue before it runs, because the script may empty the
			// queue or delete this object.
			const CDelayedScript entry = myDelayed.front();
			myDelayed.pop_front();
			RunDelayed( entry );
			if( watch.IsDestroyed() )
				return;
		}
	}

	// Emitters start effects only; nothing they do runs a script.
	for( CBodyParticleEmitter* emitter : myEmitters )
		emitter->Update( myTime );
	// Particles advance by the step, whereas the emitters above are given the absolute level time.
	myParticles.Update( ms );
	CLevelStats::GetSingleton().myTime += ms;
}

void CScriptedEvents::RunDelayed(const CDelayedScript& entry)
{
	if( entry.myTrusted )
		RunScriptLines( vorn::CApplicationFactory::GetSingleton()->GetConsole(), entry.myScript );
	else
		GetScriptConsole()->RunScript( entry.myScript );
}

CLevelStats& CScriptedEvents::GetLevelStats()
{
	// The play time is filled in on request only, so a kept reference shows an old time until the
	// next call.
	myStats.myTime = myTime;
	return myStats;
}

void CScriptedEvents::SetTutorialRunner(const vorn::CSmartPtr< ITutorialRunner >& runner)
{
	// The runner stays through Clear; another call here or the destructor lets go of it.
	myTutorialRunner = runner;
}

ITutorialRunner* CScriptedEvents::GetRunner() const
{
	return myTutorialRunner.Get();
}

void CScriptedEvents::QueueAutomatedTestRun()
{
	// The game's own debugging scripts: they run on the main console.
	AddDelayedScript( "Game::RecordingStart(debug)", 0, true );
	// A product of two random numbers favours small counts: 3 and 4 give 12 strokes.
	const int strokes = vorn::RandomInt( 1, 10 ) * vorn::RandomInt( 1, 10 );
	for( int i = 0; i < strokes; ++i )
	{
		const std::string line = std::string( "Game::DebugLoadShape(" ) + debugStrokeFolder + std::to_string( vorn::RandomInt( 1, 350 ) ) + ".xml)";
		// A level time in ms, again leaning to early moments: 100, 15 and 10 give 15000. Calls
		// need no order, as the queue sorts them.
		const unsigned int at = static_cast< unsigned int >( vorn::RandomInt( 1, 200 ) * vorn::RandomInt( 1, 30 ) * vorn::RandomInt( 1, 20 ) );
		SetTimeAt( line, at, true );
	}
	SetTimeAt( "Game::LoadNextLevel()", static_cast< unsigned int >( vorn::RandomInt( 1, 20 ) + 15 ) * 1000, true );
	if( vorn::RandomInt( 1, 100 ) < 50 )
	{
		vorn::CLog::GetSingleton()->Print( "Game::LoadNextLevel()\n" );
		SetTimeAt( "Game::LoadNextLevel()", static_cast< unsigned int >( vorn::RandomInt( 1, 20 ) + 15 ) * 1000, true );
	}
	else
	{
		vorn::CLog::GetSingleton()->Print( "Game::Reset()\n" );
		// This reset has no 15 s added, so it can come early: a draw of 4 gives 4000 ms here and
		// 19000 ms in the next line.
		SetTimeAt( "Game::Reset()", static_cast< unsigned int >( vorn::RandomInt( 1, 20 ) ) * 1000, true );
		SetTimeAt( "Game::Reset()", static_cast< unsigned int >( vorn::RandomInt( 1, 20 ) + 15 ) * 1000, true );
	}
}

} // end of namespace quillo
