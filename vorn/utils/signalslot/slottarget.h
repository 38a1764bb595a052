#ifndef VORN_UTILS_SIGNALSLOT_SLOTTARGET_H
#define VORN_UTILS_SIGNALSLOT_SLOTTARGET_H

#include <list>

namespace vorn {

class CSignal;
class CSlotConnection;

// The connections that lead into one receiving object. Every class whose
// member functions are connected to signals derives from it; destroying the
// object then takes each of its connections out of its signal and deletes
// it, so no signal ever calls into a destroyed object.
//
// The target lists its connections but does not own them: their signal does.
class CSlotTarget
{
public:
	CSlotTarget() {}
	// A copied object receives nothing until it is connected itself.
	CSlotTarget(const CSlotTarget&) {}
	CSlotTarget& operator=(const CSlotTarget&) { return *this; }
	virtual ~CSlotTarget();

	// Records this list as the connection's owner and appends it.
	void AddConnection(CSlotConnection* connection);
	// Forgets, without deleting, every connection held by the signal.
	void RemoveConnectionsFrom(const CSignal* signal);

	const std::list<CSlotConnection*>& GetConnections() const { return m_connections; }
	bool HasConnections() const { return !m_connections.empty(); }

private:
	friend class CSlotConnection;

	std::list<CSlotConnection*> m_connections;
};

// Removes every entry equal to the connection.
void RemoveConnection(std::list<CSlotConnection*>& connections, const CSlotConnection* connection);

}  // namespace vorn

#endif
