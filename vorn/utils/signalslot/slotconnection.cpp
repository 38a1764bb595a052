#include "vorn/utils/signalslot/slotconnection.h"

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
	m_functor->Call();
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
