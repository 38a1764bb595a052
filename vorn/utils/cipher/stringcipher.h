#ifndef VORN_UTILS_CIPHER_STRINGCIPHER_H
#define VORN_UTILS_CIPHER_STRINGCIPHER_H

#include <string>
#include <vector>

namespace vorn {

// Keyed scrambling of short texts into lower-case hexadecimal and back.
//
// This is obfuscation, not protection: the key table is derived from a key
// that ships with the program, and there is no integrity check. It keeps
// stored texts from being read or edited at a glance, nothing more. Callers
// keep their keys in settings so that files written earlier stay readable.
class CStringCipher
{
public:
	typedef std::vector<unsigned char> Bytes;

	static std::string Encrypt(const std::string& text, const std::string& key);
	// The text that was scrambled, or "" when the input is too short. A wrong
	// key or a damaged text gives other bytes, not an error.
	static std::string Decrypt(const std::string& hex, const std::string& key);

	// A permutation of the 256 byte values derived from the key.
	static std::vector<unsigned char> MakeKeyTable(const std::string& key);
	static std::string ScrambleToHex(Bytes data, const std::vector<unsigned char>& table);
	static std::string UnscrambleHex(const std::string& hex, const std::vector<unsigned char>& table);

	static std::string BytesToHex(const Bytes& bytes);
	static Bytes HexToBytes(const std::string& text);
};

}  // namespace vorn

#endif
