#ifndef QUILLO_PLAYBACKACTION_H
#define QUILLO_PLAYBACKACTION_H

#include <memory>
#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/mousepath.h"
#include "quillo_full/utils/colorelement.h"

namespace quillo {

// One recorded action of the player in a level, stamped with the simulation
// step it happened at (counted from the start of the recording).
struct CPlaybackAction
{
	// The action codes as solution files store them; other codes are kept
	// but do nothing when replayed.
	enum
	{
		ACTION_NONE = 0,
		// A right click at a screen point: an erase, or a kick to the left.
		ACTION_RIGHT_CLICK = 1,
		// A finished stroke with its path and colour.
		ACTION_STROKE = 2,
		// The recording restarted: "Game::LoadNextLevel()".
		ACTION_NEXT_LEVEL = 3,
		// A kick to the right at a screen point.
		ACTION_LEFT_CLICK = 4,
		// The player reset the level: "Game::Reset()".
		ACTION_RESET = 5
	};

	unsigned int time = 0;
	int action = ACTION_NONE;
	// A click's point on the 1024 x 768 virtual screen; (0, 0) otherwise.
	CIntPoint position{ 0, 0 };
	// The stroke of a code-2 action; null for none.
	std::unique_ptr< CMousePath > path;
	// The stroke's colour; all four channels 0 when there is none.
	Color color{ 0, 0, 0, 0 };
};

// The fields of a line of the raw recording, as the recorder writes them and
// the player reads them: code, step, x, y and the mouse-path file, each but
// the last followed by "|", then "|" and the colour only when it has alpha.
struct CRawActionLine
{
	int action = 0;
	unsigned int time = 0;
	CIntPoint position{ 0, 0 };
	std::string pathFile;
	Color color{ 0, 0, 0, 0 };
};

// The first line of the raw recording, the level's file name, escaped as
// the XML writer escapes an element's text (vorn::EscapeXmlContent): the
// line ends, like every control character, become character references, so
// the name keeps to its line. The reading decodes with the XML reader,
// which reads the lines of earlier games alike: they escaped only "&" and
// the line ends.
std::string FormatRawLevelLine(const std::string& levelFile);
std::string ParseRawLevelLine(const std::string& line);

// "1|540|612|388|" for a right click at (612, 388) in step 540; a stroke in
// pure red at full alpha ends in "|ff0000ff". No line end.
std::string FormatRawActionLine(const CRawActionLine& line);
// False for a line of fewer than four fields (where reading stops). Empty
// fields count, so a stroke whose path file is missing keeps its colour.
// Numbers that cannot be read are 0; numbers out of range are clamped.
bool ParseRawActionLine(const std::string& text, CRawActionLine& line);

// The raw colour field: lower-case hexadecimal, without leading zeros, of
// r + g * 2^8 + b * 2^16 + a * 2^24.
std::string ColorToRawField(const Color& color);
Color RawFieldToColor(const std::string& field);

} // end of namespace quillo

#endif
