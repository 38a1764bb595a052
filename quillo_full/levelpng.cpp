#include "quillo_full/levelpng.h"

#include <cstdint>
#include <future>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/gameversion.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/slowdrawer.h"
#include "vorn/gfx/pixel.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {

namespace {

const char* const LEVEL_KEY = "QuilloLevel";
const char* const CHECKSUM_KEY = "Checksum";
const char* const VERSION_KEY = "Version";
const char* const GAME_VERSION_KEY = "QuilloVersion";
const char* const WEB_ID_KEY = "WebId";
const char* const LEVEL_NAME_KEY = "LevelName";
const char* const LEVEL_DESCRIPTION_KEY = "LevelDesc";
// Files of the first game carry the identification of the codec it used.
const char* const CODEC_KEY = "LodePNG";

const char* const CONTAINER_VERSION = "1.0.0";
const int CHECKSUM_LENGTH = 32;

// The decoder's numbers for what can go wrong when a file is read.
const int ERROR_TOO_SHORT = 27;
const int ERROR_NOT_PNG = 28;
const int ERROR_NO_HEADER = 29;
const int ERROR_TRUNCATED = 30;
const int ERROR_DAMAGED = 57;
const int ERROR_UNTERMINATED_KEY = 75;
const int ERROR_UNREADABLE = 78;
const int ERROR_FILE_TOO_LARGE = 83;
const int ERROR_PICTURE_TOO_LARGE = 92;

// The codec reads files of at most this size, and the level text of a
// damaged file is cut out of at most this many bytes: as much as the text
// chunks of a whole file may hold.
const int MAX_FILE_BYTES = 64 * 1024 * 1024;
const std::string::size_type MAX_LEVEL_BYTES = 16 * 1024 * 1024;

// The file's version as the player is shown it: a real one has eight
// characters, a hostile one could fill the log and the message box.
std::string ShownVersion(const std::string& version)
{
	const std::string::size_type shown = 32;
	std::string text = version.substr( 0, shown );
	for( char& c : text )
	{
		if( static_cast< unsigned char >( c ) < 32 || c == 127 )
			c = '?';
	}
	if( version.size() > shown )
		text += "...";
	return text;
}

void Report(CLevelPngError* error, const std::string& message)
{
	if( error == nullptr )
		return;
	error->error = true;
	error->message = message;
}

// The level of a file whose text chunks cannot all be read: the bytes from
// the first level start tag up to its end tag, which is added again; "" when
// either is missing.
std::string CutLevelFromBytes(const std::string& file)
{
	vorn::CByteBuffer buffer;
	if( !vorn::CFileSystemUtils::ReadFileOfAtMost( file, MAX_FILE_BYTES, buffer ) || buffer.size <= 0 )
		return std::string();
	const std::string bytes( buffer.data, static_cast< std::string::size_type >( buffer.size ) );
	buffer.Clear();

	const std::string endTag = "</Level>";
	const std::string::size_type start = bytes.find( "<Level version=\"" );
	if( start == std::string::npos )
		return std::string();
	const std::string::size_type end = bytes.find( endTag, start );
	if( end == std::string::npos || end - start > MAX_LEVEL_BYTES )
		return std::string();
	return bytes.substr( start, end - start ) + endTag;
}

bool IsShareInfoKey(const std::string& key)
{
	return key == CODEC_KEY || key == WEB_ID_KEY || key == LEVEL_NAME_KEY || key == LEVEL_DESCRIPTION_KEY;
}

// A readable PNG, or false with "error: " and the decoder's number logged.
bool DecodeOrLog(const std::string& file, vorn::CPngImage& image)
{
	vorn::CPngReadReport report;
	vorn::ReadPngFile( file, image, &report );
	const int number = LevelPngErrorNumber( report );
	if( number == 0 )
		return true;
	vorn::CLog::GetSingleton()->Error() << "error: " << number << std::endl;
	return false;
}

// The largest picture a save makes, as the reader's limit.
const int MAX_PICTURE_SIDE = 8192;

// The level's drawing at the scale, resampled to width x height; an empty
// picture when the level draws nothing.
vorn::CPngImage PictureOfLevel(CPhysicsTask& task, float scale, int width, int height)
{
	vorn::CSmartPtr< CQuilloDrawingData > drawing = task.CreateLevelDrawing();
	if( !drawing.IsValid() )
		return vorn::CPngImage();
	if( scale != 1.0f )
		drawing->Scale( Vec2f( scale, scale ), Vec2f( 0, 0 ) );

	// A drawing drawn stroke by stroke would still be blank when the
	// picture is taken.
	const bool slowly = GetDrawSlowly();
	const unsigned int time = GetSlowDrawingTime();
	SetDrawSlowly( false, time );
	vorn::CSmartPtr< vorn::CSprite > sprite = CreateDrawing( drawing.Get(), 1.0f );
	SetDrawSlowly( slowly, time );
	if( !sprite.IsValid() )
		return vorn::CPngImage();
	const vorn::IPixel* image = sprite->GetImageOf( sprite.Get() );
	if( image == nullptr || image->IsNull() || image->IsEmpty() || image->GetWidth() <= 0 || image->GetHeight() <= 0 )
		return vorn::CPngImage();
	return ResampleLevelPicture( *image, width, height );
}

} // namespace

bool SaveLevelPng(CPhysicsTask* task, const std::string& file)
{
	if( task == nullptr )
		return false;
	vorn::CPngImage picture = PictureOfLevel( *task, 0.5f, LEVEL_PNG_WIDTH, LEVEL_PNG_HEIGHT );
	if( picture.rgba.empty() )
	{
		vorn::CLog::GetSingleton()->Error() << "SaveLevelPng - the level has no picture, so " << file << " is not written" << std::endl;
		return false;
	}

	vorn::CXmlNode* level = task->GetLevelXml();
	const std::string text = vorn::CompactXmlText( level );
	vorn::ReleaseXmlNode( level );
	return WriteLevelPng( file, text, std::move( picture ) );
}

bool SaveLevelSnapshotPng(CPhysicsTask* task, const std::string& file, int width, int height)
{
	if( task == nullptr )
		return false;
	if( width <= 0 || height <= 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE )
	{
		vorn::CLog::GetSingleton()->Error() << "SaveLevelSnapshotPng - no picture of " << width << " x " << height << " pixels is made"
			<< std::endl;
		return false;
	}
	vorn::CPngImage picture = PictureOfLevel( *task, 1.0f, width, height );
	if( picture.rgba.empty() )
	{
		vorn::CLog::GetSingleton()->Error() << "SaveLevelSnapshotPng - the level has no picture, so " << file << " is not written"
			<< std::endl;
		return false;
	}
	return vorn::WritePngFile( file, picture );
}

int LevelPngErrorNumber(const vorn::CPngReadReport& report)
{
	// Met before any other fault: reading stops at a fault.
	if( report.unterminatedTextKey )
		return ERROR_UNTERMINATED_KEY;
	switch( report.fault )
	{
	case vorn::PNG_READ_OK: return 0;
	case vorn::PNG_READ_UNREADABLE: return ERROR_UNREADABLE;
	case vorn::PNG_READ_FILE_TOO_LARGE: return ERROR_FILE_TOO_LARGE;
	case vorn::PNG_READ_TOO_SHORT: return ERROR_TOO_SHORT;
	case vorn::PNG_READ_NOT_PNG: return ERROR_NOT_PNG;
	case vorn::PNG_READ_NO_HEADER: return ERROR_NO_HEADER;
	case vorn::PNG_READ_PICTURE_TOO_LARGE: return ERROR_PICTURE_TOO_LARGE;
	case vorn::PNG_READ_TRUNCATED: return ERROR_TRUNCATED;
	case vorn::PNG_READ_DAMAGED: return ERROR_DAMAGED;
	}
	return ERROR_DAMAGED;
}

namespace {

// The level text of a level PNG and the checksum stored with it, or false
// when the file is refused before the two can be compared (logged and
// reported). A level from a newer game is reported and still comes back.
bool ReadUncheckedLevel(const std::string& file, CLevelPngError* error, std::string& level, std::string& checksum)
{
	vorn::CLog& log = *vorn::CLog::GetSingleton();
	// The picture is not looked at: its pixels are not unpacked.
	vorn::CPngImage image;
	vorn::CPngReadReport report;
	vorn::ReadPngFileTexts( file, image, &report );
	const int number = LevelPngErrorNumber( report );

	level.clear();
	checksum.clear();
	if( number != 0 )
	{
		log.Error() << "error: " << number << std::endl;
		if( number != ERROR_UNTERMINATED_KEY )
		{
			Report( error, "File read error: " + vorn::IntToString( number ) );
			return false;
		}
		// The chunk that could not be read may be the level's own: it is cut
		// out of the bytes, and checked like any other.
		level = CutLevelFromBytes( file );
		if( level.empty() )
		{
			log.Error() << "error: no level could be cut out of " << file << std::endl;
			Report( error, "File corrupted" );
			return false;
		}
	}

	// A later chunk of the same key replaces an earlier one.
	std::string version;
	// The image goes after this: its texts are taken, not copied.
	for( auto& text : image.texts )
	{
		if( text.first == LEVEL_KEY && number == 0 )
			level = std::move( text.second );
		else if( text.first == CHECKSUM_KEY )
			checksum = std::move( text.second );
		else if( text.first == GAME_VERSION_KEY )
			version = std::move( text.second );
	}
	image = vorn::CPngImage();

	if( IsNewerVersion( version, GAME_VERSION ) )
	{
		log.Error() << "error: The level requires newer version of the game: " << ShownVersion( version ) << std::endl;
		Report( error, "The level requires newer version of the game: " + ShownVersion( version ) );
	}
	return true;
}

// Whether the checksum computed from a level is the one stored with it;
// logged and reported when not.
bool ChecksumMatches(const std::string& computed, const std::string& stored, CLevelPngError* error)
{
	if( computed == stored )
		return true;
	vorn::CLog::GetSingleton()->Error() << "error: checksum didn't match!" << std::endl;
	Report( error, "File corrupted" );
	return false;
}

// Level texts from this size up are checked on a second thread while they
// are parsed: the checksum cannot be split (each byte waits for the one
// before), and parsing a text before it is found good is harmless, as the
// tree is released when the check fails. From here on the check takes
// several times what starting the thread does (a level of a few hundred
// bodies is twice this); shipped levels, of about 40 KB, never start one.
const std::string::size_type CHECKED_WHILE_PARSED_BYTES = 64 * 1024;

// Null also for a text cut off before its root element ends: the part
// before the cut is no level.
vorn::CXmlNode* ParseLevel(const std::string& level)
{
	vorn::CXmlHandler handler;
	vorn::CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseString( level );
	const bool whole = handler.IsRootClosed();
	vorn::CXmlNode* root = handler.GetRootNode();
	if( !whole )
	{
		vorn::ReleaseXmlNode( root );
		return nullptr;
	}
	return root;
}

} // namespace

std::string ReadLevelPng(const std::string& file, CLevelPngError* error)
{
	std::string level, checksum;
	if( !ReadUncheckedLevel( file, error, level, checksum ) ||
		!ChecksumMatches( vorn::CFileSystemUtils::ChecksumString( level, CHECKSUM_LENGTH ), checksum, error ) )
		return std::string();
	return level;
}

vorn::CXmlNode* ReadLevelPngXml(const std::string& file, CLevelPngError* error)
{
	// A record of our own, so that a level from a newer game is refused
	// also when the caller passes none.
	CLevelPngError own;
	std::string level, checksum;
	vorn::CXmlNode* root = nullptr;
	if( ReadUncheckedLevel( file, &own, level, checksum ) )
	{
		if( own.error || level.size() < CHECKED_WHILE_PARSED_BYTES )
		{
			if( ChecksumMatches( vorn::CFileSystemUtils::ChecksumString( level, CHECKSUM_LENGTH ), checksum, &own ) && !own.error &&
				!level.empty() )
				root = ParseLevel( level );
		}
		else
		{
			// Without a thread to spare the check runs here after the parse.
			std::future< std::string > computed;
			try
			{
				computed = std::async( std::launch::async,
									   [&level]() { return vorn::CFileSystemUtils::ChecksumString( level, CHECKSUM_LENGTH ); } );
			}
			catch( const std::system_error& )
			{
			}
			root = ParseLevel( level );
			const std::string sum =
				computed.valid() ? computed.get() : vorn::CFileSystemUtils::ChecksumString( level, CHECKSUM_LENGTH );
			if( !ChecksumMatches( sum, checksum, &own ) )
			{
				vorn::ReleaseXmlNode( root );
				root = nullptr;
			}
		}
		if( root == nullptr && !own.error && !level.empty() )
			vorn::CLog::GetSingleton()->Error() << "error: the level text of " << file << " holds no element" << std::endl;
	}
	if( own.error && error != nullptr )
		*error = own;
	return root;
}

std::string ReadLevelPngWebId(const std::string& file)
{
	vorn::CPngImage image;
	if( !DecodeOrLog( file, image ) )
		return std::string();
	for( const auto& text : image.texts )
	{
		if( text.first == WEB_ID_KEY )
			return text.second;
	}
	return std::string();
}

void WriteLevelPngShareInfo(const std::string& levelFile, const std::string& webId, const std::string& thumbnailFile,
	const std::string& levelName, const std::string& levelDescription)
{
	vorn::CPngImage level;
	if( !DecodeOrLog( levelFile, level ) )
		return;

	vorn::CPngImage shared;
	shared.width = level.width;
	shared.height = level.height;
	shared.rgba = level.rgba;
	for( const auto& text : level.texts )
	{
		if( !IsShareInfoKey( text.first ) )
			shared.texts.push_back( text );
	}
	shared.texts.emplace_back( WEB_ID_KEY, webId );
	shared.texts.emplace_back( LEVEL_NAME_KEY, levelName );
	shared.texts.emplace_back( LEVEL_DESCRIPTION_KEY, levelDescription );
	// A text chunk ends at a zero byte, which only a compressed chunk can
	// carry: written again, such a text would be cut there and the level
	// would no longer match its checksum. The file is left as it is.
	for( const auto& text : shared.texts )
	{
		if( text.second.find( '\0' ) != std::string::npos )
		{
			vorn::CLog::GetSingleton()->Error() << "error: the text \"" << text.first << "\" of " << levelFile
				<< " holds a zero byte, the level is not rewritten" << std::endl;
			return;
		}
	}
	vorn::WritePngFile( levelFile, shared );

	// Every second pixel of every second row; beyond the picture
	// transparent black.
	vorn::CPngImage thumbnail;
	thumbnail.width = LEVEL_THUMBNAIL_WIDTH;
	thumbnail.height = LEVEL_THUMBNAIL_HEIGHT;
	thumbnail.rgba.assign( static_cast< size_t >( thumbnail.width ) * thumbnail.height * 4, 0 );
	for( int y = 0; y < thumbnail.height && 2 * y < level.height; ++y )
	{
		for( int x = 0; x < thumbnail.width && 2 * x < level.width; ++x )
		{
			const unsigned char* from = &level.rgba[ ( static_cast< size_t >( 2 * y ) * level.width + 2 * x ) * 4 ];
			unsigned char* to = &thumbnail.rgba[ ( static_cast< size_t >( y ) * thumbnail.width + x ) * 4 ];
			to[ 0 ] = from[ 0 ];
			to[ 1 ] = from[ 1 ];
			to[ 2 ] = from[ 2 ];
			to[ 3 ] = from[ 3 ];
		}
	}
	thumbnail.texts.emplace_back( WEB_ID_KEY, webId );
	vorn::WritePngFile( thumbnailFile, thumbnail );
}

vorn::CPngImage ResampleLevelPicture(const vorn::IPixel& image, int width, int height)
{
	vorn::CPngImage picture;
	if( width <= 0 || height <= 0 )
		return picture;
	picture.width = width;
	picture.height = height;
	picture.rgba.assign( static_cast< size_t >( width ) * height * 4, 0 );

	const std::int64_t sourceWidth = image.GetWidth();
	const std::int64_t sourceHeight = image.GetHeight();
	if( sourceWidth <= 0 || sourceHeight <= 0 )
		return picture;
	unsigned char* to = picture.rgba.data();
	for( int y = 0; y < height; ++y )
	{
		const int row = static_cast< int >( y * sourceHeight / height );
		for( int x = 0; x < width; ++x, to += 4 )
		{
			const vorn::CColor< unsigned char > pixel = image.GetPixel( static_cast< int >( x * sourceWidth / width ), row );
			to[ 0 ] = pixel.r;
			to[ 1 ] = pixel.g;
			to[ 2 ] = pixel.b;
			to[ 3 ] = pixel.a;
		}
	}
	return picture;
}

bool WriteLevelPng(const std::string& file, const std::string& levelText, vorn::CPngImage picture)
{
	picture.texts.clear();
	picture.texts.emplace_back( LEVEL_KEY, levelText );
	picture.texts.emplace_back( CHECKSUM_KEY, vorn::CFileSystemUtils::ChecksumString( levelText, CHECKSUM_LENGTH ) );
	picture.texts.emplace_back( VERSION_KEY, CONTAINER_VERSION );
	picture.texts.emplace_back( GAME_VERSION_KEY, GAME_VERSION );
	return vorn::WritePngFile( file, picture );
}

} // end of namespace quillo
