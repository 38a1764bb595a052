#ifndef QUILLO_CAMERA_H
#define QUILLO_CAMERA_H

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/camera.h"
#include "vorn/utils/math/vector2.h"

namespace quillo {

typedef vorn::math::CVector2< float > CFloatPoint;
typedef vorn::math::CVector2< int > CIntPoint;

// Relates the three coordinate spaces of a level. World points (physics
// units) map to the screen (the unzoomed 1024 x 768 scene in which sprites,
// strokes and mouse paths are placed) by a fixed scale and offset. The screen
// maps to the display, what the player sees, through the camera's view
// transform: pan, zoom and rotation. The view transform is the engine camera
// through which every sprite is drawn, so moving the camera moves the picture.
class CCamera : public vorn::CSingleton< CCamera >
{
public:
	// The engine camera: zooms a screen rectangle about the screen centre,
	// pans it by offset - centre and turns the result about the centre.
	class CCameraTransformer : public vorn::ICamera
	{
	public:
		CCameraTransformer();

		bool IsIdentity() const override { return false; }
		vorn::STransformedRect TransformRect(const float rect[4], float angle) const override;
		// The inverse transform, rounded as int(v + 0.5).
		void DisplayToScreen(const int point[2], int result[2]) const override;

		// The inverse transform, unrounded.
		CFloatPoint DisplayToScreenFloat(const CIntPoint& display) const;
		CFloatPoint ScreenToDisplay(const CFloatPoint& screen) const;

		void SetAngle(float angle);
		float GetAngle() const { return myAngle; }
		void SetZoom(float zoom) { myZoom = CFloatPoint( zoom, zoom ); }
		const CFloatPoint& GetZoom() const { return myZoom; }
		void SetOffset(const CFloatPoint& offset) { myOffset = offset; }
		const CFloatPoint& GetOffset() const { return myOffset; }
		const CFloatPoint& GetCentre() const { return myCentre; }

	private:
		float myAngle;
		// Columns (cos a, sin a) and (-sin a, cos a), rebuilt only when the
		// angle changes.
		float myCos;
		float mySin;
		CFloatPoint myZoom;
		CFloatPoint myCentre;
		CFloatPoint myOffset;
	};

	// Publishes the transformer as the engine's current camera.
	CCamera();
	// Takes the transformer back from the engine when it is still current.
	~CCamera() override;

	void SetAngle(float angle) { myTransformer->SetAngle( angle ); }
	float GetAngle() const { return myTransformer->GetAngle(); }
	// The same zoom on both axes.
	void SetScale(float zoom) { myTransformer->SetZoom( zoom ); }
	float GetScale() const { return myTransformer->GetZoom().x; }
	void SetOffset(const CFloatPoint& offset) { myTransformer->SetOffset( offset ); }
	CFloatPoint GetOffset() const { return myTransformer->GetOffset(); }
	CCameraTransformer* GetTransformer() { return myTransformer; }

	const CFloatPoint& GetWorldOffset() const { return myWorldOffset; }
	const CFloatPoint& GetWorldScale() const { return myWorldScale; }

	// Display to screen, unrounded.
	CFloatPoint DisplayToScreen(const CIntPoint& display) const;
	// Zoom and pan only: D = Z (P - O) + C. Unlike TransformRect it ignores the
	// angle and zooms about the offset.
	CFloatPoint ScreenToDisplay(const CFloatPoint& screen) const;

	// int(scale * w) + int(offset) per axis: the product and the offset are
	// truncated separately, so (-0.01, 0) gives x 512.
	CIntPoint WorldToScreen(const CFloatPoint& world) const;
	CFloatPoint WorldToScreenFloat(const CFloatPoint& world) const;
	// int(scale * size + 0.5) per axis, without the offset.
	CIntPoint WorldToScreenSize(const CFloatPoint& size) const;
	CFloatPoint ScreenToWorldUnrotated(const CIntPoint& screen) const;
	// (screen - offset) / scale, for the points of strokes and shapes.
	CFloatPoint ScreenToWorldFloat(const CFloatPoint& screen) const;
	// screen / scale, for sizes and points relative to a shape's centre.
	CFloatPoint ScreenToWorldSize(const CFloatPoint& size) const;

private:
	CFloatPoint myWorldOffset;
	CFloatPoint myWorldScale;
	CCameraTransformer* myTransformer;
};

} // end of namespace quillo

#endif
