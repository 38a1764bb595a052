/*
 * Turns the contacts of one body into script runs, and loads and saves the rules that decide
 * which. Serialize builds the rules and works out their numeric limits once; from then on
 * OnCollision walks them in stored order for each contact and stops at the first match. A rule
 * keeps its own time of last firing in level time, while the age of the other body sits in its
 * graphics bridge and is changed by the walk.
 */
#include "quillo_full/scriptedcollisions.h"

#include "quillo_full/bodyqueries.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelclock.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/scriptconsole.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/soundhelpers.h"
#include "quillo_full/texthelpers.h"
#include "vorn/log.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

struct CScriptedRegistration
{
	CScriptedRegistration() { ICollisionListener::RegisterType( "scripted", []() -> ICollisionListener* { return new CScriptedCollisions; } ); }
};
CScriptedRegistration registration;

// A contact within the first 3 s of a body's life counts double, once.
const unsigned int youngBodyMs = 3000;

float LimitFromText(const std::string& text)
{
	// An empty text or one with any other character is looked up as a variable: "12.5" is
	// converted here, while "1e3" counts as a name because of its letter.
	if( !text.empty() && text.find_first_not_of( "0123456789.+-" ) == std::string::npos )
		return CastFromString< float >( text );
	return vorn::CAnyContainerCast< float >( GetGameplayVariable( text ) );
}

} // end of anonymous namespace

bool CScriptedCollisionRule::Matches(float impact) const
{
	// LIMIT_BETWEEN includes both ends and the other two exclude them. With limits 5 and 10, an
	// impact of 5 matches LIMIT_BETWEEN but not LIMIT_BELOW_MIN.
	switch( myLimitType )
	{
	case LIMIT_ANY:
		return true;
	case LIMIT_BETWEEN:
		return myMinImpact <= impact && impact <= myMaxImpact;
	case LIMIT_BELOW_MIN:
		return impact < myMinImpact;
	case LIMIT_ABOVE_MAX:
		return impact > myMaxImpact;
	default:
		return false;
	}
}

void CScriptedCollisionRule::ComputeLimits()
{
	// The numbers are fixed here, so a gameplay option changed later does not reach the rule until
	// this runs again.
	myMinImpact = LimitFromText( myMinImpactText );
	myMaxImpact = LimitFromText( myMaxImpactText );
}

//.............................................................................

CScriptedCollisions::~CScriptedCollisions()
{
	DeleteRules();
}

void CScriptedCollisions::DeleteRules()
{
	for( CScriptedCollisionRule* rule : myRules )
		delete rule;
	myRules.clear();
}

// The limits are not computed here: a rule whose texts were set by hand compares against 0 until
// ComputeLimits is called on it.
void CScriptedCollisions::AddRule(CScriptedCollisionRule* rule)
{
	if( rule )
		myRules.push_back( rule );
}

void CScriptedCollisions::Reset()
{
	for( CScriptedCollisionRule* rule : myRules )
	{
		// Clearing myFired is what reopens the rule. A zero time alone would still block a rule
		// with a time-out of 1000 at level time 500.
		rule->myLastFireTime = 0;
		rule->myFired = false;
	}
}

void CScriptedCollisions::SetId(int id)
{
	// The stored scripts themselves are rewritten, so this must follow the loading of the rules,
	// and Serialize then writes the replaced texts.
	const std::string text = std::to_string( id );
	for( CScriptedCollisionRule* rule : myRules )
		rule->myScript = ReplaceUidText( rule->myScript, text );
}

void CScriptedCollisions::OnCollision(b2PhysBody* other, float impact, const b2PhysVec2& point)
{
	if( myRules.empty() )
		return;
	const unsigned int now = GetLevelTime();
	for( CScriptedCollisionRule* rule : myRules )
	{
		// Each rule starts from the raw impact, so the scaling below never builds up from rule to
		// rule.
		float value = impact;
		if( DebugOptions().physicsPrintOutImpactInfo )
			*vorn::CLog::GetSingleton() << "collision-info: " << value << std::endl;
		// Fired at 2000 with a time-out of 500, a rule is skipped up to 2499 and open again at
		// 2500. Skipping it here also leaves the other body's age untouched.
		if( rule->myTimeOut != 0 && rule->myFired && now - rule->myLastFireTime < rule->myTimeOut )
			continue;
		if( !IsBodyRemoveable( other ) )
			continue;
		if( CQuilloGraphicsBridge* bridge = GetBridge( other ) )
		{
			// An impact of 10 counts as 5 from an old body and as 20 from a young one. At level
			// time 1000 the new creation time wraps below zero, yet at 1200 the unsigned
			// difference is 3200, so the body counts as old.
			if( now - bridge->GetCreationTime() >= youngBodyMs )
			{
				value *= 0.5f;
			}
			else
			{
				// Counted once: from now on the body is as old as the rule
				// asks (in unsigned time, also in the first seconds).
				bridge->SetCreationTime( now - youngBodyMs );
				value *= 2.0f;
			}
		}
		if( !rule->Matches( value ) )
			continue;

		rule->myLastFireTime = now;
		rule->myFired = true;
		// The script may remove this body, and with it this listener:
		// nothing of it is touched once the script has run.
		const std::string script = rule->myScript;
		// The previous body is put back afterwards, so a collision script run inside another one
		// does not lose the outer body.
		b2PhysBody* previous = GetCurrentCollisionBody();
		SetCurrentCollisionBody( myBody );
		GetScriptConsole()->RunScript( script );
		SetCurrentCollisionBody( previous );
		return;
	}
}

void CScriptedCollisions::Serialize(vorn::CXmlSerializer& xml)
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "type", vorn::CAnyContainer( GetTypeName() ) );
		for( const CScriptedCollisionRule* rule : myRules )
		{
			xml.StartNode( "OnCollision" );
			xml.WriteAttribute( "limit_type", vorn::CAnyContainer( rule->myLimitType ) );
			// The texts are written rather than the computed numbers, so a limit given as an
			// option name keeps that name.
			xml.WriteAttribute( "min_impact", vorn::CAnyContainer( rule->myMinImpactText ) );
			xml.WriteAttribute( "max_impact", vorn::CAnyContainer( rule->myMaxImpactText ) );
			xml.WriteAttribute( "time_out", vorn::CAnyContainer( rule->myTimeOut ) );
			xml.WriteChildValue( rule->myScript, "ExecuteScript" );
			xml.EndNode( "OnCollision" );
		}
		return;
	}

	DeleteRules();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "OnCollision" )
			continue;
		CScriptedCollisionRule* rule = new CScriptedCollisionRule;
		// An absent attribute keeps the default of the rule; without "limit_type" it matches every
		// impact.
		if( child->HasAttribute( "limit_type" ) )
			rule->myLimitType = vorn::CAnyContainerCast< int >( child->GetAttribute( "limit_type" ) );
		if( child->HasAttribute( "min_impact" ) )
			rule->myMinImpactText = vorn::AnyToString( child->GetAttribute( "min_impact" ) );
		if( child->HasAttribute( "max_impact" ) )
			rule->myMaxImpactText = vorn::AnyToString( child->GetAttribute( "max_impact" ) );
		if( child->HasAttribute( "time_out" ) )
			rule->myTimeOut = vorn::CAnyContainerCast< unsigned int >( child->GetAttribute( "time_out" ) );
		vorn::CXmlSerializer reader( child, vorn::CXmlSerializer::MODE_READ );
		reader.ReadChildValue( rule->myScript, "ExecuteScript" );
		// Must come after both limit texts are read.
		rule->ComputeLimits();
		myRules.push_back( rule );
	}
}

} // end of namespace quillo
