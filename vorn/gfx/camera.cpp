/*
 * Gives cameras an inverse mapping by probing their forward transform, and supplies a shared
 * identity camera.
 */
#include "vorn/gfx/camera.h"

namespace vorn {

void ICamera::DisplayToScreen(const int point[2], int result[2]) const
{
	// Point 10 gives a unit square from 9.5; under CCameraNull the centre plus rounding is 10.5,
	// cut to 10.
	const float pixel[4] = { static_cast<float>(point[0]) - 0.5f, static_cast<float>(point[1]) - 0.5f, 1.0f, 1.0f };
	const STransformedRect r = TransformRect(pixel, 0.0f);
	result[0] = static_cast<int>(r.x + r.w * 0.5f + 0.5f);
	result[1] = static_cast<int>(r.y + r.h * 0.5f + 0.5f);
}

CCameraNull* CCameraNull::GetSingleton()
{
	static CCameraNull instance;
	return &instance;
}

STransformedRect CCameraNull::TransformRect(const float rect[4], float angle) const
{
	STransformedRect result;
	result.x = rect[0];
	result.y = rect[1];
	result.w = rect[2];
	result.h = rect[3];
	result.angle = angle;
	result.flag = true;
	return result;
}

} // end of namespace vorn
