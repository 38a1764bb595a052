#include "vorn/utils/signalslot/slotconnection.h"

#include "vorn/log.h"
#include "vorn/utils/signalslot/signal.h"

namespace vorn {

CSlotConnection::CSlotConnection(CGenericEventBase* functor)
{
	Init(functor, static_cast<CSlotTarget*>(nullptr), false);
}

CSlotConnection::~CSlotConnection()
{
	delete m_functor;
	m_functor = nullptr;
	if (m_target != nullptr)
	{
		RemoveConnection(m_target->m_connections, this);
	}
	// A connection deleted on its own must not stay behind in its signal.
	if (m_signal != nullptr)
	{
		m_signal->RemoveConnection(this);
	}
}

void CSlotConnection::Call()
{
	if (TakesValues(0))
	{
		m_functor->Call();
	}
}

bool CSlotConnection::TakesValues(int count) const
{
	if (m_functor->GetArgumentCount() == count)
	{
		return true;
	}
	// A slot of the wrong arity does nothing, which is easy to miss: a
	// button that stays dead when clicked.
	CLog::GetSingleton()->Debug() << "CSlotConnection::Call - a slot taking " << m_functor->GetArgumentCount()
								  << " values skipped a signal of " << count << " (" << m_functor->GetType().name() << ")"
								  << std::endl;
	return false;
}

void CSlotConnection::SetTarget(CSlotTarget* target)
{
	m_target = target;
	if (target != nullptr)
	{
		target->AddConnection(this);
	}
}

}  // namespace vorn
