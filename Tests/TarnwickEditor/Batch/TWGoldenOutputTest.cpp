/*
 * Checks how solved collision results are held against recorded ones: result labels, problem
 * texts, the table text used for recording, the input hash and the files a run writes. The first
 * two tests build their cases and meshes by hand and solve nothing, so they can expect exact texts
 * and hash relations. The third binds the solver first, then solves a small mesh and reads back
 * the files written to temporary folders. The last one walks the recorded table and holds its rows
 * against the meshes that can be built.
 */
#include "Batch/TWGoldenOutput.h"

#include "../Core/Decomposition/TWCoACDTestSupport.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Only builds a path and creates nothing. The name keeps the folders of one test apart even when
// the counter, cut to its last five digits, gives the same number twice.
FString MakeTempFolder(const TCHAR* Name)
{
	return FPaths::Combine(FString(UTF8_TO_TCHAR(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")),
						   FString::Printf(TEXT("TWGolden%s%d"), Name, static_cast<int32>(FPlatformTime::Cycles64() % 100000)));
}
} // namespace

TEST(TWGoldenOutput, ResultLabelsAndProblemTextsOfPerturbedCases)
{
	// The cases point at this row through Recorded, so it has to outlive them.
	const FTWRecordedGoldenCase Row{TEXT("Cube"), ETWQualityPreset::Draft, 1, 0x1111ull, 0x2222ull};
	FTWGoldenCase Match;
	Match.Mesh = TEXT("Cube");
	Match.Preset = ETWQualityPreset::Draft;
	Match.Hulls = 1;
	Match.OutputHash = 0x1111ull;
	Match.InputHash = 0x2222ull;
	Match.Recorded = &Row;

	FTWGoldenCase OutputChanged = Match;
	OutputChanged.OutputHash = 0x1112ull;
	FTWGoldenCase HullsChanged = Match;
	HullsChanged.Hulls = 2;
	// Built on OutputChanged, so both hashes differ from the row. A changed input takes precedence
	// over the changed output and raises no problem, because the recorded result belongs to
	// another mesh.
	FTWGoldenCase InputChanged = OutputChanged;
	InputChanged.InputHash = 0x2223ull;
	FTWGoldenCase Unrecorded = Match;
	Unrecorded.Recorded = nullptr;
	FTWGoldenCase Failed = Match;
	Failed.Error = TEXT("The solver returned no collision.");
	// Without a recorded row the problem text is printed, which shows that a variant takes the
	// place of the preset name: "Cube Smooth", not "Cube Draft".
	FTWGoldenCase Smooth = Unrecorded;
	Smooth.Variant = TEXT("Smooth");

	struct FCase
	{
		const FTWGoldenCase* Case;
		const TCHAR* Label;
		const TCHAR* Problem; // empty: none
	};
	// Hashes are printed as sixteen hex digits, so 0x1112 is expected as 0000000000001112.
	const FCase Cases[] = {
		{&Match, TEXT("MATCH"), TEXT("")},
		{&OutputChanged, TEXT("MISMATCH"), TEXT("Cube Draft: 1 hulls, hash 0000000000001112; recorded 1 hulls, 0000000000001111")},
		{&HullsChanged, TEXT("MISMATCH"), TEXT("Cube Draft: 2 hulls, hash 0000000000001111; recorded 1 hulls, 0000000000001111")},
		{&InputChanged, TEXT("INPUT_CHANGED"), TEXT("")},
		{&Unrecorded, TEXT("UNRECORDED"), TEXT("Cube Draft: no recorded result (1 hulls, hash 0000000000001111)")},
		{&Failed, TEXT("ERROR"), TEXT("Cube Draft: The solver returned no collision.")},
		{&Smooth, TEXT("UNRECORDED"), TEXT("Cube Smooth: no recorded result (1 hulls, hash 0000000000001111)")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(TW::Benchmark::GetResultLabel(*Case.Case), Case.Label);
		const TArray<FString> Problems = TW::Benchmark::CompareWithRecorded({*Case.Case});
		if (FString(Case.Problem).IsEmpty())
		{
			EXPECT_TRUE(Problems.IsEmpty()) << Case.Label;
		}
		else
		{
			// Stops here when the count is wrong, since the next line indexes the array.
			ASSERT_EQ(Problems.Num(), 1) << Case.Label;
			EXPECT_EQ(Problems[0], Case.Problem);
		}
	}

	// The recorded table leaves failed cases out and writes the preset, never the variant, as the enum value.
	const FString Table = TW::Benchmark::WriteGoldenCasesTable({Match, Failed, Smooth});
	TArray<FString> Lines;
	Table.ParseIntoArray(Lines, TEXT("\n"), true);
	// One header line and the rows of Match and Smooth; Failed adds none.
	ASSERT_EQ(Lines.Num(), 3);
	// Only the start is compared because the rest of the line changes from one recording to the
	// next.
	EXPECT_TRUE(Lines[0].StartsWith(TEXT("// Recorded by TWBenchmark -GoldenHashes -Record on ")));
	EXPECT_EQ(Lines[1], TEXT("\t\t{TEXT(\"Cube\"), ETWQualityPreset::Draft, 1, 0x0000000000001111ull, 0x0000000000002222ull},"));
	EXPECT_EQ(Lines[2], TEXT("\t\t{TEXT(\"Cube\"), ETWQualityPreset::Draft, 1, 0x0000000000001111ull, 0x0000000000002222ull, "
							 "TEXT(\"Smooth\")},"));
}

TEST(TWGoldenOutput, InputHashCoversEveryVertexBitAndTriangleIndex)
{
	const FTWMesh Cube = TW::Benchmark::MakeBox(FVector3d(100, 100, 100), FVector3d(0, 0, 0));
	const uint64 Base = TW::Benchmark::HashInputMesh(Cube);
	FTWMesh Moved = Cube;
	// The smallest step a double can take, so a hash over rounded or narrowed positions would miss
	// it.
	Moved.Vertices[3].X = std::nextafter(Moved.Vertices[3].X, 1e9);
	FTWMesh Flipped = Cube;
	// The triangle keeps its three corners but turns its winding round, so the order of the
	// corners has to count.
	Swap(Flipped.Triangles[0].Y, Flipped.Triangles[0].Z);
	FTWMesh Renumbered = Cube;
	Renumbered.SourceTriangleIds = {7};
	EXPECT_NE(TW::Benchmark::HashInputMesh(Moved), Base);
	EXPECT_NE(TW::Benchmark::HashInputMesh(Flipped), Base);
	EXPECT_EQ(TW::Benchmark::HashInputMesh(Renumbered), Base) << "only positions and corners are hashed";
}

TEST(TWGoldenOutput, FiltersSelectCasesAndTwoPassesWriteOneCsvLinePerCasePerPass)
{
	TWCoACDTest::EnsureSolverBound();
	// The lower-case filter finds "Cube", and the empty preset list lets all presets of that mesh
	// through, from Draft to Precise.
	const TArray<FTWGoldenCase> CubeCases = TW::Benchmark::SolveSelectedCases({TEXT("cube")}, {});
	ASSERT_EQ(CubeCases.Num(), 3);
	EXPECT_EQ(TW::Benchmark::GetPresetLabel(CubeCases[0]), TEXT("Draft"));
	EXPECT_EQ(TW::Benchmark::GetPresetLabel(CubeCases[2]), TEXT("Precise"));
	for (const FTWGoldenCase& Case : CubeCases)
	{
		EXPECT_TRUE(Case.Error.IsEmpty()) << *Case.Error;
		EXPECT_EQ(Case.Hulls, 1);
		EXPECT_NE(Case.InputHash, 0u);
		EXPECT_GE(Case.WallSeconds, 0.0);
	}
	EXPECT_TRUE(TW::Benchmark::SolveSelectedCases({TEXT("NoSuchMesh")}, {}).IsEmpty());

	const FString Folder = MakeTempFolder(TEXT("Passes"));
	TW::Benchmark::RunGoldenHashes({TEXT("Cube")}, {TEXT("Draft"), TEXT("Balanced")}, false, 2, Folder, 1);
	FString Csv;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Csv, *FPaths::Combine(Folder, TEXT("Golden.csv"))));
	TArray<FString> Lines;
	Csv.ParseIntoArray(Lines, TEXT("\n"), true);
	// The header plus two presets in each of two passes.
	ASSERT_EQ(Lines.Num(), 1 + 2 * 2);
	EXPECT_EQ(Lines[0], TEXT("Pass,Mesh,Preset,Hulls,Vertices,Hash,InputHash,ExpectedHulls,ExpectedHash,Result,WallSeconds,"
							 "ThreadSeconds,ThreadCycles,Error,SolverThreads,SolverThreadsUsed,ProcessSeconds"));
	EXPECT_TRUE(Lines[1].StartsWith(TEXT("0,Cube,Draft,1,8,")));
	EXPECT_TRUE(Lines[3].StartsWith(TEXT("1,Cube,Draft,1,8,")));
	TArray<FString> Fields;
	// Empty fields are kept, otherwise the indexes below would no longer match the header's 17
	// columns.
	Lines[1].ParseIntoArray(Fields, TEXT(","), false);
	ASSERT_EQ(Fields.Num(), 17);
	EXPECT_EQ(Fields[14], TEXT("1")) << "the run's solver thread count";
	EXPECT_EQ(Fields[13], TEXT("\"\""));

	// Recording writes the fragment beside the CSV.
	const FString RecordFolder = MakeTempFolder(TEXT("Record"));
	EXPECT_EQ(TW::Benchmark::RunGoldenHashes({TEXT("Cube")}, {TEXT("Draft")}, true, 1, RecordFolder, 0), 0);
	FString Fragment;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Fragment, *FPaths::Combine(RecordFolder, TEXT("TWGoldenOutputCases.inl"))));
	EXPECT_TRUE(Fragment.Contains(TEXT("{TEXT(\"Cube\"), ETWQualityPreset::Draft, 1, 0x")));
	// No case passes these filters: nothing is written and the run fails.
	const FString EmptyFolder = MakeTempFolder(TEXT("Empty"));
	EXPECT_EQ(TW::Benchmark::RunGoldenHashes({TEXT("NoSuchMesh")}, {}, false, 1, EmptyFolder, 0), 1);
	EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(EmptyFolder, TEXT("Golden.csv"))));
	// The empty run may have left no folder, so a missing one is accepted; the others are deleted
	// with their contents.
	for (const FString& Path : {Folder, RecordFolder, EmptyFolder})
	{
		IFileManager::Get().DeleteDirectory(*Path, false, true);
	}
}

// Guards the recorded table against rows that no run could match, such as a renamed mesh or the
// Turbo preset.
TEST(TWGoldenOutput, EveryRecordedCaseNamesAMeshAndAPresetThatAreSolved)
{
	const TMap<FName, FTWMesh> Meshes = TW::Benchmark::BuildGoldenMeshes();
	for (const FTWRecordedGoldenCase& Row : TW::Benchmark::GetRecordedGoldenCases())
	{
		EXPECT_TRUE(Meshes.Contains(FName(Row.Mesh))) << Row.Mesh;
		EXPECT_NE(Row.Preset, ETWQualityPreset::Turbo) << Row.Mesh;
		EXPECT_GE(Row.Hulls, 1) << Row.Mesh;
	}
}
