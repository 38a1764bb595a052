/*
 * Turns text into hexadecimal and back with a 256-entry table shuffled by the key. Encrypting puts
 * two random bytes in front, then emits a masked random byte and a masked data byte for each input
 * byte, so n characters become 4n + 8 digits. Decrypting walks those pairs with an identical table
 * and running sum, which is why both loops must update the sum in the same order.
 */
#include "vorn/utils/cipher/stringcipher.h"

#include <cstdint>
#include <utility>

#include "vorn/utils/random/random.h"
#include "vorn/utils/string/stringutils.h"

namespace vorn {

namespace {

const size_t kTableSize = 256;

unsigned char RandomByte()
{
	return static_cast<unsigned char>(RandomInt(0, 255));
}

}  // namespace

std::string CStringCipher::Encrypt(const std::string& text, const std::string& key)
{
	return ScrambleToHex(Bytes(text.begin(), text.end()), MakeKeyTable(key));
}

std::string CStringCipher::Decrypt(const std::string& hex, const std::string& key)
{
	return UnscrambleHex(hex, MakeKeyTable(key));
}

std::vector<unsigned char> CStringCipher::MakeKeyTable(const std::string& key)
{
	std::vector<unsigned char> table(kTableSize);
	for (size_t i = 0; i < kTableSize; ++i)
	{
		table[i] = static_cast<unsigned char>(i);
	}

	// An empty key has no bytes to mix with; it leaves the identity table
	// rather than dividing by its length.
	if (key.empty())
	{
		return table;
	}

	for (size_t i = 0; i < kTableSize; ++i)
	{
		const unsigned k = static_cast<unsigned char>(key[i % key.size()]);
		// Each step uses table[i] as earlier exchanges left it.
		const size_t j = ((k ^ i) + (k ^ table[i])) % kTableSize;
		// With a first key byte of 65, step 0 gives (65 ^ 0) + (65 ^ 0) = 130 and exchanges
		// entries 0 and 130. Exchanging entries keeps the table a permutation.
		std::swap(table[i], table[j]);
	}
	return table;
}

std::string CStringCipher::ScrambleToHex(Bytes data, const std::vector<unsigned char>& table)
{
	const unsigned char salt1 = RandomByte();
	data.insert(data.begin(), salt1);
	const unsigned char salt2 = RandomByte();
	data.insert(data.begin(), salt2);

	Bytes out;
	out.reserve(data.size() * 2);
	uint32_t acc = 0;
	for (unsigned char x : data)
	{
		const unsigned char r = RandomByte();
		// r is masked before it joins the sum, so the decoder can recover r first and then find
		// the entry that masks x. The sum wraps at 2^32, a multiple of 256, so the index is
		// unaffected.
		out.push_back(static_cast<unsigned char>(r ^ table[acc % kTableSize]));
		acc += r;
		out.push_back(static_cast<unsigned char>(x ^ table[acc % kTableSize]));
		acc += x;
	}
	return BytesToHex(out);
}

std::string CStringCipher::UnscrambleHex(const std::string& hex, const std::vector<unsigned char>& table)
{
	const Bytes y = HexToBytes(hex);
	// A shorter table could be indexed past its end.
	if (y.size() < 2 || table.size() < kTableSize)
	{
		return std::string();
	}

	std::string kept;
	uint32_t acc = 0;
	// A trailing byte without a partner is ignored.
	for (size_t k = 0; k + 1 < y.size(); k += 2)
	{
		const unsigned char r = static_cast<unsigned char>(y[k] ^ table[acc % kTableSize]);
		acc += r;
		const unsigned char x = static_cast<unsigned char>(y[k + 1] ^ table[acc % kTableSize]);
		kept.push_back(static_cast<char>(x));
		acc += x;
	}

	// The first two kept bytes are the salt.
	if (kept.size() <= 2)
	{
		// An empty text that was scrambled also ends here, with only its salt kept.
		return std::string();
	}
	return kept.substr(2);
}

std::string CStringCipher::BytesToHex(const Bytes& bytes)
{
	static const char kDigits[] = "0123456789abcdef";
	std::string hex;
	hex.reserve(bytes.size() * 2);
	for (unsigned char b : bytes)
	{
		hex.push_back(kDigits[b >> 4]);
		hex.push_back(kDigits[b & 0x0F]);
	}
	return hex;
}

CStringCipher::Bytes CStringCipher::HexToBytes(const std::string& text)
{
	Bytes bytes;
	if (text.size() < 2)
	{
		return bytes;
	}

	bytes.reserve((text.size() + 1) / 2);
	for (size_t i = 0; i < text.size(); i += 2)
	{
		// Reads the leading hexadecimal digits of the piece: "1z" is 1, and a
		// piece that starts with anything else is 0.
		unsigned value = 0;
		// An odd last digit stands alone: "abc" gives 0xab and 0x0c.
		for (size_t k = i; k < i + 2 && k < text.size(); ++k)
		{
			const int digit = HexDigitValue(text[k]);
			if (digit < 0)
			{
				break;
			}
			value = value * 16 + static_cast<unsigned>(digit);
		}
		bytes.push_back(static_cast<unsigned char>(value));
	}
	return bytes;
}

}  // namespace vorn
