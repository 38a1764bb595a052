/*
 * Hashes the text's bytes with MD5 in a single pass and spells the digest out in hexadecimal.
 */
#include "quillo_full/utils/md5hex.h"

#include <md5.h>

namespace quillo {

std::string MD5HexString( const std::string& text )
{
	MD5_CTX context;
	MD5Init( &context );
	MD5Update( &context, reinterpret_cast< const unsigned char* >( text.data() ), text.size() );
	unsigned char digest[ MD5_DIGEST_LENGTH ];
	MD5Final( digest, &context );

	static const char* const digits = "0123456789abcdef";
	std::string hex;
	hex.reserve( 2 * MD5_DIGEST_LENGTH );
	for( unsigned char byte : digest )
	{
		// High half first: the byte 0x3f gives '3', then 'f'.
		hex += digits[ byte >> 4 ];
		hex += digits[ byte & 15 ];
	}
	return hex;
}

} // end of namespace quillo
