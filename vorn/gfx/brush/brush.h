#ifndef VORN_GFX_BRUSH_BRUSH_H
#define VORN_GFX_BRUSH_BRUSH_H

#include <string>
#include <vector>

#include "vorn/gfx/brush/brushimage.h"
#include "vorn/utils/color/color.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {

class CXmlSerializer;
class CSprite;

// The hand-drawn pen: a list of shared brush pictures, the stamping values
// of a "Brush" file, a colour and a mixer type, plus the state of the walk
// along a stroke (see brushdrawing.h), which carries over from one segment
// to the next. Copies share the pictures.
class CBrush
{
public:
	typedef CSmartPtr< CBrushImage > ImagePtr;

	CBrush();
	~CBrush();

	bool IsEmpty() const { return myImages.empty(); }

	// An alpha of 0 is taken as full strength.
	void SetColor(const CColor< unsigned char >& color);
	const CColor< unsigned char >& GetColor() const { return myColor; }

	math::CVector2< int > GetSize() const;
	math::CVector2< int > GetHalfSize() const;
	int GetRadius() const;
	float GetWidth() const { return myWidth; }
	float GetHeight() const { return myHeight; }
	void SetSize(float width, float height);

	void Serialize(CXmlSerializer& xml);

	int GetMixerType() const { return myMixerType; }
	const std::vector< ImagePtr >& GetImages() const { return myImages; }
	CBrushImage* GetCurrentImage() const { return myCurrentImage.Get(); }
	// Appends a picture, giving it the brush's mixer; the first one added
	// becomes the current picture.
	void AddImage(CBrushImage* image);

	const math::CVector2< float >& GetScatter() const { return myScatter; }
	void SetScatter(const math::CVector2< float >& scatter) { myScatter = scatter; }
	float GetAngleJitter() const { return myAngleJitter; }
	void SetAngleJitter(float jitter) { myAngleJitter = jitter; }
	float GetStep() const { return myStep; }
	void SetStep(float step) { myStep = step; }
	float GetSpacing() const { return mySpacing; }
	void SetSpacing(float spacing) { mySpacing = spacing; }
	bool GetRotateByVelocity() const { return myRotateByVelocity; }
	void SetRotateByVelocity(bool rotate) { myRotateByVelocity = rotate; }

	// The walk state.
	float GetDashCounter() const { return myDashCounter; }
	void SetDashCounter(float counter) { myDashCounter = counter; }
	float GetLeftover() const { return myLeftover; }
	void SetLeftover(float leftover) { myLeftover = leftover; }
	float GetVelocityAngle() const { return myVelocityAngle; }
	void SetVelocityAngle(float angle) { myVelocityAngle = angle; }
	float GetMaxTurn() const { return myMaxTurn; }

	// Makes picture number index of the list current; out of range does
	// nothing.
	void SelectImage(int index);

	// A walk with a step of 0 or less goes on with a step of 1 pixel; this
	// tells whether that has been reported for this brush yet.
	bool TakeStepWarning();

private:
	void ApplyMixer();

	ImagePtr myCurrentImage;
	std::vector< ImagePtr > myImages;
	math::CVector2< float > myScatter;
	float myAngleJitter;
	float myStep;
	float mySpacing;
	float myDashCounter;
	bool myRotateByVelocity;
	float myVelocityAngle;
	float myMaxTurn;
	float myLeftover;
	int myMixerType;
	float myWidth;
	float myHeight;
	CColor< unsigned char > myColor;
	bool myStepWarned;
};

// A new brush read from a "Brush" file; the caller owns it. A file that
// cannot be read gives an empty brush, which stamps nothing.
CBrush* NewBrushFromFile(const std::string& file);

} // end of namespace vorn

#endif
