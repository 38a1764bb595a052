#ifndef TESTS_QUILLO_FULL_LEVELGFXTEST_H
#define TESTS_QUILLO_FULL_LEVELGFXTEST_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "quillo_full/camera.h"
#include "tests/vorn/gfx/gfxtestfixture.h"

namespace quillo {
namespace test {

// The in-memory graphics back end with a data folder of the test's own as
// the working folder, so that the game's data-folder checks see real files.
class CLevelGfxTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		myOldFolder = std::filesystem::current_path();
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		myFolder = std::filesystem::path( scratch ? scratch : std::filesystem::temp_directory_path().string() ) / "level";
		std::filesystem::remove_all( myFolder );
		std::filesystem::create_directories( myFolder / "data" / "gfx" );
		std::filesystem::current_path( myFolder );
		// The level camera is the engine's camera while a level runs.
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
	}

	void TearDown() override
	{
		std::filesystem::current_path( myOldFolder );
		std::filesystem::remove_all( myFolder );
		vorn::test::CGfxTest::TearDown();
	}

	// An image of the data folder: a file for the checks, pixels in memory.
	void AddDataImage(const std::string& name, int w, int h)
	{
		std::ofstream( name ) << "image";
		factory->AddImage( name, w, h );
	}

#ifdef QUILLO_SOURCE_DIR
	// A file of the repository's own data folder, copied into the test's.
	void CopySourceData(const std::string& name)
	{
		std::filesystem::copy_file( std::filesystem::path( QUILLO_SOURCE_DIR ) / name, name,
			std::filesystem::copy_options::overwrite_existing );
	}
#endif

	// A sprite file of the data folder that shows the image.
	void AddDataSprite(const std::string& name, const std::string& image, int w, int h)
	{
		AddDataImage( image, w, h );
		std::ofstream( name ) << "<Sprite type=\"sprite_base\"><ImageFilename>" << image << "</ImageFilename></Sprite>";
	}

private:
	std::filesystem::path myOldFolder;
	std::filesystem::path myFolder;
};

} // namespace test
} // namespace quillo

#endif
