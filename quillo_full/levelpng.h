#ifndef QUILLO_LEVELPNG_H
#define QUILLO_LEVELPNG_H

#include <string>

#include "vorn/gfx/pngcodec.h"

namespace vorn {
class CXmlNode;
class IPixel;
}

namespace quillo {

class CPhysicsTask;

// Levels as players share them: a PNG picture of the level that any viewer
// shows, carrying the level's XML in its text chunks, in this order:
//   "QuilloLevel"    the level element, written compact
//   "Checksum"       the 32-character checksum of that text
//   "Version"        "1.0.0", the version of this container
//   "QuilloVersion"  the game's version text
// The upload adds "WebId", "LevelName" and "LevelDesc" after them.
//
// The checksum is tamper-evidence against damage and accidental edits, not
// protection: anyone can compute it. Nothing may trust a level's checksum
// (or its author id) for identity.

// What a reader reports when it refuses a file: the flag set and a message
// for the player. Readers only set it on an error; pass one with the flag
// false, or none.
struct CLevelPngError
{
	bool error = false;
	std::string message;
};

// The picture of a level PNG, and of the upload's thumbnail.
const int LEVEL_PNG_WIDTH = 256;
const int LEVEL_PNG_HEIGHT = 192;
const int LEVEL_THUMBNAIL_WIDTH = 128;
const int LEVEL_THUMBNAIL_HEIGHT = 96;

// The number a decoder failure is reported with ("error: " and "File read
// error: " lines); 0 when the read met nothing wrong. A text chunk without
// the zero byte that ends its key is 75: such a file is read by cutting the
// level out of its bytes.
int LevelPngErrorNumber(const vorn::CPngReadReport& report);

// Writes the level of the task as a level PNG: its drawing at half size,
// resampled to 256 x 192, with the level's chunks. False (logged) when
// nothing could be written.
bool SaveLevelPng(CPhysicsTask* task, const std::string& file);
// Writes the level's drawing at its own size, resampled to width x height,
// as a plain picture without text chunks (the editor's snapshot).
bool SaveLevelSnapshotPng(CPhysicsTask* task, const std::string& file, int width, int height);

// The level text of a level PNG, or "" when the file is refused: it cannot
// be decoded, its checksum does not match the level text, or a level cut
// out of a damaged file is empty. A file from a newer game is reported but
// its text still comes back when the checksum matches. The picture is not
// unpacked (its chunks are still checked, see ReadPngFileTexts): the level
// does not need it.
std::string ReadLevelPng(const std::string& file, CLevelPngError* error = nullptr);
// The level element of a level PNG, which the caller releases
// (ReleaseXmlNode); null when the file is refused or comes from a newer
// game.
vorn::CXmlNode* ReadLevelPngXml(const std::string& file, CLevelPngError* error = nullptr);
// The first "WebId" text of the PNG, or "".
std::string ReadLevelPngWebId(const std::string& file);
// Rewrites the level PNG with the upload's "WebId", "LevelName" and
// "LevelDesc" (replacing any earlier ones, keeping its other texts), and
// writes the 128 x 96 thumbnail, which carries the "WebId" alone. A text
// holding a zero byte (the level's from a compressed chunk, or one of the
// upload's) could not be written whole: then nothing is written, with one
// log line.
void WriteLevelPngShareInfo(const std::string& levelFile, const std::string& webId, const std::string& thumbnailFile,
	const std::string& levelName, const std::string& levelDescription);

// The steps of the save, apart from the level itself.

// A width x height picture of the image by nearest pixel: column
// floor(x * W / width), row floor(y * H / height); pixels beyond the image
// are transparent black.
vorn::CPngImage ResampleLevelPicture(const vorn::IPixel& image, int width, int height);
// Writes the picture with the level text and its checksum, version and game
// version chunks; false (logged) when the file cannot be written.
bool WriteLevelPng(const std::string& file, const std::string& levelText, vorn::CPngImage picture);

} // end of namespace quillo

#endif
