/*
 * Writes batch results with FTWRecipeRunner::WriteResultsCsv and compares the files byte for byte,
 * so encoding, quoting and line endings all count. The fixture gives each test an empty folder of
 * its own and removes it afterwards. Expected contents are the shared header followed by one line
 * per result. The last test covers targets that must be refused without harm to what is already on
 * disk.
 */
#include "Batch/TWRecipeRunner.h"

#include "Misc/FileHelper.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
FTWBatchAssetResult MakeRow(const TCHAR* Asset, bool bSuccess, bool bCancelled, int32 Hulls, double Seconds, const TCHAR* Message)
{
	FTWBatchAssetResult Row;
	Row.Asset = Asset;
	Row.bSuccess = bSuccess;
	Row.bCancelled = bCancelled;
	Row.HullCount = Hulls;
	Row.Seconds = Seconds;
	Row.Message = Message;
	// Never written: the message already carries the warnings and notes.
	Row.VertexCount = 99;
	Row.Warnings = TEXT("warning text");
	Row.Notes = TEXT("note text");
	return Row;
}

// Binary mode keeps "\r\n" as two bytes on any platform. A file that cannot be opened reads as an
// empty string, which fails the comparison.
std::string ReadBytes(const std::filesystem::path& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

struct FTWRecipeResultsCsvTest : testing::Test
{
	std::filesystem::path Dir;

	void SetUp() override
	{
		// The process id keeps test processes that run at the same time apart. An old folder with
		// the same id is removed first.
		Dir = std::filesystem::temp_directory_path() / ("TWRecipeCsv_" + std::to_string(getpid()));
		std::filesystem::remove_all(Dir);
		std::filesystem::create_directories(Dir);
	}
	void TearDown() override
	{
		// With an error code these calls do not throw, which matters because most tests never
		// create ReadOnly.csv.
		std::error_code Ignored;
		std::filesystem::permissions(Dir / "ReadOnly.csv", std::filesystem::perms::owner_all, Ignored);
		std::filesystem::remove_all(Dir, Ignored);
	}
	FString PathOf(const char* Name) const { return FString((Dir / Name).string().c_str()); }
};

// The header is not quoted, unlike the text cells below it, and ends in "\r\n" like each row.
const std::string Header = "Asset,Success,Cancelled,Hulls,Seconds,Message\r\n";
} // namespace

TEST_F(FTWRecipeResultsCsvTest, NoRowsWriteTheHeaderLineAloneWithoutAByteOrderMark)
{
	ASSERT_TRUE(FTWRecipeRunner::WriteResultsCsv(PathOf("Empty.csv"), {}));
	EXPECT_EQ(ReadBytes(Dir / "Empty.csv"), Header);
}

TEST_F(FTWRecipeResultsCsvTest, EachRowIsOneQuotedLineInInputOrder)
{
	struct FCase
	{
		FTWBatchAssetResult Row;
		std::string Line;
	};
	// Text cells are quoted and inner quotes doubled, so "no" becomes ""no"". Commas and line
	// breaks then stay as they are inside the cell. Seconds have six decimals, which rounds 2e-7
	// to 0.000000. The last case expects UTF-8 bytes.
	const FCase Cases[] = {
		{MakeRow(TEXT("/Game/Props/SM_Chair.SM_Chair"), true, false, 3, 1.5, TEXT("")),
		 "\"/Game/Props/SM_Chair.SM_Chair\",true,false,3,1.500000,\"\"\r\n"},
		{MakeRow(TEXT("/Game/A.A"), false, true, 0, 0.0, TEXT("Not run: batch cancelled.")),
		 "\"/Game/A.A\",false,true,0,0.000000,\"Not run: batch cancelled.\"\r\n"},
		{MakeRow(TEXT("/Game/Quote.Quote"), false, false, 0, 0.25, TEXT("Say \"no\", twice")),
		 "\"/Game/Quote.Quote\",false,false,0,0.250000,\"Say \"\"no\"\", twice\"\r\n"},
		{MakeRow(TEXT("/Game/B,C.B,C"), true, false, 12, 1234.0000004, TEXT("first line\r\nsecond line")),
		 "\"/Game/B,C.B,C\",true,false,12,1234.000000,\"first line\r\nsecond line\"\r\n"},
		{MakeRow(TEXT("/Game/Größe.Größe"), true, false, 1, 2e-7, TEXT("Kraftstoff größer ✓")),
		 "\"/Game/Größe.Größe\",true,false,1,0.000000,\"Kraftstoff größer ✓\"\r\n"},
	};
	TArray<FTWBatchAssetResult> Rows;
	std::string Expected = Header;
	for (const FCase& Case : Cases)
	{
		Rows.Add(Case.Row);
		Expected += Case.Line;
	}
	ASSERT_TRUE(FTWRecipeRunner::WriteResultsCsv(PathOf("Rows.csv"), Rows));
	EXPECT_EQ(ReadBytes(Dir / "Rows.csv"), Expected);
}

TEST_F(FTWRecipeResultsCsvTest, SecondsUseAPointUnderACommaDecimalLocale)
{
	const char* const Previous = std::setlocale(LC_ALL, nullptr);
	// The text is copied because a later setlocale call may overwrite what the returned pointer
	// refers to.
	const std::string Saved = Previous ? Previous : "C";
	if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
	{
		GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
	}
	const bool bWritten =
		FTWRecipeRunner::WriteResultsCsv(PathOf("Locale.csv"), {MakeRow(TEXT("/Game/A.A"), true, false, 2, 1.25, TEXT(""))});
	// The locale holds for the whole process. It is restored before the assertion, since a failed
	// ASSERT leaves the test at once and the following tests would run with decimal commas.
	std::setlocale(LC_ALL, Saved.c_str());
	ASSERT_TRUE(bWritten);
	EXPECT_EQ(ReadBytes(Dir / "Locale.csv"), Header + "\"/Game/A.A\",true,false,2,1.250000,\"\"\r\n");
}

TEST_F(FTWRecipeResultsCsvTest, WritingAgainReplacesTheWholeFileAndMissingFoldersAreCreated)
{
	const FString Nested = PathOf("Reports/Nightly/Results.csv");
	// The first file is longer than the second. Overwriting only from the start would leave old
	// rows behind the new one, and the comparison would show them. The first write also has to
	// create both folders.
	const TArray<FTWBatchAssetResult> Three = {MakeRow(TEXT("/Game/A.A"), true, false, 1, 1.0, TEXT("")),
											   MakeRow(TEXT("/Game/B.B"), true, false, 1, 1.0, TEXT("")),
											   MakeRow(TEXT("/Game/C.C"), true, false, 1, 1.0, TEXT(""))};
	ASSERT_TRUE(FTWRecipeRunner::WriteResultsCsv(Nested, Three));
	ASSERT_TRUE(FTWRecipeRunner::WriteResultsCsv(Nested, {MakeRow(TEXT("/Game/D.D"), false, false, 0, 0.5, TEXT("x"))}));
	EXPECT_EQ(ReadBytes(Dir / "Reports/Nightly/Results.csv"), Header + "\"/Game/D.D\",false,false,0,0.500000,\"x\"\r\n");
}

TEST_F(FTWRecipeResultsCsvTest, AnUnwritableTargetFailsAndLeavesTheOldFileAsItWas)
{
	const std::string Old = "previous report\r\n";
	std::ofstream(Dir / "ReadOnly.csv", std::ios::binary) << Old;
	chmod((Dir / "ReadOnly.csv").c_str(), 0444);
	std::ofstream(Dir / "AFile", std::ios::binary) << "x";
	// A symbolic link is refused as a target: the file it points to keeps its content, and the
	// link is not replaced by a regular file.
	std::filesystem::create_symlink(Dir / "AFile", Dir / "Link.csv");
	const TArray<FTWBatchAssetResult> Rows = {MakeRow(TEXT("/Game/A.A"), true, false, 1, 1.0, TEXT(""))};

	// The targets are an empty path, a read-only file, a path that uses a file as a folder, the
	// test folder itself and the link.
	for (const FString& Target : {FString(), PathOf("ReadOnly.csv"), PathOf("AFile/Results.csv"), PathOf(""), PathOf("Link.csv")})
	{
		EXPECT_FALSE(FTWRecipeRunner::WriteResultsCsv(Target, Rows)) << *Target;
	}
	EXPECT_EQ(ReadBytes(Dir / "ReadOnly.csv"), Old);
	EXPECT_EQ(ReadBytes(Dir / "AFile"), "x");
	EXPECT_TRUE(std::filesystem::is_symlink(Dir / "Link.csv"));
}
