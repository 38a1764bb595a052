/*
 * Keeps Direct3D textures and their records through loading, drawing, device resets and shut-down.
 * Loading a file gives a record that the texture manager shares by file name; a new buffer gets a
 * record of its own without a name. Drawing goes into a helper's copy in main memory and marks a
 * dirty rectangle, which D3D_UploadDirtyTextures() carries into the texture.
 * D3D_ReleaseAllTextures() belongs before a device reset and D3D_RecreateAllTextures() after it;
 * both walk the auto-list of records.
 */
#include "vorn/gfx/d3d/d3dtexture.h"

#include <algorithm>
#include <vector>

#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/d3d/pixeld3d.h"
#include "vorn/gfx/dirtyarea.h"
#include "vorn/log.h"

namespace vorn {

using namespace d3d9;

namespace {

bool uploadFlag = false;
bool imageLoadErrors = true;
int liveHelpers = 0;

IDirect3DDevice9* Device() { return impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myDevice; }

IDirect3DTexture9* CreateBlankTexture(int width, int height)
{
	IDirect3DTexture9* texture = nullptr;
	// The size is checked before the casts, which would turn a negative side into a huge one. A
	// default-pool texture can be locked only when it is dynamic, and clearing and uploading both
	// lock it.
	if( width <= 0 || height <= 0 ||
		D3DXCreateTexture( Device(), static_cast< UINT >( width ), static_cast< UINT >( height ), 1, D3DUSAGE_DYNAMIC,
						   D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ) != D3D_OK )
	{
		if( texture )
			texture->Release();
		return nullptr;
	}
	return texture;
}

// The texture's size, or (0, 0) when it cannot be asked.
bool TextureSize(IDirect3DTexture9* texture, int& width, int& height)
{
	// On failure width and height keep what they held, so callers must look at the result first.
	D3DSURFACE_DESC desc;
	if( texture == nullptr || FAILED( texture->GetLevelDesc( 0, &desc ) ) )
		return false;
	width = static_cast< int >( desc.Width );
	height = static_cast< int >( desc.Height );
	return true;
}

} // namespace

bool D3D_GetUploadFlag() { return uploadFlag; }
void D3D_SetUploadFlag(bool upload) { uploadFlag = upload; }

bool D3D_GetImageLoadErrors() { return imageLoadErrors; }
void D3D_SetImageLoadErrors(bool on) { imageLoadErrors = on; }

//.............................................................................

CD3DDrawingHelper::CD3DDrawingHelper(int width, int height)
	: myDirty( false )
	, myBuffer( width, height )
{
	++liveHelpers;
	uploadFlag = true;
}

CD3DDrawingHelper::~CD3DDrawingHelper() { --liveHelpers; }

int CD3DDrawingHelper::GetLiveCount() { return liveHelpers; }

void CD3DDrawingHelper::AddDirtyRect(const CRect< int >& rect)
{
	if( GrowDirtyArea( myDirty, myDirtyRect, rect, myBuffer.width, myBuffer.height ) )
		uploadFlag = true;
}

void CD3DDrawingHelper::Update(CD3DTexture* record)
{
	// A record without a texture keeps its dirty mark, so the strokes go up once a texture is
	// there again.
	if( !myDirty || record == nullptr || record->myTexture == nullptr )
		return;
	// Only what lies in both the buffer and the texture.
	const CRect< int > area = D3D_CutTo( D3D_CutTo( myDirtyRect, myBuffer.width, myBuffer.height ), record->myWidth, record->myHeight );
	if( area.w <= 0 || area.h <= 0 )
	{
		myDirty = false;
		return;
	}
	const RECT rect = { area.x, area.y, area.x + area.w, area.y + area.h };
	D3DLOCKED_RECT locked;
	if( FAILED( record->myTexture->LockRect( 0, &locked, &rect, 0 ) ) )
	{
		// myDirty stays set, so the next call tries the same area again.
		CLog::GetSingleton()->Warning() << "CD3DDrawingHelper::Update() - LockRect failed" << std::endl;
		return;
	}
	for( int i = 0; i < area.h; ++i )
	{
		// The locked memory starts at the area's corner, the buffer at its own: for an area at
		// (10, 20), row 1 reads buffer row 21 from column 10 and writes locked row 1 from column
		// 0.
		std::uint32_t* texels = D3D_LockedRow( locked, i );
		const CImageBuffer::word_type* words = &myBuffer.pixels[ myBuffer.Index( area.x, area.y + i ) ];
		// Red and blue change places: opaque red is 0xFF0000FF as a colour word and 0xFFFF0000 as
		// a texel.
		for( int j = 0; j < area.w; ++j )
			texels[ j ] = D3D_ColorWordToTexel( words[ j ] );
	}
	record->myTexture->UnlockRect( 0 );
	myDirty = false;
}

//.............................................................................

CD3DTexture::CD3DTexture(IDirect3DTexture9* texture, int width, int height, const std::string& fileName)
	: myTexture( texture )
	, myWidth( width )
	, myHeight( height )
	, myFileName( fileName )
	, myHelper( nullptr )
	, mySurfaces( 0 )
{
}

CD3DTexture::~CD3DTexture()
{
	// CD3DTextureReleaser sets both pointers to null first, so this frees only what a record
	// deleted directly still holds.
	if( myTexture )
		myTexture->Release();
	delete myHelper;
}

void CD3DTextureReleaser::Release(CD3DTexture* record)
{
	if( record == nullptr || record->mySurfaces > 0 )
		return;
	// Release() answers the number of references left; anything but 0 means someone else still
	// holds the texture.
	if( record->myTexture && record->myTexture->Release() != 0 )
		CLog::GetSingleton()->Error() << "D3DTexture release failed" << std::endl;
	// Set to null so that the destructor does not release the texture a second time.
	record->myTexture = nullptr;
	delete record->myHelper;
	record->myHelper = nullptr;
	delete record;
}

void D3D_DestroyTextureManager()
{
	CD3DTextureManager* manager = D3D_GetTextureManager();
	manager->SetVerbose( true );
	delete manager;
	if( !CAutoList< CD3DTexture >::HasList() )
		return;
	// Deleting a record takes it out of the auto-list, so the records to go are gathered first and
	// the list does not change while it is walked.
	std::vector< CD3DTexture* > orphans;
	for( CD3DTexture* record : CAutoList< CD3DTexture >::GetList() )
		if( record->mySurfaces == 0 )
			orphans.push_back( record );
	for( CD3DTexture* record : orphans )
		CD3DTextureReleaser::Release( record );
}

//.............................................................................

IDirect3DTexture9* D3D_LoadTexture(const std::string& file)
{
	CLog* log = CLog::GetSingleton();
	IDirect3DDevice9* device = Device();
	if( device == nullptr )
	{
		if( imageLoadErrors )
			log->Error() << "Couldn't load image (" << file << "), because Direct3D device wasn't initialized." << std::endl;
		return nullptr;
	}
	D3DXIMAGE_INFO info;
	if( D3DXGetImageInfoFromFile( file.c_str(), &info ) != D3D_OK )
	{
		if( imageLoadErrors )
			log->Error() << "Couldn't load image (" << file << "), because D3DXGetImageInfoFromFile failed." << std::endl;
		return nullptr;
	}
	IDirect3DTexture9* texture = nullptr;
	// The file's own size is passed because D3DX_DEFAULT would round it up to powers of two.
	const HRESULT result = D3DXCreateTextureFromFileEx( device, file.c_str(), info.Width, info.Height, 1, D3DUSAGE_DYNAMIC,
														D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
														&info, nullptr, &texture );
	if( result != D3D_OK || texture == nullptr )
	{
		if( texture )
			texture->Release();
		if( imageLoadErrors )
			log->Error() << "Couldn't load image (" << file << "), because D3DXCreateTextureFromFileEx failed." << std::endl;
		return nullptr;
	}
	return texture;
}

CD3DTexture* D3D_CreateTextureRecord(const std::string& file)
{
	D3DXIMAGE_INFO info;
	if( D3DXGetImageInfoFromFile( file.c_str(), &info ) != D3D_OK )
	{
		if( imageLoadErrors )
			CLog::GetSingleton()->Error() << "Couldn't load image (" << file << "), because D3DXGetImageInfoFromFile failed." << std::endl;
		return nullptr;
	}
	// The texture may be null here. The record still tells the size, and D3D_RecreateAllTextures()
	// tries the file again because it takes up records without a texture.
	return new CD3DTexture( D3D_LoadTexture( file ), static_cast< int >( info.Width ), static_cast< int >( info.Height ), file );
}

IPixel* D3D_LoadImage(const std::string& file, std::uint32_t)
{
	if( file.empty() )
		return CPixelNull::GetSingleton();
	CD3DTextureManager* manager = D3D_GetTextureManager();
	CD3DTexture* record = nullptr;
	if( manager->Has( file ) )
	{
		record = manager->GetPointer( file );
	}
	else
	{
		// A file that cannot be read is not entered in the manager, so a later call tries it
		// again.
		record = D3D_CreateTextureRecord( file );
		if( record )
			manager->AddNew( file, record, false );
	}
	if( record == nullptr )
		return CPixelNull::GetSingleton();
	return new CPixelD3D( record, file );
}

void D3D_PreloadImage(const std::string& file)
{
	D3D_GetTextureManager()->Preload( file, &D3D_CreateTextureRecord );
}

void D3D_UnloadImage(const std::string& file) { D3D_GetTextureManager()->UnloadFile( file ); }

void D3D_FreeTexture(CD3DTexture* record)
{
	if( record )
		D3D_GetTextureManager()->Release( record );
}

IPixel* D3D_NewBuffer(int width, int height)
{
	IDirect3DTexture9* texture = CreateBlankTexture( width, height );
	if( texture == nullptr )
	{
		if( imageLoadErrors )
			CLog::GetSingleton()->Error() << "D3D_NewBuffer() - Couldn't create new buffer (" << width << ", " << height
										  << "), because D3DXCreateTexture failed." << std::endl;
		return CPixelNull::GetSingleton();
	}
	// The record has no file name and is not given to the manager: it is not shared by name, and
	// after a reset it is made blank instead of loaded.
	CPixelD3D* surface = new CPixelD3D( new CD3DTexture( texture, width, height, "" ) );
	surface->Clean( CRect< int >( 0, 0, width, height ) );
	return surface;
}

void D3D_ClearBuffer(CD3DTexture* record, const CRect< int >& rect)
{
	if( record == nullptr || record->myTexture == nullptr )
		return;
	const CRect< int > area = D3D_CutTo( rect, record->myWidth, record->myHeight );
	if( area.w <= 0 || area.h <= 0 )
		return;
	const RECT locked_area = { area.x, area.y, area.x + area.w, area.y + area.h };
	D3DLOCKED_RECT locked;
	if( FAILED( record->myTexture->LockRect( 0, &locked, &locked_area, 0 ) ) )
	{
		CLog::GetSingleton()->Error() << "D3D_ClearBuffer() - LockRect failed" << std::endl;
		return;
	}
	for( int y = 0; y < area.h; ++y )
		std::fill( D3D_LockedRow( locked, y ), D3D_LockedRow( locked, y ) + area.w, 0u );
	record->myTexture->UnlockRect( 0 );
}

void D3D_ReleaseAllTextures()
{
	// Direct3D 9 refuses to reset a device while default-pool textures exist. Records and helpers
	// stay, since D3D_RecreateAllTextures() works from them and looks for the null textures left
	// here.
	if( !CAutoList< CD3DTexture >::HasList() )
		return;
	for( CD3DTexture* record : CAutoList< CD3DTexture >::GetList() )
	{
		if( record->myTexture == nullptr )
			continue;
		if( record->myTexture->Release() != 0 )
			CLog::GetSingleton()->Error() << "D3D_ReleaseAllTextures - D3DTexture release failed" << std::endl;
		record->myTexture = nullptr;
	}
}

void D3D_RecreateAllTextures()
{
	if( !CAutoList< CD3DTexture >::HasList() )
		return;
	CLog* log = CLog::GetSingleton();
	for( CD3DTexture* record : CAutoList< CD3DTexture >::GetList() )
	{
		if( record->myTexture != nullptr )
			continue;
		if( !record->myFileName.empty() )
		{
			// A file that changed its size since it was loaded would no
			// longer fit what the surfaces know of it.
			IDirect3DTexture9* texture = D3D_LoadTexture( record->myFileName );
			int width = 0, height = 0;
			if( texture && ( !TextureSize( texture, width, height ) || width != record->myWidth || height != record->myHeight ) )
			{
				texture->Release();
				texture = nullptr;
			}
			// Without a helper the record is done, loaded or not. With a helper and a texture, the
			// copy is marked for upload over the picture. With a helper but no texture, the code
			// goes on to a blank texture, which the copy then fills.
			record->myTexture = texture;
			if( texture == nullptr )
				log->Error() << "D3D_RecreateAllTextures() - Failed at reloading a texture - " << record->myFileName << std::endl;
			// Strokes drawn into a loaded picture live in its copy, which
			// holds the picture as well: it goes up whole, and stands in
			// for a file that can no longer be read.
			if( record->myHelper == nullptr || texture != nullptr )
			{
				if( record->myHelper )
					record->myHelper->AddDirtyRect( CRect< int >( 0, 0, record->myHelper->myBuffer.width, record->myHelper->myBuffer.height ) );
				continue;
			}
		}
		// Marked before the texture is made: if that fails, the mark remains for a later try.
		if( record->myHelper )
			record->myHelper->AddDirtyRect( CRect< int >( 0, 0, record->myHelper->myBuffer.width, record->myHelper->myBuffer.height ) );
		record->myTexture = CreateBlankTexture( record->myWidth, record->myHeight );
		if( record->myTexture == nullptr )
		{
			log->Error() << "D3D_RecreateAllTextures() - Failed at returning a buffer: Couldn't create new buffer (" << record->myWidth
						 << ", " << record->myHeight << "), because D3DXCreateTexture failed." << std::endl;
			continue;
		}
		// A new texture's contents are undefined. A buffer without a helper stays transparent from
		// here; one with a helper gets its picture at the next upload.
		D3D_ClearBuffer( record, CRect< int >( 0, 0, record->myWidth, record->myHeight ) );
	}
}

void D3D_UploadDirtyTextures()
{
	if( !CAutoList< CD3DTexture >::HasList() )
		return;
	for( CD3DTexture* record : CAutoList< CD3DTexture >::GetList() )
		if( record->myTexture && record->myHelper )
			record->myHelper->Update( record );
}

CD3DDrawingHelper* D3D_CreateDrawingHelper(CD3DTexture* record)
{
	if( record == nullptr || record->myTexture == nullptr )
		return nullptr;
	// The copy is not read again from the texture, since it may hold strokes that have not gone up
	// yet.
	if( record->myHelper )
		return record->myHelper;
	CD3DDrawingHelper* helper = new CD3DDrawingHelper( record->myWidth, record->myHeight );
	// The copy starts as the texture's picture: strokes drawn into a loaded
	// picture then keep the picture around them, and a copy uploaded whole
	// after a reset shows what the texture showed.
	const CRect< int > area = D3D_CutTo( CRect< int >( 0, 0, record->myWidth, record->myHeight ), record->myWidth, record->myHeight );
	int width = 0, height = 0;
	D3DLOCKED_RECT locked;
	// The texture must be at least as large as the record, or the loops would read past its rows.
	// When it is not, or the lock fails, the helper is still returned, with the buffer as its
	// constructor left it.
	if( area.w > 0 && area.h > 0 && TextureSize( record->myTexture, width, height ) && width >= area.w && height >= area.h &&
		SUCCEEDED( record->myTexture->LockRect( 0, &locked, nullptr, D3DLOCK_READONLY ) ) )
	{
		for( int y = 0; y < area.h; ++y )
		{
			const std::uint32_t* texels = D3D_LockedRow( locked, y );
			for( int x = 0; x < area.w; ++x )
				helper->myBuffer.Ref( x, y ) = D3D_TexelToColorWord( texels[ x ] );
		}
		record->myTexture->UnlockRect( 0 );
	}
	// From here the record owns the helper and deletes it with itself.
	record->myHelper = helper;
	return helper;
}

} // end of namespace vorn
