#ifndef VORN_GFX_CAMERA_H
#define VORN_GFX_CAMERA_H

namespace vorn {

// A screen rectangle turned by an angle, as the display shows it.
struct STransformedRect
{
	float x = 0;
	float y = 0;
	float w = 0;
	float h = 0;
	float angle = 0;
	bool flag = true;
};

// Maps coordinates of the 1024 x 768 virtual screen to the display. The back
// ends ask the current camera for every blit to the screen.
class ICamera
{
public:
	virtual ~ICamera() {}

	virtual bool IsIdentity() const = 0;

	// rect is x, y, w, h on the virtual screen.
	virtual STransformedRect TransformRect(const float rect[4], float angle) const = 0;

	// Sends the pixel at the point through TransformRect and reads back its
	// centre, so a camera only has to implement the forward transform.
	virtual void DisplayToScreen(const int point[2], int result[2]) const;
};

// The camera that changes nothing; it stands in while the game has none.
class CCameraNull : public ICamera
{
public:
	static CCameraNull* GetSingleton();

	bool IsIdentity() const override { return true; }
	STransformedRect TransformRect(const float rect[4], float angle) const override;
};

} // end of namespace vorn

#endif
