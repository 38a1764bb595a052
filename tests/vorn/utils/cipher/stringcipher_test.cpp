#include "vorn/utils/cipher/stringcipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace vorn {
namespace {

const char kKey[] = "a key of twenty-two ch";

TEST(StringCipherTest, RoundTripsWithTheSameKey)
{
	std::string highBytes;
	for (int c = 128; c < 256; ++c)
	{
		highBytes.push_back(static_cast<char>(c));
	}
	const std::string texts[] = {
		"",
		"hello",
		"player@example.com",
		std::string("nul\0inside", 10),
		highBytes,
		std::string(300, 'x'),
	};
	for (const std::string& text : texts)
	{
		const std::string hex = CStringCipher::Encrypt(text, kKey);
		EXPECT_EQ(4 * (text.size() + 2), hex.size());
		EXPECT_EQ(std::string::npos, hex.find_first_not_of("0123456789abcdef")) << hex;
		EXPECT_EQ(text, CStringCipher::Decrypt(hex, kKey));
	}
}

TEST(StringCipherTest, SaltMakesEveryScrambledFormDifferent)
{
	const std::string first = CStringCipher::Encrypt("secret", kKey);
	std::string second = first;
	// The salt and masks are random; a handful of draws avoids a chance match.
	for (int i = 0; i < 5 && second == first; ++i)
	{
		second = CStringCipher::Encrypt("secret", kKey);
	}
	EXPECT_NE(first, second);
	EXPECT_EQ("secret", CStringCipher::Decrypt(first, kKey));
	EXPECT_EQ("secret", CStringCipher::Decrypt(second, kKey));
}

TEST(StringCipherTest, AnotherKeyGivesOtherBytesOfTheSameLength)
{
	const std::string hex = CStringCipher::Encrypt("a secret text", kKey);
	const std::string wrong = CStringCipher::Decrypt(hex, "another key");
	EXPECT_EQ(13u, wrong.size());
	EXPECT_NE("a secret text", wrong);
}

TEST(StringCipherTest, KeyTableIsAPermutationThatDependsOnTheKey)
{
	for (const std::string key : {"a", "key", kKey, "\xff\x80\x01"})
	{
		std::vector<unsigned char> table = CStringCipher::MakeKeyTable(key);
		ASSERT_EQ(256u, table.size());
		std::vector<unsigned char> sorted = table;
		std::sort(sorted.begin(), sorted.end());
		for (int i = 0; i < 256; ++i)
		{
			ASSERT_EQ(i, sorted[i]) << key;
		}
	}
	EXPECT_NE(CStringCipher::MakeKeyTable("a"), CStringCipher::MakeKeyTable("b"));

	// Key "\0": j = i + T[i], with T[i] as earlier exchanges left it, so the
	// 1 exchanged into T[i] at each step walks to the end: a rotation by one.
	const std::vector<unsigned char> zero = CStringCipher::MakeKeyTable(std::string(1, '\0'));
	for (int i = 0; i < 256; ++i)
	{
		ASSERT_EQ((i + 1) % 256, zero[i]) << i;
	}

	// Reference values of the key schedule for the key "Key", computed apart.
	const std::vector<unsigned char> key = CStringCipher::MakeKeyTable("Key");
	const std::vector<unsigned char> expected = {229, 200, 26, 144, 251, 33, 72, 196};
	EXPECT_EQ(expected, std::vector<unsigned char>(key.begin(), key.begin() + 8));
}

TEST(StringCipherTest, EmptyKeyIsTheIdentityTable)
{
	std::vector<unsigned char> identity(256);
	std::iota(identity.begin(), identity.end(), 0);
	EXPECT_EQ(identity, CStringCipher::MakeKeyTable(""));
	EXPECT_EQ("text", CStringCipher::Decrypt(CStringCipher::Encrypt("text", ""), ""));
}

TEST(StringCipherTest, UnscrambleFollowsTheAccumulator)
{
	std::vector<unsigned char> identity(256);
	std::iota(identity.begin(), identity.end(), 0);
	// With the identity table every byte is masked by the low byte of the
	// running sum of the bytes before it: salt pairs (1, 2) and (0, 0), then
	// the pair (0, 'A').
	std::vector<unsigned char> out;
	unsigned acc = 0;
	const unsigned char plain[][2] = {{1, 2}, {0, 0}, {0, 'A'}};
	for (const auto& pair : plain)
	{
		out.push_back(static_cast<unsigned char>(pair[0] ^ (acc & 0xFF)));
		acc += pair[0];
		out.push_back(static_cast<unsigned char>(pair[1] ^ (acc & 0xFF)));
		acc += pair[1];
	}
	const std::string hex = CStringCipher::BytesToHex(out);
	EXPECT_EQ("010303030342", hex);
	EXPECT_EQ("A", CStringCipher::UnscrambleHex(hex, identity));
	// A trailing odd byte is ignored.
	EXPECT_EQ("A", CStringCipher::UnscrambleHex(hex + "7f", identity));
}

TEST(StringCipherTest, ShortOrDamagedInputIsSafe)
{
	const struct
	{
		const char* hex;
		const char* expected;
	} cases[] = {
		{"", ""},
		{"a", ""},
		{"ab", ""},          // one byte: no pair
		{"abcd", ""},        // one pair: salt only
		{"0000000000", ""},  // two salt pairs and a lone byte
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.expected, CStringCipher::Decrypt(c.hex, kKey)) << c.hex;
	}
	// Not hexadecimal at all: no crash, salt-plus-one bytes decode to one byte.
	EXPECT_EQ(1u, CStringCipher::Decrypt("zzzzzzzzzzzz", kKey).size());
}

TEST(StringCipherTest, HexConversions)
{
	EXPECT_EQ("000aff", CStringCipher::BytesToHex({0, 10, 255}));
	const struct
	{
		const char* text;
		std::vector<unsigned char> bytes;
	} cases[] = {
		{"", {}},
		{"f", {}},
		{"000aff", {0, 10, 255}},
		{"FFa", {255, 10}},
		{"1z", {1}},
		{"z1", {0}},
		{"-1", {0}},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.bytes, CStringCipher::HexToBytes(c.text)) << c.text;
	}
}

}  // namespace
}  // namespace vorn
