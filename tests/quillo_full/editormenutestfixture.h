#ifndef TESTS_QUILLO_FULL_EDITORMENUTESTFIXTURE_H
#define TESTS_QUILLO_FULL_EDITORMENUTESTFIXTURE_H

#include <filesystem>
#include <fstream>
#include <string>

#include "quillo_full/blackfader.h"
#include "quillo_full/camera.h"
#include "quillo_full/filedialogs.h"
#include "quillo_full/locales.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/ui/widgetrouting.h"

namespace quillo {
namespace test {

// The editor menu and its dialogs in folders of their own: the working
// folder holds the repository's menu pictures, fonts, faders and texts,
// HOME the player's levels. Pictures come from the in-memory back end in
// the sizes of the shipped files.
class CEditorMenuTest : public vorn::test::CUiTest
{
protected:
	void SetUp() override
	{
		vorn::test::CUiTest::SetUp();
		folders.Enter();
		const std::filesystem::path repository = folders.StartFolder();
		std::filesystem::create_directories( "data/gfx" );
		for( const char* linked : { "data/gfx/ui", "data/fonts", "data/locales", "data/sfx" } )
			std::filesystem::create_directory_symlink( repository / linked, linked );
		for( const char* folder : { "data/gfx/ui", "data/fonts", "data/gfx" } )
		{
			for( const auto& entry : std::filesystem::directory_iterator( repository / folder ) )
			{
				if( entry.path().extension() == ".png" && ( std::string( folder ) != "data/gfx" || entry.path().filename().string().rfind( "title_fader", 0 ) == 0 ) )
					AddShippedImage( std::string( folder ) + "/" + entry.path().filename().string(), entry.path() );
			}
		}
		for( const char* fader : { "data/gfx/title_fader_00.png", "data/gfx/title_fader_02.png", "data/gfx/title_fader_03.png",
			"data/gfx/title_fader_04.png", "data/gfx/title_fader_05.png" } )
			std::filesystem::copy_file( repository / fader, fader );
		Desktop()->SetKeepChildrenInside( false );
		// The player's levels of an earlier test go.
		std::filesystem::remove_all( GetMyLevelsFolder() );
		GetMyLevelsFolder();
		CCamera::Delete();
		ResetLocales();
	}

	void TearDown() override
	{
		if( CBlackFaderUpdator* job = GetBlackFaderJob() )
			delete job;
		CQuilloLevelList::Delete();
		CCamera::Delete();
		ResetLocales();
		folders.Leave();
		vorn::test::CUiTest::TearDown();
	}

	// The width and height of a PNG from its header.
	void AddShippedImage( const std::string& name, const std::filesystem::path& file )
	{
		std::ifstream in( file, std::ios::binary );
		unsigned char header[ 24 ] = {};
		in.read( reinterpret_cast< char* >( header ), sizeof( header ) );
		const auto word = [ & ]( int at ) { return ( header[ at ] << 24 ) | ( header[ at + 1 ] << 16 ) | ( header[ at + 2 ] << 8 ) | header[ at + 3 ]; };
		factory->AddImage( name, word( 16 ), word( 20 ) );
	}

	static void Press( int key, int character = 0 )
	{
		vorn::ui::CKeyboardEvent event( vorn::ui::EVENT_KEY_DOWN, key, character != 0 ? character : ( key < 128 ? key : 0 ) );
		vorn::ui::SendToKeyboardFocus( &event );
	}

	static void Type( const std::string& text )
	{
		for( char c : text )
			Press( static_cast< unsigned char >( c ), c );
	}

	static void WriteLevel( const std::string& path, const std::string& bytes = "level" )
	{
		std::filesystem::create_directories( std::filesystem::path( path ).parent_path() );
		std::ofstream( path, std::ios::binary ) << bytes;
	}

	CProgressFolders folders;
};

} // end of namespace test
} // end of namespace quillo

#endif
