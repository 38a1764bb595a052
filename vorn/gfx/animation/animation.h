#ifndef VORN_GFX_ANIMATION_ANIMATION_H
#define VORN_GFX_ANIMATION_ANIMATION_H

#include <string>
#include <vector>

namespace vorn {

class CSprite;
class CXmlSerializer;
class IFrame;

// A named, ordered list of frames with the place the animation has reached.
// Times are milliseconds of the owning sprite's animation clock.
class CAnimation
{
public:
	CAnimation();
	explicit CAnimation(const std::string& name, bool loop = true);
	~CAnimation();

	// Takes ownership of the frame.
	void AddFrame(IFrame* frame);

	// Runs the frame at index and answers the index of the frame to show
	// next. An index outside the frames starts the animation over at the
	// first frame; an animation without frames answers the index unchanged.
	int Update(CSprite* sprite, int index, unsigned int time);
	// The current frame's delay after the last update; the last update for
	// an animation without frames.
	unsigned int GetNextUpdateTime() const;

	// Reads or writes an "Animation" element: "name", "loop" and one "Frame"
	// child per frame. Frames read are appended.
	void Serialize(CXmlSerializer& xml);

	const std::string& GetName() const { return myName; }
	void SetName(const std::string& name) { myName = name; }
	bool GetLoop() const { return myLoop; }
	int GetFrameCount() const { return static_cast< int >( myFrames.size() ); }
	IFrame* GetFrame(int index) const;

private:
	CAnimation(const CAnimation&) = delete;
	CAnimation& operator=(const CAnimation&) = delete;

	std::string myName;
	std::vector< IFrame* > myFrames;
	unsigned int myCurrentIndex;
	unsigned int myFrameStart;
	unsigned int myLastUpdate;
	bool myLoop;
};

} // end of namespace vorn

#endif
