// Config values that do not fit their property are refused one by one: a warning names the key and the value kept.
#include "ReflectionTestTypes.h"
#include "TWTestTempFolder.h"
#include "Misc/OutputDeviceCapture.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
// Ends with a newline, so the key written after it starts on its own line.
const char* const Section = "[/Script/CoreUObjectTests.TestStrictSettings]\n";
} // namespace

TEST(StrictConfig, ValuesThatDoNotFitAreRefusedWithAWarningAndTheValueIsKept)
{
	const FTWTestTempFolder Folder("TWStrictConfig");
	struct FCase
	{
		// A std::string, because two of the lines hold a NUL in the middle. Those are built with
		// an explicit length, since a plain literal would be cut there: Count=12 is 8 characters,
		// and the NUL and abc make 12.
		std::string Line;
		const TCHAR* Warning; // empty: the value is taken
		// Looks at the object after the load, for the new value or for everything being as
		// constructed.
		std::function<bool(const UTestStrictSettings&)> Check;
	};
	// Tests all these properties and not just the one in the line, so a refused value that ends up
	// in a neighbour is caught as well. The numbers are exact in binary, so == is reliable.
	auto Unchanged = [](const UTestStrictSettings& S)
	{
		return S.Count == 5 && S.Small == 6 && S.Scale == 1.5f && S.Distance == 2.25 && S.Shape == ETestShape::AutoDecompose &&
			   S.Backend == FName(TEXT("CoACD")) && S.Color == FLinearColor(0.5f, 0.25f, 0.125f, 1.0f);
	};
	// The numbers sit at the edges of their types. 3000000000 is above the 32-bit maximum of
	// 2147483647, -2147483649 is one below the minimum, and the twenty nines overflow even 64
	// bits. Small is tried just outside 0 to 255. 1e39 is too large for a float but not for a
	// double, while 1e999 is too large for both. In Scale=0,5 the 0 parses, so the complaint is
	// about the text after it.
	const FCase Cases[] = {
		{"Count=12", TEXT(""), [](const UTestStrictSettings& S) { return S.Count == 12; }},
		{"Count=-7 ", TEXT(""), [](const UTestStrictSettings& S) { return S.Count == -7; }},
		{"Count=3000000000", TEXT("Count=3000000000 is not a valid value; Count keeps its value 5"), Unchanged},
		{"Count=-2147483649", TEXT("is not a valid value; Count keeps its value 5"), Unchanged},
		{"Count=99999999999999999999", TEXT("is not a valid value; Count keeps its value 5"), Unchanged},
		{"Count=12abc", TEXT("Count=12abc is not a valid value; Count keeps its value 5"), Unchanged},
		{"Count=", TEXT("is not a valid value; Count keeps its value 5"), Unchanged},
		{"Small=256", TEXT("Small=256 is not a valid value; Small keeps its value 6"), Unchanged},
		{"Small=-1", TEXT("is not a valid value; Small keeps its value 6"), Unchanged},
		{"Scale=0,5", TEXT("Scale=0,5 has text after the value; Scale keeps its value 1.5"), Unchanged},
		{"Scale=1e39", TEXT("Scale=1e39 is not a valid value"), Unchanged},
		{"Distance=1e999", TEXT("Distance=1e999 is not a valid value; Distance keeps its value 2.25"), Unchanged},
		{"Distance=nan", TEXT("Distance=nan is not a valid value"), Unchanged},
		{"Distance=-inf", TEXT("Distance=-inf is not a valid value"), Unchanged},
		{"Distance=0.125", TEXT(""), [](const UTestStrictSettings& S) { return S.Distance == 0.125; }},
		{"Shape=7", TEXT("Shape=7 is not a value of ETestShape; Shape keeps its value AutoDecompose"), Unchanged},
		{"Shape=Triangle", TEXT("Shape=Triangle is not a valid value"), Unchanged},
		{"Shape=Box", TEXT(""), [](const UTestStrictSettings& S) { return S.Shape == ETestShape::Box; }},
		{std::string("Count=12\0abc", 12), TEXT("holds a NUL character; Count keeps its value 5"), Unchanged},
		{std::string("Backend=Co\0ACD", 14), TEXT("holds a NUL character; Backend keeps its value CoACD"), Unchanged},
		{"Color=(R=1.0,G=nan,B=0.0,A=1.0)", TEXT("is not a valid value; Color keeps its value"), Unchanged},
	};
	for (const FCase& Case : Cases)
	{
		const std::filesystem::path Ini = Folder.Path / "Case.ini";
		// Truncation removes the previous case, and binary mode writes the bytes as they are. The
		// temporary stream closes the file before LoadConfig opens it.
		std::ofstream(Ini, std::ios::binary | std::ios::trunc) << Section << Case.Line << "\n";
		// A new object for each case keeps a value taken earlier from passing for this one's
		// result.
		UTestStrictSettings* Settings = NewObject<UTestStrictSettings>();
		// Must exist before LoadConfig so that it sees the warnings, and is made anew so that it
		// holds those of this case alone.
		FOutputDeviceCapture Log;
		Settings->LoadConfig(nullptr, Ini.c_str());
		// Going through c_str cuts the line at its first NUL, which keeps the failure message
		// printable.
		const std::string Shown = std::string(Case.Line.c_str());
		EXPECT_TRUE(Case.Check(*Settings)) << Shown;
		if (*Case.Warning)
		{
			EXPECT_TRUE(Log.Contains(Case.Warning)) << Shown << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
			// The warning must also lead the reader to the file and the section.
			EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("%s: [/Script/CoreUObjectTests.TestStrictSettings]"), Ini.c_str())))
				<< Shown;
		}
		else
			EXPECT_TRUE(Log.GetLines().IsEmpty()) << Shown << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	}
}

TEST(StrictConfig, AnUnreadableFileIsReportedAndTheDefaultsStay)
{
	const FTWTestTempFolder Folder("TWStrictConfig");
	const std::filesystem::path Ini = Folder.Path / "Unreadable.ini";
	// A plain file of this name would prevent the folder from being created.
	std::filesystem::remove_all(Ini);
	std::filesystem::create_directories(Ini); // a folder where the file should be
	UTestStrictSettings* Settings = NewObject<UTestStrictSettings>();
	FOutputDeviceCapture Log;
	Settings->LoadConfig(nullptr, Ini.c_str());
	EXPECT_TRUE(Log.Contains(
		TEXT("cannot be read; the config values of [/Script/CoreUObjectTests.TestStrictSettings] keep their defaults")))
		<< *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	EXPECT_EQ(Settings->Count, 5);
	// From here on the same path stands for a missing file.
	std::filesystem::remove_all(Ini);

	// A missing file is no problem: there is simply nothing to read.
	FOutputDeviceCapture Quiet;
	// A second capture is needed because Log already holds the warning from the first load.
	Settings->LoadConfig(nullptr, Ini.c_str());
	EXPECT_TRUE(Quiet.GetLines().IsEmpty());
}

TEST(StrictConfig, FilesThatAreNotIniTextWarnAndUtf16FilesAreRead)
{
	const FTWTestTempFolder Folder("TWStrictConfig");
	const std::string Text = std::string(Section) + "Count=12\n";
	// These two bytes are the byte-order mark of little-endian UTF-16. The text is pure ASCII, so
	// each character becomes its own byte followed by a zero.
	std::string Utf16 = "\xFF\xFE";
	for (const char C : Text)
		Utf16 += std::string{C, '\0'};
	std::string Binary;
	// 37 and 256 have no common factor, so the sequence 0, 37, 74 and so on meets every byte value
	// once in 256 steps, zero included, and twice in all.
	for (int32 Byte = 0; Byte < 512; ++Byte)
		Binary += char(Byte * 37 % 256);
	struct FCase
	{
		const char* Name;
		std::string Bytes;
		const TCHAR* Warning; // empty: read without a word
		// 5 is the constructed value and means that nothing was taken, while 12 comes from the
		// file.
		int32 Count;
	};
	const FCase Cases[] = {
		{"UTF-16 with its byte-order mark", Utf16, TEXT(""), 12},
		{"binary", Binary,
		 TEXT("is not a text file; the config values of [/Script/CoreUObjectTests.TestStrictSettings] keep "
			  "their defaults"),
		 5},
		{"unclosed section", "[/Script/CoreUObjectTests.TestStrictSettings\nCount=12\n",
		 TEXT("line 1: the section header '[/Script/CoreUObjectTests.TestStrictSettings' is not closed; its values are "
			  "ignored"),
		 5},
		// The values under an unclosed header belong to no section, not to the one before it.
		{"unclosed section after ours", Text + "[/Script/Other\nCount=13\n", TEXT("line 3: the section header"), 12},
	};
	for (const FCase& Case : Cases)
	{
		const std::filesystem::path Ini = Folder.Path / "Text.ini";
		std::ofstream(Ini, std::ios::binary | std::ios::trunc) << Case.Bytes;
		UTestStrictSettings* Settings = NewObject<UTestStrictSettings>();
		FOutputDeviceCapture Log;
		Settings->LoadConfig(nullptr, Ini.c_str());
		EXPECT_EQ(Settings->Count, Case.Count) << Case.Name;
		if (*Case.Warning)
			EXPECT_TRUE(Log.Contains(Case.Warning)) << Case.Name << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		else
			EXPECT_TRUE(Log.GetLines().IsEmpty()) << Case.Name << ": " << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	}
}
