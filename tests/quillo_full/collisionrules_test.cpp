// The cannon and the scripted collision rules of level bodies, on level
// time set by the test.
#include "quillo_full/cannoncollision.h"
#include "quillo_full/scriptedcollisions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelclock.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/scriptconsole.h"
#include "tests/quillo_full/gameplaytestowner.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;

// Notes its argument and the body whose rule ran it.
class CHitCommand : public vorn::CConsoleCommand
{
public:
	// Each run adds one entry to both lists, so hits[ i ] and bodies[ i ] belong to the same run.
	// A run without arguments is noted as an empty string, which keeps the two in step.
	std::string Execute(const vorn::CConsoleArgs* args) override
	{
		hits.push_back( args && args->Count() > 0 ? args->GetString( 0 ) : std::string() );
		// The body has to be asked for here, while the script runs: once OnCollision has returned,
		// the current collision body is null again.
		bodies.push_back( GetCurrentCollisionBody() );
		return std::string();
	}
	std::string Execute() override { return Execute( nullptr ); }

	std::vector< std::string > hits;
	std::vector< b2PhysBody* > bodies;
};

class CollisionRulesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Well into the level; the physics task's worlds set it back to 0.
		SetLevelTime( 100000 );
		// The console gets the address of a fixture member, so TearDown has to unregister the
		// command before the fixture goes.
		GetScriptConsole()->RegisterCommand( "Hit", &hit );
		owner.reset( new test::CTestGameplay );
		test::CTestGameTask::ourOwner = owner.get();
		test::GetTestGameTask();
	}

	void TearDown() override
	{
		// The static pointer is cleared before the owner it points to is deleted, so that it is
		// never left dangling.
		test::CTestGameTask::ourOwner = nullptr;
		owner.reset();
		SetLevelTime( 0 );
		GetScriptConsole()->UnregisterCommand( "Hit" );
		DebugOptions() = COptionsDebug();
		// One test sets rocketImpactThreshold to 7.5 while another expects its default of 5.
		// Without this reset the result would depend on the order of the tests.
		GameplayOptions() = COptionsGameplay();
	}

	static unsigned int Now() { return GetLevelTime(); }

	// A listener read from its "CollisionListener" element.
	template< class T >
	static T* Read(const std::string& xml)
	{
		vorn::CXmlNode* node = vorn::test::ParseXmlString( xml );
		// The "type" attribute alone picks the class; the template argument is only checked
		// against it. An unknown type gives null, which skips the reading below but still releases
		// the node.
		ICollisionListener* listener = ICollisionListener::CreateNew( vorn::AnyToString( node->GetAttribute( "type" ) ) );
		EXPECT_NE( nullptr, dynamic_cast< T* >( listener ) );
		if( listener )
			vorn::XmlNodeToObject( node, *listener );
		vorn::ReleaseXmlNode( node );
		return static_cast< T* >( listener );
	}

	static std::string Written(ICollisionListener& listener)
	{
		// Goes through the same serializer as saving does, so a comparison with this text covers
		// element names, attributes and values, and shows which fields are left out.
		vorn::CXmlNode* node = vorn::ObjectToXmlNode( listener, "CollisionListener" );
		const std::string text = vorn::test::DescribeXmlTree( node );
		vorn::ReleaseXmlNode( node );
		return text;
	}

	// A body of the level that carries the listener.
	b2PhysBody* WithListener(const std::string& name, ICollisionListener* listener, float x = 0, float y = 0, float angle = 0)
	{
		b2PhysBody* body = owner->AddBody( name, x, y, 0.5f, 0.5f, 1.0f, angle );
		// Both links are needed: the listener has to know its body for position and angle, and the
		// bridge has to carry the listener. From then on the listener goes with its body, so a
		// test that calls this must not delete it.
		listener->SetBody( body );
		GetBridge( body )->SetCollisionListener( listener );
		return body;
	}

	// A body the player drew long ago: its impacts count half.
	b2PhysBody* OldDrawing(const std::string& name, float x = 5)
	{
		b2PhysBody* body = owner->AddBody( name, x, 0 );
		// The subtraction is unsigned, so this needs a level time of at least 10000. At the
		// fixture's 100000 the body is dated 90000; right after a level starts the result would
		// wrap round to a huge number.
		GetBridge( body )->SetCreationTime( Now() - 10000 );
		return body;
	}

	// Level time passing; the application clock plays no part.
	struct CLevelTimePassing
	{
		// Moves only the clock. Neither the world nor the script queue is stepped, so delayed
		// scripts stay queued until a test calls Update on them.
		void Advance(unsigned int ms) { SetLevelTime( GetLevelTime() + ms ); }
	} time;
	CHitCommand hit;
	std::unique_ptr< test::CTestGameplay > owner;
};

TEST_F(CollisionRulesTest, TheCannonsLineForAQuarterTurnedBody)
{
	CCannonCollision* cannon = Read< CCannonCollision >(
		"<CollisionListener type=\"cannon\"><RelativePosition x=\"1\" y=\"0\"/><ExplosionRadius>3</ExplosionRadius>"
		"<ExplosionForce>50</ExplosionForce><ExplosionTime>200</ExplosionTime></CollisionListener>" );
	ASSERT_NE( nullptr, cannon );
	// The relative point (1, 0) turned by a quarter is (0, 1), and added to the centre (4, 2) it
	// gives (4, 3), the point expected below.
	b2PhysBody* body = WithListener( "cannon", cannon, 4, 2, 1.5707964f );
	EXPECT_EQ( "SetTimeOut( \"Game::PhysicsAddExplosion(4, 3, 3, 50)\", 200);", cannon->MakeExplosionLine( b2PhysVec2( 4, 3 ) ) );

	// The contact point (0, 0) and the impact of 0 must not matter: the explosion's place comes
	// from the body's position and angle alone.
	cannon->OnCollision( OldDrawing( "removeable_x" ), 0.0f, b2PhysVec2( 0, 0 ) );
	const std::list< CDelayedScript >& queue = owner->task.GetScriptedEvents()->GetDelayed();
	ASSERT_EQ( 1u, queue.size() );
	// The console line has been run by now: its SetTimeOut call is gone, and the inner script and
	// the delay are stored as separate fields.
	EXPECT_EQ( "Game::PhysicsAddExplosion(4, 3, 3, 50)", queue.front().myScript );
	EXPECT_EQ( 200u, queue.front().myTime );
	// Not bound to the cannon's body: the explosion comes even when it goes.
	EXPECT_EQ( nullptr, queue.front().myBody );

	// Turned again, it fires at the same point of its own frame.
	body->SetCenterPosition( b2PhysVec2( 0, 0 ), 3.1415927f );
	// One more than the explosion's 200 ms plus a second, the shortest wait after which the cannon
	// fires again.
	time.Advance( 1201 );
	cannon->OnCollision( nullptr, 99.0f, b2PhysVec2( 0, 0 ) );
	// The tiny y is the single-precision sine of 3.1415927, printed with six significant digits.
	// Computing the turn in double precision or formatting the number in another way would change
	// this text.
	EXPECT_EQ( "Game::PhysicsAddExplosion(-1, -8.74228e-08, 3, 50)", queue.back().myScript );

	// Only the four settings are written. The time of the last shot is not among them, although
	// the cannon has fired twice here.
	EXPECT_EQ( "CollisionListener[type=cannon]{RelativePosition[x=1 y=0],ExplosionRadius'3',ExplosionForce'50',ExplosionTime'200'}", Written( *cannon ) );
}

TEST_F(CollisionRulesTest, TheCannonFiresAtMostOncePerDelayAndASecond)
{
	CCannonCollision* cannon = new CCannonCollision;
	cannon->myExplosionTime = 200;
	cannon->myExplosionRadius = 2;
	cannon->myExplosionForce = 5;
	WithListener( "cannon", cannon );
	CScriptedEvents* events = owner->task.GetScriptedEvents();

	// The advances add up from row to row, and queued is the running total, as nothing empties the
	// queue in this loop. After the shot at 1201 the next row is 1199 later and adds nothing; 5000
	// more make 6199 and the cannon fires.
	struct Step
	{
		unsigned int advance;
		int contacts;
		size_t queued;
	};
	// No minimum impact; two contact points in one step fire once.
	const Step steps[] = {
		{ 0, 2, 1 },
		{ 600, 1, 1 },
		{ 600, 1, 1 },      // 1200 since: not yet
		{ 1, 3, 2 },        // 1201
		{ 1199, 1, 2 },
		{ 5000, 1, 3 },
	};
	for( const Step& step : steps )
	{
		time.Advance( step.advance );
		for( int i = 0; i < step.contacts; ++i )
			cannon->OnCollision( nullptr, 0.0f, b2PhysVec2( 0, 0 ) );
		EXPECT_EQ( step.queued, events->GetDelayed().size() ) << Now();
	}

	// The queued explosion goes off 200 ms of level time later and pushes
	// what lies around the cannon.
	b2PhysBody* crate = owner->AddBody( "removeable_crate", 1.2f, 0 );
	// Drops the three explosions queued above, so that a push on the crate can come only from the
	// shot that follows. The 2000 ms wait is longer than the 1200 the cannon needs.
	events->ClearDelayed();
	time.Advance( 2000 );
	cannon->OnCollision( crate, 1.0f, b2PhysVec2( 0, 0 ) );
	// Eleven updates of 17 ms make 187, still short of the 200 ms delay; the twelfth brings 204
	// and the explosion runs within that update. The crate lies to the right of the cannon, so it
	// is pushed towards positive x.
	for( int i = 0; i < 11; ++i )
		events->Update( 17 );
	EXPECT_EQ( 0.0f, crate->GetLinearVelocity().x );
	events->Update( 17 );
	EXPECT_GT( crate->GetLinearVelocity().x, 0.0f );
}

TEST_F(CollisionRulesTest, TheFirstMatchingRuleRunsItsScript)
{
	CScriptedCollisions* rules = Read< CScriptedCollisions >(
		"<CollisionListener type=\"scripted\">"
		"<OnCollision limit_type=\"3\" min_impact=\"0\" max_impact=\"10\"><ExecuteScript>Hit(A)</ExecuteScript></OnCollision>"
		"<Other/>"
		"<OnCollision limit_type=\"0\"><ExecuteScript>Hit(B)</ExecuteScript></OnCollision>"
		"</CollisionListener>" );
	// The Other element between the rules is passed over and makes no rule.
	ASSERT_EQ( 2u, rules->GetRules().size() );
	b2PhysBody* lamp = WithListener( "lamp", rules );
	b2PhysBody* crate = OldDrawing( "removeable_crate" );

	// Impacts count half on an old drawing: 60 is 30, 10 is 5.
	rules->OnCollision( crate, 60.0f, b2PhysVec2( 0, 0 ) );
	// The first impact counts 30, above rule A's maximum of 10, so A runs and the walk stops even
	// though B takes any impact. This one counts 5, fails A and falls through to B. If the walk
	// went on after a match, the list would be A, B, B.
	rules->OnCollision( crate, 10.0f, b2PhysVec2( 0, 0 ) );
	const std::vector< std::string > expected = { "A", "B" };
	EXPECT_EQ( expected, hit.hits );
	// The rule's body is the current collision body while its script runs.
	EXPECT_EQ( lamp, hit.bodies[ 0 ] );
	EXPECT_EQ( nullptr, GetCurrentCollisionBody() );
}

TEST_F(CollisionRulesTest, LimitTypesAndTheirBounds)
{
	struct Case
	{
		int limit;
		float impact;
		bool fires;
	};
	// Limits 2 and 4 on an old drawing, so an impact of 2x counts x.
	const Case cases[] = {
		{ 0, 0.0f, true },
		{ 1, 4.0f, true }, { 1, 8.0f, true }, { 1, 3.8f, false }, { 1, 8.2f, false },
		{ 2, 3.8f, true }, { 2, 4.0f, false },
		{ 3, 8.2f, true }, { 3, 8.0f, false },
		{ 4, 6.0f, false }, { -1, 6.0f, false },
	};
	// Limit 1 includes both ends: 4 and 8 count as 2 and 4 and match, while 1.9 and 4.1 do not.
	// Limits 2 and 3 are strict, so a value equal to the minimum or the maximum fails them.
	// Unknown limit types match nothing.
	for( const Case& c : cases )
	{
		CScriptedCollisionRule rule;
		rule.myLimitType = c.limit;
		rule.myMinImpact = 2;
		rule.myMaxImpact = 4;
		// Matches takes the impact as already weighted, so the halving for an old drawing is done
		// here by hand; no body is involved.
		EXPECT_EQ( c.fires, rule.Matches( c.impact / 2 ) ) << c.limit << " " << c.impact;
	}
}

TEST_F(CollisionRulesTest, AYoungBodysFirstContactCountsDoubleOnce)
{
	CScriptedCollisions* rules = new CScriptedCollisions;
	CScriptedCollisionRule* rule = new CScriptedCollisionRule;
	rule->myLimitType = CScriptedCollisionRule::LIMIT_ABOVE_MAX;
	rule->myMaxImpact = 15;
	rule->myScript = "Hit(hard)";
	rules->AddRule( rule );
	WithListener( "lamp", rules );
	b2PhysBody* young = owner->AddBody( "removeable_new", 5, 0 );
	// An age of 2999 ms is the last one that counts as young; at 3000 a body is old.
	GetBridge( young )->SetCreationTime( Now() - 2999 );

	// 10 counts 20 once, then 5.
	rules->OnCollision( young, 10.0f, b2PhysVec2( 0, 0 ) );
	// The first contact moves the creation time back so that the body is exactly 3000 ms old. That
	// is how the doubling is used up, with no separate flag on the body.
	EXPECT_EQ( Now() - 3000, GetBridge( young )->GetCreationTime() );
	rules->OnCollision( young, 10.0f, b2PhysVec2( 0, 0 ) );
	// Half of 31 is 15.5, just over the maximum of 15, so the rule fires on the ordinary weight as
	// well.
	rules->OnCollision( young, 31.0f, b2PhysVec2( 0, 0 ) );
	const std::vector< std::string > expected = { "hard", "hard" };
	EXPECT_EQ( expected, hit.hits );
}

TEST_F(CollisionRulesTest, AtTheStartOfALevelRulesAndCannonsFireAtOnceAndYoungBodiesCountOnce)
{
	// Level time starts at 0 with every level: a rule or a cannon that has
	// not fired yet is in no time-out, and a body made at 0 is young.
	SetLevelTime( 0 );
	CScriptedCollisions* rules = new CScriptedCollisions;
	CScriptedCollisionRule* rule = new CScriptedCollisionRule;
	// The first contact comes at level time 17. If a rule that never fired were treated as having
	// fired at 0, this time-out would still hold it back.
	rule->myTimeOut = 1000;
	rule->myLimitType = CScriptedCollisionRule::LIMIT_ABOVE_MAX;
	rule->myMaxImpact = 15;
	rule->myScript = "Hit(x)";
	rules->AddRule( rule );
	WithListener( "lamp", rules );
	b2PhysBody* young = owner->AddBody( "removeable_new", 5, 0 );
	time.Advance( 17 );
	rules->OnCollision( young, 10.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 1u, hit.hits.size() ) << "10 counts 20 in the first seconds";
	// Now it is 1017, exactly 1000 after the rule fired, so its time-out is over and only the
	// weight of 5 can keep it from firing. No level time lies 3000 ms back yet, so the body has to
	// be marked as counted in a way that also works this early.
	time.Advance( 1000 );
	rules->OnCollision( young, 10.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 1u, hit.hits.size() ) << "and 5 after its first contact, still early in the level";

	CCannonCollision* cannon = new CCannonCollision;
	// The cannon needs more than 1200 ms between shots and the level is only 1017 ms old, so this
	// shot too depends on "never fired" being kept apart from "fired at 0".
	cannon->myExplosionTime = 200;
	WithListener( "cannon", cannon );
	cannon->OnCollision( nullptr, 0.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 1u, owner->task.GetScriptedEvents()->GetDelayed().size() );
	// Reading it again forgets that it fired.
	vorn::CXmlNode* node = vorn::ObjectToXmlNode( *cannon, "CollisionListener" );
	// Reads into the same object at the same level time, so the second shot is possible only
	// because reading clears the time of the first.
	vorn::XmlNodeToObject( node, *cannon );
	vorn::ReleaseXmlNode( node );
	cannon->OnCollision( nullptr, 0.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 2u, owner->task.GetScriptedEvents()->GetDelayed().size() );
}

TEST_F(CollisionRulesTest, TimeOutsAndWhoMayFireARule)
{
	CScriptedCollisions* rules = new CScriptedCollisions;
	CScriptedCollisionRule* rule = new CScriptedCollisionRule;
	rule->myTimeOut = 1000;
	rule->myScript = "Hit(x)";
	rules->AddRule( rule );
	WithListener( "lamp", rules );
	b2PhysBody* crate = OldDrawing( "removeable_crate" );

	for( int i = 0; i < 3; ++i )
		rules->OnCollision( crate, 1.0f, b2PhysVec2( 0, 0 ) );
	// A rule is blocked at 999 ms and free at exactly 1000. The cannon differs: it stays blocked
	// at the full length of its wait and fires one millisecond later.
	time.Advance( 999 );
	rules->OnCollision( crate, 1.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 1u, hit.hits.size() );
	time.Advance( 1 );
	rules->OnCollision( crate, 1.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 2u, hit.hits.size() );

	// Without a time-out every contact point fires.
	rule->myTimeOut = 0;
	rules->OnCollision( crate, 1.0f, b2PhysVec2( 0, 0 ) );
	rules->OnCollision( crate, 1.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 4u, hit.hits.size() );

	// The ball, static bodies and bodies the player may not erase never do.
	owner->task.AddBall( CFloatPoint( 10, 0 ) );
	// The name has the prefix of an erasable body, so only its being static, from the final 0,
	// rules the wall out. The plank is the opposite case: it can move but lacks the prefix.
	b2PhysBody* wall = owner->AddBody( "removeable_wall", -5, 0, 0.5f, 0.5f, 0.0f );
	b2PhysBody* ball = owner->task.FindBody( "da_ball" );
	b2PhysBody* level = OldDrawing( "plank", -8 );
	// The cast gives all four entries one type; a plain nullptr in the list would not let the loop
	// deduce it. The impact of 100 cannot be what stops them, as this rule has no limit.
	for( b2PhysBody* body : { ball, wall, level, static_cast< b2PhysBody* >( nullptr ) } )
		rules->OnCollision( body, 100.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 4u, hit.hits.size() );

	// A reset lets a timed-out rule fire at once.
	rule->myTimeOut = 100000;
	// The level time has not moved since the rule last fired, so the new time-out applies to that
	// shot at once.
	rules->OnCollision( crate, 1.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 4u, hit.hits.size() );
	rules->Reset();
	rules->OnCollision( crate, 1.0f, b2PhysVec2( 0, 0 ) );
	EXPECT_EQ( 5u, hit.hits.size() );
}

TEST_F(CollisionRulesTest, ImpactLimitsFromNumbersOrOptionNames)
{
	GameplayOptions().rocketImpactThreshold = 7.5f;
	const struct
	{
		const char* text;
		float value;
	} limits[] = {
		{ "12.5", 12.5f }, { "-3", -3.0f }, { "+2", 2.0f }, { "1e3", 0.0f }, { "rocketImpactThreshold", 7.5f },
		{ "somethingElse", 0.0f }, { "", 0.0f }, { "+-", 0.0f },
	};
	// A leading sign is accepted, but an exponent is not: "1e3" gives 0, neither 1000 nor 1. Text
	// that is no number and names no known option also ends as 0 instead of failing.
	for( const auto& limit : limits )
	{
		CScriptedCollisionRule rule;
		rule.myMinImpactText = limit.text;
		rule.myMaxImpactText = limit.text;
		// The numbers change only when this is called; setting the texts alone leaves the old
		// limits in force.
		rule.ComputeLimits();
		EXPECT_EQ( limit.value, rule.myMinImpact ) << limit.text;
		EXPECT_EQ( limit.value, rule.myMaxImpact ) << limit.text;
	}
}

TEST_F(CollisionRulesTest, RulesReadWriteAndTakeTheirBodysNumber)
{
	const std::string xml =
		"<CollisionListener type=\"scripted\">"
		"<OnCollision limit_type=\"1\" min_impact=\"rocketImpactThreshold\" max_impact=\"20\" time_out=\"500\">"
		"<ExecuteScript>Hit([UID]old[/UID]); Hit([UID][/UID])</ExecuteScript></OnCollision>"
		"<OnCollision><ExecuteScript>Hit(plain [UID])</ExecuteScript></OnCollision>"
		"</CollisionListener>";
	CScriptedCollisions* rules = Read< CScriptedCollisions >( xml );
	ASSERT_EQ( 2u, rules->GetRules().size() );
	const CScriptedCollisionRule* first = rules->GetRules()[ 0 ];
	EXPECT_EQ( 1, first->myLimitType );
	// The option name was resolved to its default while the rule was read, so the number is ready
	// before the first contact.
	EXPECT_EQ( 5.0f, first->myMinImpact );
	EXPECT_EQ( 20.0f, first->myMaxImpact );
	EXPECT_EQ( 500u, first->myTimeOut );
	const CScriptedCollisionRule* second = rules->GetRules()[ 1 ];
	EXPECT_EQ( 0, second->myLimitType );
	EXPECT_EQ( "0", second->myMinImpactText );

	// Whatever stands between [UID] and [/UID] is replaced, be it "old" or nothing, and the tags
	// stay so that a later number can replace this one. An opening tag without its closing one is
	// left as it is.
	rules->SetId( 7 );
	EXPECT_EQ( "Hit([UID]7[/UID]); Hit([UID]7[/UID])", first->myScript );
	EXPECT_EQ( "Hit(plain [UID])", second->myScript );
	// The limit is written as the option's name and not as 5, so a saved level keeps following the
	// option.
	EXPECT_EQ( "CollisionListener[type=scripted]{"
		"OnCollision[limit_type=1 max_impact=20 min_impact=rocketImpactThreshold time_out=500]{ExecuteScript'Hit([UID]7[/UID]); Hit([UID]7[/UID])'},"
		"OnCollision[limit_type=0 max_impact=0 min_impact=0 time_out=0]{ExecuteScript'Hit(plain [UID])'}}", Written( *rules ) );

	// Read back, then written again: the same.
	CScriptedCollisions* again = Read< CScriptedCollisions >( "<CollisionListener type=\"scripted\"/>" );
	vorn::CXmlNode* node = vorn::ObjectToXmlNode( *rules, "CollisionListener" );
	vorn::XmlNodeToObject( node, *again );
	vorn::ReleaseXmlNode( node );
	EXPECT_EQ( Written( *rules ), Written( *again ) );
	// These two listeners were never given to a body, so the test has to delete them itself.
	delete again;
	delete rules;
}

TEST_F(CollisionRulesTest, AScriptThatRemovesTheRulesOwnBodyEndsTheWalk)
{
	CScriptedCollisions* rules = new CScriptedCollisions;
	CScriptedCollisionRule* rule = new CScriptedCollisionRule;
	// The first command deletes the lamp, its listener and the rule that holds this very text, and
	// the second must still run. The line being executed therefore cannot depend on the rule's own
	// string.
	rule->myScript = "Game::PhysicsRemoveAllBodies(); Hit(after)";
	rules->AddRule( rule );
	// Leaves an entry after the running rule, so that the list the walk goes through is not at its
	// end when it is deleted.
	rules->AddRule( new CScriptedCollisionRule );
	b2PhysBody* body = WithListener( "removeable_lamp", rules );
	rules->OnCollision( OldDrawing( "removeable_crate" ), 1.0f, b2PhysVec2( 0, 0 ) );
	// The listener went with its body; the line still ran to its end.
	EXPECT_EQ( std::vector< std::string >{ "after" }, hit.hits );
	// The lamp is gone by now, so its pointer may only be compared and not followed. While the
	// line runs, the current collision body keeps the old address.
	EXPECT_EQ( body, hit.bodies[ 0 ] );
	EXPECT_EQ( nullptr, owner->task.FindBody( "removeable_lamp" ) );
}

TEST_F(CollisionRulesTest, ListenersAreMadeByTypeName)
{
	CLogCapture log;
	// An unknown type is reported by a null result and a log line, so callers have to check for
	// null.
	EXPECT_EQ( nullptr, ICollisionListener::CreateNew( "rocket" ) );
	EXPECT_TRUE( log.Contains( "ICollisionListener::CreateNew() - couldn't create a new ICollisionListener of type: rocket" ) );
	ICollisionListener* cannon = ICollisionListener::CreateNew( "cannon" );
	ICollisionListener* scripted = ICollisionListener::CreateNew( "scripted" );
	EXPECT_EQ( "cannon", cannon->GetTypeName() );
	EXPECT_EQ( "scripted", scripted->GetTypeName() );
	delete cannon;
	delete scripted;
}

} // namespace
} // namespace quillo
