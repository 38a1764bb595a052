/*
 * Packs one line of data into a scrambled text that carries its own hash, and gets the data back
 * out. CreateChecksum and ExtractChecksumData mirror each other: line order, hash length and key
 * must change in both or in neither. TakeFront stands apart and works on plain text.
 */
#include "quillo_full/solutionchecksum.h"

#include <vector>

#include "quillo_full/gameversion.h"
#include "quillo_full/texthelpers.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

namespace {

const int HASH_LENGTH = 24;
const int MIN_SALT = 16;
const int MAX_SALT = 32;

// 44 bytes: letters, digits, blanks, punctuation and one two-byte character.
const char SOLUTION_CHECKSUM_KEY[] = "Quill, ink & 7 stars: draw them all! \xc2\xa7 okay";
static_assert( sizeof( SOLUTION_CHECKSUM_KEY ) - 1 == 44, "the solution key has 44 bytes" );

} // end of anonymous namespace

const std::string& GetSolutionChecksumKey()
{
	static const std::string key( SOLUTION_CHECKSUM_KEY );
	return key;
}

std::string CreateChecksum(const std::string& data)
{
	std::string body = RandomString( vorn::RandomInt( MIN_SALT, MAX_SALT ) );
	body += '\n';
	body += data;
	body += '\n';
	body += GAME_VERSION;
	body += '\n';
	// The hash is worked out before it is appended, so it covers the three lines above with their
	// closing newlines.
	body += vorn::CFileSystemUtils::ChecksumString( body, HASH_LENGTH );
	return vorn::CStringCipher::Encrypt( body, GetSolutionChecksumKey() );
}

std::string ExtractChecksumData(const std::string& checksum)
{
	const std::string body = vorn::CStringCipher::Decrypt( checksum, GetSolutionChecksumKey() );
	const std::vector< std::string > pieces = vorn::Split( "\n", body );
	if( pieces.size() < 4 )
		return std::string();
	// The data must be a single line: with "a\nb" the version would be the fourth piece and be
	// compared with the hash, giving "".
	const std::string hashed = pieces[ 0 ] + "\n" + pieces[ 1 ] + "\n" + pieces[ 2 ] + "\n";
	if( vorn::CFileSystemUtils::ChecksumString( hashed, HASH_LENGTH ) != pieces[ 3 ] )
		return std::string();
	return pieces[ 1 ];
}

std::string TakeFront(std::string& text, size_t n)
{
	if( text.size() < n )
		return std::string();
	std::string front = text.substr( 0, n );
	text.erase( 0, n );
	return front;
}

} // end of namespace quillo
