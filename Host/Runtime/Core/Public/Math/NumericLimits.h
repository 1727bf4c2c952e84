// TNumericLimits<T>: Min() is the smallest positive value for floating-point types and the most negative for
// integers; Lowest() is the most negative finite value for both; Max() the largest.
#pragma once

#include "CoreTypes.h"

#include <limits>

template <typename T> struct TNumericLimits
{
	static constexpr T Min() { return std::numeric_limits<T>::min(); }
	static constexpr T Max() { return std::numeric_limits<T>::max(); }
	static constexpr T Lowest() { return std::numeric_limits<T>::lowest(); }
};

template <typename T> struct TNumericLimits<const T> : public TNumericLimits<T>
{
};
