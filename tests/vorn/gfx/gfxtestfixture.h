#ifndef TESTS_VORN_GFX_GFXTESTFIXTURE_H
#define TESTS_VORN_GFX_GFXTESTFIXTURE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/memorysurface.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/log.h"

namespace vorn {
namespace test {

// Keeps every log line written while it is listening.
class CLogCatcher : public ILogListener
{
public:
	CLogCatcher() { CLog::GetSingleton()->AddListener( this ); }
	~CLogCatcher() override { CLog::GetSingleton()->RemoveListener( this ); }

	void OnLine(const std::string& line, int type) override
	{
		if( type >= 0 )
			lines.push_back( line );
	}

	int Count(const std::string& text) const
	{
		int count = 0;
		for( const std::string& line : lines )
			if( line.find( text ) != std::string::npos )
				++count;
		return count;
	}

	std::vector< std::string > lines;
};

// A running in-memory back end with a 1024 x 768 screen, as a graphics task
// would set it up, and the check that every surface made is freed once.
class CGfxTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		myLiveBefore = CPixelMemory::GetLiveCount();
		factory = new CGfxFactoryMemory;
		Gfx::SetGfxFactory( factory );
		screen = new CPixelMemory( 1024, 768, true );
		Gfx::SetScreen( screen );
		Gfx::SetUseBackgroundSurfaces( false );
	}

	void TearDown() override
	{
		if( CScreenLayer::HasSingleton() )
			delete CScreenLayer::GetSingleton();
		Gfx::SetScreen( CPixelNull::GetSingleton() );
		delete screen;
		Gfx::DeleteGfxFactory();
		Gfx::SetCamera( nullptr );
		Gfx::SetUseBackgroundSurfaces( false );
		EXPECT_EQ( myLiveBefore, CPixelMemory::GetLiveCount() ) << "surfaces leaked or freed twice";
	}

	// Draws one frame through the screen layer, as the graphics task does.
	void DrawFrame()
	{
		screen->draws.clear();
		screen->staticEnds.clear();
		CScreenLayer::GetSingleton()->Update();
	}

	// The sprites drawn onto the screen in the last frame, in drawing order;
	// restored backgrounds have no name and are left out.
	std::vector< std::string > DrawnNames() const
	{
		std::vector< std::string > names;
		for( const SDrawCall& call : screen->draws )
			if( !call.name.empty() )
				names.push_back( call.name );
		return names;
	}

	CGfxFactoryMemory* factory = nullptr;
	CPixelMemory* screen = nullptr;

private:
	int myLiveBefore = 0;
};

} // end of namespace test
} // end of namespace vorn

#endif
