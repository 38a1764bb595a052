#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "tests/vorn/gfx/boundedrun.h"
#include "tests/vorn/gfx/hostilepictures.h"
#include "tests/vorn/gfx/opengl/faketextureapi.h"
#include "tests/vorn/gfx/scratchfile.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/brush/brushimage.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/gfxfactoryopengl.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/pngcodec.h"

namespace vorn {
namespace {

using test::CBoundedRun;
using test::CFakeTextureApi;
using test::CLogCapture;
using test::RunBounded;
using test::ScratchPath;

// Pictures that are refused must not take more than this on the way.
const long refusalBudgetKb = 32 * 1024;

std::string WriteBytes(const std::string& name, const std::string& bytes)
{
	const std::string file = ScratchPath( name );
	std::ofstream( file, std::ios::binary ) << bytes;
	return file;
}

bool AnyLineMentions(const CLogCapture& log, const std::string& text)
{
	for( const std::string& line : log.Texts() )
		if( line.find( text ) != std::string::npos )
			return true;
	return false;
}

class HostilePicturesTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		if( COpenGLTextureManager::HasSingleton() )
		{
			GetTextureManager()->SetVerbose( false );
			delete GetTextureManager();
		}
	}

	CFakeTextureApi gl;
};

// Every reader a picture file can reach: each one refuses the file with a
// log line naming it, and leaves the missing-picture fallback.
struct CReader
{
	const char* name;
	std::function< bool( const std::string& file, const CLogCapture& log ) > refuses;
};

const CReader readers[] = {
	{ "texture loader",
	  []( const std::string& file, const CLogCapture& log ) { return OpenGL_LoadTexture( file ) == nullptr && AnyLineMentions( log, file ); } },
	{ "pixel data",
	  []( const std::string& file, const CLogCapture& log ) {
		  return OpenGL_LoadImageData( file ).GetWidth() == 0 && log.Contains( "OpenGL_LoadImageData() - Failed to load image: " + file );
	  } },
	{ "graphics factory",
	  []( const std::string& file, const CLogCapture& log ) {
		  CGfxFactoryOpenGL factory;
		  IPixel* surface = factory.LoadImage( file, Gfx::ColorKey() );
		  return surface->IsNull() && log.Contains( "COULDN'T LOAD IMAGE: " + file ) && AnyLineMentions( log, file + " " );
	  } },
	{ "PNG codec",
	  []( const std::string& file, const CLogCapture& log ) {
		  CPngImage image;
		  return !ReadPngFile( file, image ) && image.rgba.empty() && AnyLineMentions( log, file );
	  } },
};

TEST_F(HostilePicturesTest, EachIsRefusedWithALogLineQuicklyAndInLittleMemory)
{
	for( const test::CHostilePicture& picture : test::HostilePictures() )
	{
		const std::string file = WriteBytes( picture.name, picture.bytes );
		for( const CReader& reader : readers )
		{
			const CBoundedRun run = RunBounded( [&]() {
				CLogCapture log;
				return reader.refuses( file, log );
			} );
			EXPECT_TRUE( run.finished ) << picture.what << " through the " << reader.name;
			EXPECT_TRUE( run.answer ) << picture.what << " through the " << reader.name;
			EXPECT_LT( run.peakGrowthKb, refusalBudgetKb ) << picture.what << " through the " << reader.name;
		}
	}
}

// The same bounds hold a good picture: the refusals above are no accident
// of the harness.
TEST_F(HostilePicturesTest, AGoodPictureLoadsWithinTheSameBounds)
{
	const std::string file = WriteBytes( "good.png", test::PlainPng( 2, 2, "\x10\x20\x30\x40" ) );
	const CBoundedRun run = RunBounded( [&]() {
		COpenGLTexture* texture = OpenGL_LoadTexture( file );
		const bool loaded = texture != nullptr && gl.Texel( texture->name, 1, 1 ) == std::vector< unsigned char >{ 0x10, 0x20, 0x30, 0x40 } &&
							OpenGL_LoadImageData( file ).GetWidth() == 2;
		return loaded;
	} );
	EXPECT_TRUE( run.finished );
	EXPECT_TRUE( run.answer );
	EXPECT_LT( run.peakGrowthKb, refusalBudgetKb );
}

// Reading a loaded picture back costs its cache's four bytes a pixel (and
// the decoded file on the way), not the colour array's twenty-four.
TEST_F(HostilePicturesTest, PixelBufferOfALoadedPictureTakesFourBytesAPixel)
{
	const int side = 1024;
	const std::string file = WriteBytes( "readback.png", test::PlainPng( side, side, "\x01\x02\x03\x80" ) );
	CGfxFactoryOpenGL factory;
	IPixel* surface = factory.LoadImage( file, Gfx::ColorKey() );
	ASSERT_FALSE( surface->IsNull() );

	const CBoundedRun run = RunBounded( [&]() {
		const CImageBuffer* words = surface->GetPixelBuffer( false );
		return words != nullptr && words->width == side && UnpackColor( words->At( 7, 9 ) ) == CColor< unsigned char >( 1, 2, 3, 0x80 );
	} );
	EXPECT_TRUE( run.finished );
	EXPECT_TRUE( run.answer );
	// The cache and the decoded file, 2 x 4 MiB, with room for the decoder
	// and a sanitizer; the colour array alone would take 24 MiB.
	EXPECT_LT( run.peakGrowthKb, 16 * 1024 );
	factory.FreeImage( surface );
}

// A brush file naming one large picture many times holds it once.
TEST_F(HostilePicturesTest, BrushNamingOnePictureManyTimesLoadsItOnce)
{
	const int side = 2048;
	const std::string picture = WriteBytes( "big_brush.png", test::PlainPng( side, side, std::string( "\0\0\0\x7f", 4 ) ) );
	std::string xml = "<Brush type=\"brush_quillo\" >\n";
	for( int i = 0; i < 150; ++i )
		xml += "<BrushImage image_file=\"" + picture + "\" >\n</BrushImage>\n";
	xml += "</Brush>\n";
	const std::string brushFile = WriteBytes( "many_times.xml", xml );

	const CBoundedRun run = RunBounded( [&]() {
		Gfx::SetGfxFactory( new CGfxFactoryOpenGL );
		CBrush* brush = NewBrushFromFile( brushFile );
		std::set< const CBrushImage* > pictures;
		for( const CBrush::ImagePtr& image : brush->GetImages() )
			pictures.insert( image.Get() );
		const CBrushImage* only = *pictures.begin();
		return brush->GetImages().size() == 150 && pictures.size() == 1 && only->GetWidth() == side &&
			   only->GetSource()->At( 100, 200 ) == 0x7f;
	}, 120 );
	EXPECT_TRUE( run.finished );
	EXPECT_TRUE( run.answer );
	// One picture of 16 MiB, with the texture, the cache and the decoded
	// file on the way (and a sanitizer's share): far from 150 copies.
	EXPECT_LT( run.peakGrowthKb, 160 * 1024 );
}

} // namespace
} // namespace vorn
