/*
 * Keeps a signal's list of connections consistent while slots change it. Removal during an
 * emission only leaves a null gap, which the readers here skip and the outermost emission later
 * compacts; otherwise the entry is erased at once.
 */
#include "vorn/utils/signalslot/signal.h"

namespace vorn {

CSignal::~CSignal()
{
	// The records live in the running emissions' stack frames; marking each one, nested ones
	// included, makes them return without touching this signal again.
	for (Emission* emission = m_emission; emission != nullptr; emission = emission->outer)
	{
		emission->signalDestroyed = true;
	}

	for (size_t i = 0; i < m_connections.size(); ++i)
	{
		CSlotConnection* connection = m_connections[i];
		if (connection == nullptr)
		{
			continue;
		}
		// Emptied first, so a removal that comes back through the owner no longer finds this
		// connection.
		m_connections[i] = nullptr;
		if (connection->m_owner != nullptr)
		{
			connection->m_owner->RemoveConnectionsFrom(this);
		}
		// Already out of both lists; it must not try to leave them again.
		connection->m_signal = nullptr;
		connection->m_target = nullptr;
		delete connection;
	}
}

CSignal* CSignal::Connect(CSlotConnection* connection)
{
	if (connection != nullptr)
	{
		connection->m_signal = this;
		m_connections.push_back(connection);
	}
	return this;
}

void CSignal::Erase(size_t index)
{
	// Emissions walk by index: with A, B, C, erasing A during its own call would move B to index 0
	// and the loop would go on to C.
	if (m_emissionDepth > 0)
	{
		m_connections[index] = nullptr;
		m_hasGaps = true;
	}
	else
	{
		m_connections.erase(m_connections.begin() + index);
	}
}

void CSignal::RemoveConnectionsTo(const CSlotTarget* target)
{
	// Walking backwards, an erase shifts only entries already visited.
	for (size_t i = m_connections.size(); i-- > 0;)
	{
		if (m_connections[i] != nullptr && m_connections[i]->m_owner == target)
		{
			Erase(i);
		}
	}
}

void CSignal::RemoveConnection(const CSlotConnection* connection)
{
	for (size_t i = m_connections.size(); i-- > 0;)
	{
		if (m_connections[i] == connection)
		{
			Erase(i);
		}
	}
}

void CSignal::Compact()
{
	std::vector<CSlotConnection*> kept;
	kept.reserve(m_connections.size());
	for (CSlotConnection* connection : m_connections)
	{
		if (connection != nullptr)
		{
			kept.push_back(connection);
		}
	}
	m_connections.swap(kept);
	m_hasGaps = false;
}

std::vector<CSlotConnection*> CSignal::GetConnections() const
{
	std::vector<CSlotConnection*> connections;
	connections.reserve(m_connections.size());
	for (CSlotConnection* connection : m_connections)
	{
		if (connection != nullptr)
		{
			connections.push_back(connection);
		}
	}
	return connections;
}

size_t CSignal::GetConnectionCount() const
{
	size_t count = 0;
	for (const CSlotConnection* connection : m_connections)
	{
		count += connection != nullptr ? 1 : 0;
	}
	return count;
}

}  // namespace vorn
