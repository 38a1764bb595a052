/*
 * The receiving end's list of connections is kept in step with the signals here. The destructor
 * empties the list from the front, and each connection leaves its signal before it is deleted.
 */
#include "vorn/utils/signalslot/slottarget.h"

#include "vorn/utils/signalslot/signal.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {

void RemoveConnection(std::list<CSlotConnection*>& connections, const CSlotConnection* connection)
{
	// The cast only matches the list's element type; the connection itself is not changed.
	connections.remove(const_cast<CSlotConnection*>(connection));
}

CSlotTarget::~CSlotTarget()
{
	while (!m_connections.empty())
	{
		CSlotConnection* connection = m_connections.front();
		if (connection->m_signal != nullptr)
		{
			connection->m_signal->RemoveConnectionsTo(this);
		}
		m_connections.pop_front();
		// Already out of both lists; it must not try to leave them again.
		connection->m_target = nullptr;
		connection->m_signal = nullptr;
		delete connection;
	}
}

void CSlotTarget::AddConnection(CSlotConnection* connection)
{
	if (connection == nullptr)
	{
		return;
	}
	connection->m_owner = this;
	m_connections.push_back(connection);
}

void CSlotTarget::RemoveConnectionsFrom(const CSignal* signal)
{
	// Entries are matched by m_signal, so that pointer must still be set when this runs.
	m_connections.remove_if([signal](const CSlotConnection* connection) { return connection->m_signal == signal; });
}

}  // namespace vorn
