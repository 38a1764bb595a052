/*
 * Checks the translation between key codes and key names in both directions. Fixed pairs pin
 * individual codes to their names, and a walk over the whole code range then proves that every
 * name leads back to its own code. Lookups that fail give "unknown key" in one direction and 0 in
 * the other.
 */
#include "vorn/keynames.h"

#include <gtest/gtest.h>

#include <set>

namespace vorn {
namespace {

struct SKeyName
{
	int key;
	const char* name;
};

TEST(KeyNamesTest, CodesGiveTheirNames)
{
	// Each pair must hold both ways, so only the name that KeyToName returns fits here: 96 stands
	// with "backquote", while "`" is accepted by NameToKey alone.
	const SKeyName cases[] = {
		{ 8, "backspace" }, { 9, "tab" }, { 12, "clear" }, { 13, "return" }, { 19, "pause" },
		{ 27, "escape" }, { 32, "space" }, { 33, "!" }, { 34, "\"" }, { 36, "$" }, { 38, "&" },
		{ 49, "1" }, { 64, "@" }, { 91, "[" }, { 92, "\\" }, { 95, "_" }, { 96, "backquote" },
		{ 97, "a" }, { 122, "z" }, { 127, "delete" }, { 160, "world_0" }, { 255, "world_95" },
		{ 256, "[0]" }, { 265, "[9]" }, { 266, "[.]" }, { 267, "[/]" }, { 268, "[*]" }, { 269, "[-]" },
		{ 270, "[+]" }, { 271, "enter" }, { 272, "equals" }, { 273, "up" }, { 274, "down" },
		{ 275, "right" }, { 276, "left" }, { 277, "insert" }, { 278, "home" }, { 279, "end" },
		{ 280, "page_up" }, { 281, "page_down" }, { 282, "f1" }, { 296, "f15" }, { 300, "numlock" },
		{ 301, "caps_lock" }, { 302, "scroll_lock" }, { 303, "right_shift" }, { 304, "left_shift" },
		{ 305, "right_ctrl" }, { 306, "left_ctrl" }, { 307, "right_alt" }, { 308, "left_alt" },
		{ 309, "right_meta" }, { 310, "left_meta" }, { 311, "left_super" }, { 312, "right_super" },
		{ 313, "alt_gr" }, { 314, "compose" }, { 315, "help" }, { 316, "print_screen" },
		{ 317, "sys_req" }, { 318, "break" }, { 319, "menu" }, { 320, "power" }, { 321, "euro" },
		{ 322, "undo" },
	};
	for( const SKeyName& entry : cases )
	{
		EXPECT_EQ( entry.name, KeyToName( entry.key ) ) << "code " << entry.key;
		EXPECT_EQ( entry.key, NameToKey( entry.name ) ) << "name " << entry.name;
	}
}

TEST(KeyNamesTest, CodesWithoutANameAreUnknown)
{
	// Besides negative and huge codes, these probe the edges of named runs: 297 follows "f15" at
	// 296, 299 precedes "numlock" at 300, and 323 follows "undo" at 322.
	const int codes[] = { -1, 0, 7, 10, 37, 65, 90, 123, 126, 128, 159, 297, 299, 323, 100000 };
	for( int code : codes )
		EXPECT_EQ( "unknown key", KeyToName( code ) ) << "code " << code;
}

// Every name is unique, has no space and leads back to its code, and the
// table holds exactly 231 of them.
TEST(KeyNamesTest, TheTableIsAOneToOneMapWithoutSpaces)
{
	std::set< std::string > names;
	for( int code = 0; code < KEY_CODE_COUNT; ++code )
	{
		const std::string name = KeyToName( code );
		// The placeholder must be skipped: it contains a space, repeats for many codes and maps
		// back to 0.
		if( name == "unknown key" )
			continue;
		EXPECT_EQ( std::string::npos, name.find( ' ' ) ) << name;
		EXPECT_EQ( code, NameToKey( name ) ) << name;
		EXPECT_TRUE( names.insert( name ).second ) << name;
	}
	EXPECT_EQ( 231u, names.size() );
}

TEST(KeyNamesTest, NamesAreExactAndAFewCharactersStandForTheirKeys)
{
	// Key 0 means no match, which is unambiguous because code 0 has no name. Case and trailing
	// blanks count.
	const SKeyName cases[] = {
		{ 0, "TAB" }, { 0, "Escape" }, { 0, "A" }, { 0, "" }, { 0, "unknown key" }, { 0, "space " },
		{ 0, "%" }, { 9, "\t" }, { 32, " " }, { 96, "`" }, { 96, "backquote" }, { 32, "space" },
	};
	for( const SKeyName& entry : cases )
		EXPECT_EQ( entry.key, NameToKey( entry.name ) ) << "name '" << entry.name << "'";
}

} // namespace
} // namespace vorn
