#ifndef QUILLO_UTILS_MD5HEX_H
#define QUILLO_UTILS_MD5HEX_H

#include <string>

namespace quillo {

// The MD5 digest of the text as 32 lower-case hexadecimal characters: the
// only form in which a password is sent to the level-sharing service or
// remembered.
std::string MD5HexString( const std::string& text );

} // end of namespace quillo

#endif
