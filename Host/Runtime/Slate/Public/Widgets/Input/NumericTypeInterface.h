// How the numeric entry widgets turn their values into text and typed text back into values. Parsing never depends
// on the locale; text that is not one number of the type's range (overflow, "nan", "inf", trailing characters) gives
// no value.
#pragma once

#include "CoreMinimal.h"

#include <cmath>
#include <type_traits>

template <typename NumericType> struct TDefaultNumericTypeInterface
{
	static_assert(std::is_arithmetic_v<NumericType>, "numeric entry needs an arithmetic type");

	FString ToString(const NumericType& Value) const { return LexToSanitizedString(Value); }

	TOptional<NumericType> FromString(const FString& InString, const NumericType& /*ExistingValue*/) const
	{
		const FString Trimmed = InString.TrimStartAndEnd();
		if constexpr (std::is_floating_point_v<NumericType>)
		{
			double Value = 0.0;
			if (!LexTryParseString(Value, *Trimmed) || !std::isfinite(Value) ||
				Value < double(TNumericLimits<NumericType>::Lowest()) || Value > double(TNumericLimits<NumericType>::Max()))
			{
				return TOptional<NumericType>();
			}
			return NumericType(Value);
		}
		else if constexpr (std::is_unsigned_v<NumericType>)
		{
			uint64 Value = 0;
			if (!LexTryParseString(Value, *Trimmed) || Value > uint64(TNumericLimits<NumericType>::Max()))
			{
				return TOptional<NumericType>();
			}
			return NumericType(Value);
		}
		else
		{
			int64 Value = 0;
			if (!LexTryParseString(Value, *Trimmed) || Value < int64(TNumericLimits<NumericType>::Lowest()) ||
				Value > int64(TNumericLimits<NumericType>::Max()))
			{
				return TOptional<NumericType>();
			}
			return NumericType(Value);
		}
	}
};

namespace TW
{
// The value inside the optional limits.
template <typename NumericType>
NumericType ClampNumeric(NumericType Value, const TOptional<NumericType>& Min, const TOptional<NumericType>& Max)
{
	if (Min.IsSet() && Value < Min.GetValue())
	{
		Value = Min.GetValue();
	}
	if (Max.IsSet() && Value > Max.GetValue())
	{
		Value = Max.GetValue();
	}
	return Value;
}
} // namespace TW
