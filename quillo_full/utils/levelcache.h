#ifndef QUILLO_UTILS_LEVELCACHE_H
#define QUILLO_UTILS_LEVELCACHE_H

#include <string>

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CImageBuffer;
}

namespace quillo {

class CQuilloLevelList;

// The cached files of a level, named after the level file without folder
// and extension, relative to the working folder: the level's drawing
// "cache/NAME_dd.xml" and its thumbnails "cache/NAME_big_thumb.png"
// (512 x 384) and "cache/NAME_small_thumb.png" (256 x 192). The map shows
// the thumbnails; a developer command writes them for the shipped levels.
std::string GetLevelDrawingCacheFile( const std::string& levelFile );
std::string GetLevelBigThumbnailFile( const std::string& levelFile );
std::string GetLevelSmallThumbnailFile( const std::string& levelFile );

// The thumbnail sizes: the 1024 x 768 screen at a half and a quarter.
const int BIG_THUMBNAIL_WIDTH = 512;
const int BIG_THUMBNAIL_HEIGHT = 384;
const int SMALL_THUMBNAIL_WIDTH = 256;
const int SMALL_THUMBNAIL_HEIGHT = 192;

// Loads the level into a physics task of its own and writes its whole
// drawing ("DrawingData") and the two thumbnails: the drawing scaled to the
// thumbnail's size, drawn on a transparent picture of exactly that size.
// A level file that does not exist writes nothing; a file that cannot be
// written logs one line and keeps the old one.
void CreateLevelCache( const std::string& levelFile, const std::string& drawingFile, const std::string& bigFile,
	const std::string& smallFile );

// CreateLevelCache for every entry of the list (the placeholder, without a
// file, writes nothing) into "cache/" of the working folder, which is made
// when missing. The working folder is the installation: when it cannot be
// written, one line is logged and nothing is written. False then.
bool CreateLevelThumbnails( const CQuilloLevelList& levels );
// The same for the one level list (the console command
// "DevCreateThumbnails").
bool CreateLevelThumbnails();

// Writes the buffer's picture as an 8-bit RGBA PNG of its width and height.
// The words are alpha-red-green-blue: a word v gives the bytes v >> 16,
// v >> 8, v and v >> 24. Pixel (x, y) is the word at pitch x (y + y offset)
// + x offset + x; a word outside the buffer's own words reads as 0. A null
// buffer writes nothing (false).
bool SaveImageAsPng( const vorn::CImageBuffer* buffer, const std::string& file );

// When the handle holds a sprite with an image, the image saves itself to
// the file; otherwise nothing.
void SaveSpriteImage( const vorn::CSmartPtr< vorn::CSprite >& sprite, const std::string& file );

} // end of namespace quillo

#endif
