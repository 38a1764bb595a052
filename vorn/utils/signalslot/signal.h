#ifndef VORN_UTILS_SIGNALSLOT_SIGNAL_H
#define VORN_UTILS_SIGNALSLOT_SIGNAL_H

#include <vector>

#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {

// A notification with any number of receivers. Emitting calls every
// connection in connection order; the signal owns its connections.
//
// A slot may destroy its own receiver, other receivers or the signal itself
// while the signal emits: removed connections are never called again, and
// the emission stops touching a signal that was destroyed.
class CSignal
{
public:
	CSignal() : m_emissionDepth(0), m_hasGaps(false), m_emission(nullptr) {}
	// A copied sender starts without connections.
	CSignal(const CSignal&) : CSignal() {}
	CSignal& operator=(const CSignal&) { return *this; }
	~CSignal();

	// Appends the connection and takes it over; null is ignored.
	CSignal* Connect(CSlotConnection* connection);

	void Emit() { EmitWith([](CSlotConnection& c) { c.Call(); }); }

	template <typename A1>
	void Emit(const A1& a1)
	{
		EmitWith([&](CSlotConnection& c) { c.Call(a1); });
	}

	template <typename A1, typename A2>
	void Emit(const A1& a1, const A2& a2)
	{
		EmitWith([&](CSlotConnection& c) { c.Call(a1, a2); });
	}

	template <typename A1, typename A2, typename A3>
	void Emit(const A1& a1, const A2& a2, const A3& a3)
	{
		EmitWith([&](CSlotConnection& c) { c.Call(a1, a2, a3); });
	}

	// Forgets, without deleting, every connection that the target holds.
	void RemoveConnectionsTo(const CSlotTarget* target);
	// Forgets, without deleting, this one connection.
	void RemoveConnection(const CSlotConnection* connection);

	// The connections in connection order.
	std::vector<CSlotConnection*> GetConnections() const;
	size_t GetConnectionCount() const;
	bool IsEmpty() const { return GetConnectionCount() == 0; }

private:
	// One running emission; they chain when slots emit the signal again.
	struct Emission
	{
		bool signalDestroyed;
		Emission* outer;
	};

	template <typename CallConnection>
	void EmitWith(CallConnection callConnection)
	{
		Emission emission = {false, m_emission};
		m_emission = &emission;
		++m_emissionDepth;

		// The size is read anew each step, so connections appended by a slot
		// are reached in the same emission; removed ones are left as gaps
		// until the outermost emission ends.
		for (size_t i = 0; i < m_connections.size(); ++i)
		{
			CSlotConnection* connection = m_connections[i];
			if (connection == nullptr)
			{
				continue;
			}
			callConnection(*connection);
			if (emission.signalDestroyed)
			{
				return;
			}
		}

		m_emission = emission.outer;
		if (--m_emissionDepth == 0 && m_hasGaps)
		{
			Compact();
		}
	}

	void Erase(size_t index);
	void Compact();

	std::vector<CSlotConnection*> m_connections;
	int m_emissionDepth;
	bool m_hasGaps;
	Emission* m_emission;
};

}  // namespace vorn

#endif
