#ifndef VORN_UTILS_CONTAINERS_WEIGHTEDVECTOR_WEIGHTEDVECTOR_H
#define VORN_UTILS_CONTAINERS_WEIGHTEDVECTOR_WEIGHTEDVECTOR_H

#include <set>

namespace vorn {

// Entries laid one after another over the positions 0 to total - 1, each
// covering as many positions as its weight: picking a position in that range
// picks an entry with a chance proportional to its weight.
template <class T>
class CWeightedVector
{
public:
	struct CEntry
	{
		CEntry( int start, int weight, const T& value ) : start( start ), weight( weight ), value( value ) { }
		bool operator<( const CEntry& other ) const { return start < other.start; }

		// Changing a weight keeps the set's order; Recalculate then restores
		// the starts in that same order.
		mutable int start;
		mutable int weight;
		mutable T value;
	};

	typedef std::set< CEntry > SetType;
	typedef typename SetType::iterator iterator;

	CWeightedVector() : myTotal( 0 ) { }

	// An entry without positive weight would cover nothing and share its
	// start with the next one; it is not added.
	void Add( const T& value, int weight )
	{
		if( weight <= 0 )
			return;
		myEntries.insert( CEntry( myTotal, weight, value ) );
		myTotal += weight;
	}

	iterator Find( int position ) const
	{
		for( iterator i = myEntries.begin(); i != myEntries.end(); ++i )
		{
			if( i->start <= position && i->start + i->weight > position )
				return i;
		}
		return myEntries.end();
	}

	void Recalculate()
	{
		myTotal = 0;
		for( iterator i = myEntries.begin(); i != myEntries.end(); ++i )
		{
			i->start = myTotal;
			myTotal += i->weight;
		}
	}

	void Clear()
	{
		myEntries.clear();
		myTotal = 0;
	}

	int GetTotalWeight() const { return myTotal; }
	bool Empty() const { return myEntries.empty(); }
	iterator begin() const { return myEntries.begin(); }
	iterator end() const { return myEntries.end(); }

private:
	SetType myEntries;
	int myTotal;
};

} // end of namespace vorn

#endif
