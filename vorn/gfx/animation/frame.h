#ifndef VORN_GFX_ANIMATION_FRAME_H
#define VORN_GFX_ANIMATION_FRAME_H

#include <string>

namespace vorn {

class CSprite;
class CXmlSerializer;

// One step of an animation: shows a part of the sprite's image, or plays a
// sound. A frame may wrap a second frame and hand its timing to it.
class IFrame
{
public:
	enum frame_type : int
	{
		frame_rect = 0,
		frame_sound = 1
	};

	// "" for a value that names no kind.
	static std::string TypeToName(frame_type type);
	// frame_sound for exactly "frame_sound", frame_rect for anything else.
	static frame_type NameToType(const std::string& name);

	virtual ~IFrame() {}

	virtual frame_type GetType() const = 0;
	// Applies the frame; elapsed counts the milliseconds since the
	// animation's last update. True when the frame is done.
	virtual bool Update(CSprite* sprite, unsigned int elapsed) = 0;
	// Milliseconds from the animation's last update to its next visit.
	virtual unsigned int GetDelay() const = 0;
	// Milliseconds the frame lasts.
	virtual unsigned int GetLength() const = 0;
	virtual void Serialize(CXmlSerializer& xml) = 0;
};

class CXmlNode;

// A new frame of the kind named by the element's "type" attribute, read from
// the element; null when the element has no "type". Frames wrapped deeper
// than a sane animation needs are refused with a log line, so that a hostile
// file cannot exhaust the stack.
IFrame* CreateFrameFromXml(CXmlNode* element);

} // end of namespace vorn

#endif
