/*
 * Checks FString formatting, comparison, searching, splitting, slicing, editing and number
 * conversion, mostly by tables of input and expected text. Results are compared with EXPECT_STREQ
 * on the raw characters, because FString's own == ignores case and would hide a wrong one. Several
 * tables hold FString results that are computed while the table is built, so the loop after them
 * does nothing but compare. Searches ignore case unless told otherwise, while Equals and Compare
 * respect it by default.
 */
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "String/StringTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FString, PrintfFollowsPrintfRules)
{
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	const FString Name("Wheel");
	// Several rows use values that a 32-bit signed integer cannot hold, such as 4000000000 with
	// %u, so a wrongly read argument would show. In "%05.1f" the width counts the dot as well,
	// which makes 3.14159 come out as "003.1".
	const FCase Cases[] = {
		{FString::Printf("%s_Mirror%s", *Name, "X"), "Wheel_MirrorX"},
		{FString::Printf("Hull_%02d", 7), "Hull_07"},
		{FString::Printf("Hull_%03d", 12), "Hull_012"},
		{FString::Printf("%d|%i|%u", -3, 4, 4000000000u), "-3|4|4000000000"},
		{FString::Printf("%lld/%llu", -9000000000ll, 18000000000000000000ull), "-9000000000/18000000000000000000"},
		{FString::Printf("%d/%016llx", 3, 0xabcull), "3/0000000000000abc"},
		{FString::Printf("%x %X %#x", 255, 255, 255), "ff FF 0xff"},
		{FString::Printf("%.3f", 2.0), "2.000"},
		{FString::Printf("%.4f cm", 0.12345), "0.1235 cm"},
		{FString::Printf("%f", 1.5), "1.500000"},
		{FString::Printf("%g %e", 0.0001, 12345.0), "0.0001 1.234500e+04"},
		{FString::Printf("[%5d|%-5d|%+d|%05.1f]", 42, 42, 42, 3.14159), "[   42|42   |+42|003.1]"},
		{FString::Printf("%c%c 100%%", 'o', 'k'), "ok 100%"},
		{FString::Printf("%s\t%s\t%d\t%d\t%.3f\t%s", "/Game/A", "Succeeded", 3, 120, 1.25, ""),
		 "/Game/A\tSucceeded\t3\t120\t1.250\t"},
		{FString::Printf("%s", ""), ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.Actual, Case.Expected);
	}
}

TEST(FString, PrintfGrowsPastItsStackBuffer)
{
	const FString Long = FString::ChrN(3000, 'a');
	const FString Result = FString::Printf("<%s>", *Long);
	// 3000 characters plus two brackets. This is an ASSERT because the indexing below needs the
	// full length, and the last character proves that the end was not cut off.
	ASSERT_EQ(Result.Len(), 3002);
	EXPECT_EQ(Result[0], '<');
	EXPECT_EQ(Result[3001], '>');
}

TEST(FString, SanitizeFloatKeepsOneFractionalDigitAndDropsTrailingZeros)
{
	struct FCase
	{
		double Value;
		int32 MinFractionalDigits;
		const char* Expected;
	};
	// The second column is the least number of digits after the dot: 2.0 gives "2", "2.0" or
	// "2.000" for 0, 1 or 3. Negative zero loses its sign, 1e-7 is too small for the digits kept,
	// and 1e20 is written out without an exponent.
	const FCase Cases[] = {
		{1.0, 1, "1.0"},
		{0.0, 1, "0.0"},
		{-0.0, 1, "0.0"},
		{0.5, 1, "0.5"},
		{-3.25, 1, "-3.25"},
		{0.1, 1, "0.1"},
		{123456.789, 1, "123456.789"},
		{1e-7, 1, "0.0"},
		{2.0, 0, "2"},
		{2.5, 0, "2.5"},
		{2.0, 3, "2.000"},
		{1e20, 1, "100000000000000000000.0"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*FString::SanitizeFloat(Case.Value, Case.MinFractionalDigits), Case.Expected) << Case.Value;
	}
	// Values that are not finite come out as bare words, with no ".0" added.
	EXPECT_STREQ(*FString::SanitizeFloat(std::numeric_limits<double>::infinity()), "inf");
	EXPECT_STREQ(*FString::SanitizeFloat(std::nan("")), "nan");
}

TEST(FString, EqualityAndHashIgnoreCaseButEqualsDefaultsToCaseSensitive)
{
	const FString Lower("hull_a");
	const FString Upper("HULL_A");
	EXPECT_TRUE(Lower == Upper);
	EXPECT_TRUE(Lower == "Hull_A");
	EXPECT_FALSE(Lower != Upper);
	// Strings that compare equal must hash alike, or a hashed lookup could miss a key spelled in
	// another case.
	EXPECT_EQ(GetTypeHash(Lower), GetTypeHash(Upper));
	EXPECT_FALSE(Lower.Equals(Upper));
	EXPECT_TRUE(Lower.Equals(Upper, ESearchCase::IgnoreCase));
	// With case respected, 'h' (104) is greater than 'H' (72).
	EXPECT_GT(Lower.Compare(Upper), 0);
	EXPECT_EQ(Lower.Compare(Upper, ESearchCase::IgnoreCase), 0);
	// Ordering folds to lower case, so '_' sorts before letters in either case.
	EXPECT_TRUE(FString("A_") < FString("aa"));
	EXPECT_TRUE(FString("a_") < FString("AA"));
	EXPECT_FALSE(FString("abc") == FString("abcd"));
}

TEST(FString, SearchesIgnoreCaseByDefault)
{
	const FString Text("Convex_Hull_convex");
	EXPECT_TRUE(Text.StartsWith("convex"));
	EXPECT_FALSE(Text.StartsWith("convex", ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.EndsWith("CONVEX"));
	EXPECT_FALSE(Text.EndsWith("CONVEX", ESearchCase::CaseSensitive));
	// An empty prefix counts as no match, unlike in the standard library.
	EXPECT_FALSE(Text.StartsWith(""));
	EXPECT_TRUE(Text.Contains("HULL"));
	EXPECT_FALSE(Text.Contains("HULL", ESearchCase::CaseSensitive));

	struct FCase
	{
		const char* SubStr;
		ESearchCase::Type SearchCase;
		ESearchDir::Type SearchDir;
		int32 StartPosition;
		int32 Expected;
	};
	// The text is 18 long with matches at 0 and 12. Searching from the end, the start position
	// limits where a match may end: the one at 12 ends at 18, so 17 rules it out and yields 0,
	// while 18 allows it. A negative start counts as the beginning, and an empty search text is
	// not found.
	const FCase Cases[] = {
		{"convex", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
		{"convex", ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, 12},
		{"convex", ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 12},
		{"convex", ESearchCase::IgnoreCase, ESearchDir::FromStart, 1, 12},
		{"convex", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 17, 0},
		{"convex", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 18, 12},
		{"_", ESearchCase::IgnoreCase, ESearchDir::FromStart, -5, 6},
		{"missing", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{"", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Text.Find(Case.SubStr, Case.SearchCase, Case.SearchDir, Case.StartPosition), Case.Expected)
			<< Case.SubStr << " from " << Case.StartPosition;
	}
}

TEST(FString, ReplaceIgnoresCaseByDefaultAndCountsReplacements)
{
	// Replacement is one for one, so "\r\n" becomes two blanks.
	EXPECT_STREQ(*FString("a\tb\r\nc").Replace("\t", " ").Replace("\r", " ").Replace("\n", " "), "a b  c");
	EXPECT_STREQ(*FString("Hull hull HULL").Replace("hull", "Box"), "Box Box Box");
	EXPECT_STREQ(*FString("Hull hull HULL").Replace("hull", "Box", ESearchCase::CaseSensitive), "Hull Box HULL");
	FString Text("aaaa");
	// The search goes on after each match, so "aaaa" holds two pairs and not three overlapping
	// ones.
	EXPECT_EQ(Text.ReplaceInline("aa", "b"), 2);
	EXPECT_STREQ(*Text, "bb");
	// Empty text would match at every position, so it must count as nothing to replace.
	EXPECT_EQ(Text.ReplaceInline("", "x"), 0);
	EXPECT_STREQ(*FString("a.b.c").Replace(".", ""), "abc");
}

TEST(FString, SplitFindsFirstOrLastSeparator)
{
	FString Left, Right;
	ASSERT_TRUE(FString("Key=Value=More").Split("=", &Left, &Right));
	EXPECT_STREQ(*Left, "Key");
	EXPECT_STREQ(*Right, "Value=More");
	ASSERT_TRUE(FString("/Game/Meshes/Rock.Rock").Split("/", &Left, &Right, ESearchCase::CaseSensitive, ESearchDir::FromEnd));
	EXPECT_STREQ(*Left, "/Game/Meshes");
	EXPECT_STREQ(*Right, "Rock.Rock");
	// Either half may be skipped by passing null.
	ASSERT_TRUE(FString("AxB").Split("X", &Left, nullptr));
	EXPECT_STREQ(*Left, "A");
	EXPECT_FALSE(FString("AxB").Split("X", &Left, &Right, ESearchCase::CaseSensitive));
	FString Self("left|right");
	// The left output is the string being split, so both halves must be taken before it is
	// overwritten.
	ASSERT_TRUE(Self.Split("|", &Self, &Right));
	EXPECT_STREQ(*Self, "left");
	EXPECT_STREQ(*Right, "right");
}

TEST(FString, ParseIntoArrayCullsOnlyEmptyPieces)
{
	struct FCase
	{
		const char* Text;
		const char* Delim;
		bool bCullEmpty;
		TArray<FString> Expected;
	};
	// Culling drops pieces of length zero but keeps blanks, so " , " still gives two pieces. Empty
	// input gives no pieces even when culling is off.
	const FCase Cases[] = {
		{"a,b,,c", ",", true, {"a", "b", "c"}},
		{"a,b,,c", ",", false, {"a", "b", "", "c"}},
		{",a,", ",", false, {"", "a", ""}},
		{",a,", ",", true, {"a"}},
		{" , ", ",", true, {" ", " "}},
		{"one; two", "; ", true, {"one", "two"}},
		{"", ",", false, {}},
		{"abc", ",", true, {"abc"}},
	};
	for (const FCase& Case : Cases)
	{
		// The old entry must be gone afterwards, which shows that the array is emptied before it
		// is filled.
		TArray<FString> Pieces{"stale"};
		EXPECT_EQ(FString(Case.Text).ParseIntoArray(Pieces, Case.Delim, Case.bCullEmpty), Case.Expected.Num()) << Case.Text;
		// Stops here on a mismatch, since the loop indexes both arrays by the same count.
		ASSERT_EQ(Pieces.Num(), Case.Expected.Num()) << Case.Text;
		for (int32 Index = 0; Index < Pieces.Num(); ++Index)
		{
			EXPECT_STREQ(*Pieces[Index], *Case.Expected[Index]) << Case.Text;
		}
	}

	TArray<FString> Lines;
	// "\r\n" is one line end, a lone "\r" is one too, and the empty line is culled, which leaves
	// a, b, c and d.
	EXPECT_EQ(FString("a\r\nb\n\nc\rd").ParseIntoArrayLines(Lines), 4);
	EXPECT_STREQ(*Lines[3], "d");
	TArray<FString> Words;
	EXPECT_EQ(FString("  tw.Fit \t Hull_01\n").ParseIntoArrayWS(Words), 2);
	EXPECT_STREQ(*Words[1], "Hull_01");
	EXPECT_STREQ(*FString::Join(Words, ", "), "tw.Fit, Hull_01");
}

TEST(FString, SubstringsClampTheirRanges)
{
	const FString Text("Collision");
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	// Ranges are cut to the string instead of failing: Mid(-2, 4) covers positions -2 to 1, of
	// which 0 and 1 exist, giving "Co". TrimQuotes takes at most one quote from each end and looks
	// only at the outermost character, so a blank outside the quotes keeps them.
	const FCase Cases[] = {
		{Text.Left(3), "Col"},
		{Text.Left(-1), ""},
		{Text.Left(99), "Collision"},
		{Text.LeftChop(3), "Collis"},
		{Text.LeftChop(99), ""},
		{Text.Right(3), "ion"},
		{Text.Right(99), "Collision"},
		{Text.RightChop(3), "lision"},
		{Text.RightChop(-2), "Collision"},
		{Text.Mid(3), "lision"},
		{Text.Mid(3, 2), "li"},
		{Text.Mid(-2, 4), "Co"},
		{Text.Mid(7, 99), "on"},
		{Text.Mid(99), ""},
		{Text.Mid(2, -1), ""},
		{FString("  \t padded \r\n").TrimStartAndEnd(), "padded"},
		{FString("  x ").TrimStart(), "x "},
		{FString("  x ").TrimEnd(), "  x"},
		{FString("\"/Game/Crate\"").TrimQuotes(), "/Game/Crate"},
		{FString("\"half").TrimQuotes(), "half"},
		{FString("half\"").TrimQuotes(), "half"},
		{FString("\"\"\"x\"\"").TrimQuotes(), "\"\"x\""},
		{FString("\"").TrimQuotes(), ""},
		{FString(" \"x\" ").TrimQuotes(), " \"x\" "},
		{FString("MiXeD_1").ToUpper(), "MIXED_1"},
		{FString("MiXeD_1").ToLower(), "mixed_1"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.Actual, Case.Expected);
	}
}

TEST(FString, PathAppendPutsOneSeparatorBetweenParts)
{
	struct FCase
	{
		const char* Base;
		const char* Part;
		const char* Expected;
	};
	// An existing slash on either side is reused, and a trailing backslash counts as one. An empty
	// part still adds a slash, while an empty base adds none, so a relative path stays relative.
	const FCase Cases[] = {
		{"Saved", "Logs", "Saved/Logs"},  {"Saved/", "Logs", "Saved/Logs"},
		{"Saved", "/Logs", "Saved/Logs"}, {"", "Logs", "Logs"},
		{"Saved", "", "Saved/"},		  {"C:\\Dir\\", "File", "C:\\Dir\\File"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*(FString(Case.Base) / Case.Part), Case.Expected);
	}
}

TEST(FString, EditingOperationsKeepTheRestOfTheString)
{
	FString Text("Hull");
	Text.InsertAt(0, '_');
	Text.InsertAt(Text.Len(), FString("_01"));
	EXPECT_STREQ(*Text, "_Hull_01");
	Text.RemoveAt(0);
	// The text is "Hull_01" by now, so three characters from index 4 are "_01".
	Text.RemoveAt(4, 3);
	EXPECT_STREQ(*Text, "Hull");
	Text.AppendChar('!').Appendf("%d", 5);
	Text += FString::Chr('?');
	EXPECT_STREQ(*(Text + "x" + FString("y")), "Hull!5?xy");
	EXPECT_STREQ(*("<" + Text), "<Hull!5?");
	int32 Index = 0;
	EXPECT_TRUE(Text.FindChar('!', Index));
	EXPECT_EQ(Index, 4);
	EXPECT_FALSE(Text.FindLastChar('#', Index));
	// A miss overwrites the 4 found before, so callers must not rely on the old index.
	EXPECT_EQ(Index, INDEX_NONE);
	EXPECT_STREQ(*FString::FromInt(-42), "-42");
}

TEST(FString, NumericChecksAndLexConversions)
{
	EXPECT_TRUE(FString("-12.5").IsNumeric());
	EXPECT_TRUE(FString("+7").IsNumeric());
	EXPECT_FALSE(FString("").IsNumeric());
	// IsNumeric takes a sign, digits and one dot but no exponent, so it is narrower than the
	// parsers below, which accept "2.5e-1".
	EXPECT_FALSE(FString("1e5").IsNumeric());
	EXPECT_FALSE(FString("1.2.3").IsNumeric());
	EXPECT_STREQ(*LexToString(true), "true");
	EXPECT_STREQ(*LexToString(int64(-5)), "-5");
	// Plain conversion prints six decimals; the sanitized form drops the zeros at the end.
	EXPECT_STREQ(*LexToString(1.5f), "1.500000");
	EXPECT_STREQ(*LexToSanitizedString(1.5f), "1.5");

	int32 Int = 7;
	// LexFromString reads as far as it can, while LexTryParseString wants the whole text to be a
	// number, blanks around it aside.
	LexFromString(Int, "12abc");
	EXPECT_EQ(Int, 12);
	EXPECT_FALSE(LexTryParseString(Int, "12abc"));
	EXPECT_TRUE(LexTryParseString(Int, " -40 "));
	EXPECT_EQ(Int, -40);
	// 3000000000 is above the int32 maximum of 2147483647 but fits a uint32, so the same text
	// passes just below.
	EXPECT_FALSE(LexTryParseString(Int, "3000000000"));
	uint32 UInt = 0;
	EXPECT_TRUE(LexTryParseString(UInt, "3000000000"));
	EXPECT_EQ(UInt, 3000000000u);
	double Double = 0.0;
	EXPECT_TRUE(LexTryParseString(Double, "2.5e-1"));
	EXPECT_EQ(Double, 0.25);
	bool bValue = false;
	EXPECT_TRUE(LexTryParseString(bValue, "True"));
	EXPECT_TRUE(bValue);
	EXPECT_FALSE(LexTryParseString(bValue, "maybe"));
}
