/*
 * Plans .fbx names for batches of meshes without touching a disk: the folder is played by a
 * callback that answers whether a file name already exists. A table of cases runs through
 * TW::MakeExportFileNames, and row N of the result is compared with expected row N, which belongs
 * to source N. Separate tests cover an empty batch, a folder in which no number is free, and the
 * string helpers that clean names and join package folders.
 */
#include "Import/TWExportFileNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
struct FExpectedRow
{
	const char* FileName;
	bool bFolderSuffix;
	bool bRenamed;
	bool bOverwrites;
};

// Expected needs one entry per source in the same order, because the loop below matches rows by
// index.
struct FNamingCase
{
	const char* What;
	std::vector<FTWExportFileSource> Sources;
	std::set<std::string> Existing; // file names already in the folder, compared ignoring case like the file system here
	bool bOverwrite;
	std::vector<FExpectedRow> Expected;
};

FTWExportFileSource Source(const char* Mesh, const char* Package)
{
	return FTWExportFileSource{FString(Mesh), FString(Package)};
}

std::string Lower(std::string Text)
{
	for (char& Char : Text)
	{
		// std::tolower is undefined for negative values, which a plain char can hold for bytes
		// above 127, hence the detour through unsigned char.
		Char = static_cast<char>(std::tolower(static_cast<unsigned char>(Char)));
	}
	return Text;
}
} // namespace

TEST(TWExportFileNames, PlansUniqueValidNamesForClashingTakenAndExistingFiles)
{
	// In the worked example both chairs sit in a folder Props, so one trailing folder would not
	// tell them apart and two are used: A_Props and B_Props. A number for a clash inside the batch
	// comes before one for the disk, so Chair_A_Props first becomes Chair_A_Props_1 and, if that
	// file exists, Chair_A_Props_1_1. Only the second step sets the renamed flag. Numbering also
	// skips names of other rows: Table becomes Table_2 when the batch holds Table_1.
	const std::vector<FNamingCase> Cases = {
		{"single mesh", {Source("Chair", "/Game/Props/Chair")}, {}, false, {{"Chair.fbx", false, false, false}}},
		{"different names",
		 {Source("A", "/Game/X/A"), Source("B", "/Game/X/B")},
		 {},
		 false,
		 {{"A.fbx", false, false, false}, {"B.fbx", false, false, false}}},
		{"worked example",
		 {Source("Chair", "/Game/A/Props/Chair"), Source("Chair", "/Game/B/Props/Chair"), Source("Table", "/Game/Props/Table")},
		 {"Table.fbx"},
		 false,
		 {{"Chair_A_Props.fbx", true, false, false},
		  {"Chair_B_Props.fbx", true, false, false},
		  {"Table_1.fbx", false, true, false}}},
		{"existing file and its first number",
		 {Source("Table", "/Game/Props/Table")},
		 {"Table.fbx", "table_1.fbx"},
		 false,
		 {{"Table_2.fbx", false, true, false}}},
		{"case is ignored and kept",
		 {Source("Chair", "/Game/A/Chair"), Source("chair", "/Game/B/chair")},
		 {},
		 false,
		 {{"Chair_A.fbx", true, false, false}, {"chair_B.fbx", true, false, false}}},
		{"invalid characters and an empty name",
		 {Source("A:B", "/Game/Props/A:B"), Source("", "/Game/Props/X")},
		 {},
		 false,
		 {{"A_B.fbx", false, false, false}, {"Mesh.fbx", false, false, false}}},
		{"same sanitized name in one folder",
		 {Source("A:B", "/Game/Props/A:B"), Source("A*B", "/Game/Props/A*B")},
		 {},
		 false,
		 {{"A_B_Game_Props.fbx", true, false, false}, {"A_B_Game_Props_1.fbx", true, false, false}}},
		{"suffixed name taken by another mesh",
		 {Source("Chair", "/Game/A/Props/Chair"), Source("Chair", "/Game/B/Props/Chair"),
		  Source("Chair_A_Props", "/Game/C/Chair_A_Props")},
		 {},
		 false,
		 {{"Chair_A_Props_1.fbx", true, false, false},
		  {"Chair_B_Props.fbx", true, false, false},
		  {"Chair_A_Props.fbx", false, false, false}}},
		{"numbered suffixed name with an existing file",
		 {Source("Chair", "/Game/A/Props/Chair"), Source("Chair", "/Game/B/Props/Chair"),
		  Source("Chair_A_Props", "/Game/C/Chair_A_Props")},
		 {"Chair_A_Props_1.fbx"},
		 false,
		 {{"Chair_A_Props_1_1.fbx", true, true, false},
		  {"Chair_B_Props.fbx", true, false, false},
		  {"Chair_A_Props.fbx", false, false, false}}},
		{"overwrite never renames for the disk",
		 {Source("Chair", "/Game/A/Props/Chair"), Source("Chair", "/Game/B/Props/Chair"), Source("Table", "/Game/Props/Table")},
		 {"Table.fbx", "Chair_A_Props.fbx"},
		 true,
		 {{"Chair_A_Props.fbx", true, false, true},
		  {"Chair_B_Props.fbx", true, false, false},
		  {"Table.fbx", false, false, true}}},
		{"folders of different depth",
		 {Source("Rock", "/Game/Rock"), Source("Rock", "/Game/Env/Cliffs/Rock")},
		 {},
		 false,
		 {{"Rock_Game.fbx", true, false, false}, {"Rock_Cliffs.fbx", true, false, false}}},
		{"a renamed row does not take a name the batch holds",
		 {Source("Table", "/Game/Props/Table"), Source("Table_1", "/Game/Props/Table_1")},
		 {"Table.fbx"},
		 false,
		 {{"Table_2.fbx", false, true, false}, {"Table_1.fbx", false, false, false}}},
	};
	for (const FNamingCase& Case : Cases)
	{
		int32 Calls = 0;
		const TArray<FTWExportFileName> Rows = TW::MakeExportFileNames(
			TArrayView<const FTWExportFileSource>(Case.Sources.data(), static_cast<int32>(Case.Sources.size())), Case.bOverwrite,
			[&](const FString& Name)
			{
				++Calls;
				for (const std::string& Existing : Case.Existing)
				{
					// Both sides are lowered, so the candidate Table_1.fbx counts as taken when
					// the folder holds table_1.fbx.
					if (Lower(Existing) == Lower(std::string(*Name)))
					{
						return true;
					}
				}
				return false;
			});
		// A fatal check, since the loop below indexes Expected by row and would run past its end
		// if there were more rows.
		ASSERT_EQ(Rows.Num(), static_cast<int32>(Case.Expected.size())) << Case.What;
		for (int32 Index = 0; Index < Rows.Num(); ++Index)
		{
			const FExpectedRow& Expected = Case.Expected[static_cast<size_t>(Index)];
			EXPECT_EQ(Rows[Index].MeshIndex, Index) << Case.What;
			EXPECT_STREQ(*Rows[Index].FileName, Expected.FileName) << Case.What << " row " << Index;
			EXPECT_EQ(Rows[Index].bAddedFolderSuffix, Expected.bFolderSuffix) << Case.What << " row " << Index;
			EXPECT_EQ(Rows[Index].bRenamedForExistingFile, Expected.bRenamed) << Case.What << " row " << Index;
			EXPECT_EQ(Rows[Index].bOverwritesExistingFile, Expected.bOverwrites) << Case.What << " row " << Index;
			EXPECT_TRUE(Rows[Index].Error.IsEmpty()) << Case.What;
		}
		// A lower bound only, because a taken name costs further questions while numbers are
		// tried. It holds for overwrite cases too, where the answer sets the overwrite flag
		// instead of a new name.
		EXPECT_GE(Calls, Rows.Num()) << Case.What << ": every planned name is checked on disk";
	}
}

TEST(TWExportFileNames, AnEmptyBatchAsksTheDiskNothing)
{
	bool bAsked = false;
	// The assignment both records the call and answers "exists", so one question is enough to fail
	// the test.
	const TArray<FTWExportFileName> Rows =
		TW::MakeExportFileNames(TArrayView<const FTWExportFileSource>(), false, [&](const FString&) { return bAsked = true; });
	EXPECT_TRUE(Rows.IsEmpty());
	EXPECT_FALSE(bAsked);
}

TEST(TWExportFileNames, AFolderWhereEveryNumberedNameExistsFailsThatRowInsteadOfLoopingForever)
{
	const FTWExportFileSource Sources[] = {Source("Full", "/Game/Full"), Source("Free", "/Game/Free")};
	// Full.fbx, Full_1.fbx and so on all count as existing, while Free.fbx does not. The first row
	// therefore uses up its numbers and the second must still get its name.
	const TArray<FTWExportFileName> Rows = TW::MakeExportFileNames(
		Sources, false, [](const FString& Name) { return Name.StartsWith(TEXT("Full"), ESearchCase::CaseSensitive); });
	ASSERT_EQ(Rows.Num(), 2);
	// A failed row stays in the result with an empty name and a text, which keeps row indexes in
	// step with the sources.
	EXPECT_TRUE(Rows[0].FileName.IsEmpty());
	EXPECT_STREQ(*Rows[0].Error, "No free file name for Full was found after 100000 numbered names.");
	EXPECT_STREQ(*Rows[1].FileName, "Free.fbx");
	EXPECT_TRUE(Rows[1].Error.IsEmpty());
}

TEST(TWExportFileNames, HelpersSanitizeSplitAndJoinFolders)
{
	EXPECT_STREQ(*TW::SanitizeExportName(TEXT("a/b\\c")), "a_b_c");
	EXPECT_STREQ(*TW::SanitizeExportName(TEXT("")), "Mesh");
	const TArray<FString> Folders = TW::GetPackageFolders(TEXT("/Game/Props/Chairs/SM_Chair"));
	// The last path segment is the asset itself and is dropped, leaving Game, Props, Chairs. A
	// path without a slash has no folders at all.
	ASSERT_EQ(Folders.Num(), 3);
	EXPECT_STREQ(*Folders[0], "Game");
	EXPECT_STREQ(*Folders[2], "Chairs");
	EXPECT_TRUE(TW::GetPackageFolders(TEXT("SM_Chair")).IsEmpty());
	EXPECT_STREQ(*TW::JoinTrailingFolders(Folders, 2), "Props_Chairs");
	// Asking for more folders than exist gives all of them: 9 of 3 joins three.
	EXPECT_STREQ(*TW::JoinTrailingFolders(Folders, 9), "Game_Props_Chairs");
	// Folder names are sanitized as well, so a suffix cannot bring an invalid character back into
	// a file name.
	EXPECT_STREQ(*TW::JoinTrailingFolders({TEXT("a:b")}, 1), "a_b");
	// An empty suffix adds no trailing underscore.
	EXPECT_STREQ(*TW::AppendFolderSuffix(TEXT("Chair"), TEXT("")), "Chair");
	EXPECT_STREQ(*TW::AppendFolderSuffix(TEXT("Chair"), TEXT("A")), "Chair_A");
}
