/*
 * Implements FText as a shared pointer to constant data, so copies of a text share one payload and
 * a change means building a new one. The factories turn strings, names and numbers into a display
 * string, numbers by way of the decimal formatter, and wrap it in that payload. Comparison,
 * inspection and format arguments then read the payload. Only the localization entry point at the
 * end fills in a namespace and key.
 */
#include "Internationalization/Text.h"

#include "Internationalization/DecimalFormat.h"
#include "Internationalization/Internationalization.h"

#include <cmath>

struct FText::FTextData
{
	FString Display;
	// Set for localized texts only.
	FString Namespace;
	FString Key;
	bool bLocalized = false;
	bool bCultureInvariant = false;
};

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	static const FNumberFormattingOptions Options;
	return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
	return Options;
}

// Shares the one empty payload, so default texts need no allocation and are identical to each
// other.
FText::FText() : Data(GetEmpty().Data) {}

const FText& FText::GetEmpty()
{
	// Built from a payload, not with the default constructor, which calls GetEmpty itself and
	// would re-enter this initialization.
	static const FText Empty(std::make_shared<const FTextData>());
	return Empty;
}

FText FText::MakeFromString(FString&& String, bool bCultureInvariant)
{
	FTextData NewData;
	NewData.Display = std::move(String);
	NewData.bCultureInvariant = bCultureInvariant;
	return FText(std::make_shared<const FTextData>(std::move(NewData)));
}

FText FText::AsNumber(double Value, const FNumberFormattingOptions* const Options)
{
	return FromString(
		UE::Text::Private::FormatDouble(Value, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()));
}
FText FText::AsNumber(float Value, const FNumberFormattingOptions* const Options)
{
	return AsNumber(double(Value), Options);
}
FText FText::AsInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions* Options)
{
	return FromString(UE::Text::Private::FormatInteger(bNegative, Magnitude,
													   Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()));
}

FText FText::AsPercent(double Value, const FNumberFormattingOptions* const Options)
{
	// Scales before formatting, so the options' digit limits apply to the percentage: 0.25 becomes
	// 25 and then "25%". NaN and infinity get the sign appended too.
	FString Number = UE::Text::Private::FormatDouble(Value * 100.0, Options ? *Options : UE::Text::Private::GetPercentDefaults());
	Number += '%';
	return FromString(std::move(Number));
}
FText FText::AsPercent(float Value, const FNumberFormattingOptions* const Options)
{
	return AsPercent(double(Value), Options);
}

FText FText::FromString(const FString& String)
{
	return MakeFromString(FString(String), false);
}
FText FText::FromString(FString&& String)
{
	return MakeFromString(std::move(String), false);
}
FText FText::FromName(const FName& Name)
{
	return MakeFromString(Name.ToString(), false);
}
FText FText::AsCultureInvariant(const FString& String)
{
	return MakeFromString(FString(String), true);
}
FText FText::AsCultureInvariant(FString&& String)
{
	return MakeFromString(std::move(String), true);
}
FText FText::AsCultureInvariant(FText Text)
{
	// Copies the payload because other texts may share it. The namespace, key and localized flag
	// carry over.
	FTextData NewData = *Text.Data;
	NewData.bCultureInvariant = true;
	return FText(std::make_shared<const FTextData>(std::move(NewData)));
}

const FString& FText::ToString() const
{
	return Data->Display;
}

FString FText::BuildSourceString() const
{
	return Data->Display;
}

bool FText::IsEmpty() const
{
	return Data->Display.IsEmpty();
}

bool FText::IsEmptyOrWhitespace() const
{
	for (const TCHAR Char : Data->Display)
	{
		if (!FChar::IsWhitespace(Char))
		{
			return false;
		}
	}
	// Also reached for an empty string, which therefore counts as whitespace.
	return true;
}

bool FText::IsCultureInvariant() const
{
	return Data->bCultureInvariant;
}

bool FText::ShouldGatherForLocalization() const
{
	return Data->bLocalized;
}

bool FText::EqualTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel) const
{
	return CompareTo(Other, ComparisonLevel) == 0;
}

int32 FText::CompareTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel) const
{
	// Only the two lowest levels ignore case; every other level compares case-sensitively.
	const bool bIgnoreCase =
		ComparisonLevel == ETextComparisonLevel::Primary || ComparisonLevel == ETextComparisonLevel::Secondary;
	return Data->Display.Compare(Other.Data->Display, bIgnoreCase ? ESearchCase::IgnoreCase : ESearchCase::CaseSensitive);
}

bool FText::IdenticalTo(const FText& Other, ETextIdenticalModeFlags CompareModeFlags) const
{
	// A shared payload is identical whatever the flags. Without flags it is the only way to be
	// identical, so two texts built separately from "A" are not.
	if (Data == Other.Data)
	{
		return true;
	}
	const FTextData& Mine = *Data;
	const FTextData& Theirs = *Other.Data;
	// Needs both texts localized; if either is not, the invariant comparison below can still
	// apply.
	if (EnumHasAnyFlags(CompareModeFlags, ETextIdenticalModeFlags::DeepCompare) && Mine.bLocalized && Theirs.bLocalized)
	{
		return Mine.Namespace.Equals(Theirs.Namespace) && Mine.Key.Equals(Theirs.Key) && Mine.Display.Equals(Theirs.Display);
	}
	if (EnumHasAnyFlags(CompareModeFlags, ETextIdenticalModeFlags::LexicalCompareInvariants) && Mine.bCultureInvariant &&
		Theirs.bCultureInvariant)
	{
		return Mine.Display.Equals(Theirs.Display);
	}
	return false;
}

FString FFormatArgumentValue::ToFormattedString() const
{
	switch (Type)
	{
		case EFormatArgumentType::Int:
			// ToString refers into the temporary text, so returning by value copies the string
			// before that text is destroyed.
			return FText::AsNumber(IntValue).ToString();
		case EFormatArgumentType::UInt:
			return FText::AsNumber(UIntValue).ToString();
		case EFormatArgumentType::Float:
			return FText::AsNumber(FloatValue).ToString();
		case EFormatArgumentType::Double:
			return FText::AsNumber(DoubleValue).ToString();
		default:
			return TextValue.ToString();
	}
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	// An unset result marks a text that is not localized, as distinct from a localized one with an
	// empty namespace.
	return Text.Data->bLocalized ? TOptional<FString>(Text.Data->Namespace) : TOptional<FString>();
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	return Text.Data->bLocalized ? TOptional<FString>(Text.Data->Key) : TOptional<FString>();
}

const FString* FTextInspector::GetSourceString(const FText& Text)
{
	// Points into the payload, so it is valid only while some text still holds that payload.
	return &Text.Data->Display;
}

const FString& FTextInspector::GetDisplayString(const FText& Text)
{
	return Text.Data->Display;
}

FText FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral,
																					 const TCHAR* InNamespace, const TCHAR* InKey)
{
	FText::FTextData NewData;
	NewData.Display = InTextLiteral;
	NewData.Namespace = InNamespace;
	NewData.Key = InKey;
	// Makes the inspector report the namespace and key, and lets IdenticalTo compare them.
	NewData.bLocalized = true;
	return FText(std::make_shared<const FText::FTextData>(std::move(NewData)));
}
