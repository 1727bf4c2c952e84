/*
 * Checks the text and range helpers that stand between console words and typed values. Most cases
 * are rows of a table: the input, whether it is accepted, and what the output holds afterwards.
 * Output variables start from a known value, so a row also shows what a refusal leaves behind: the
 * number parsers give 0, while a refused preview name ends at the value it started with. The
 * stroke checks need no editor, as they take plain numbers and return a bool.
 */
#include "Authoring/TWHullTypes.h"
#include "Editor/TWSelectionInteraction.h"
#include "Scripting/TWScripting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

// Leading blanks and one sign are skipped and reading ends at the first character that is no
// digit, so "\t8 words" gives 8 and "0x10" gives 0. Text with no digit after its sign, such as
// "--1", is refused.
TEST(TWScriptingParse, IntegersOutsideInt32AreRefusedAndTheRestReadsAsWtoi)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bAccepted;
		int32 Value;
	};
	// The limits are tried exactly and one step beyond. Eleven nines overflow 32 bits but fit 64;
	// twenty-three nines overflow 64 bits as well, so a parser that merely widens to int64 would
	// fail on that row.
	const FCase Cases[] = {
		{TEXT("2147483647"), true, 2147483647},
		{TEXT("-2147483648"), true, TNumericLimits<int32>::Min()},
		{TEXT("2147483648"), false, 0},
		{TEXT("-2147483649"), false, 0},
		{TEXT("99999999999"), false, 0},
		{TEXT("99999999999999999999999"), false, 0},
		{TEXT("+5"), true, 5},
		{TEXT("\t8 words"), true, 8},
		{TEXT("0x10"), true, 0},
		{TEXT("--1"), false, 0},
	};
	for (const FCase& Case : Cases)
	{
		// Starting from a nonzero value shows that a refusal writes 0 and does not leave the
		// caller's old number in place.
		int32 Value = 5;
		EXPECT_EQ(TW::Scripting::ParseInt(Case.Text, Value), Case.bAccepted) << Case.Text;
		EXPECT_EQ(Value, Case.Value) << Case.Text;
	}
}

TEST(TWScriptingParse, NumbersReadWithAPointInEveryLocaleAndRefuseWhatIsNotFinite)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bAccepted;
		double Value;
	};
	// At least one digit is needed: ".0" passes and "." does not. The comma in "2,5" ends the
	// number at 2 even where the locale uses it as decimal sign. "1e999" exceeds the range of a
	// double and is refused like "inf".
	const FCase Cases[] = {
		{TEXT("2.5"), true, 2.5},	 {TEXT(" -0.25cm"), true, -0.25}, {TEXT("+4"), true, 4.0},	 {TEXT("1e3"), true, 1000.0},
		{TEXT("0"), true, 0.0},		 {TEXT(".0"), true, 0.0},		  {TEXT("-0.0"), true, 0.0}, {TEXT("."), false, 0.0},
		{TEXT("abc"), false, 0.0},	 {TEXT(""), false, 0.0},		  {TEXT("inf"), false, 0.0}, {TEXT("nan"), false, 0.0},
		{TEXT("1e999"), false, 0.0}, {TEXT("2,5"), true, 2.0},
	};
	// Copied into a string because later setlocale calls may overwrite the buffer the returned
	// pointer refers to.
	const std::string Previous = std::setlocale(LC_ALL, nullptr);
	// A comma-decimal locale where installed; the C locale otherwise, which the same table must also pass.
	const bool bCommaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
	for (const FCase& Case : Cases)
	{
		// No row expects 7, so an output that was never written shows up in accepted and refused
		// rows alike.
		double Value = 7.0;
		EXPECT_EQ(TW::Scripting::ParseDouble(Case.Text, Value), Case.bAccepted) << Case.Text << " comma locale " << bCommaLocale;
		EXPECT_EQ(Value, Case.Value) << Case.Text;
	}
	// The locale belongs to the whole process; left changed, it would alter number formatting in
	// the tests that follow.
	std::setlocale(LC_ALL, Previous.c_str());
}

TEST(TWScriptingParse, EnumNamesIgnoreCaseBlanksHyphensAndUnderscores)
{
	ETWHullType Type = ETWHullType::Convex;
	for (const TCHAR* Text : {TEXT("auto-decompose"), TEXT("Auto_Decompose"), TEXT("auto decompose"), TEXT("AUTODECOMPOSE")})
	{
		// Reset for each spelling, so that a match from the previous round cannot stand in for
		// this one.
		Type = ETWHullType::Convex;
		EXPECT_TRUE(TW::Scripting::ParseEnumByName(Text, Type)) << Text;
		EXPECT_EQ(Type, ETWHullType::AutoDecompose) << Text;
	}
	ETWSelectionInteraction Interaction = ETWSelectionInteraction::Brush;
	EXPECT_TRUE(TW::Scripting::ParseEnumByName(TEXT("uv island"), Interaction));
	EXPECT_EQ(Interaction, ETWSelectionInteraction::UVIsland);
	ETWQualityPreset Preset = ETWQualityPreset::Balanced;
	EXPECT_FALSE(TW::Scripting::ParseEnumByName(TEXT("Fast"), Preset));
	// With blanks and hyphens ignored nothing remains of " - ", and an empty name must not match
	// an entry.
	EXPECT_FALSE(TW::Scripting::ParseEnumByName(TEXT(" - "), Preset));
	EXPECT_FALSE(TW::Scripting::ParseEnumByName(TEXT("ETWQualityPreset_MAX"), Preset)) << "the appended entry is no name";
	// Pins names and order of the joined list, which also leaves out the appended _MAX entry.
	EXPECT_EQ(TW::Scripting::JoinEnumNames(StaticEnum<ETWQualityPreset>()), TEXT("Draft, Balanced, Precise, Turbo"));
	EXPECT_EQ(TW::Scripting::JoinEnumNames(StaticEnum<ETWHullType>()),
			  TEXT("Convex, Box, Sphere, Capsule, Cylinder, AutoDecompose"));

	struct FPreviewCase
	{
		const TCHAR* Text;
		bool bAccepted;
		ETWEditorPreview Preview;
	};
	// Previews answer to shorter words than their entry names, such as "solid" for SolidCollision.
	// "walk" is not among them.
	const FPreviewCase Previews[] = {
		{TEXT("heatmap"), true, ETWEditorPreview::DistanceHeatmap}, {TEXT("HIDDEN"), true, ETWEditorPreview::HiddenCollision},
		{TEXT("solid"), true, ETWEditorPreview::SolidCollision},	{TEXT("overlap pairs"), true, ETWEditorPreview::OverlapPairs},
		{TEXT("walk"), false, ETWEditorPreview::Collision},
	};
	for (const FPreviewCase& Case : Previews)
	{
		// No accepted row expects Collision, so a match there proves that the output was written.
		ETWEditorPreview Preview = ETWEditorPreview::Collision;
		EXPECT_EQ(TW::Scripting::ParsePreviewName(Case.Text, Preview), Case.bAccepted) << Case.Text;
		EXPECT_EQ(Preview, Case.Preview) << Case.Text;
	}
}

// The console splits at blanks; a file name or path in double quotes comes back as one word, quotes kept.
TEST(TWScriptingParse, QuotedWordsOfTheConsoleAreJoinedBack)
{
	struct FCase
	{
		TArray<FString> Words;
		TArray<FString> Joined;
	};
	// Words are joined with one blank until one ends in a quote: three words become "a b c.png",
	// and tab and frames=3 stay separate. A word that opens and closes its own quotes takes
	// nothing more, and a quote that is never closed takes all the remaining words.
	const FCase Cases[] = {
		{{TEXT("\"/tmp/with"), TEXT("space/q.png\"")}, {TEXT("\"/tmp/with space/q.png\"")}},
		{{TEXT("\"a"), TEXT("b"), TEXT("c.png\""), TEXT("tab"), TEXT("frames=3")}, {TEXT("\"a b c.png\""), TEXT("tab"), TEXT("frames=3")}},
		{{TEXT("\"whole.png\""), TEXT("/Game/Crate")}, {TEXT("\"whole.png\""), TEXT("/Game/Crate")}},
		{{TEXT("plain.png"), TEXT("/Game/Crate")}, {TEXT("plain.png"), TEXT("/Game/Crate")}},
		{{TEXT("\"open"), TEXT("to"), TEXT("end")}, {TEXT("\"open to end")}},
		{{}, {}},
	};
	for (const FCase& Case : Cases)
	{
		// The bar in the message shows where the input words were split, which a blank would hide.
		EXPECT_EQ(TW::Scripting::JoinQuotedWords(Case.Words), Case.Joined) << *FString::Join(Case.Words, TEXT("|"));
	}
}

// A scripted stroke's duration, tick count and radius are checked against their ranges before anything changes.
TEST(TWScriptingParse, StrokeTimingAndRadiusAreRangeChecked)
{
	struct FTimingCase
	{
		double Seconds;
		int32 Ticks;
		bool bValid;
	};
	// Both upper limits are inclusive: 600 s and 100000 ticks pass, 600.5 s and 100001 do not.
	// Zero stands for "not given", so 0 with 0 is valid while 2 s with 5 ticks gives both and is
	// refused. The square root of -1 supplies a NaN.
	const FTimingCase Timings[] = {
		{0.0, 0, true},		   {2.0, 0, true},		{0.0, 30, true},	   {600.0, 0, true},	  {0.0, 100000, true},
		{2.0, 5, false},	   {0.0, -1, false},	{-0.5, 0, false},	   {600.5, 0, false},	  {0.0, 100001, false},
		{FMath::Sqrt(-1.0), 0, false},
	};
	for (const FTimingCase& Case : Timings)
	{
		EXPECT_EQ(TW::Scripting::IsStrokeTimingValid(Case.Seconds, Case.Ticks), Case.bValid) << Case.Seconds << " s, " << Case.Ticks;
	}
	// Zero is accepted although 0.005 is not: the valid radii are 0 itself and 0.01 to 1000000.
	// 1e308 is finite, so a mere check for infinity would not catch it.
	const TPair<double, bool> Radii[] = {{0.0, true},	  {0.01, true},		{4.0, true},	{1000000.0, true},
										 {-5.0, false},	  {0.005, false},	{1e308, false}, {FMath::Sqrt(-1.0), false}};
	for (const TPair<double, bool>& Case : Radii)
	{
		EXPECT_EQ(TW::Scripting::IsStrokeRadiusValid(Case.Key), Case.Value) << Case.Key;
	}
	EXPECT_EQ(FString(TW::Scripting::StrokeTimingRule), TEXT("Give a duration of 0..600 seconds or a tick count of 0..100000, not both."));
}
