/*
 * Runs the file helper and the file manager against real files in a temporary folder that is new
 * for each test. Text is saved in each encoding, compared byte by byte and loaded again, so both
 * directions are checked separately. The rest covers write flags, searches, folders, moves, copies
 * and deletes, with the result expected when something is missing, exists already or is read-only.
 */
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
// A fresh folder under the system's temporary directory, removed with everything in it afterwards.
class FTempFolderTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp replaces the X characters in place, so this has to be a writable array and not a
		// pointer to a literal.
		char Template[] = "/tmp/tw-files-XXXXXX";
		ASSERT_NE(mkdtemp(Template), nullptr);
		Root = Template;
	}
	void TearDown() override { std::filesystem::remove_all(*Root); }

	FString Path(const TCHAR* Relative) const { return FPaths::Combine(Root, Relative); }

	// Reads the file undecoded, so byte order marks stay visible. EXPECT is used because ASSERT
	// does not compile in a function that returns a value.
	std::vector<uint8> Bytes(const FString& Filename) const
	{
		TArray<uint8> Data;
		EXPECT_TRUE(FFileHelper::LoadFileToArray(Data, *Filename));
		return std::vector<uint8>(Data.GetData(), Data.GetData() + Data.Num());
	}

	FString Root;
};

using FFileHelperTest = FTempFolderTest;
using FFileManagerTest = FTempFolderTest;

const FString Accented = TEXT("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"); // "Café € 😀"
} // namespace

TEST_F(FFileHelperTest, EachEncodingWritesItsBytesAndLoadsBack)
{
	using EEncoding = FFileHelper::EEncodingOptions;
	struct FCase
	{
		EEncoding Encoding;
		FString Text;
		// May be only the beginning of the file; ExpectedSize covers the rest.
		std::vector<uint8> ExpectedStart;
		size_t ExpectedSize;
		FString ExpectedLoad;
	};
	// The mark FF FE, then each unit with its low byte first: the euro sign 0x20AC becomes AC 20,
	// and the emoji takes the surrogate pair D83D DE00. Nine units of two bytes plus the mark make
	// 20 bytes.
	const std::vector<uint8> Utf16Accented = {0xFF, 0xFE, 'C',	0,	  'a', 0, 'f',	0,	  0xE9, 0,
											  ' ',	0,	  0xAC, 0x20, ' ', 0, 0x3D, 0xD8, 0x00, 0xDE};
	// AutoDetect writes single bytes for 7-bit text and UTF-16 with a mark otherwise. Len() counts
	// UTF-8 bytes here, 14 for Accented, so the file with the three-byte mark has 17. ForceAnsi
	// writes one question mark for each character outside 7 bits, which is why that row does not
	// load back as it was saved.
	const FCase Cases[] = {
		{EEncoding::AutoDetect, TEXT("plain 7-bit"), {'p', 'l', 'a'}, 11, TEXT("plain 7-bit")},
		{EEncoding::AutoDetect, Accented, Utf16Accented, Utf16Accented.size(), Accented},
		{EEncoding::ForceUnicode, TEXT("ab"), {0xFF, 0xFE, 'a', 0, 'b', 0}, 6, TEXT("ab")},
		{EEncoding::ForceUTF8, Accented, {0xEF, 0xBB, 0xBF, 'C'}, 3 + size_t(Accented.Len()), Accented},
		{EEncoding::ForceUTF8WithoutBOM, Accented, {'C', 'a', 'f', 0xC3, 0xA9}, size_t(Accented.Len()), Accented},
		{EEncoding::ForceAnsi, Accented, {'C', 'a', 'f', '?', ' ', '?', ' ', '?'}, 8, TEXT("Caf? ? ?")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int>(Case.Encoding));
		// The folder Out does not exist before the first save, which therefore creates it. Later
		// rows overwrite the same file, so a tail left from a longer text would show in the size.
		const FString File = Path(TEXT("Out/Text.txt"));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *File, Case.Encoding));
		const std::vector<uint8> OnDisk = Bytes(File);
		EXPECT_EQ(OnDisk.size(), Case.ExpectedSize);
		// Guards the next line, which would read past the end of a shorter file.
		ASSERT_GE(OnDisk.size(), Case.ExpectedStart.size());
		EXPECT_EQ(std::vector<uint8>(OnDisk.begin(), OnDisk.begin() + Case.ExpectedStart.size()), Case.ExpectedStart);
		FString Loaded;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *File));
		// FString's == ignores case, so the comparison asks for case explicitly.
		EXPECT_TRUE(Loaded.Equals(Case.ExpectedLoad, ESearchCase::CaseSensitive)) << *Loaded;
	}
}

TEST_F(FFileHelperTest, LoadsBigEndianUtf16AndReportsMissingFiles)
{
	TArray<uint8> BigEndian;
	// FE FF marks the high byte as first, so 20 AC is the euro sign.
	for (const uint8 Byte : std::initializer_list<uint8>{0xFE, 0xFF, 0x00, 'O', 0x00, 'K', 0x20, 0xAC})
	{
		BigEndian.Add(Byte);
	}
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(BigEndian, *Path(TEXT("be.txt"))));
	FString Loaded;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path(TEXT("be.txt"))));
	EXPECT_EQ(Loaded, TEXT("OK\xE2\x82\xAC"));

	// Filled beforehand to show that a failed load leaves the caller's string alone.
	FString Untouched = TEXT("keep");
	EXPECT_FALSE(FFileHelper::LoadFileToString(Untouched, *Path(TEXT("missing.txt"))));
	EXPECT_EQ(Untouched, TEXT("keep"));
	TArray<uint8> NoBytes;
	EXPECT_FALSE(FFileHelper::LoadFileToArray(NoBytes, *Path(TEXT("missing.bin"))));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Untouched, *Root)); // a folder is not a file
}

TEST_F(FFileHelperTest, WriteFlagsProtectExistingFiles)
{
	const FString File = Path(TEXT("a b;$(echo x)'.csv")); // no shell: any character is just a character
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("first"), *File));
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("second"), *File, FFileHelper::EEncodingOptions::AutoDetect,
											   &IFileManager::Get(), FILEWRITE_NoReplaceExisting));
	// The encoding without a mark keeps a byte order mark from landing in the middle of the file.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("+more"), *File, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM,
											  &IFileManager::Get(), FILEWRITE_Append));
	FString Loaded;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *File));
	EXPECT_EQ(Loaded, TEXT("first+more"));

	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	// From here a plain save has to fail, and only FILEWRITE_EvenIfReadOnly gets through.
	ASSERT_TRUE(PlatformFile.SetReadOnly(*File, true));
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("blocked"), *File));
	EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("forced"), *File, FFileHelper::EEncodingOptions::AutoDetect,
											  &IFileManager::Get(), FILEWRITE_EvenIfReadOnly));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *File));
	EXPECT_EQ(Loaded, TEXT("forced"));

	TArray<FString> Leftovers;
	IFileManager::Get().FindFiles(Leftovers, *Root, nullptr);
	EXPECT_EQ(Leftovers.Num(), 1) << "no temporary file may stay behind";
}

TEST_F(FFileHelperTest, StringArraysRoundTripThroughLines)
{
	// The path passes through deep before that folder exists, so saving has to cope with the dots
	// as well as create the folder.
	const FString File = Path(TEXT("deep/../deep/lines.txt"));
	const TArray<FString> Lines = {TEXT("Asset,Success"), TEXT(""), TEXT("/Game/Rock,true")};
	ASSERT_TRUE(FFileHelper::SaveStringArrayToFile(Lines, *File));
	FString Whole;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Whole, *File));
	// Each entry ends with a line feed, the last one too, and the empty entry becomes an empty
	// line.
	EXPECT_EQ(Whole, TEXT("Asset,Success\n\n/Game/Rock,true\n"));
	FFileHelper::SaveStringToFile(TEXT("one\r\ntwo\n\nthree"), *File);
	TArray<FString> Loaded;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Loaded, *File));
	// Loading accepts both line endings and drops empty lines, so an array with empty entries does
	// not come back the same.
	EXPECT_EQ(Loaded, (TArray<FString>{TEXT("one"), TEXT("two"), TEXT("three")}));
}

TEST_F(FFileManagerTest, DirectoriesAndSearches)
{
	IFileManager& Manager = IFileManager::Get();
	// Without the second argument only the last folder of the path may be missing.
	EXPECT_FALSE(Manager.MakeDirectory(*Path(TEXT("x/y/z"))));
	ASSERT_TRUE(Manager.MakeDirectory(*Path(TEXT("x/y/z")), true));
	EXPECT_TRUE(Manager.MakeDirectory(*Path(TEXT("x/y/z")), true)); // already there
	EXPECT_TRUE(FPaths::DirectoryExists(Path(TEXT("x/y"))));
	for (const TCHAR* Name : {TEXT("x/b.TXT"), TEXT("x/a.txt"), TEXT("x/c.csv"), TEXT("x/y/z/d.txt")})
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Name, *Path(Name)));
	}

	TArray<FString> Found;
	// The two flags ask for files and for folders. The pattern ignores case, the names come back
	// without their path, and d.txt further down is not found.
	Manager.FindFiles(Found, *Path(TEXT("x/*.txt")), true, false);
	EXPECT_EQ(Found, (TArray<FString>{TEXT("a.txt"), TEXT("b.TXT")}));
	Found.Reset();
	// The pattern *.* also matches y, which has no dot.
	Manager.FindFiles(Found, *Path(TEXT("x/*.*")), true, true);
	EXPECT_EQ(Found, (TArray<FString>{TEXT("a.txt"), TEXT("b.TXT"), TEXT("c.csv"), TEXT("y")}));
	Found.Reset();
	Manager.FindFiles(Found, *Path(TEXT("x")), TEXT(".csv"));
	EXPECT_EQ(Found, TArray<FString>{TEXT("c.csv")});
	// Found still holds c.csv, and the expected result does not, so the recursive search empties
	// the array itself. It returns full paths where FindFiles returns names.
	Manager.FindFilesRecursive(Found, *Path(TEXT("x")), TEXT("*.txt"), true, false);
	EXPECT_EQ(Found, (TArray<FString>{Path(TEXT("x/a.txt")), Path(TEXT("x/b.TXT")), Path(TEXT("x/y/z/d.txt"))}));

	// A folder that is not empty stays unless the whole tree is asked for with the third argument.
	EXPECT_FALSE(Manager.DeleteDirectory(*Path(TEXT("x/y"))));
	EXPECT_TRUE(Manager.DirectoryExists(*Path(TEXT("x/y/z"))));
	EXPECT_TRUE(Manager.DeleteDirectory(*Path(TEXT("x/y")), true, true));
	EXPECT_FALSE(Manager.DirectoryExists(*Path(TEXT("x/y"))));
	// A missing folder counts as deleted unless the second argument requires it to exist; Delete
	// follows the same rule for files.
	EXPECT_TRUE(Manager.DeleteDirectory(*Path(TEXT("never"))));
	EXPECT_FALSE(Manager.DeleteDirectory(*Path(TEXT("never")), true));
}

TEST_F(FFileManagerTest, MoveCopyDeleteAndFileFacts)
{
	IFileManager& Manager = IFileManager::Get();
	const FString Source = Path(TEXT("src.bin"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("12345"), *Source));
	EXPECT_EQ(Manager.FileSize(*Source), 5);
	EXPECT_EQ(Manager.FileSize(*Path(TEXT("none"))), -1);
	EXPECT_GT(Manager.GetTimeStamp(*Source), FDateTime(2020, 1, 1));
	EXPECT_EQ(Manager.GetTimeStamp(*Path(TEXT("none"))), FDateTime::MinValue());

	const FString Copy = Path(TEXT("copies/deeper/copy.bin"));
	// The destination comes first and the source second, in Move as well. Missing folders on the
	// way to the destination are created.
	EXPECT_EQ(Manager.Copy(*Copy, *Source), uint32(COPY_OK));
	EXPECT_EQ(Manager.Copy(*Copy, *Source, false), uint32(COPY_Fail));
	EXPECT_EQ(Manager.Copy(*Copy, *Path(TEXT("none"))), uint32(COPY_Fail));
	EXPECT_EQ(Manager.FileSize(*Copy), 5);

	const FString Moved = Path(TEXT("moved/src.bin"));
	EXPECT_FALSE(Manager.Move(*Copy, *Source, false)); // destination exists
	ASSERT_TRUE(Manager.Move(*Moved, *Source));
	EXPECT_FALSE(Manager.FileExists(*Source));
	EXPECT_TRUE(Manager.FileExists(*Moved));

	EXPECT_TRUE(Manager.Delete(*Source)); // already gone
	EXPECT_FALSE(Manager.Delete(*Source, true));
	// A read-only file is deleted only when the third argument allows it.
	FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Moved, true);
	EXPECT_FALSE(Manager.Delete(*Moved));
	EXPECT_TRUE(Manager.Delete(*Moved, true, true));
	EXPECT_FALSE(FPaths::FileExists(Moved));
}
