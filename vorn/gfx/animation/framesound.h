#ifndef VORN_GFX_ANIMATION_FRAMESOUND_H
#define VORN_GFX_ANIMATION_FRAMESOUND_H

#include <string>

#include "vorn/gfx/animation/frame.h"

namespace vorn {

// Plays a sound effect by sending a line to the audio task. Without a
// wrapped frame it lasts no time at all: the animation moves on at the same
// visit and the picture of the frame before stays.
class CFrameSound : public IFrame
{
public:
	CFrameSound();
	// Takes ownership of the wrapped frame, which only lends its timing.
	explicit CFrameSound(IFrame* wrapped);
	~CFrameSound() override;

	frame_type GetType() const override { return frame_sound; }
	bool Update(CSprite* sprite, unsigned int elapsed) override;
	unsigned int GetDelay() const override;
	unsigned int GetLength() const override;
	void Serialize(CXmlSerializer& xml) override;

	const std::string& GetSoundFile() const { return mySoundFile; }
	// A name that could end the quoted argument of the console line (a double
	// quote or a control character) is refused with a log line and leaves the
	// frame silent: sprite files must not be able to run console commands.
	void SetSoundFile(const std::string& file);

	// The console line that plays the file; empty for a refused name.
	static std::string MakePlayLine(const std::string& file);

private:
	CFrameSound(const CFrameSound&) = delete;
	CFrameSound& operator=(const CFrameSound&) = delete;

	std::string mySoundFile;
	IFrame* myWrapped;
};

} // end of namespace vorn

#endif
