#ifndef QUILLO_UTILS_COLORCOLLECTION_H
#define QUILLO_UTILS_COLORCOLLECTION_H

#include <vector>

#include "quillo_full/utils/colorelement.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// The drawing colours of a scheme file ("ColorScheme": a "CurrentColor"
// index and any number of "Color" elements) with a current position; the
// player's next stroke takes its colour from here. Every answer is opaque
// black while the list is empty.
class CColorCollection
{
public:
	CColorCollection() : myCurrent( 0 ) {}

	// Reading replaces the colours and takes "CurrentColor" when it is the
	// index of one of them; a channel outside 0..255 or an index outside the
	// list is refused (vorn::CXmlSerializer::NoteBadValue) and keeps what
	// it held. The index kept is then limited to the list.
	void Serialize( vorn::CXmlSerializer& xml );

	Color NextColor();
	Color PrevColor();
	Color RandomColor();

	const std::vector< Color >& GetColors() const { return myColors; }
	void AddColor( const Color& color ) { myColors.push_back( color ); }
	int GetCurrent() const { return myCurrent; }
	// The colour at the current index; opaque black when there is none.
	Color GetCurrentColor() const;
	void SetCurrent( int current ) { myCurrent = current; }

private:
	std::vector< Color > myColors;
	int myCurrent;
};

} // end of namespace quillo

#endif
