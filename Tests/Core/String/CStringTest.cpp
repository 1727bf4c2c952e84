/*
 * Checks C-string conversion and comparison, strict number parsing, command-line parsing and UTF-8
 * conversion. TCHAR is a narrow char here, so plain literals and byte escapes go straight into the
 * calls. Parsers that can fail are given an output holding a known value, which must still be
 * there after a failure. Tests that change the locale or the command line save the old one first
 * and restore it, since both belong to the whole process.
 */
#include "Containers/StringConv.h"
#include "Misc/CString.h"
#include "Misc/Char.h"
#include "Misc/CommandLine.h"
#include "Misc/DefaultValueHelper.h"
#include "Misc/Parse.h"
#include "String/StringTestPrinters.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(FCString, ConvertsLikeTheCLibraryInTheCLocale)
{
	// Atoi skips leading blanks, stops at the first character that is no digit, gives 0 when there
	// are no digits and clamps on overflow.
	EXPECT_EQ(FCString::Atoi(" 42abc"), 42);
	EXPECT_EQ(FCString::Atoi("-7"), -7);
	EXPECT_EQ(FCString::Atoi("x"), 0);
	EXPECT_EQ(FCString::Atoi("99999999999"), INT32_MAX);
	EXPECT_EQ(FCString::Atoi64("-9000000000"), -9000000000ll);
	EXPECT_EQ(FCString::Atod("2.5e2"), 250.0);
	EXPECT_EQ(FCString::Atof("0.25"), 0.25f);
	TCHAR* End = nullptr;
	const TCHAR* Text = "1.5cm";
	EXPECT_EQ(FCString::Strtod(Text, &End), 1.5);
	// End must point just past the three characters of "1.5", at "cm".
	EXPECT_EQ(End, Text + 3);
	EXPECT_EQ(FCString::Strtoi("ff", nullptr, 16), 255);
}

TEST(FCString, CaseInsensitiveComparisonsFoldAsciiOnly)
{
	EXPECT_EQ(FCString::Stricmp("Hull", "hULL"), 0);
	// Folding goes to lower case: '_' is 95 and 'b' is 98, so "a_" comes first. Folding to upper
	// case would reverse this, as 'B' is 66.
	EXPECT_LT(FCString::Stricmp("a_", "aB"), 0);
	EXPECT_EQ(FCString::Strnicmp("HullA", "hullB", 4), 0);
	EXPECT_STREQ(FCString::Stristr("Static MESH editor", "mesh"), "MESH editor");
	EXPECT_EQ(FCString::Stristr("abc", "x"), nullptr);
	// "é" and "É" in UTF-8 differ in a continuation byte, which is not case-folded.
	EXPECT_NE(FCString::Stricmp("\xC3\xA9", "\xC3\x89"), 0);
	// A byte above 127 is part of a longer UTF-8 sequence, so changing it alone would corrupt the
	// text.
	EXPECT_EQ(FChar::ToUpper('\xE9'), '\xE9');
	EXPECT_TRUE(FCString::ToBool("on"));
	EXPECT_TRUE(FCString::ToBool("2"));
	EXPECT_FALSE(FCString::ToBool("off"));
	EXPECT_TRUE(FCString::IsNumeric("-1.5"));
	EXPECT_FALSE(FCString::IsNumeric("1,5"));
}

TEST(FCString, NumberTextIgnoresTheProcessLocale)
{
	const char* const Previous = std::setlocale(LC_ALL, nullptr);
	// Copied at once, because a later setlocale call may overwrite the string that Previous points
	// to.
	const std::string Saved = Previous ? Previous : "C";
	if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
	{
		GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
	}
	char Probe[16];
	// The C library's own output proves that the comma locale is active. Without this the checks
	// below could pass without testing anything.
	std::snprintf(Probe, sizeof(Probe), "%.1f", 1.5);
	EXPECT_STREQ(Probe, "1,5") << "the locale under test should use a decimal comma";

	EXPECT_STREQ(*FString::Printf("%.2f", 1.25), "1.25");
	EXPECT_STREQ(*FString::SanitizeFloat(2.5), "2.5");
	EXPECT_EQ(FCString::Atod("1.5"), 1.5);
	double Parsed = 0.0;
	EXPECT_TRUE(FDefaultValueHelper::ParseDouble("0.75", Parsed));
	EXPECT_EQ(Parsed, 0.75);
	// Restored so that later tests do not run with a decimal comma.
	std::setlocale(LC_ALL, Saved.c_str());
}

TEST(FDefaultValueHelper, AcceptsOnlyWholeNumbers)
{
	struct FIntCase
	{
		const char* Text;
		bool bValid;
		int32 Value;
	};
	// A leading zero does not mean octal, so "010" is 10, while "0x1F" is read as hex. Blanks
	// around the number are fine, any other leftover is not. 2147483648 is one past the int32
	// maximum and is rejected, where Atoi would clamp.
	const FIntCase IntCases[] = {
		{"42", true, 42},		  {"  -17\t", true, -17}, {"+3", true, 3},
		{"0x1F", true, 31},		  {"010", true, 10},	  {"2147483647", true, INT32_MAX},
		{"2147483648", false, 0}, {"12abc", false, 0},	  {"1.0", false, 0},
		{"", false, 0},			  {"-", false, 0},		  {"--1", false, 0},
	};
	for (const FIntCase& Case : IntCases)
	{
		// No row expects -999, so finding it afterwards proves that a failed parse left the output
		// alone.
		int32 Value = -999;
		EXPECT_EQ(FDefaultValueHelper::ParseInt(Case.Text, Value), Case.bValid) << Case.Text;
		EXPECT_EQ(Value, Case.bValid ? Case.Value : -999) << Case.Text;
	}
	struct FFloatCase
	{
		const char* Text;
		bool bValid;
		double Value;
	};
	// A trailing "f" and a missing digit on one side of the dot are accepted. "1e" lacks its
	// exponent digits, "." has no digits at all, and "nan" is refused although the C library would
	// read it.
	const FFloatCase FloatCases[] = {
		{"1.5", true, 1.5}, {" -2e3 ", true, -2000.0}, {"0.25f", true, 0.25}, {".5", true, 0.5},  {"5.", true, 5.0},
		{"1,5", false, 0},	{"1e", false, 0},		   {".", false, 0},		  {"1.5x", false, 0}, {"nan", false, 0},
	};
	for (const FFloatCase& Case : FloatCases)
	{
		double Value = -999.0;
		EXPECT_EQ(FDefaultValueHelper::ParseDouble(Case.Text, Value), Case.bValid) << Case.Text;
		EXPECT_EQ(Value, Case.bValid ? Case.Value : -999.0) << Case.Text;
		float FloatValue = -999.0f;
		EXPECT_EQ(FDefaultValueHelper::ParseFloat(Case.Text, FloatValue), Case.bValid) << Case.Text;
	}
	int64 Wide = 0;
	EXPECT_TRUE(FDefaultValueHelper::ParseInt64("-9000000000", Wide));
	EXPECT_EQ(Wide, -9000000000ll);
}

TEST(FParse, ParamMatchesWholeSwitchesOnly)
{
	struct FCase
	{
		const char* CommandLine;
		bool bExpected;
	};
	// A switch needs its own '-' or '/', must start a token and must match as a whole, ignoring
	// case. The same text after "=" or inside quotes belongs to a value and does not count.
	const FCase Cases[] = {
		{"-nullrhi", true},
		{"-run=TWBenchmark -NullRHI -unattended", true},
		{"/nullrhi", true},
		{"-nullrhiX", false},
		{"nullrhi", false},
		{"-foo=-nullrhi", false},
		{"-ExecCmds=\"a -nullrhi\"", false},
		{"", false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FParse::Param(Case.CommandLine, "nullrhi"), Case.bExpected) << Case.CommandLine;
	}
}

TEST(FParse, ValueReadsQuotedAndUnquotedValues)
{
	const TCHAR* const CommandLine =
		"-run=TWApplyRecipe -ExecCmds=\"tw.Fit; tw.Bake\" Count=12 Scale=0.5 -Guid=0123456789ABCDEF0123456789ABCDEF "
		"List=a,b Flag=yes Other=x";
	FString Text;
	EXPECT_TRUE(FParse::Value(CommandLine, "-run=", Text));
	EXPECT_STREQ(*Text, "TWApplyRecipe");
	EXPECT_TRUE(FParse::Value(CommandLine, "execcmds=", Text));
	EXPECT_STREQ(*Text, "tw.Fit; tw.Bake");
	// An unquoted value stops at a comma by default; the false passed below lets it run on to the
	// blank.
	EXPECT_TRUE(FParse::Value(CommandLine, "List=", Text));
	EXPECT_STREQ(*Text, "a");
	EXPECT_TRUE(FParse::Value(CommandLine, "List=", Text, false));
	EXPECT_STREQ(*Text, "a,b");
	int32 Count = 0;
	EXPECT_TRUE(FParse::Value(CommandLine, "Count=", Count));
	EXPECT_EQ(Count, 12);
	float Scale = 0.0f;
	EXPECT_TRUE(FParse::Value(CommandLine, "Scale=", Scale));
	EXPECT_EQ(Scale, 0.5f);
	FGuid Guid;
	EXPECT_TRUE(FParse::Value(CommandLine, "Guid=", Guid));
	// The 32 hex digits fill the four 32-bit parts from left to right, eight digits each.
	EXPECT_EQ(Guid, FGuid(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF));
	bool bFlag = false;
	EXPECT_TRUE(FParse::Bool(CommandLine, "Flag=", bFlag));
	EXPECT_TRUE(bFlag);
	// "ther=" only occurs inside a word, so it is not a match.
	EXPECT_FALSE(FParse::Value(CommandLine, "ther=", Text));
	EXPECT_FALSE(FParse::Value(CommandLine, "Missing=", Count));
	EXPECT_EQ(Count, 12);
}

TEST(FParse, ValueMatchesOnlyAtTheStartOfATokenAndReadsQuotedValuesWithSpaces)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		const TCHAR* Match;
		bool bFound;
		const TCHAR* Expected;
	};
	// A match counts at the start of a token, with at most one '-' or '/' before it. In
	// "-Source=/tmp/a-Dest=/Game/Evil" the text "Dest=" lies inside the value of Source and must
	// not be found, or a path could pass for another option. Quotes may enclose just the value or
	// the whole token, and both forms keep blanks in the value.
	const FCase Cases[] = {
		{"-Source=/tmp/a-Dest=/Game/Evil -Dest=/Game/Rock", "Dest=", true, "/Game/Rock"},
		{"-Source=/tmp/a-Dest=/Game/Evil -Dest=/Game/Rock", "-Dest=", true, "/Game/Rock"},
		{"-Source=/tmp/a-Dest=/Game/Evil", "Dest=", false, ""},
		{"-Source=/tmp/x/-Dest=/Game/Evil", "Dest=", false, ""},
		{"-Source=C:/a,Dest=/Game/Evil", "Dest=", false, ""},
		{"-Source=\"/my meshes/-Dest=/x.obj\" -Dest=/Game/Rock", "Dest=", true, "/Game/Rock"},
		{"-Source=\"/my meshes/rock one.obj\" -Dest=/Game/Rock", "Source=", true, "/my meshes/rock one.obj"},
		{"\"-Source=/my meshes/rock one.obj\" -Dest=/Game/Rock", "Source=", true, "/my meshes/rock one.obj"},
		{"\"-Source=/my meshes/rock one.obj\" -Dest=/Game/Rock", "-Source=", true, "/my meshes/rock one.obj"},
		{"/Dest=/Game/Rock", "Dest=", true, "/Game/Rock"},
		{"Dest=/Game/Rock", "Dest=", true, "/Game/Rock"},
		{"--Dest=/Game/Rock", "Dest=", false, ""},
		{"\tDest=/Game/Rock", "dest=", true, "/Game/Rock"},
		// Quotes and backslashes inside a quoted value are escaped, so the value holds them as given.
		{"-ExecutePythonScript=\"\\\"/dir/py client/x.py\\\" a b\" -Later=1", "ExecutePythonScript=", true,
		 "\"/dir/py client/x.py\" a b"},
		{"-ExecutePythonScript=\"\\\"/dir/py client/x.py\\\" a b\" -Later=1", "Later=", true, "1"},
		{"-ExecCmds=\"py print(\\\"a   b\\\")\"", "ExecCmds=", true, "py print(\"a   b\")"},
		{"-Path=\"C:\\\\Temp\\\\a b\"", "Path=", true, "C:\\Temp\\a b"},
	};
	for (const FCase& Case : Cases)
	{
		FString Value = TEXT("unchanged");
		EXPECT_EQ(FParse::Value(Case.CommandLine, Case.Match, Value), Case.bFound) << Case.CommandLine << " / " << Case.Match;
		if (Case.bFound)
		{
			EXPECT_STREQ(*Value, Case.Expected) << Case.CommandLine << " / " << Case.Match;
		}
		else
		{
			EXPECT_STREQ(*Value, "unchanged") << Case.CommandLine;
		}
	}
}

// A console word starts the text: the stream moves past it and its blanks, the rest stays as typed.
TEST(FParse, CommandMatchesAWholeFirstWordAndKeepsTheRestAsTyped)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bMatch;
		const TCHAR* Rest;
	};
	const FCase Cases[] = {
		{"py print('a   b')", true, "print('a   b')"},
		{"  PY \tx = 1", true, "x = 1"},
		{"py", true, ""},
		{"pyx = 1", false, "pyx = 1"},
		{"p y", false, "p y"},
	};
	for (const FCase& Case : Cases)
	{
		// Command gets the address of this pointer and moves it on a match: "  PY \tx = 1" leaves
		// "x = 1". Without a match it must still point at the start of the text.
		const TCHAR* Stream = Case.Text;
		EXPECT_EQ(FParse::Command(&Stream, TEXT("py")), Case.bMatch) << Case.Text;
		EXPECT_STREQ(Stream, Case.bMatch ? Case.Rest : Case.Text) << Case.Text;
	}
}

TEST(FParse, TokenSplitsAtWhitespaceAndKeepsQuotedTextTogether)
{
	// Each Token call moves Stream past what it read, so the calls depend on their order. The
	// third passes true and gets the escaped quotes back as plain ones. After it only blanks
	// remain, so the last call finds no token.
	const TCHAR* Stream = "  tw.Import \"My File.fbx\" \"say \\\"hi\\\"\"  ";
	EXPECT_STREQ(*FParse::Token(Stream, false), "tw.Import");
	EXPECT_STREQ(*FParse::Token(Stream, false), "My File.fbx");
	EXPECT_STREQ(*FParse::Token(Stream, true), "say \"hi\"");
	FString Token;
	EXPECT_FALSE(FParse::Token(Stream, Token, false));
}

TEST(FCommandLine, SetReplacesAndAppendAdds)
{
	// An FString holds its own copy, which the Set call below cannot change.
	const FString Saved = FCommandLine::Get();
	FCommandLine::Set("-nullrhi");
	// The text brings its own leading blank, which keeps the two switches apart.
	FCommandLine::Append(" -unattended");
	EXPECT_TRUE(FCommandLine::IsInitialized());
	EXPECT_STREQ(FCommandLine::Get(), "-nullrhi -unattended");
	EXPECT_TRUE(FParse::Param(FCommandLine::Get(), "unattended"));
	FCommandLine::Set(*Saved);
}

TEST(StringConv, ConversionsPassUtf8Through)
{
	// The literal is split because a hex escape takes in every hex digit that follows, and the "e"
	// would become part of \x9F.
	const FString Text("Gr\xC3\xB6\xC3\x9F"
					   "e");
	// Comparing two char pointers compares addresses, so this demands that the text is passed
	// through without a copy.
	EXPECT_EQ(TCHAR_TO_UTF8(*Text), *Text);
	EXPECT_STREQ(UTF8_TO_TCHAR("abc"), "abc");
	// Length counts bytes: three plain letters and two letters of two bytes each make 7.
	EXPECT_EQ(StringCast<ANSICHAR>(*Text).Length(), 7);
	EXPECT_EQ(FTCHARToUTF8(*Text, 3).Length(), 3);
}
