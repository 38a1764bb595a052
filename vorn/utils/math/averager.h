/*
 * Averages samples from a running sum and count, so no sample is stored; the derived class widens
 * its minimum and maximum before handing each sample to the base Add.
 */
#ifndef VORN_UTILS_MATH_AVERAGER_H
#define VORN_UTILS_MATH_AVERAGER_H

#include <cstdint>
#include <limits>
#include <type_traits>

namespace vorn {
namespace math {

// A running average of samples.
template <typename T>
class CAverager
{
public:
	using count_type = typename std::conditional<std::is_integral<T>::value, int, uint32_t>::type;

	CAverager() : sum(0), count(0) {}
	virtual ~CAverager() {}

	virtual void Reset()
	{
		sum = 0;
		count = 0;
	}

	virtual T Add(T sample)
	{
		sum += sample;
		++count;
		return GetAverage();
	}

	T GetAverage() const
	{
		if (count == 0)
		{
			return 0;
		}
		// For integral T the division truncates: samples 3 and 4 give 7 / 2 = 3.
		return static_cast<T>(sum / static_cast<T>(count));
	}

	T sum;
	count_type count;
};

// A running average that also keeps the smallest and largest sample.
template <typename T>
class CStatisticsHelper : public CAverager<T>
{
public:
	CStatisticsHelper() { ResetExtremes(); }

	void Reset() override
	{
		CAverager<T>::Reset();
		ResetExtremes();
	}

	T Add(T sample) override
	{
		if (sample < minimum)
		{
			minimum = sample;
		}
		if (sample > maximum)
		{
			maximum = sample;
		}
		return CAverager<T>::Add(sample);
	}

	T minimum;
	T maximum;

private:
	void ResetExtremes()
	{
		// Starting from the opposite ends of the range makes the first sample become both
		// extremes; until then minimum is greater than maximum.
		minimum = std::numeric_limits<T>::max();
		maximum = std::numeric_limits<T>::lowest();
	}
};

}  // namespace math
}  // namespace vorn

#endif
