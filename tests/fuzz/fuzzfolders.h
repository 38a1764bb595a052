#ifndef TESTS_FUZZ_FUZZFOLDERS_H
#define TESTS_FUZZ_FUZZFOLDERS_H

// What the fuzz targets of the per-user files share: a throw-away home, so
// that the readers find their input where the game keeps the file and the
// writers write there, never into the real home; the input's selector byte;
// and the checks that end the run with a finding.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorn {
namespace fuzz {

inline void Require( bool condition, const char* what )
{
	if( !condition )
	{
		std::fprintf( stderr, "Finding: %s\n", what );
		std::abort();
	}
}

inline void RequireFinite( float value, const char* what )
{
	Require( std::isfinite( value ), what );
}

// The bytes a reader saved, the second time as the first: the reader takes
// back what its writer wrote.
inline void RequireSameSave( const std::string& first, const std::string& second, const char* what )
{
	if( first != second )
	{
		std::fprintf( stderr, "Finding: %s saved, read and saved again changed:\n%s\n---\n%s\n", what, first.c_str(), second.c_str() );
		std::abort();
	}
}

inline std::string ReadWholeFile( const std::filesystem::path& file )
{
	std::ifstream in( file, std::ios::binary );
	return std::string( std::istreambuf_iterator< char >( in ), std::istreambuf_iterator< char >() );
}

inline void WriteWholeFile( const std::filesystem::path& file, const std::string& bytes )
{
	std::filesystem::create_directories( file.parent_path() );
	std::ofstream out( file, std::ios::binary | std::ios::trunc );
	out.write( bytes.data(), static_cast< std::streamsize >( bytes.size() ) );
	out.close();
	Require( !out.fail(), "the fuzz target could not write its input file" );
}

// A home of the run's own under TMPDIR, removed when the program ends. The
// environment points HOME and the XDG folders into it before any reader
// looks for a file.
class CFuzzHome
{
public:
	explicit CFuzzHome( const std::string& name )
	{
		const char* tmp = std::getenv( "TMPDIR" );
		std::string pattern = std::string( tmp && *tmp ? tmp : "/tmp" ) + "/" + name + "_XXXXXX";
		Require( mkdtemp( &pattern[ 0 ] ) != nullptr, "no scratch folder for the fuzz target" );
		myRoot = pattern;
		setenv( "HOME", myRoot.c_str(), 1 );
		setenv( "XDG_DATA_HOME", ( myRoot / "data" ).c_str(), 1 );
		setenv( "XDG_DOCUMENTS_DIR", ( myRoot / "documents" ).c_str(), 1 );
		theRoot() = myRoot;
		std::atexit( []() {
			std::error_code error;
			std::filesystem::remove_all( theRoot(), error );
		} );
	}

	// Where the game keeps the per-user application-data file of the name.
	std::filesystem::path UserFile( const std::string& name ) const { return myRoot / "data" / "Quillomat" / name; }
	// Where the game keeps the player's documents of the name.
	std::filesystem::path DocumentsFile( const std::string& name ) const { return myRoot / "documents" / "Quillomat" / name; }
	// A place for a file the game reads from wherever it is given.
	std::filesystem::path ScratchFile( const std::string& name ) const { return myRoot / "scratch" / name; }

	// Every per-user file gone, so that no input sees what the one before
	// left.
	void Clear() const
	{
		for( const char* folder : { "data", "documents", "scratch" } )
		{
			std::error_code error;
			std::filesystem::remove_all( myRoot / folder, error );
		}
	}

private:
	static std::filesystem::path& theRoot()
	{
		static std::filesystem::path root;
		return root;
	}

	std::filesystem::path myRoot;
};

// The seeds of a target with a selector byte: each file of the game or of
// the tests, behind the byte of the reader it is for. A target writes them
// when the environment names a folder in FUZZ_WRITE_SEEDS
// (tests/fuzz/run_fuzz.sh asks for them), then ends.
inline void WriteSeed( const std::filesystem::path& folder, std::uint8_t selector, const std::string& name, const std::string& bytes )
{
	WriteWholeFile( folder / ( std::to_string( selector ) + "_" + name ), std::string( 1, static_cast< char >( selector ) ) + bytes );
}

inline void WriteSeedFile( const std::filesystem::path& folder, std::uint8_t selector, const std::filesystem::path& file )
{
	if( std::filesystem::is_regular_file( file ) )
		WriteSeed( folder, selector, file.filename().string(), ReadWholeFile( file ) );
}

} // namespace fuzz
} // namespace vorn

#endif
