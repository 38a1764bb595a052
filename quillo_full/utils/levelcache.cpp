#include "quillo_full/utils/levelcache.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/slowdrawer.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/gfx/pixel.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const CACHE_FOLDER = "cache";
const unsigned int SLOW_DRAWING_TIME = 2000;

// The level file's name without folder and extension. A name without a
// folder is its own name (the engine's GetFileName answers "" for it, which
// would give every such level the same cache files).
std::string CacheFile( const std::string& levelFile, const char* suffix )
{
	const std::string::size_type slash = levelFile.find_last_of( "/\\" );
	const std::string name = slash == std::string::npos ? levelFile : levelFile.substr( slash + 1 );
	return std::string( CACHE_FOLDER ) + "/" + name.substr( 0, name.rfind( '.' ) ) + suffix;
}

// A surface colour as an alpha-red-green-blue word.
vorn::CImageBuffer::word_type ArgbWord( const vorn::CColor< unsigned char >& color )
{
	return ( static_cast< vorn::CImageBuffer::word_type >( color.a ) << 24 ) | ( static_cast< vorn::CImageBuffer::word_type >( color.r ) << 16 )
		| ( static_cast< vorn::CImageBuffer::word_type >( color.g ) << 8 ) | static_cast< vorn::CImageBuffer::word_type >( color.b );
}

// Rasterises the drawing (already at the thumbnail's scale) and writes it
// on a transparent picture of width x height, each pixel where the drawing
// lies on the screen. A drawing that gives no sprite with pixels writes
// nothing.
void WriteThumbnail( CQuilloDrawingData* drawing, int width, int height, const std::string& file )
{
	// A picture drawn stroke by stroke would still be blank here.
	SetDrawSlowly( false, SLOW_DRAWING_TIME );
	vorn::CSmartPtr< vorn::CSprite > sprite = CreateDrawing( drawing, 1.0f );
	if( !sprite.IsValid() )
		return;
	vorn::IPixel* image = sprite->GetImageOf( sprite.Get() );
	if( image == nullptr || image->IsNull() || image->GetPixelBuffer( false ) == nullptr )
		return;

	vorn::CImageBuffer picture( width, height );
	const int left = sprite->GetX();
	const int top = sprite->GetY();
	for( int y = 0; y < image->GetHeight(); ++y )
	{
		const int row = top + y;
		if( row < 0 || row >= height )
			continue;
		for( int x = 0; x < image->GetWidth(); ++x )
		{
			const int column = left + x;
			if( column >= 0 && column < width )
				picture.Ref( column, row ) = ArgbWord( image->GetPixel( x, y ) );
		}
	}
	SaveImageAsPng( &picture, file );
}

// The installation's cache folder, made when missing; false, with one log
// line, when it cannot be made or written.
bool PrepareCacheFolder()
{
	std::error_code error;
	std::filesystem::create_directories( CACHE_FOLDER, error );
	if( !error && std::filesystem::is_directory( CACHE_FOLDER, error ) && access( CACHE_FOLDER, W_OK ) == 0 )
		return true;
	vorn::CLog::GetSingleton()->Error() << "CreateLevelThumbnails - the folder " << CACHE_FOLDER
		<< " of the installation cannot be written, no thumbnail is made" << std::endl;
	return false;
}

} // end of anonymous namespace

std::string GetLevelDrawingCacheFile( const std::string& levelFile )
{
	return CacheFile( levelFile, "_dd.xml" );
}

std::string GetLevelBigThumbnailFile( const std::string& levelFile )
{
	return CacheFile( levelFile, "_big_thumb.png" );
}

std::string GetLevelSmallThumbnailFile( const std::string& levelFile )
{
	return CacheFile( levelFile, "_small_thumb.png" );
}

void CreateLevelCache( const std::string& levelFile, const std::string& drawingFile, const std::string& bigFile,
	const std::string& smallFile )
{
	if( levelFile.empty() || !vorn::CFileSystemUtils::FileExists( levelFile ) )
		return;
	CPhysicsTask task;
	task.LoadLevel( levelFile );
	vorn::CSmartPtr< CQuilloDrawingData > drawing = task.CreateLevelDrawing();
	if( !drawing.IsValid() )
		return;
	vorn::SaveObjectToXmlFile( *drawing, drawingFile, "DrawingData" );

	// The level's screen as the unit square, then at each thumbnail's size.
	drawing->Scale( Vec2f( 1.0f / 1024, 1.0f / 768 ), Vec2f( 0, 0 ) );
	CQuilloDrawingData* big = CloneDrawingData( drawing.Get() );
	if( big != nullptr )
	{
		big->Scale( Vec2f( BIG_THUMBNAIL_WIDTH, BIG_THUMBNAIL_HEIGHT ), Vec2f( 0, 0 ) );
		WriteThumbnail( big, BIG_THUMBNAIL_WIDTH, BIG_THUMBNAIL_HEIGHT, bigFile );
		delete big;
	}
	drawing->Scale( Vec2f( SMALL_THUMBNAIL_WIDTH, SMALL_THUMBNAIL_HEIGHT ), Vec2f( 0, 0 ) );
	WriteThumbnail( drawing.Get(), SMALL_THUMBNAIL_WIDTH, SMALL_THUMBNAIL_HEIGHT, smallFile );
}

bool CreateLevelThumbnails( const CQuilloLevelList& levels )
{
	if( !PrepareCacheFolder() )
		return false;
	for( int i = 0; i < levels.GetLevelCount(); ++i )
	{
		const std::string file = levels.GetLevelFile( i );
		CreateLevelCache( file, GetLevelDrawingCacheFile( file ), GetLevelBigThumbnailFile( file ), GetLevelSmallThumbnailFile( file ) );
	}
	return true;
}

bool CreateLevelThumbnails()
{
	return CreateLevelThumbnails( *CQuilloLevelList::GetSingleton() );
}

bool SaveImageAsPng( const vorn::CImageBuffer* buffer, const std::string& file )
{
	if( buffer == nullptr || buffer->width <= 0 || buffer->height <= 0 )
		return false;
	vorn::CPngImage image;
	image.width = buffer->width;
	image.height = buffer->height;
	image.rgba.resize( static_cast< std::size_t >( buffer->width ) * buffer->height * 4 );
	// Bounded by the buffer's own words: a view's width and height say
	// nothing about how many words lie behind it.
	const long long words = static_cast< long long >( buffer->pixels.size() );
	std::size_t out = 0;
	for( int r = 0; r < buffer->height; ++r )
	{
		for( int c = 0; c < buffer->width; ++c )
		{
			const long long index = static_cast< long long >( buffer->pitch ) * ( buffer->yOffset + r ) + buffer->xOffset + c;
			const vorn::CImageBuffer::word_type v = ( index >= 0 && index < words ) ? buffer->pixels[ static_cast< std::size_t >( index ) ] : 0;
			image.rgba[ out++ ] = static_cast< unsigned char >( ( v >> 16 ) & 255 );
			image.rgba[ out++ ] = static_cast< unsigned char >( ( v >> 8 ) & 255 );
			image.rgba[ out++ ] = static_cast< unsigned char >( v & 255 );
			image.rgba[ out++ ] = static_cast< unsigned char >( v >> 24 );
		}
	}
	return vorn::WritePngFile( file, image );
}

void SaveSpriteImage( const vorn::CSmartPtr< vorn::CSprite >& sprite, const std::string& file )
{
	if( !sprite.IsValid() )
		return;
	vorn::IPixel* image = sprite->GetImageOf( sprite.Get() );
	if( image != nullptr && !image->IsNull() )
		image->SaveTo( file );
}

} // end of namespace quillo
