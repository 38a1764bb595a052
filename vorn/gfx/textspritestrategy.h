#ifndef VORN_GFX_TEXTSPRITESTRATEGY_H
#define VORN_GFX_TEXTSPRITESTRATEGY_H

namespace vorn {

class IPixel;

// How a text sprite's text reaches the screen.
class ITextSpriteStrategy
{
public:
	virtual ~ITextSpriteStrategy() {}
	// The image surface the sprite takes.
	virtual IPixel* CreateImage(int width, int height) = 0;
	virtual bool IsBuffered() const = 0;
};

// Draws the text with the font at every draw of the sprite: the sprite has
// no pixels of its own and nothing to lay out in advance.
class CTextSpriteStrategyImmediateMode : public ITextSpriteStrategy
{
public:
	// The shared null surface.
	IPixel* CreateImage(int width, int height) override;
	bool IsBuffered() const override { return false; }
};

} // end of namespace vorn

#endif
