#include "vorn/gfx/gfx.h"

#include "vorn/log.h"

namespace vorn {
namespace Gfx {

namespace {

// Owned from SetGfxFactory on, since DeleteGfxFactory deletes it; it must come from new and not be
// deleted elsewhere.
CGfxFactory* ourFactory = nullptr;
ICamera* ourCamera = nullptr;
bool ourUseBackgroundSurfaces = false;

// A function-local static, so the screen is the null surface even for
// sprites made during static initialisation.
IPixel*& ScreenSlot()
{
	static IPixel* screen = CPixelNull::GetSingleton();
	return screen;
}

void Warn(const char* text)
{
	CLog::GetSingleton()->Warning() << text << std::endl;
}

} // end of anonymous namespace

void SetGfxFactory(CGfxFactory* factory)
{
	// Replaces the pointer without deleting the earlier factory.
	ourFactory = factory;
}

CGfxFactory* GetGfxFactory()
{
	return ourFactory;
}

void DeleteGfxFactory()
{
	delete ourFactory;
	// Clearing the pointer sends later calls to the branches for a missing factory and lets a
	// second call do nothing.
	ourFactory = nullptr;
}

IPixel* NewBuffer(int w, int h)
{
	if( ourFactory == nullptr )
	{
		Warn( "Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface." );
		return CPixelNull::GetSingleton();
	}
	return ourFactory->NewBuffer( w, h );
}

IPixel* NewBuffer(int w, int h, const CColor< unsigned char >& fill)
{
	if( ourFactory == nullptr )
		return CPixelNull::GetSingleton();
	// The copy carries the standard channel layout whatever fill had.
	return ourFactory->NewBuffer( w, h, CColor< unsigned char >( fill ) );
}

IPixel* NewSharedBuffer(int w, int h)
{
	if( ourFactory == nullptr )
	{
		Warn( "Gfx::NewSharedBuffer() - no GFXFactory given, cannot create graphics surface." );
		return CPixelNull::GetSingleton();
	}
	return ourFactory->NewSharedBuffer( w, h );
}

IPixel* NewBuffer(const IPixel* source)
{
	if( ourFactory == nullptr )
	{
		Warn( "Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface." );
		return CPixelNull::GetSingleton();
	}
	return ourFactory->NewBuffer( source );
}

IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey)
{
	if( ourFactory == nullptr )
	{
		Warn( "Gfx::LoadImage() - no GFXFactory given, cannot create graphics surface." );
		return CPixelNull::GetSingleton();
	}
	return ourFactory->LoadImage( file, CColor< unsigned char >( colorKey ) );
}

void PreloadImage(const std::string& file)
{
	if( ourFactory == nullptr )
	{
		Warn( "Gfx::PreloadImage() - no GFXFactory given, cannot preload graphics surface." );
		return;
	}
	ourFactory->PreloadImage( file );
}

void UnloadImage(const std::string& file)
{
	if( ourFactory == nullptr )
	{
		Warn( "Gfx::UnloadImage() - no GFXFactory given, cannot preload graphics surface." );
		return;
	}
	ourFactory->UnloadImage( file );
}

void FreeImage(IPixel* surface)
{
	// Release surfaces before DeleteGfxFactory: without a factory this only logs, and the surface
	// stays allocated.
	if( ourFactory == nullptr )
	{
		Warn( "Gfx::FreeImage() - no GFXFactory given, cannot free graphics surface." );
		return;
	}
	ourFactory->FreeImage( surface );
}

IPixel* ReservedQuery(int query)
{
	// Unlike the surface makers this can answer nullptr, so the caller has to check.
	return ourFactory ? ourFactory->ReservedQuery( query ) : nullptr;
}

void ReservedCommand(int command)
{
	if( ourFactory )
		ourFactory->ReservedCommand( command );
}

ICamera* GetCamera()
{
	// Chosen on demand, so SetCamera( nullptr ) is a valid way back to the null camera.
	if( ourCamera == nullptr )
		ourCamera = CCameraNull::GetSingleton();
	return ourCamera;
}

void SetCamera(ICamera* camera)
{
	// The camera is not owned; replace it here before destroying it, or GetCamera hands out a
	// dangling pointer.
	ourCamera = camera;
}

IPixel* GetScreen()
{
	return ScreenSlot();
}

void SetScreen(IPixel* screen)
{
	ScreenSlot() = screen ? screen : CPixelNull::GetSingleton();
}

void SetUseBackgroundSurfaces(bool use)
{
	ourUseBackgroundSurfaces = use;
}

bool GetUseBackgroundSurfaces()
{
	return ourUseBackgroundSurfaces;
}

} // end of namespace Gfx
} // end of namespace vorn
