/*
 * Gives script commands guarded access to their target and arguments. A null target yields null,
 * and the argument helpers build on Count, which takes a null list as empty, so a missing argument
 * ends as false, empty text or the fallback.
 */
#include "quillo_full/gameplaycommand.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "quillo_full/gameplayinterface.h"

namespace quillo {

CPhysicsTask* CGameplayCommand::GetPhysicsTask() const
{
	return myTarget ? myTarget->GetPhysicsTask() : nullptr;
}

CScriptedEvents* CGameplayCommand::GetScriptedEvents() const
{
	return myTarget ? myTarget->GetScriptedEvents() : nullptr;
}

int CGameplayCommand::Count(const vorn::CConsoleArgs* args)
{
	return args ? args->Count() : 0;
}

bool CGameplayCommand::IsText(const vorn::CConsoleArgs* args, int i)
{
	return Count( args ) > i && args->IsType( i, vorn::CVariable::TYPE_STRING );
}

bool CGameplayCommand::IsNumber(const vorn::CConsoleArgs* args, int i)
{
	if( Count( args ) <= i || !args->IsType( i, vorn::CVariable::TYPE_NUMBER ) )
		return false;
	// The limit is that of float, because Number narrows to it: 1e39 is finite as a double but is
	// refused here.
	const double number = args->GetNumber( i );
	return std::isfinite( number ) && std::fabs( number ) <= FLT_MAX;
}

std::string CGameplayCommand::Text(const vorn::CConsoleArgs* args, int i)
{
	return Count( args ) > i ? args->GetString( i ) : std::string();
}

float CGameplayCommand::Number(const vorn::CConsoleArgs* args, int i, float fallback)
{
	return IsNumber( args, i ) ? static_cast< float >( args->GetNumber( i ) ) : fallback;
}

unsigned int CGameplayCommand::Milliseconds(double ms)
{
	// Written as a negation so that NaN also gives 0. The upper bound keeps the conversion in
	// range; 2.9 becomes 2.
	if( !( ms > 0 ) )
		return 0;
	if( ms >= static_cast< double >( UINT_MAX ) )
		return UINT_MAX;
	return static_cast< unsigned int >( ms );
}

bool CGameplayCommand::TruncatedYes(const vorn::CConsoleArgs* args, int i)
{
	return IsNumber( args, i ) && std::trunc( args->GetNumber( i ) ) != 0;
}

} // end of namespace quillo
