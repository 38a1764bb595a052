#ifndef VORN_UTILS_RANDOM_RANDOM_H
#define VORN_UTILS_RANDOM_RANDOM_H

namespace vorn {

// The engine's repeatable generator: the minimal-standard Lehmer generator
// (multiplier 16807, modulus 2^31 - 1) with one global state. Everything that
// must replay identically from recorded input draws from it.
void CRandomSeed(double seed);
double CRandomLehmer();

// min + (max - min) * r with a fresh Lehmer value r; can return max.
float RandomFloat(float min, float max);

// min + round(r * (max - min)); the end values come up half as often.
int RandomIntRounded(int min, int max);

// min + rand() % (max - min + 1), for choices that need not repeat. The first
// call seeds rand() from the clock unless SeedRandomInt came before it.
int RandomInt(int min, int max);

// Seeds rand(), which RandomInt draws from, for a run that must repeat (a
// test's pictures); RandomInt then keeps this seed.
void SeedRandomInt(unsigned int seed);

}  // namespace vorn

#endif
