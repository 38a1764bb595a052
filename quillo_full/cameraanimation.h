#ifndef QUILLO_CAMERAANIMATION_H
#define QUILLO_CAMERAANIMATION_H

#include <deque>
#include <vector>

#include "vorn/utils/math/vector2.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CCamera;
class INumericFilter;

// Camera animations: a queue of steps played one after another; a step
// holds updaters that run side by side, each driving one camera property
// from the value the camera has when the step begins to a target over a
// length in milliseconds, optionally through an easing curve. Their XML
// form is the camera-animation file: a root ("CameraAnimation") with one
// "Animation" per step and one "Translate" per updater.

enum
{
	CAMERA_ANIM_NONE = 0,
	CAMERA_ANIM_SCALE = 1,
	CAMERA_ANIM_ANGLE = 2,
	CAMERA_ANIM_OFFSET = 3
};

// "scale", "angle", "offset"; "" for other codes.
const char* CameraAnimTypeToName( int type );
// Every other text, "none" included, is 0.
int CameraAnimNameToType( const char* name );

class ICameraAnimationUpdator
{
public:
	virtual ~ICameraAnimationUpdator() {}
	// Advances by ms and applies the value to the camera (nothing is
	// applied without a camera).
	virtual void Update( unsigned int ms, CCamera* camera ) = 0;
	// Takes the start value from the camera.
	virtual void Begin( CCamera* camera ) = 0;
	virtual bool IsFinished() const { return true; }
	virtual int GetType() const = 0;
	// The "Translate" element.
	virtual void Serialize( vorn::CXmlSerializer& xml ) = 0;
};

// Length, time run, easing and the progress rule shared by the updaters.
class CCameraAnimationBasics : public ICameraAnimationUpdator
{
public:
	CCameraAnimationBasics();

	bool IsFinished() const override { return myFinished; }
	// Writes and reads "type", "length" and "allow_extras"; reading starts
	// the updater afresh, linear.
	void Serialize( vorn::CXmlSerializer& xml ) override;

	// Adds ms to the time run and answers the eased progress: 1 (and
	// finished) once the length is reached, held to [0, 1] unless extras
	// (an easing curve that overshoots) are allowed.
	virtual float Progress( unsigned int ms );

	unsigned int GetLength() const { return myLength; }
	void SetLength( unsigned int length ) { myLength = length; }
	unsigned int GetElapsed() const { return myElapsed; }
	const INumericFilter* GetFilter() const { return myFilter; }
	void SetFilter( const INumericFilter* filter ) { myFilter = filter; }
	bool GetAllowExtras() const { return myAllowExtras; }
	void SetAllowExtras( bool allow ) { myAllowExtras = allow; }

protected:
	// The "Target" child, in the updater's own form.
	virtual void SerializeTarget( vorn::CXmlSerializer& xml ) = 0;

private:
	unsigned int myLength;
	unsigned int myElapsed;
	bool myFinished;
	const INumericFilter* myFilter;
	bool myAllowExtras;
};

class CCameraAnimScale : public CCameraAnimationBasics
{
public:
	explicit CCameraAnimScale( float target = 1 ) : myTarget( target ), myStart( 1 ) {}

	void Update( unsigned int ms, CCamera* camera ) override;
	void Begin( CCamera* camera ) override;
	int GetType() const override { return CAMERA_ANIM_SCALE; }

	float GetTarget() const { return myTarget; }
	float GetStart() const { return myStart; }

protected:
	void SerializeTarget( vorn::CXmlSerializer& xml ) override;

private:
	float myTarget;
	float myStart;
};

// Turns the short way: a start more than half a turn from the target is
// moved by one whole turn toward it.
class CCameraAnimAngle : public CCameraAnimationBasics
{
public:
	explicit CCameraAnimAngle( float target = 0 ) : myTarget( target ), myStart( 0 ) {}

	void Update( unsigned int ms, CCamera* camera ) override;
	void Begin( CCamera* camera ) override;
	int GetType() const override { return CAMERA_ANIM_ANGLE; }

	float GetTarget() const { return myTarget; }
	float GetStart() const { return myStart; }

protected:
	void SerializeTarget( vorn::CXmlSerializer& xml ) override;

private:
	float myTarget;
	float myStart;
};

class CCameraAnimOffset : public CCameraAnimationBasics
{
public:
	typedef vorn::math::CVector2< float > Point;

	explicit CCameraAnimOffset( const Point& target = Point( 512, 384 ) ) : myTarget( target ), myStart( 512, 384 ) {}

	void Update( unsigned int ms, CCamera* camera ) override;
	void Begin( CCamera* camera ) override;
	int GetType() const override { return CAMERA_ANIM_OFFSET; }

	const Point& GetTarget() const { return myTarget; }
	const Point& GetStart() const { return myStart; }

protected:
	void SerializeTarget( vorn::CXmlSerializer& xml ) override;

private:
	Point myTarget;
	Point myStart;
};

// A new updater of a type code, null for 0 and unknown codes.
ICameraAnimationUpdator* NewCameraAnimationUpdator( int type );

// Updaters that run side by side; owns them.
class CCameraAnimationStep
{
public:
	CCameraAnimationStep() {}
	~CCameraAnimationStep();

	// Takes ownership.
	void Add( ICameraAnimationUpdator* updator ) { myUpdators.push_back( updator ); }
	void Begin( CCamera* camera );
	// Updates every updater; finished ones are dropped in the same pass.
	void Update( unsigned int ms, CCamera* camera );
	bool IsEmpty() const { return myUpdators.empty(); }
	const std::vector< ICameraAnimationUpdator* >& GetUpdators() const { return myUpdators; }

	// The "Animation" element.
	void Serialize( vorn::CXmlSerializer& xml );

private:
	CCameraAnimationStep( const CCameraAnimationStep& ) = delete;
	CCameraAnimationStep& operator=( const CCameraAnimationStep& ) = delete;

	std::vector< ICameraAnimationUpdator* > myUpdators;
};

// Steps played in order; owns them. A step begins (takes its start values
// from the camera) on the first update after the step before it ended.
class CCameraAnimation
{
public:
	CCameraAnimation() : myBeginNeeded( true ) {}
	~CCameraAnimation();

	// Takes ownership.
	void AddStep( CCameraAnimationStep* step ) { mySteps.push_back( step ); }
	void Update( unsigned int ms, CCamera* camera );
	bool IsEmpty() const { return mySteps.empty(); }
	std::size_t GetStepCount() const { return mySteps.size(); }
	const CCameraAnimationStep* GetFrontStep() const { return mySteps.empty() ? nullptr : mySteps.front(); }

	// The camera-animation file's root; reading replaces every step.
	void Serialize( vorn::CXmlSerializer& xml );

private:
	CCameraAnimation( const CCameraAnimation& ) = delete;
	CCameraAnimation& operator=( const CCameraAnimation& ) = delete;

	void Clear();

	bool myBeginNeeded;
	std::deque< CCameraAnimationStep* > mySteps;
};

} // end of namespace quillo

#endif
