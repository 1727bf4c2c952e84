// FText: user-visible text. A localizable text carries its namespace, key and source string; the host has one
// culture, English ("en"), so the displayed string is always the source string. Numbers are formatted with the
// English rules: ',' groups thousands, '.' is the decimal point, and neither depends on the process locale.
//
// FText is an immutable value with shared, thread-safe storage; copies are cheap and IdenticalTo tells whether two
// texts share one storage. There is deliberately no operator==: use EqualTo.
#pragma once

#include "HAL/Platform.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Misc/EnumClassFlags.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"

#include <cfloat>
#include <memory>
#include <type_traits>

// How a number is rounded to the digits it is shown with.
enum class ERoundingMode : uint8
{
	// Halves go to the even neighbour (the default): 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
	HalfToEven,
	HalfFromZero,
	HalfToZero,
	FromZero,
	ToZero,
	ToNegativeInfinity,
	ToPositiveInfinity,
};

struct CORE_API FNumberFormattingOptions
{
	// Print '+' before non-negative numbers.
	bool AlwaysSign = false;
	// Group integral digits in threes with ','.
	bool UseGrouping = true;
	ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
	// Integral digits: leading zeros up to the minimum; above the maximum only the lowest digits are kept.
	int32 MinimumIntegralDigits = 1;
	int32 MaximumIntegralDigits = DBL_MAX_10_EXP + DBL_DIG + 1;
	// Fractional digits: zeros are added up to the minimum; the value is rounded to the maximum and trailing zeros
	// beyond the minimum are dropped. A maximum below the minimum counts as the minimum.
	int32 MinimumFractionalDigits = 0;
	int32 MaximumFractionalDigits = 3;

	FNumberFormattingOptions& SetAlwaysSign(bool bValue)
	{
		AlwaysSign = bValue;
		return *this;
	}
	FNumberFormattingOptions& SetUseGrouping(bool bValue)
	{
		UseGrouping = bValue;
		return *this;
	}
	FNumberFormattingOptions& SetRoundingMode(ERoundingMode Value)
	{
		RoundingMode = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMinimumIntegralDigits(int32 Value)
	{
		MinimumIntegralDigits = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMaximumIntegralDigits(int32 Value)
	{
		MaximumIntegralDigits = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 Value)
	{
		MinimumFractionalDigits = Value;
		return *this;
	}
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 Value)
	{
		MaximumFractionalDigits = Value;
		return *this;
	}

	static const FNumberFormattingOptions& DefaultWithGrouping();
	static const FNumberFormattingOptions& DefaultNoGrouping();
};

namespace ETextComparisonLevel
{
// Primary and Secondary ignore case; the others compare exactly.
enum Type
{
	Default,
	Primary,
	Secondary,
	Tertiary,
	Quaternary,
	Quinary,
};
} // namespace ETextComparisonLevel

enum class ETextIdenticalModeFlags : uint8
{
	None = 0,
	// Texts with equal namespace, key and source string count as identical.
	DeepCompare = 1 << 0,
	// Culture-invariant texts with equal strings count as identical.
	LexicalCompareInvariants = 1 << 1,
};

ENUM_CLASS_FLAGS(ETextIdenticalModeFlags)

class FText;
class FTextFormat;
class FFormatArgumentValue;

typedef TArray<FFormatArgumentValue> FFormatOrderedArguments;
// Argument names match ignoring case, as FString keys do.
typedef TMap<FString, FFormatArgumentValue> FFormatNamedArguments;

class CORE_API FText
{
public:
	// The empty text (shares the storage of GetEmpty).
	FText();

	static const FText& GetEmpty();

	// Numbers in the English culture; null Options means the culture's defaults (grouping on, up to 3 fractional
	// digits). AsPercent multiplies by 100 and appends '%'; its defaults show no fractional digits.
	static FText AsNumber(double Value, const FNumberFormattingOptions* const Options = nullptr);
	static FText AsNumber(float Value, const FNumberFormattingOptions* const Options = nullptr);
	// Any integer type (int8 ... uint64, long long, size_t).
	template <typename T>
	requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) static FText
		AsNumber(T Value, const FNumberFormattingOptions* const Options = nullptr)
	{
		if constexpr (std::is_signed_v<T>)
		{
			return AsInteger(Value < 0, Value < 0 ? 0 - uint64(Value) : uint64(Value), Options);
		}
		else
		{
			return AsInteger(false, uint64(Value), Options);
		}
	}
	static FText AsPercent(double Value, const FNumberFormattingOptions* const Options = nullptr);
	static FText AsPercent(float Value, const FNumberFormattingOptions* const Options = nullptr);

	// Non-localized text holding String (no namespace or key).
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name);
	// Non-localized text that is the same in every culture.
	static FText AsCultureInvariant(const FString& String);
	static FText AsCultureInvariant(FString&& String);
	static FText AsCultureInvariant(FText Text);

	// Fills the arguments of Fmt: "{0}" (ordered) or "{Name}" (named) is replaced by the argument, numbers
	// formatted as AsNumber with the defaults; "{0}|plural(one=hull,other=hulls)" picks a form by the English
	// plural rule of a numeric argument (one for exactly 1, other otherwise; zero, two, few and many are accepted
	// but never chosen) and the form may itself use arguments; a form value may be double-quoted. A backquote
	// escapes '{', '}' or a backquote. An argument that is missing is left in the result as written.
	static FText Format(FTextFormat Fmt, FFormatOrderedArguments InArguments);
	static FText Format(FTextFormat Fmt, FFormatNamedArguments InArguments);
	template <typename... ArgTypes> static FText Format(FTextFormat Fmt, ArgTypes&&... Args);
	template <typename... ArgTypes> static FText FormatOrdered(FTextFormat Fmt, ArgTypes&&... Args);
	// FormatNamed(Fmt, TEXT("Name1"), Value1, TEXT("Name2"), Value2, ...).
	template <typename... ArgTypes> static FText FormatNamed(FTextFormat Fmt, ArgTypes&&... Args);

	// The displayed string.
	const FString& ToString() const;
	// The source string (equal to ToString in the host's single culture).
	FString BuildSourceString() const;

	bool IsEmpty() const;
	bool IsEmptyOrWhitespace() const;
	bool IsCultureInvariant() const;
	// True when the text came from a namespace and key (LOCTEXT/NSLOCTEXT) rather than from a string.
	bool ShouldGatherForLocalization() const;

	bool EqualTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default) const;
	bool EqualToCaseIgnored(const FText& Other) const { return EqualTo(Other, ETextComparisonLevel::Secondary); }
	int32 CompareTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default) const;
	int32 CompareToCaseIgnored(const FText& Other) const { return CompareTo(Other, ETextComparisonLevel::Secondary); }
	bool IdenticalTo(const FText& Other, ETextIdenticalModeFlags CompareModeFlags = ETextIdenticalModeFlags::None) const;

private:
	friend class FTextInspector;
	friend class FInternationalization;
	struct FTextData;

	explicit FText(std::shared_ptr<const FTextData> InData) : Data(std::move(InData)) {}
	static FText MakeFromString(FString&& String, bool bCultureInvariant);
	static FText AsInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions* Options);

	std::shared_ptr<const FTextData> Data;
};

// The pattern of FText::Format. Built from the pattern text (implicitly) or from a plain string.
class CORE_API FTextFormat
{
public:
	FTextFormat() = default;
	FTextFormat(const FText& InText) : SourceText(InText) {}
	static FTextFormat FromString(const FString& InString) { return FTextFormat(FText::FromString(InString)); }

	const FText& GetSourceText() const { return SourceText; }

private:
	FText SourceText;
};

enum class EFormatArgumentType : uint8
{
	Int,
	UInt,
	Float,
	Double,
	Text,
};

// One argument of FText::Format: a signed or unsigned integer, a float, a double or a text.
class CORE_API FFormatArgumentValue
{
public:
	FFormatArgumentValue() : Type(EFormatArgumentType::Text) {}
	template <typename T>
	requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FFormatArgumentValue(T Value)
	{
		if constexpr (std::is_signed_v<T>)
		{
			Type = EFormatArgumentType::Int;
			IntValue = int64(Value);
		}
		else
		{
			Type = EFormatArgumentType::UInt;
			UIntValue = uint64(Value);
		}
	}
	FFormatArgumentValue(float Value) : Type(EFormatArgumentType::Float), FloatValue(Value) {}
	FFormatArgumentValue(double Value) : Type(EFormatArgumentType::Double), DoubleValue(Value) {}
	FFormatArgumentValue(const FText& Value) : Type(EFormatArgumentType::Text), TextValue(Value) {}
	FFormatArgumentValue(FText&& Value) : Type(EFormatArgumentType::Text), TextValue(std::move(Value)) {}

	EFormatArgumentType GetType() const { return Type; }
	int64 GetIntValue() const
	{
		check(Type == EFormatArgumentType::Int);
		return IntValue;
	}
	uint64 GetUIntValue() const
	{
		check(Type == EFormatArgumentType::UInt);
		return UIntValue;
	}
	float GetFloatValue() const
	{
		check(Type == EFormatArgumentType::Float);
		return FloatValue;
	}
	double GetDoubleValue() const
	{
		check(Type == EFormatArgumentType::Double);
		return DoubleValue;
	}
	const FText& GetTextValue() const
	{
		check(Type == EFormatArgumentType::Text);
		return TextValue;
	}

	// The argument as FText::Format writes it.
	FString ToFormattedString() const;

private:
	EFormatArgumentType Type;
	union
	{
		int64 IntValue = 0;
		uint64 UIntValue;
		float FloatValue;
		double DoubleValue;
	};
	FText TextValue;
};

template <typename... ArgTypes> FText FText::Format(FTextFormat Fmt, ArgTypes&&... Args)
{
	return FormatOrdered(std::move(Fmt), std::forward<ArgTypes>(Args)...);
}

template <typename... ArgTypes> FText FText::FormatOrdered(FTextFormat Fmt, ArgTypes&&... Args)
{
	FFormatOrderedArguments Arguments;
	Arguments.Reserve(sizeof...(Args));
	(Arguments.Add(FFormatArgumentValue(std::forward<ArgTypes>(Args))), ...);
	return Format(std::move(Fmt), std::move(Arguments));
}

namespace UE::Text::Private
{
inline void AddNamedArguments(FFormatNamedArguments&) {}

template <typename ValueType, typename... ArgTypes>
void AddNamedArguments(FFormatNamedArguments& OutArguments, const TCHAR* Name, ValueType&& Value, ArgTypes&&... Rest)
{
	OutArguments.Add(FString(Name), FFormatArgumentValue(std::forward<ValueType>(Value)));
	AddNamedArguments(OutArguments, std::forward<ArgTypes>(Rest)...);
}
} // namespace UE::Text::Private

template <typename... ArgTypes> FText FText::FormatNamed(FTextFormat Fmt, ArgTypes&&... Args)
{
	static_assert(sizeof...(Args) % 2 == 0, "FormatNamed takes name/value pairs");
	FFormatNamedArguments Arguments;
	UE::Text::Private::AddNamedArguments(Arguments, std::forward<ArgTypes>(Args)...);
	return Format(std::move(Fmt), std::move(Arguments));
}

// Read access to what a text is made of, for tools and tests.
class CORE_API FTextInspector
{
public:
	// Set only for localized texts.
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);
	// Never null.
	static const FString* GetSourceString(const FText& Text);
	static const FString& GetDisplayString(const FText& Text);
};

// Culture-invariant text from a literal.
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(TEXT(InTextLiteral))

#include "Internationalization/Internationalization.h"
