#ifndef VORN_GFX_ANIMATION_FRAMERECT_H
#define VORN_GFX_ANIMATION_FRAMERECT_H

#include "vorn/gfx/animation/frame.h"
#include "vorn/gfx/rect.h"

namespace vorn {

// Shows one rectangle of the sprite's image (a cell of a sprite sheet) for
// FrameLength milliseconds. A wrapped frame takes over the timing: the
// wrapper then only sets its rectangle.
class CFrameRect : public IFrame
{
public:
	CFrameRect();
	// Takes ownership of the wrapped frame.
	explicit CFrameRect(IFrame* wrapped);
	CFrameRect(IFrame* wrapped, unsigned int length, const CRect< int >& rect);
	CFrameRect(unsigned int length, const CRect< int >& rect);
	~CFrameRect() override;

	frame_type GetType() const override { return frame_rect; }
	bool Update(CSprite* sprite, unsigned int elapsed) override;
	unsigned int GetDelay() const override;
	unsigned int GetLength() const override;
	void Serialize(CXmlSerializer& xml) override;

	const CRect< int >& GetRect() const { return myRect; }
	unsigned int GetFrameLength() const { return myFrameLength; }
	IFrame* GetWrapped() const { return myWrapped; }

private:
	CFrameRect(const CFrameRect&) = delete;
	CFrameRect& operator=(const CFrameRect&) = delete;

	CRect< int > myRect;
	unsigned int myFrameLength;
	IFrame* myWrapped;
};

} // end of namespace vorn

#endif
