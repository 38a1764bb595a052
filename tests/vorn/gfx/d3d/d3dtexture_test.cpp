// Direct3D texture records: the manager that shares them by file name, the
// loaders, the copies in main memory with their dirty rectangles and
// uploads, and the release and re-creation around a device reset.
#include "vorn/gfx/d3d/d3dtexture.h"

#include <gtest/gtest.h>

#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/d3d/pixeld3d.h"

namespace vorn {
namespace {

using Rect = CRect< int >;

class D3DTextureTest : public test::D3DDeviceTest
{
protected:
	// Writes an opaque test picture and returns its path, which is also the key the texture
	// manager files it under. At the default 4 x 3 each pixel has its own colour; at 8 x 8 the
	// casts wrap, so larger pictures serve only for their size.
	std::string Picture(const std::string& name, int w = 4, int h = 3)
	{
		return test::WritePicture( name, w, h, [](int x, int y) {
			return CColor< unsigned char >( static_cast< unsigned char >( x * 40 ), static_cast< unsigned char >( y * 50 ), 7, 255 );
		} );
	}
};

TEST_F(D3DTextureTest, OneFileIsOneRecordCountedBySurface)
{
	const std::string file = Picture( "texture_shared.png" );
	IPixel* first = D3D_LoadImage( file, 0 );
	IPixel* second = D3D_LoadImage( file, 0 );
	ASSERT_FALSE( first->IsNull() );
	CD3DTexture* record = static_cast< CPixelD3D* >( first )->GetRecord();
	EXPECT_EQ( record, static_cast< CPixelD3D* >( second )->GetRecord() );
	// The count is of surfaces, while the device holds a single texture for both of them.
	EXPECT_EQ( 2, D3D_GetTextureManager()->GetCount( file ) );
	EXPECT_EQ( 4, record->myWidth );
	EXPECT_EQ( 3, record->myHeight );
	EXPECT_EQ( file, record->myFileName );
	EXPECT_EQ( file, first->GetFileName() );
	EXPECT_EQ( 1, device->GetDefaultPoolObjects() );

	// Each deleted surface takes one off the count. Only at zero do the entry and its texture go.
	delete first;
	EXPECT_EQ( 1, D3D_GetTextureManager()->GetCount( file ) );
	EXPECT_EQ( 1, device->GetDefaultPoolObjects() );
	delete second;
	EXPECT_FALSE( D3D_GetTextureManager()->Has( file ) );
	EXPECT_EQ( 0, device->GetDefaultPoolObjects() ) << "the last surface released the texture";
}

TEST_F(D3DTextureTest, APreloadedFileStaysLoaded)
{
	const std::string file = Picture( "texture_preloaded.png" );
	D3D_PreloadImage( file );
	// Preloading twice doesn't stack: the single unload at the end is enough to remove the file.
	D3D_PreloadImage( file );
	// Kept without a surface using it.
	EXPECT_EQ( 0, D3D_GetTextureManager()->GetCount( file ) );
	// The count goes from 0 to 1 and back. Without the preload, this delete would have dropped the
	// entry.
	delete D3D_LoadImage( file, 0 );
	EXPECT_TRUE( D3D_GetTextureManager()->Has( file ) );

	test::CLogCapture log;
	D3D_UnloadImage( "no_such_file.png" );
	EXPECT_TRUE( log.Contains( "CTextureManager::UnloadFile() - trying to unload a file that doesn't exist: no_such_file.png" ) );
	// The failed unload must leave the entry of the other file alone.
	EXPECT_EQ( 1, D3D_GetTextureManager()->GetEntryCount() );

	// Unloaded, it goes: nothing is left over at the manager's end.
	D3D_UnloadImage( file );
	EXPECT_FALSE( D3D_GetTextureManager()->Has( file ) );
	EXPECT_EQ( 0, D3D_GetTextureManager()->GetEntryCount() );
}

TEST_F(D3DTextureTest, TheManagersClosingLines)
{
	test::CLogCapture log;
	// With no entries the manager ends with one debug line. The next use of the manager makes a
	// new one, which the rest of this test relies on.
	D3D_DestroyTextureManager();
	EXPECT_TRUE( log.Contains( "CTextureManager died gracefully" ) );
	EXPECT_EQ( CLog::LINE_DEBUG, log.TypeOf( "CTextureManager died gracefully" ) );

	const std::string kept = Picture( "texture_kept.png" );
	const std::string used = Picture( "texture_used.png" );
	D3D_PreloadImage( kept );
	IPixel* a = D3D_LoadImage( used, 0 );
	IPixel* b = D3D_LoadImage( used, 0 );
	D3D_GetTextureManager()->SetVerbose( false );
	// Cleared after the loading, so that the lines counted below come from the manager's end
	// alone.
	log.Clear();
	D3D_DestroyTextureManager();
	// A headline, an indent, one line for each of the two files and an unindent. It is an ASSERT
	// because the checks below index into the lines.
	ASSERT_EQ( 5u, log.Lines().size() );
	EXPECT_EQ( "CTextureManager unreleased garbage!", log.Lines()[ 0 ].first );
	EXPECT_EQ( CLog::LINE_ERROR, log.Lines()[ 0 ].second );
	// The entries in file-name order, one step deeper.
	EXPECT_EQ( CLog::LINE_INDENT, log.Lines()[ 1 ].second );
	// After the tab come the number of surfaces and the preload mark: this file is preloaded with
	// no surface, the next has two surfaces and no preload.
	EXPECT_EQ( kept + "\t0, 1", log.Lines()[ 2 ].first );
	EXPECT_EQ( used + "\t2, 0", log.Lines()[ 3 ].first );
	EXPECT_EQ( CLog::LINE_ERROR, log.Lines()[ 3 ].second );
	EXPECT_EQ( CLog::LINE_UNINDENT, log.Lines()[ 4 ].second );

	// The preloaded record went with the manager; the shared one stays until
	// the last of its surfaces is gone.
	ASSERT_EQ( 1u, CAutoList< CD3DTexture >::GetList().size() );
	// Surfaces must be able to outlive the manager: the first delete only lowers the count of the
	// shared record, and the second frees it.
	delete a;
	EXPECT_FALSE( b->IsEmpty() );
	EXPECT_EQ( 1u, CAutoList< CD3DTexture >::GetList().size() );
	delete b;
	EXPECT_FALSE( CAutoList< CD3DTexture >::HasList() );
}

TEST_F(D3DTextureTest, LoadFailuresAreLoggedWithTheNullSurface)
{
	test::CLogCapture log;
	EXPECT_TRUE( D3D_LoadImage( "", 0 )->IsNull() );
	const std::string missing = test::ScratchPath( "texture_missing.png" );
	EXPECT_TRUE( D3D_LoadImage( missing, 0 )->IsNull() );
	EXPECT_TRUE( log.Contains( "Couldn't load image (" + missing + "), because D3DXGetImageInfoFromFile failed." ) );
	// A failed load leaves no entry behind, so a later load of the same name tries the file again.
	EXPECT_FALSE( D3D_GetTextureManager()->Has( missing ) );

	const std::string file = Picture( "texture_without_device.png" );
	// Only the shared pointer is cleared. The fixture keeps its own, from which the device is put
	// back below, before anything else needs it.
	impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myDevice = nullptr;
	log.Clear();
	EXPECT_EQ( nullptr, D3D_LoadTexture( file ) );
	EXPECT_TRUE( log.Contains( "Couldn't load image (" + file + "), because Direct3D device wasn't initialized." ) );

	// The switch the self-tests turn off silences all three.
	D3D_SetImageLoadErrors( false );
	log.Clear();
	EXPECT_EQ( nullptr, D3D_LoadTexture( file ) );
	EXPECT_TRUE( D3D_LoadImage( missing, 0 )->IsNull() );
	// The switch is global, so it must be on again for the message expected further down and for
	// later tests.
	D3D_SetImageLoadErrors( true );
	impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myDevice = device;
	// Other lines may still be logged, so only the load message is searched for.
	for( const std::string& line : log.Texts() )
		EXPECT_EQ( std::string::npos, line.find( "Couldn't load image" ) ) << line;

	// A texture the device cannot make: the size was read, so the record
	// stays, waiting for a reset to bring its texture.
	device->SetFailTextureCreation( true );
	log.Clear();
	IPixel* empty = D3D_LoadImage( file, 0 );
	device->SetFailTextureCreation( false );
	EXPECT_TRUE( log.Contains( "Couldn't load image (" + file + "), because D3DXCreateTextureFromFileEx failed." ) );
	// Null and empty are different states: this surface has a record with its size, but no
	// texture. Callers that test only IsNull would take it for a loaded picture.
	ASSERT_FALSE( empty->IsNull() );
	EXPECT_TRUE( empty->IsEmpty() );
	EXPECT_EQ( 4, empty->GetWidth() );
	// The record lives although it has no texture, and TearDown reports records left behind, so
	// the surface has to be deleted.
	delete empty;
}

TEST_F(D3DTextureTest, NewBuffersAreTransparentAndOfTheirOwn)
{
	IPixel* buffer = D3D_NewBuffer( 5, 2 );
	ASSERT_FALSE( buffer->IsNull() );
	CD3DTexture* record = static_cast< CPixelD3D* >( buffer )->GetRecord();
	EXPECT_EQ( "", record->myFileName );
	// Five by two texels, all zero, alpha included.
	EXPECT_EQ( std::vector< std::uint32_t >( 10, 0u ), Texels( record->myTexture ) );
	// A buffer is not entered in the manager, so its texture goes with this one surface.
	EXPECT_EQ( 0, D3D_GetTextureManager()->GetEntryCount() );
	delete buffer;
	EXPECT_EQ( 0, device->GetDefaultPoolObjects() );

	test::CLogCapture log;
	// A width of zero is answered with the null surface and a log line.
	EXPECT_TRUE( D3D_NewBuffer( 0, 5 )->IsNull() );
	EXPECT_TRUE( log.Contains( "D3D_NewBuffer() - Couldn't create new buffer (0, 5), because D3DXCreateTexture failed." ) );
}

TEST_F(D3DTextureTest, DirtyRectanglesGrowIntoTheirUnion)
{
	struct CCase
	{
		std::vector< Rect > added;
		Rect expected;
		bool upload;
	};
	// Rectangles are x, y, width, height. In the first case the edges run from 0 to 15 and from 10
	// to 25, hence 15 x 15. The flag rises when the union reaches 64 x 64, but not at 63 x 64. In
	// the fifth case the union gets there although part of it was never added, and in the last an
	// empty rectangle still stretches the union to its corner.
	const CCase cases[] = {
		{ { Rect( 10, 10, 5, 5 ), Rect( 0, 20, 5, 5 ) }, Rect( 0, 10, 15, 15 ), false },
		{ { Rect( 3, 4, 2, 2 ) }, Rect( 3, 4, 2, 2 ), false },
		{ { Rect( 0, 0, 64, 64 ) }, Rect( 0, 0, 64, 64 ), true },
		{ { Rect( 0, 0, 63, 64 ) }, Rect( 0, 0, 63, 64 ), false },
		{ { Rect( 0, 0, 32, 64 ), Rect( 32, 0, 32, 10 ) }, Rect( 0, 0, 64, 64 ), true },
		{ { Rect( 20, 20, 4, 4 ), Rect( 30, 30, 0, 0 ) }, Rect( 20, 20, 10, 10 ), false },
	};
	for( const CCase& c : cases )
	{
		CD3DDrawingHelper helper( 64, 64 );
		// Must follow the construction, because a new helper raises the flag itself and would hide
		// what the rectangles do.
		D3D_SetUploadFlag( false );
		for( const Rect& r : c.added )
			helper.AddDirtyRect( r );
		EXPECT_TRUE( helper.myDirty );
		EXPECT_EQ( c.expected, helper.myDirtyRect ) << c.expected.x << "," << c.expected.y << "," << c.expected.w << "," << c.expected.h;
		EXPECT_EQ( c.upload, D3D_GetUploadFlag() ) << c.expected.w << "x" << c.expected.h;
	}
	// Counted relative to this value, so helpers that already exist don't matter.
	const int before = CD3DDrawingHelper::GetLiveCount();
	D3D_SetUploadFlag( false );
	{
		CD3DDrawingHelper helper( 2, 2 );
		EXPECT_EQ( before + 1, CD3DDrawingHelper::GetLiveCount() );
		EXPECT_TRUE( D3D_GetUploadFlag() ) << "a new copy goes up before the next frame";
		EXPECT_EQ( std::vector< std::uint32_t >( 4, 0u ), helper.myBuffer.pixels );
	}
	EXPECT_EQ( before, CD3DDrawingHelper::GetLiveCount() );
}

// The upload locks only the dirty rectangle and turns the engine's colour
// words into A8R8G8B8 texels.
TEST_F(D3DTextureTest, UploadsCopyTheDirtyRectangle)
{
	IPixel* buffer = D3D_NewBuffer( 4, 4 );
	CD3DTexture* record = static_cast< CPixelD3D* >( buffer )->GetRecord();
	// The helper is the record's copy in main memory. Drawing changes the copy, and the texture
	// sees it only after an upload.
	CD3DDrawingHelper* helper = D3D_CreateDrawingHelper( record );
	ASSERT_NE( nullptr, helper );
	EXPECT_EQ( helper, D3D_CreateDrawingHelper( record ) ) << "one copy a record";
	helper->myBuffer.Ref( 1, 2 ) = CColor< unsigned char >( 0x11, 0x22, 0x33, 0x44 ).Get32();
	// Changed without being marked: the rectangle below covers columns and rows 1 and 2 only. The
	// texel therefore stays old until a later rectangle includes it.
	helper->myBuffer.Ref( 3, 3 ) = 0xFFFFFFFFu;
	helper->AddDirtyRect( Rect( 1, 1, 2, 2 ) );
	device->ClearCalls();
	D3D_UploadDirtyTextures();
	// The lock names left, top, right and bottom, the last two exclusive: 1 + 2 gives 3. It also
	// shows that a new helper marks no rectangle of its own.
	EXPECT_EQ( ( std::vector< std::string >{ "LockRect(texture#1, 1, 1, 3, 3, 0x0)", "UnlockRect(texture#1)" } ), device->GetCallTexts() );
	EXPECT_EQ( 0x44112233u, TexelAt( record->myTexture, 1, 2 ) );
	EXPECT_EQ( 0u, TexelAt( record->myTexture, 3, 3 ) ) << "outside the dirty rectangle";
	EXPECT_FALSE( helper->myDirty );

	device->ClearCalls();
	D3D_UploadDirtyTextures();
	EXPECT_TRUE( device->GetCalls().empty() ) << "nothing dirty, nothing locked";

	// A lock that fails keeps the rectangle for the next upload.
	helper->AddDirtyRect( Rect( 3, 3, 1, 1 ) );
	device->SetFailLocks( true );
	test::CLogCapture log;
	D3D_UploadDirtyTextures();
	EXPECT_TRUE( log.Contains( "CD3DDrawingHelper::Update() - LockRect failed" ) );
	EXPECT_EQ( CLog::LINE_WARNING, log.TypeOf( "CD3DDrawingHelper::Update() - LockRect failed" ) );
	EXPECT_TRUE( helper->myDirty );
	device->SetFailLocks( false );
	// The retry needs no new AddDirtyRect, since the failed upload left the rectangle in place.
	D3D_UploadDirtyTextures();
	EXPECT_EQ( 0xFFFFFFFFu, TexelAt( record->myTexture, 3, 3 ) );
	delete buffer;
}

TEST_F(D3DTextureTest, ClearingIsCutToTheTexture)
{
	IPixel* buffer = D3D_NewBuffer( 64, 64 );
	CD3DTexture* record = static_cast< CPixelD3D* >( buffer )->GetRecord();
	device->ClearCalls();
	// Reaches to 70 and is cut at 64, so 4 x 4 texels are cleared. The next two start at 64, just
	// past the last column or row, and must not lock at all.
	D3D_ClearBuffer( record, Rect( 60, 60, 10, 10 ) );
	D3D_ClearBuffer( record, Rect( 64, 0, 5, 5 ) );
	D3D_ClearBuffer( record, Rect( 0, 64, 5, 5 ) );
	EXPECT_EQ( ( std::vector< std::string >{ "LockRect(texture#1, 60, 60, 64, 64, 0x0)", "UnlockRect(texture#1)" } ), device->GetCallTexts() );

	device->SetFailLocks( true );
	test::CLogCapture log;
	D3D_ClearBuffer( record, Rect( 0, 0, 2, 2 ) );
	device->SetFailLocks( false );
	EXPECT_TRUE( log.Contains( "D3D_ClearBuffer() - LockRect failed" ) );
	// A null record has to be accepted without a crash.
	D3D_ClearBuffer( nullptr, Rect( 0, 0, 2, 2 ) );
	delete buffer;
}

// Around a device reset every texture is given back and made again: files
// are read again, and copies in main memory go up whole.
TEST_F(D3DTextureTest, TexturesComeBackAfterAReset)
{
	// Three kinds of texture come back in three ways: one from its file, one from its copy in main
	// memory and one with no source, which returns blank.
	const std::string file = Picture( "texture_reset.png" );
	IPixel* picture = D3D_LoadImage( file, 0 );
	IPixel* drawn = D3D_NewBuffer( 3, 3 );
	IPixel* blank = D3D_NewBuffer( 2, 2 );
	CD3DTexture* pictureRecord = static_cast< CPixelD3D* >( picture )->GetRecord();
	CD3DTexture* drawnRecord = static_cast< CPixelD3D* >( drawn )->GetRecord();
	CD3DTexture* blankRecord = static_cast< CPixelD3D* >( blank )->GetRecord();
	// Copied now, because the texture itself is released below and replaced by a new one.
	const std::vector< std::uint32_t > pictureTexels = Texels( pictureRecord->myTexture );
	CD3DDrawingHelper* helper = D3D_CreateDrawingHelper( drawnRecord );
	// In the engine's word red is the lowest byte, so this opaque red becomes the texel 0xFFFF0000
	// after the upload.
	helper->myBuffer.Ref( 2, 1 ) = 0xFF0000FFu;
	helper->AddDirtyRect( Rect( 2, 1, 1, 1 ) );
	D3D_UploadDirtyTextures();
	// Written straight into the texture: lost with it.
	blank->PutPixel( 0, 0, CColor< unsigned char >( 1, 2, 3, 4 ) );

	// Direct3D 9 refuses a reset while textures of the default pool exist, so the order is
	// release, reset, recreate.
	D3D_ReleaseAllTextures();
	EXPECT_TRUE( picture->IsEmpty() );
	EXPECT_EQ( 0, device->GetDefaultPoolObjects() );
	d3d9::D3DPRESENT_PARAMETERS parameters = test::DeviceParameters();
	ASSERT_EQ( d3d9::D3D_OK, device->Reset( &parameters ) );
	D3D_RecreateAllTextures();
	EXPECT_EQ( 3, device->GetDefaultPoolObjects() );
	EXPECT_EQ( pictureTexels, Texels( pictureRecord->myTexture ) ) << "read from the file again";
	EXPECT_EQ( std::vector< std::uint32_t >( 4, 0u ), Texels( blankRecord->myTexture ) ) << "a blank buffer comes back transparent";
	// Recreating only marks the copy dirty. The texels arrive with the next upload, so that must
	// run before drawing.
	EXPECT_TRUE( helper->myDirty );
	D3D_UploadDirtyTextures();
	EXPECT_EQ( 0xFFFF0000u, TexelAt( drawnRecord->myTexture, 2, 1 ) ) << "the drawn copy went up again";

	// A file that cannot be read any more is reported and leaves its record
	// empty.
	D3D_ReleaseAllTextures();
	// Replaces the picture with text that no PNG reader accepts, so the file exists but can't be
	// decoded.
	test::WriteScratchFile( "texture_reset.png", "gone" );
	test::CLogCapture log;
	D3D_RecreateAllTextures();
	EXPECT_TRUE( log.Contains( "D3D_RecreateAllTextures() - Failed at reloading a texture - " + file ) );
	EXPECT_TRUE( picture->IsEmpty() );
	delete picture;
	delete drawn;
	delete blank;
}

TEST_F(D3DTextureTest, AFileOfAnotherSizeIsNotTakenBack)
{
	const std::string file = Picture( "texture_resized.png", 4, 3 );
	IPixel* picture = D3D_LoadImage( file, 0 );
	D3D_ReleaseAllTextures();
	// Same path, readable, but 8 x 8 instead of 4 x 3. The record keeps the size of the first
	// load, so a texture of another size is refused like an unreadable file.
	Picture( "texture_resized.png", 8, 8 );
	test::CLogCapture log;
	D3D_RecreateAllTextures();
	EXPECT_TRUE( log.Contains( "D3D_RecreateAllTextures() - Failed at reloading a texture - " + file ) );
	EXPECT_TRUE( picture->IsEmpty() );
	delete picture;
}

TEST_F(D3DTextureTest, ReleasingALeakedTextureIsReported)
{
	IPixel* buffer = D3D_NewBuffer( 2, 2 );
	CD3DTexture* record = static_cast< CPixelD3D* >( buffer )->GetRecord();
	// The extra reference makes the release below leave one over, which is what gets reported.
	record->myTexture->AddRef();
	// Kept aside because the record's pointer is cleared even when the release leaves a reference.
	d3d9::IDirect3DTexture9* texture = record->myTexture;
	test::CLogCapture log;
	D3D_ReleaseAllTextures();
	EXPECT_TRUE( log.Contains( "D3D_ReleaseAllTextures - D3DTexture release failed" ) );
	EXPECT_EQ( nullptr, record->myTexture );
	// Gives back the extra reference. Otherwise the fixture would find the device still in use at
	// its end.
	texture->Release();
	delete buffer;
}

} // namespace
} // end of namespace vorn
