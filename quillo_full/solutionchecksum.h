#ifndef QUILLO_SOLUTIONCHECKSUM_H
#define QUILLO_SOLUTIONCHECKSUM_H

#include <string>

namespace quillo {

// The checksum a saved solution carries over its level, statistics and
// actions. It tells an edited or damaged file from an untouched one; it is
// no protection, since the key ships with the program and anyone can make a
// file that passes. Nothing may trust a solution for identity.
//
// The checksum text is the scrambled form of
//   salt "\n" data "\n" game version "\n" hash
// where the salt is 16 to 32 random letters and digits and the hash the
// 24-character checksum string of everything before it. Two checksums of the
// same data differ; both give the data back.

// The key solution checksums are scrambled with; fixed for good, or saved
// solutions stop passing.
const std::string& GetSolutionChecksumKey();

std::string CreateChecksum(const std::string& data);
// The data inside a checksum; empty when it cannot be unscrambled, holds
// fewer than four lines or its hash does not match.
std::string ExtractChecksumData(const std::string& checksum);

// When the text has at least n characters, cuts them off its front and
// answers them; otherwise answers "" and leaves the text.
std::string TakeFront(std::string& text, size_t n);

} // end of namespace quillo

#endif
