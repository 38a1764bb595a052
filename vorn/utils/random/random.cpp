#include "vorn/utils/random/random.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace vorn {

namespace {

const int32_t kModulus = 2147483647;
const int32_t kMultiplier = 16807;
const int32_t kSchrageQuotient = 127773;
// Kept exactly as it has always been, not 1 / 2147483647, so that recorded
// sequences replay to the same floats.
const double kScale = 4.656612875e-10;

double g_state = 1.0;

int32_t StateToInt(double state)
{
	// Seeds outside the 32-bit range would be undefined to convert; they are
	// folded into the generator's range instead.
	if (!(state >= -2147483648.0 && state < 2147483648.0))
	{
		return 0;
	}
	return static_cast<int32_t>(state);
}

struct CRandomStartupSeed
{
	CRandomStartupSeed()
	{
		const time_t now = time(nullptr);
		srand(static_cast<unsigned>(now));
		CRandomSeed(static_cast<double>(now));
	}
};

CRandomStartupSeed g_startupSeed;

// The first RandomInt seeds rand() from the clock, unless SeedRandomInt came
// first. It seeds rand() only: seeding the Lehmer state here too would throw
// away a seed set by a level start or a recording whenever the first
// RandomInt came after it, and the replay would no longer repeat.
bool g_randIntSeeded = false;

}  // namespace

void CRandomSeed(double seed)
{
	g_state = seed;
}

double CRandomLehmer()
{
	const int32_t s = StateToInt(g_state);
	const int32_t q = s / kSchrageQuotient;
	// 16807 * s - q * m equals Schrage's 16807 * (s mod q') - 2836 * q; the
	// wrap-around of the two products cancels, so it is done in unsigned
	// 32-bit arithmetic to keep it defined.
	const uint32_t product = static_cast<uint32_t>(kMultiplier) * static_cast<uint32_t>(s);
	const uint32_t wrapped = static_cast<uint32_t>(q) * static_cast<uint32_t>(kModulus);
	int32_t t = static_cast<int32_t>(product - wrapped);
	if (t <= 0)
	{
		t = static_cast<int32_t>(static_cast<int64_t>(t) + kModulus);
	}
	g_state = t;
	return t * kScale;
}

float RandomFloat(float min, float max)
{
	const float r = static_cast<float>(CRandomLehmer());
	return static_cast<float>(min + (max - min) * r);
}

int RandomIntRounded(int min, int max)
{
	const double r = CRandomLehmer();
	return min + static_cast<int>(r * (max - min) + 0.5);
}

void SeedRandomInt(unsigned int seed)
{
	srand(seed);
	g_randIntSeeded = true;
}

int RandomInt(int min, int max)
{
	if (!g_randIntSeeded)
	{
		SeedRandomInt(static_cast<unsigned>(time(nullptr)));
	}
	if (max <= min)
	{
		return min;
	}
	const int64_t range = static_cast<int64_t>(max) - min + 1;
	return static_cast<int>(min + rand() % range);
}

}  // namespace vorn
