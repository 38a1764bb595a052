// Built-in self-test of the texture manager's sharing and counting, on plain
// numbers instead of OpenGL textures, so it runs without a window.
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/tester/tester.h"

namespace vorn {
namespace {

int ourReleased = 0;

struct CCountingReleaser
{
	void operator()(int* texture) const
	{
		++ourReleased;
		delete texture;
	}
};

typedef CTextureManager< int*, CCountingReleaser > CTestManager;

int CTextureManagerTest()
{
	ourReleased = 0;
	CTestManager* manager = CTestManager::GetSingleton();
	manager->SetVerbose( false );
	int failures = 0;
	auto check = [&failures](bool ok) { if( !ok ) ++failures; };

	// Shared by name: every user holds one count; the last one frees.
	int* shared = new int( 1 );
	manager->AddNew( "shared", shared, false );
	check( manager->GetPointer( "shared" ) == shared );
	check( manager->GetCount( "shared" ) == 2 );
	manager->Release( shared );
	check( manager->Has( "shared" ) && ourReleased == 0 );
	manager->Release( shared );
	check( !manager->Has( "shared" ) && ourReleased == 1 );

	// A kept entry outlives its users until it is unloaded.
	int* kept = new int( 2 );
	manager->AddNew( "kept", kept, true );
	manager->Release( kept );
	check( manager->Has( "kept" ) && ourReleased == 1 );
	manager->UnloadFile( "kept" );
	check( !manager->Has( "kept" ) && ourReleased == 2 );

	// A texture that is no entry's is freed at once; the first of two with
	// one name stays.
	int* first = new int( 3 );
	int* second = new int( 4 );
	manager->AddNew( "twice", first, false );
	manager->AddNew( "twice", second, false );
	manager->Release( second );
	check( ourReleased == 3 && manager->GetPointer( "twice" ) == first );
	manager->Release( first );
	manager->Release( first );
	check( ourReleased == 4 && manager->GetEntryCount() == 0 );

	delete manager;
	return failures;
}

tester::CTester ourRegistration( &CTextureManagerTest, "CTextureManagerTest", "..\\..\\Source\\vorn\\gfx\\opengl\\tests\\ctexturemanager_tester" );

} // namespace
} // end of namespace vorn
