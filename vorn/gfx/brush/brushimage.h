#ifndef VORN_GFX_BRUSH_BRUSHIMAGE_H
#define VORN_GFX_BRUSH_BRUSHIMAGE_H

#include <vector>

#include "vorn/utils/color/color.h"

namespace vorn {

class CImageBuffer;
class CSprite;
class IColorMixer;

// One picture of a brush: its alpha grid as loaded and as currently turned,
// and where, in which colour and through which mixer it stamps next. Brushes
// share their pictures through CSmartPtr< CBrushImage >.
class CBrushImage
{
public:
	CBrushImage();
	~CBrushImage();

	// Takes ownership; null leaves a picture that stamps nothing.
	void SetImage(CImageBuffer* buffer);

	// Turns the source picture to angle radians, to the nearest of
	// TURN_STEPS turns of a full circle; turning always starts from the
	// source, so angles never accumulate error. Each turn is computed once
	// and kept, because brushes turn their picture at every stamp.
	void Rotate(float angle);

	enum { TURN_STEPS = 128 };

	void SetPosition(int x, int y);
	void SetColor(const CColor< unsigned char >& color);
	// Not owned: the mixers are shared for the whole run.
	void SetMixer(const IColorMixer* mixer) { myMixer = mixer; }

	// Stamps the current picture into the sprite's surface through the
	// surface's brush blitter; the brush colour's alpha limits every pixel.
	void Blit(CSprite* sprite);

	int GetX() const { return myX; }
	int GetY() const { return myY; }
	int GetWidth() const { return myWidth; }
	int GetHeight() const { return myHeight; }
	const CImageBuffer* GetCurrent() const { return myCurrent; }
	const CImageBuffer* GetSource() const { return mySource; }
	const IColorMixer* GetMixer() const { return myMixer; }
	const CColor< unsigned char >& GetColor() const { return myColor; }

private:
	CBrushImage(const CBrushImage&) = delete;
	CBrushImage& operator=(const CBrushImage&) = delete;

	void ReleaseBuffers();

	int myX;
	int myY;
	int myWidth;
	int myHeight;
	// The source or one of the turned copies; never owned on its own.
	CImageBuffer* myCurrent;
	CImageBuffer* mySource;
	// The turned copies made so far, by turn step; empty until the first.
	std::vector< CImageBuffer* > myTurns;
	const IColorMixer* myMixer;
	CColor< unsigned char > myColor;
};

} // end of namespace vorn

#endif
