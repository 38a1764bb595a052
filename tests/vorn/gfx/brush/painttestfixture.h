#ifndef TESTS_VORN_GFX_BRUSH_PAINTTESTFIXTURE_H
#define TESTS_VORN_GFX_BRUSH_PAINTTESTFIXTURE_H

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/brush/pixelbufferbrushblitter.h"
#include "vorn/gfx/sprite.h"

namespace vorn {
namespace test {

// Stamps as the shipped back ends do and counts every stamp, also those that
// fall off the surface.
class CCountingBlitter : public IBrushBlittingInterface
{
public:
	void Blit(IPixel* surface, const CImageBuffer* buffer, const math::CVector2< int >& position,
			  const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit) override
	{
		++stamps;
		CPixelBufferBrushBlitter::GetShared()->Blit( surface, buffer, position, color, mixer, alphaLimit );
	}

	long long stamps = 0;
};

// An in-memory surface that stamps brushes as the shipped back ends do,
// through the surface's pixel words.
class CPaintSurface : public CPixelMemory
{
public:
	CPaintSurface(int w, int h, CGfxFactoryMemory* factory, int type = 1, bool pixelBuffer = true) :
		CPixelMemory( w, h, false, factory ), myType( type ), myPixelBuffer( pixelBuffer ) {}

	// Another type makes the surface pass for a shipped back end's.
	int GetType() const override { return myType; }
	CImageBuffer* GetPixelBuffer(bool markAllChanged) override { return myPixelBuffer ? CPixelMemory::GetPixelBuffer( markAllChanged ) : nullptr; }
	IBrushBlittingInterface* GetBrushBlittingInterface() override { return &blitter; }
	void AddDirtyRect(const CRect< int >& rect) override { changed.push_back( rect ); }

	std::vector< CRect< int > > changed;
	CCountingBlitter blitter;

private:
	int myType;
	bool myPixelBuffer;
};

// Makes paint surfaces, and loads images whose every pixel the test gives.
class CPaintFactory : public CGfxFactoryMemory
{
public:
	void AddPicture(const std::string& file, int w, int h, const std::vector< CColor< unsigned char > >& pixels)
	{
		myPictures[ file ] = SPicture{ w, h, pixels };
	}

	// A picture whose alpha values are given row by row; the colour is white.
	void AddAlphaPicture(const std::string& file, int w, int h, const std::vector< int >& alpha)
	{
		std::vector< CColor< unsigned char > > pixels;
		for( int value : alpha )
			pixels.push_back( CColor< unsigned char >( 255, 255, 255, static_cast< unsigned char >( value ) ) );
		AddPicture( file, w, h, pixels );
	}

	IPixel* NewBuffer(int w, int h) override { return new CPaintSurface( w, h, this, surfaceType, pixelBuffers ); }
	IPixel* NewBuffer(int w, int h, const CColor< unsigned char >& fill) override { return NewBuffer( w, h ); }

	IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey) override
	{
		std::map< std::string, SPicture >::const_iterator found = myPictures.find( file );
		if( found == myPictures.end() )
			return CGfxFactoryMemory::LoadImage( file, colorKey );
		++loads;
		CPaintSurface* surface = new CPaintSurface( found->second.w, found->second.h, this, surfaceType );
		surface->SetFileName( file );
		CImageBuffer* words = surface->CPixelMemory::GetPixelBuffer( true );
		for( std::size_t i = 0; i < found->second.pixels.size() && i < words->pixels.size(); ++i )
			words->pixels[ i ] = found->second.pixels[ i ].Get32();
		return surface;
	}

	// The type new surfaces answer, and whether they show their pixel words.
	int surfaceType = 1;
	bool pixelBuffers = true;

private:
	struct SPicture
	{
		int w;
		int h;
		std::vector< CColor< unsigned char > > pixels;
	};
	std::map< std::string, SPicture > myPictures;
};

class CPaintTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		Gfx::SetGfxFactory( nullptr );
		delete factory;
		paint = new CPaintFactory;
		factory = paint;
		Gfx::SetGfxFactory( paint );
	}

	void TearDown() override
	{
		for( const std::string& file : myFiles )
			std::remove( file.c_str() );
		CGfxTest::TearDown();
	}

	// A sprite over a new transparent paint surface; the sprite frees it.
	CSprite* NewCanvas(int w, int h, int x = 0, int y = 0)
	{
		CSprite* sprite = new CSprite( Gfx::NewBuffer( w, h ) );
		sprite->MoveTo( x, y );
		return sprite;
	}

	static CPaintSurface* SurfaceOf(CSprite* sprite)
	{
		return static_cast< CPaintSurface* >( sprite->GetImageOf( sprite ) );
	}

	// Writes a file into the test's scratch folder and answers its path.
	std::string WriteFile(const std::string& name, const std::string& text)
	{
		const std::string path = ::testing::TempDir() + name;
		std::ofstream out( path.c_str(), std::ios::binary );
		out << text;
		myFiles.push_back( path );
		return path;
	}

	CPaintFactory* paint = nullptr;

private:
	std::vector< std::string > myFiles;
};

} // end of namespace test
} // end of namespace vorn

#endif
