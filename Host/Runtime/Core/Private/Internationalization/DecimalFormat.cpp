#include "Internationalization/DecimalFormat.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>

namespace UE::Text::Private
{
namespace
{
// Rounding works on magnitudes, so the two directed modes swap for negative numbers.
ERoundingMode ForMagnitude(ERoundingMode Mode, bool bNegative)
{
	switch (Mode)
	{
		case ERoundingMode::ToNegativeInfinity:
			return bNegative ? ERoundingMode::FromZero : ERoundingMode::ToZero;
		case ERoundingMode::ToPositiveInfinity:
			return bNegative ? ERoundingMode::ToZero : ERoundingMode::FromZero;
		default:
			return Mode;
	}
}

// Whether rounding the digits kept so far away from zero is right, given the first dropped digit, whether any
// later dropped digit is non-zero, and whether the last kept digit is odd.
bool ShouldRoundUp(ERoundingMode Mode, TCHAR FirstDropped, bool bRestNonZero, bool bLastKeptOdd)
{
	switch (Mode)
	{
		case ERoundingMode::HalfToEven:
			return FirstDropped > '5' || (FirstDropped == '5' && (bRestNonZero || bLastKeptOdd));
		case ERoundingMode::HalfFromZero:
			return FirstDropped >= '5';
		case ERoundingMode::HalfToZero:
			return FirstDropped > '5' || (FirstDropped == '5' && bRestNonZero);
		case ERoundingMode::FromZero:
			return FirstDropped > '0' || bRestNonZero;
		default:
			return false;
	}
}

// Adds one unit in the last place of a string of decimal digits; a carry out of the top adds a digit.
void IncrementDigits(FString& Digits)
{
	for (int32 Index = Digits.Len() - 1; Index >= 0; --Index)
	{
		if (Digits[Index] != '9')
		{
			++Digits[Index];
			return;
		}
		Digits[Index] = '0';
	}
	Digits.InsertAt(0, '1');
}

FString DigitsOf(uint64 WholeNumber)
{
	char Buffer[32];
	const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), WholeNumber);
	return FString(static_cast<int32>(Result.ptr - Buffer), Buffer);
}

// Sign, integral digits (limited, padded and grouped) and the fractional digits after '.'.
FString Assemble(bool bNegative, FString Integral, const FString& Fraction, const FNumberFormattingOptions& Options)
{
	const int32 MaxIntegral = std::max(Options.MaximumIntegralDigits, 1);
	if (Integral.Len() > MaxIntegral)
	{
		Integral = Integral.Right(MaxIntegral);
	}
	if (Integral.Len() < Options.MinimumIntegralDigits)
	{
		Integral = FString::ChrN(Options.MinimumIntegralDigits - Integral.Len(), '0') + Integral;
	}
	FString Result;
	if (bNegative)
	{
		Result += '-';
	}
	else if (Options.AlwaysSign)
	{
		Result += '+';
	}
	for (int32 Index = 0; Index < Integral.Len(); ++Index)
	{
		const int32 Remaining = Integral.Len() - Index;
		if (Options.UseGrouping && Index > 0 && Remaining % 3 == 0)
		{
			Result += ',';
		}
		Result += Integral[Index];
	}
	if (!Fraction.IsEmpty())
	{
		Result += '.';
		Result += Fraction;
	}
	return Result;
}
} // namespace

FString FormatInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions& Options)
{
	const FString Fraction = FString::ChrN(std::max(Options.MinimumFractionalDigits, 0), '0');
	return Assemble(bNegative && Magnitude != 0, DigitsOf(Magnitude), Fraction, Options);
}

FString FormatDouble(double Value, const FNumberFormattingOptions& Options)
{
	if (std::isnan(Value))
	{
		return FString("NaN");
	}
	const bool bNegative = std::signbit(Value);
	if (std::isinf(Value))
	{
		return FString(bNegative ? "-\u221E" : (Options.AlwaysSign ? "+\u221E" : "\u221E"));
	}
	const int32 MinFraction = std::max(Options.MinimumFractionalDigits, 0);
	const int32 MaxFraction = std::max(Options.MaximumFractionalDigits, MinFraction);
	const ERoundingMode Mode = ForMagnitude(Options.RoundingMode, bNegative);

	// Rounds the exact decimal expansion of the double (every finite double has one of at most 1074 fractional
	// digits), so 0.05 rounds as the number slightly above 0.05 that it is, and exact ties follow the mode.
	constexpr int32 ExactDigits = 1080;
	static thread_local char Buffer[DBL_MAX_10_EXP + ExactDigits + 8];
	const std::to_chars_result Printed =
		std::to_chars(Buffer, Buffer + sizeof(Buffer), std::fabs(Value), std::chars_format::fixed, ExactDigits);
	const FString Exact(static_cast<int32>(Printed.ptr - Buffer), Buffer);
	int32 Dot = INDEX_NONE;
	Exact.FindChar('.', Dot);
	const int32 Kept = std::min(MaxFraction, ExactDigits);
	FString Digits = Exact.Left(Dot) + Exact.Mid(Dot + 1, Kept);
	const int32 FirstDropped = Dot + 1 + Kept;
	bool bRestNonZero = false;
	for (int32 Index = FirstDropped + 1; Index < Exact.Len() && !bRestNonZero; ++Index)
	{
		bRestNonZero = Exact[Index] != '0';
	}
	const TCHAR Dropped = FirstDropped < Exact.Len() ? Exact[FirstDropped] : '0';
	if (ShouldRoundUp(Mode, Dropped, bRestNonZero, (Digits[Digits.Len() - 1] - '0') % 2 != 0))
	{
		IncrementDigits(Digits);
	}
	FString Integral = Digits.LeftChop(Kept);
	FString FractionDigits = Digits.Right(Kept) + FString::ChrN(MaxFraction - Kept, '0');
	int32 Shown = FractionDigits.Len();
	while (Shown > MinFraction && FractionDigits[Shown - 1] == '0')
	{
		--Shown;
	}
	FractionDigits.LeftInline(Shown);

	// A value that rounds to zero is shown without a minus sign.
	bool bAllZero = true;
	for (const TCHAR Char : Digits)
	{
		bAllZero = bAllZero && Char == '0';
	}
	return Assemble(bNegative && !bAllZero, std::move(Integral), FractionDigits, Options);
}

const FNumberFormattingOptions& GetPercentDefaults()
{
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetMaximumFractionalDigits(0);
	return Options;
}
} // namespace UE::Text::Private
