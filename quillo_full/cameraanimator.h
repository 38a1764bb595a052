#ifndef QUILLO_CAMERAANIMATOR_H
#define QUILLO_CAMERAANIMATOR_H

#include <string>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CCameraAnimation;

// Where a camera should go, with an easing code for each value (see
// GetNumericFilter). Its XML form is the camera-target file: the attributes
// "angle_filter", "scale_filter", "offset_filter" and the children "Angle"
// (radians), "Scale" and "Offset" ("x", "y"), every one optional.
struct CCameraTarget
{
	int angleFilter = 0;
	int scaleFilter = 0;
	int offsetFilter = 0;
	float angle = 0;
	float zoom = 1;
	vorn::math::CVector2< float > offset = vorn::math::CVector2< float >( 512, 384 );

	void Serialize( vorn::CXmlSerializer& xml );
};

// Reads a camera target from a file; what the file leaves out keeps the
// caller's values. False when the file cannot be read.
bool LoadCameraTargetFile( CCameraTarget& target, const std::string& file, const std::string& rootName );

// The screen point shown at a display point once the camera has come to
// the target, as CCamera::DisplayToScreen gives it then.
vorn::math::CVector2< float > TargetDisplayToScreen( const CCameraTarget& target, const vorn::math::CVector2< int >& display );

// Angle 0, zoom 1, offset (512, 384): the camera shows the screen as it is.
void ResetCameraView();

// Plays at most one camera animation, advanced by its owner once per frame
// on the application clock: never more often than every 17 ms, and never
// more than 350 ms at once, so that a pause does not make the camera jump.
// The level scripts use the global one; the menu, editor and map keep their
// own. Destroying an animator resets the view.
class CCameraAnimator
{
public:
	CCameraAnimator();
	virtual ~CCameraAnimator();

	// The animator of the level scripts, made on first use and destroyed
	// when the process ends.
	static CCameraAnimator* GetSingleton();

	void Update();

	// Replace whatever runs, starting from the camera's current values;
	// the camera is not reset. The animator owns the answer.
	CCameraAnimation* AnimateTo( const CCameraTarget& target, unsigned int ms );
	// Never null; a file that cannot be read, or that is not a file of the
	// data folder (level scripts name it), gives an animation without
	// steps, which is dropped at the next update.
	CCameraAnimation* LoadAnimation( const std::string& file );

	// Drops the animation and resets the view.
	void Clear();
	bool IsIdle() const;
	CCameraAnimation* GetAnimation() const;

private:
	CCameraAnimator( const CCameraAnimator& ) = delete;
	CCameraAnimator& operator=( const CCameraAnimator& ) = delete;

	class CImpl;
	CImpl* myImpl;
};

} // end of namespace quillo

#endif
