#include "Internationalization/Text.h"
#include "String/StringTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#define LOCTEXT_NAMESPACE "TarnwickEditor"

TEST(FText, AsNumberUsesEnglishGroupingAndDefaults)
{
	struct FCase
	{
		FText Actual;
		const char* Expected;
	};
	const FCase Cases[] = {
		{FText::AsNumber(0), "0"},
		{FText::AsNumber(999), "999"},
		{FText::AsNumber(1234), "1,234"},
		{FText::AsNumber(99999), "99,999"},
		{FText::AsNumber(9999999), "9,999,999"},
		{FText::AsNumber(-1234567), "-1,234,567"},
		{FText::AsNumber(INT32_MIN), "-2,147,483,648"},
		{FText::AsNumber(-5ll), "-5"},
		{FText::AsNumber(size_t(4096)), "4,096"},
		{FText::AsNumber(int8(-128)), "-128"},
		{FText::AsNumber(uint64(18446744073709551615ull)), "18,446,744,073,709,551,615"},
		{FText::AsNumber(1234.5678), "1,234.568"},
		{FText::AsNumber(0.5), "0.5"},
		{FText::AsNumber(2.0), "2"},
		{FText::AsNumber(-0.25f), "-0.25"},
		{FText::AsNumber(0.0004), "0"},
		{FText::AsNumber(-0.0004), "0"},
		{FText::AsNumber(0.9996), "1"},
		{FText::AsNumber(1e15), "1,000,000,000,000,000"},
		{FText::AsNumber(std::numeric_limits<double>::quiet_NaN()), "NaN"},
		{FText::AsNumber(-std::numeric_limits<double>::infinity()), "-\u221E"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.Actual.ToString(), Case.Expected);
	}
}

TEST(FText, AsNumberHonoursTheFormattingOptions)
{
	const auto Fixed = [](int32 Digits)
	{ return FNumberFormattingOptions().SetMinimumFractionalDigits(Digits).SetMaximumFractionalDigits(Digits); };
	struct FCase
	{
		double Value;
		FNumberFormattingOptions Options;
		const char* Expected;
	};
	const FCase Cases[] = {
		{12.5, Fixed(1), "12.5"},
		{12.0, Fixed(1), "12.0"},
		{3.14159, Fixed(2), "3.14"},
		{1234.0, Fixed(2), "1,234.00"},
		{0.05, Fixed(1), "0.1"},
		{0.25, Fixed(1), "0.2"},
		{0.35, Fixed(1), "0.3"},
		{2.5, Fixed(0), "2"},
		{3.5, Fixed(0), "4"},
		{-2.5, Fixed(0), "-2"},
		{2.5, Fixed(0).SetRoundingMode(ERoundingMode::HalfFromZero), "3"},
		{-2.5, Fixed(0).SetRoundingMode(ERoundingMode::HalfFromZero), "-3"},
		{2.5, Fixed(0).SetRoundingMode(ERoundingMode::HalfToZero), "2"},
		{2.1, Fixed(0).SetRoundingMode(ERoundingMode::FromZero), "3"},
		{2.9, Fixed(0).SetRoundingMode(ERoundingMode::ToZero), "2"},
		{-2.1, Fixed(0).SetRoundingMode(ERoundingMode::ToNegativeInfinity), "-3"},
		{-2.9, Fixed(0).SetRoundingMode(ERoundingMode::ToPositiveInfinity), "-2"},
		{9.96, Fixed(1), "10.0"},
		{1234567.0, FNumberFormattingOptions::DefaultNoGrouping(), "1234567"},
		{5.0, FNumberFormattingOptions().SetMinimumIntegralDigits(3), "005"},
		{12345.0, FNumberFormattingOptions().SetMaximumIntegralDigits(3), "345"},
		{5.0, FNumberFormattingOptions().SetAlwaysSign(true), "+5"},
		{1.5, FNumberFormattingOptions().SetMinimumFractionalDigits(3).SetMaximumFractionalDigits(1), "1.500"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*FText::AsNumber(Case.Value, &Case.Options).ToString(), Case.Expected) << Case.Value;
	}
	const FNumberFormattingOptions TwoDigits = Fixed(2);
	EXPECT_STREQ(*FText::AsNumber(7, &TwoDigits).ToString(), "7.00");
}

TEST(FText, AsPercentShowsWholePercentsByDefault)
{
	EXPECT_STREQ(*FText::AsPercent(0.256).ToString(), "26%");
	EXPECT_STREQ(*FText::AsPercent(1.0).ToString(), "100%");
	EXPECT_STREQ(*FText::AsPercent(0.125).ToString(), "12%");
	EXPECT_STREQ(*FText::AsPercent(12.5).ToString(), "1,250%");
	const FNumberFormattingOptions OneDigit = FNumberFormattingOptions().SetMaximumFractionalDigits(1);
	EXPECT_STREQ(*FText::AsPercent(0.1234, &OneDigit).ToString(), "12.3%");
}

TEST(FText, FormatSubstitutesOrderedAndNamedArguments)
{
	struct FCase
	{
		FText Actual;
		const char* Expected;
	};
	FFormatNamedArguments Named;
	Named.Add("Mode", FText::FromString("Apply"));
	Named.Add("Succeeded", 2);
	Named.Add("Total", 3);
	Named.Add("Hulls", 1);
	const FCase Cases[] = {
		{FText::Format(LOCTEXT("BakeFailed", "Bake failed: {0}"), FText::FromString("no mesh")), "Bake failed: no mesh"},
		{FText::Format(INVTEXT("{0} ({1})"), FText::FromString("Hull_01"), 1234), "Hull_01 (1,234)"},
		{FText::Format(INVTEXT("{0}  {1} s"), FText::FromString("Fit"), FText::AsNumber(2.5)), "Fit  2.5 s"},
		{FText::Format(INVTEXT("Cost: {0}"), 0.125), "Cost: 0.125"},
		{FText::Format(INVTEXT("{1}-{0}-{1}"), 1, 2), "2-1-2"},
		{FText::Format(INVTEXT("{0} and {3}"), 1), "1 and {3}"},
		{FText::Format(INVTEXT("{Mode}: {Succeeded} of {Total} {Total}|plural(one=mesh,other=meshes) succeeded, {Hulls} "
							   "{Hulls}|plural(one=hull,other=hulls)"),
					   Named),
		 "Apply: 2 of 3 meshes succeeded, 1 hull"},
		{FText::Format(INVTEXT("{mode} {Missing}"), Named), "Apply {Missing}"},
		{FText::FormatNamed(INVTEXT("{Counts} Total time {Time}."), "Counts", FText::FromString("3 meshes."), "Time", 1.5),
		 "3 meshes. Total time 1.5."},
		{FText::Format(INVTEXT("`{0`} is {0}, `` stays"), 5), "{0} is 5, ` stays"},
		{FText::Format(INVTEXT("{ {} {0"), 5), "{ {} {0"},
		{FText::Format(INVTEXT("Generating collision... {0}%"), 42), "Generating collision... 42%"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.Actual.ToString(), Case.Expected);
	}
}

TEST(FText, PluralModifierFollowsEnglishRules)
{
	const FText Pattern =
		LOCTEXT("KeptExisting", "Kept {0} existing collision {0}|plural(one=element,other=elements). Turn on Replace "
								"All Collision and bake again to remove {0}|plural(one=it,other=them).");
	struct FCase
	{
		FFormatArgumentValue Count;
		const char* Expected;
	};
	const FCase Cases[] = {
		{0, "Kept 0 existing collision elements. Turn on Replace All Collision and bake again to remove them."},
		{1, "Kept 1 existing collision element. Turn on Replace All Collision and bake again to remove it."},
		{2, "Kept 2 existing collision elements. Turn on Replace All Collision and bake again to remove them."},
		{1001, "Kept 1,001 existing collision elements. Turn on Replace All Collision and bake again to remove them."},
		{uint32(1), "Kept 1 existing collision element. Turn on Replace All Collision and bake again to remove it."},
		{1.0, "Kept 1 existing collision element. Turn on Replace All Collision and bake again to remove it."},
		{1.5f, "Kept 1.5 existing collision elements. Turn on Replace All Collision and bake again to remove them."},
		{-1, "Kept -1 existing collision elements. Turn on Replace All Collision and bake again to remove them."},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*FText::Format(Pattern, Case.Count).ToString(), Case.Expected);
	}

	struct FPatternCase
	{
		const char* Pattern;
		int32 Count;
		const char* Expected;
	};
	const FPatternCase PatternCases[] = {
		{"{0}|plural(one=region needs,other=regions need) review", 1, "region needs review"},
		{"{0}|plural(one=region needs,other=regions need) review", 3, "regions need review"},
		{"{0}|plural( one = a , other = b )", 1, "a"},
		{"{0}|plural(one=\"x, y\",other=\"z (w)\")", 2, "z (w)"},
		{"{0}|plural(one=\"x, y\",other=\"z (w)\")", 1, "x, y"},
		{"{0}|plural(one=one hull,other={0} hulls)", 4, "4 hulls"},
		{"{0}|plural(zero=none,one=one,other=many)", 0, "many"},
		{"{0}|plural(one=only)", 2, ""},
		{"{0}|PLURAL(one=a,other=b)", 1, "a"},
		{"{0} | plural(one=a,other=b)", 1, "1 | plural(one=a,other=b)"},
		{"{1}|plural(one=a,other=b)", 1, "{1}|plural(one=a,other=b)"},
	};
	for (const FPatternCase& Case : PatternCases)
	{
		EXPECT_STREQ(*FText::Format(FTextFormat::FromString(Case.Pattern), Case.Count).ToString(), Case.Expected) << Case.Pattern;
	}
	EXPECT_STREQ(*FText::Format(INVTEXT("{0}|plural(one=a,other=b)"), FText::FromString("1")).ToString(),
				 "{0}|plural(one=a,other=b)");
}

TEST(FText, LocalizedTextsKnowTheirNamespaceAndKey)
{
	const FText Localized = LOCTEXT("NotFitted", "-");
	EXPECT_STREQ(*Localized.ToString(), "-");
	EXPECT_STREQ(*FTextInspector::GetNamespace(Localized).GetValue(), "TarnwickEditor");
	EXPECT_STREQ(*FTextInspector::GetKey(Localized).GetValue(), "NotFitted");
	EXPECT_STREQ(**FTextInspector::GetSourceString(Localized), "-");
	EXPECT_TRUE(Localized.ShouldGatherForLocalization());

	const FText Other = NSLOCTEXT("TarnwickMode", "JobProgress", "Generating collision... {0}%");
	EXPECT_STREQ(*FTextInspector::GetNamespace(Other).GetValue(), "TarnwickMode");

	const FText FromString = FText::FromString("plain");
	EXPECT_FALSE(FTextInspector::GetNamespace(FromString).IsSet());
	EXPECT_FALSE(FromString.IsCultureInvariant());
	EXPECT_TRUE(INVTEXT("x").IsCultureInvariant());
	EXPECT_TRUE(FText::AsCultureInvariant(FromString).IsCultureInvariant());
	EXPECT_STREQ(*FText::FromName(FName("Hull_3")).ToString(), "Hull_3");
}

TEST(FText, EmptinessEqualityAndIdentity)
{
	EXPECT_TRUE(FText().IsEmpty());
	EXPECT_TRUE(FText().IdenticalTo(FText::GetEmpty()));
	EXPECT_TRUE(FText::FromString(" \t").IsEmptyOrWhitespace());
	EXPECT_FALSE(FText::FromString(" x").IsEmptyOrWhitespace());

	const FText A = FText::FromString("Hull");
	const FText Copy = A;
	EXPECT_TRUE(A.IdenticalTo(Copy));
	EXPECT_FALSE(A.IdenticalTo(FText::FromString("Hull")));
	EXPECT_TRUE(A.EqualTo(FText::FromString("Hull")));
	EXPECT_FALSE(A.EqualTo(FText::FromString("hull")));
	EXPECT_TRUE(A.EqualToCaseIgnored(FText::FromString("hull")));
	EXPECT_TRUE(INVTEXT("a").IdenticalTo(INVTEXT("a"), ETextIdenticalModeFlags::LexicalCompareInvariants));
	EXPECT_TRUE(LOCTEXT("K", "v").IdenticalTo(LOCTEXT("K", "v"), ETextIdenticalModeFlags::DeepCompare));
	EXPECT_FALSE(LOCTEXT("K", "v").IdenticalTo(LOCTEXT("K2", "v"), ETextIdenticalModeFlags::DeepCompare));
}

#undef LOCTEXT_NAMESPACE
