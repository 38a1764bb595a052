#ifndef QUILLO_RESETRECORD_H
#define QUILLO_RESETRECORD_H

namespace quillo {

// The state a resettable body is put back into when it leaves the playing
// area. A body whose graphics bridge holds one is resettable.
struct CResetRecord
{
	float positionX = 0;
	float positionY = 0;
	float angle = 0;
	float velocityX = 0;
	float velocityY = 0;
	float angularVelocity = 0;
};

} // end of namespace quillo

#endif
