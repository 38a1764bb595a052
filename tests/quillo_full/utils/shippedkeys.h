#ifndef TESTS_QUILLO_FULL_UTILS_SHIPPEDKEYS_H
#define TESTS_QUILLO_FULL_UTILS_SHIPPEDKEYS_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace quillo {
namespace test {

// The lines that the keys of the repository's start script send to "Game",
// on a press or a release, without the "Game::" ("Undo()", "EscPressed()",
// "movingShiftDown = 1", ...), once each, in the order of the script.
inline std::vector< std::string > ShippedGameKeyLines( const std::filesystem::path& repository )
{
	std::ifstream script( repository / "autoexec.txt" );
	const std::regex binding( "^Keyboard::Bind(?:OnDown|OnUp)?\\(\"[^\"]*\", \"Game::([^\"]+)\"" );
	std::vector< std::string > lines;
	std::string text;
	while( std::getline( script, text ) )
	{
		std::smatch found;
		if( std::regex_search( text, found, binding ) && std::find( lines.begin(), lines.end(), found[ 1 ] ) == lines.end() )
			lines.push_back( found[ 1 ] );
	}
	return lines;
}

// The repository's start script's key bindings ("Keyboard::Bind(...)" and
// the others), each without the "Keyboard::", as the keyboard task takes
// them, in the order of the script.
inline std::vector< std::string > ShippedBindings( const std::filesystem::path& repository )
{
	std::ifstream script( repository / "autoexec.txt" );
	const std::string prefix = "Keyboard::Bind";
	std::vector< std::string > bindings;
	std::string text;
	while( std::getline( script, text ) )
	{
		if( text.compare( 0, prefix.size(), prefix ) == 0 )
			bindings.push_back( text.substr( prefix.size() - 4 ) );
	}
	return bindings;
}

} // namespace test
} // namespace quillo

#endif
