/*
 * Translates between key codes and names through one table indexed by code, which both directions
 * share. Code to name is a direct lookup after a range check; name to code is a linear search from
 * 0 up, with a few literal characters tried afterwards.
 */
#include "vorn/keynames.h"

#include <array>

namespace vorn {

namespace {

// Built once: a name for every code that has one, empty otherwise.
class CKeyNameTable
{
public:
	CKeyNameTable()
	{
		myNames[ 8 ] = "backspace";
		myNames[ 9 ] = "tab";
		myNames[ 12 ] = "clear";
		myNames[ 13 ] = "return";
		myNames[ 19 ] = "pause";
		myNames[ 27 ] = "escape";
		myNames[ 32 ] = "space";
		for( int code = 33; code <= 122; ++code )
		{
			// Upper-case letters and the percent sign have no key of their own.
			if( code == 37 || ( code >= 65 && code <= 90 ) )
				continue;
			myNames[ code ] = std::string( 1, static_cast< char >( code ) );
		}
		// Replaces the grave accent the loop above stored, which is why NameToKey has to accept
		// that character separately.
		myNames[ 96 ] = "backquote";
		myNames[ 127 ] = "delete";
		for( int code = 160; code <= 255; ++code )
			myNames[ code ] = "world_" + std::to_string( code - 160 );
		for( int code = 256; code <= 265; ++code )
			myNames[ code ] = "[" + std::to_string( code - 256 ) + "]";

		const char* const named[] = {
			"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals",
			"up", "down", "right", "left",
			"insert", "home", "end", "page_up", "page_down" };
		// Sixteen names take 266 to 281, right up to f1 at 282, so their order fixes the codes.
		int code = 266;
		for( const char* name : named )
			myNames[ code++ ] = name;

		for( code = 282; code <= 296; ++code )
			myNames[ code ] = "f" + std::to_string( code - 281 );

		const char* const modifiers[] = {
			"numlock", "caps_lock", "scroll_lock",
			"right_shift", "left_shift", "right_ctrl", "left_ctrl",
			"right_alt", "left_alt", "right_meta", "left_meta",
			"left_super", "right_super", "alt_gr", "compose",
			"help", "print_screen", "sys_req", "break",
			"menu", "power", "euro", "undo" };
		// The 23 names fill 300 to 322, the last valid index; one more would write past the array
		// unless KEY_CODE_COUNT grows.
		code = 300;
		for( const char* name : modifiers )
			myNames[ code++ ] = name;
	}

	const std::string& Name(int key) const { return myNames[ key ]; }

private:
	std::array< std::string, KEY_CODE_COUNT > myNames;
};

const CKeyNameTable& GetTable()
{
	static const CKeyNameTable table;
	return table;
}

} // end of anonymous namespace

std::string KeyToName(int key)
{
	// The range test comes first because Name indexes the array unchecked.
	if( key < 0 || key >= KEY_CODE_COUNT || GetTable().Name( key ).empty() )
		return "unknown key";
	return GetTable().Name( key );
}

int NameToKey(const std::string& name)
{
	if( name.empty() )
		return 0;

	const CKeyNameTable& table = GetTable();
	for( int code = 0; code < KEY_CODE_COUNT; ++code )
	{
		if( table.Name( code ) == name )
			return code;
	}

	if( name == "\t" )
		return 9;
	if( name == " " )
		return 32;
	if( name == "`" )
		return 96;
	return 0;
}

} // end of namespace vorn
