#ifndef VORN_GFX_BRUSH_COLORMIXER_H
#define VORN_GFX_BRUSH_COLORMIXER_H

#include <string>

#include "vorn/utils/color/color.h"

namespace vorn {

// How one stamped brush pixel combines with the pixel already on the
// surface. source carries the brush colour with the brush picture's value as
// alpha; alphaLimit is the brush colour's own alpha.
class IColorMixer
{
public:
	virtual ~IColorMixer() {}

	virtual CColor< unsigned char > Mix(const CColor< unsigned char >& source, const CColor< unsigned char >& destination, unsigned char alphaLimit) const = 0;
};

// The hand-drawn look: a stroke builds up quickly while the surface is
// fainter than the brush, then creeps upward by half the brush alpha.
class CQuilloMixer : public IColorMixer
{
public:
	CColor< unsigned char > Mix(const CColor< unsigned char >& source, const CColor< unsigned char >& destination, unsigned char alphaLimit) const override;
};

class CNormalAlphaMixer : public IColorMixer
{
public:
	CColor< unsigned char > Mix(const CColor< unsigned char >& source, const CColor< unsigned char >& destination, unsigned char alphaLimit) const override;
};

// Lowers the alpha only; colours stay.
class CEraserMixer : public IColorMixer
{
public:
	CColor< unsigned char > Mix(const CColor< unsigned char >& source, const CColor< unsigned char >& destination, unsigned char alphaLimit) const override;
};

enum
{
	COLOR_MIXER_QUILLO = 0,
	COLOR_MIXER_NORMAL_ALPHA = 1,
	COLOR_MIXER_ERASER = 2
};

// The shared, stateless mixer of a type; an unknown type gives the
// hand-drawn mixer. Nobody deletes these.
IColorMixer* GetColorMixer(int type);

// "" for an unknown type.
std::string ColorMixerTypeToName(int type);
// Case-sensitive; an unknown name gives the hand-drawn mixer's type.
int ColorMixerNameToType(const std::string& name);

} // end of namespace vorn

#endif
