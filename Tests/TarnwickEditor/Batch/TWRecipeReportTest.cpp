/*
 * Feeds batch results into the TW::RecipeReport functions and compares the rows, counts and
 * sentences that come back with exact values. The helpers build a result first and let the tested
 * code turn it into a row, so names and statuses are derived as they are for a real run. Sorting
 * and clipboard text work on those rows, while the counts and the run summary read the results
 * directly. The tests share no state and need no window or file.
 */
#include "Batch/TWRecipeReport.h"

#include "Internationalization/Text.h"

#include <gtest/gtest.h>

namespace
{
// Hull count, vertex count and seconds keep their defaults, so a test that needs them sets them on
// the returned result. Message is not built from Warnings and Notes here: a case that wants the
// joined form has to pass it itself, as in "W; N".
FTWBatchAssetResult MakeResult(const TCHAR* Asset, bool bSuccess, bool bCancelled, const TCHAR* Message = TEXT(""),
							   const TCHAR* Warnings = TEXT(""), const TCHAR* Notes = TEXT(""))
{
	FTWBatchAssetResult Result;
	Result.Asset = Asset;
	Result.bSuccess = bSuccess;
	Result.bCancelled = bCancelled;
	Result.Message = Message;
	Result.Warnings = Warnings;
	Result.Notes = Notes;
	return Result;
}

// The row is first made by the tested code from a plain success, which derives AssetName from the
// path. Sorting by Asset needs that name. The status, time and details are then overwritten, so
// they need not agree with the result behind the row.
FTWRecipeReportRow MakeRow(const TCHAR* Path, ETWReportStatus Status, double Seconds, const TCHAR* Details = TEXT(""))
{
	// The qualified name is needed: it picks the function under test and not this helper, which
	// has the same short name.
	FTWRecipeReportRow Row = TW::RecipeReport::MakeRow(MakeResult(Path, true, false));
	Row.Status = Status;
	Row.Seconds = Seconds;
	Row.Details = Details;
	return Row;
}

// Paths identify rows in the order checks, because two rows can have names that differ only in
// case.
TArray<FString> Paths(const TArray<FTWRecipeReportRow>& Rows)
{
	TArray<FString> Out;
	for (const FTWRecipeReportRow& Row : Rows)
	{
		Out.Add(Row.AssetPath);
	}
	return Out;
}
} // namespace

// Success is looked at first: with warnings it gives Warning, without them Succeeded. Only a
// result without success is split by the cancel flag, into Skipped and Failed. Details are the
// message as it stands, so warnings that are not in the message do not appear.
TEST(TWRecipeReport, StatusAndDetailsFollowSuccessCancelAndWarnings)
{
	struct FCase
	{
		FTWBatchAssetResult Result;
		ETWReportStatus Status;
		const TCHAR* Details;
	};
	// Notes alone do not raise the status, as the second case shows. The fourth case sets both
	// success and cancel, and success wins. The last two carry warnings but stay Skipped and
	// Failed.
	const FCase Cases[] = {
		{MakeResult(TEXT("/Game/A.A"), true, false, TEXT("W; N"), TEXT("W"), TEXT("N")), ETWReportStatus::Warning, TEXT("W; N")},
		{MakeResult(TEXT("/Game/A.A"), true, false, TEXT("N"), TEXT(""), TEXT("N")), ETWReportStatus::Succeeded, TEXT("N")},
		{MakeResult(TEXT("/Game/A.A"), true, false, TEXT("W"), TEXT("W"), TEXT("")), ETWReportStatus::Warning, TEXT("W")},
		{MakeResult(TEXT("/Game/A.A"), true, true), ETWReportStatus::Succeeded, TEXT("")},
		{MakeResult(TEXT("/Game/A.A"), false, true, TEXT("Not run: batch cancelled."), TEXT("W")), ETWReportStatus::Skipped,
		 TEXT("Not run: batch cancelled.")},
		{MakeResult(TEXT("/Game/A.A"), false, false, TEXT("Recipe contains no steps."), TEXT("W"), TEXT("N")),
		 ETWReportStatus::Failed, TEXT("Recipe contains no steps.")},
	};
	for (const FCase& Case : Cases)
	{
		// The status is read both from GetRowStatus and from the finished row, so the two cannot
		// drift apart.
		const FTWRecipeReportRow Row = TW::RecipeReport::MakeRow(Case.Result);
		EXPECT_EQ(TW::RecipeReport::GetRowStatus(Case.Result), Case.Status) << *Case.Result.Message;
		EXPECT_EQ(Row.Status, Case.Status) << *Case.Result.Message;
		EXPECT_EQ(Row.Details, Case.Details) << *Case.Result.Message;
	}
}

TEST(TWRecipeReport, AssetNamesAreCutAfterTheLastPointOrElseTheLastSlash)
{
	struct FCase
	{
		const TCHAR* Asset;
		const TCHAR* Name;
	};
	// With a point, the text after the last one is the name; without one, the text after the last
	// slash. A cut that would leave nothing, as in "/Game/Props/SM_Chair." or "/Game/Props/",
	// keeps the whole text, so only an empty path gives an empty name.
	const FCase Cases[] = {
		{TEXT("/Game/Props/SM_Chair.SM_Chair"), TEXT("SM_Chair")},
		{TEXT("/Game/Props/SM_Chair"), TEXT("SM_Chair")},
		{TEXT("Chair"), TEXT("Chair")},
		{TEXT("/Game/Props/SM_Chair."), TEXT("/Game/Props/SM_Chair.")},
		{TEXT("/Game/Props/"), TEXT("/Game/Props/")},
		{TEXT(""), TEXT("")},
		{TEXT("None"), TEXT("None")},
	};
	for (const FCase& Case : Cases)
	{
		FTWBatchAssetResult Result = MakeResult(Case.Asset, true, false);
		// The three numbers differ from each other, so a row that mixes up its fields fails.
		Result.HullCount = 4;
		Result.VertexCount = 40;
		Result.Seconds = 2.5;
		const FTWRecipeReportRow Row = TW::RecipeReport::MakeRow(Result);
		EXPECT_EQ(Row.AssetName, Case.Name) << Case.Asset;
		EXPECT_EQ(Row.AssetPath, Case.Asset);
		EXPECT_EQ(Row.Elements, 4);
		EXPECT_EQ(Row.Vertices, 40);
		EXPECT_EQ(Row.Seconds, 2.5);
	}
	// A failed result still gets its row, and rows come in the order of the results.
	const FTWBatchAssetResult Two[] = {MakeResult(TEXT("/Game/A.A"), true, false), MakeResult(TEXT("/Game/B.B"), false, false)};
	EXPECT_EQ(Paths(TW::RecipeReport::MakeRows(Two)), (TArray<FString>{TEXT("/Game/A.A"), TEXT("/Game/B.B")}));
}

TEST(TWRecipeReport, ColumnsStatusesAndYesNoHaveTheirTextsAndNothingOutsideTheTables)
{
	// The labels stand in column order and serve three times: as the visible text, as the column
	// id and as part of the localization key. "Asset" gives the keys "ColumnAsset" and
	// "ColumnAssetTip". The array needs an entry for each column up to ColumnCount, or the loop
	// reads past its end.
	const TCHAR* Labels[] = {TEXT("Asset"), TEXT("Result"), TEXT("Elements"), TEXT("Vertices"), TEXT("Time"), TEXT("Details")};
	for (uint8 Column = 0; Column < TW::RecipeReport::ColumnCount; ++Column)
	{
		const FText Label = TW::RecipeReport::GetColumnLabel(Column);
		EXPECT_EQ(Label.ToString(), Labels[Column]);
		// Namespace and key are how Unreal finds a translation, so renaming either one loses the
		// translated text even if the English stays the same.
		EXPECT_EQ(FTextInspector::GetNamespace(Label).Get(FString()), TEXT("TarnwickRecipeReport"));
		EXPECT_EQ(FTextInspector::GetKey(Label).Get(FString()), FString(TEXT("Column")) + Labels[Column]);
		EXPECT_EQ(FTextInspector::GetKey(TW::RecipeReport::GetColumnTooltip(Column)).Get(FString()),
				  FString(TEXT("Column")) + Labels[Column] + TEXT("Tip"));
		EXPECT_EQ(TW::RecipeReport::GetColumnId(Column), FName(Labels[Column]));
		// 255 is no column, so a lookup that returns true without writing the index is caught.
		uint8 Found = 255;
		EXPECT_TRUE(TW::RecipeReport::FindColumnById(FName(Labels[Column]), Found));
		EXPECT_EQ(Found, Column);
	}
	EXPECT_EQ(TW::RecipeReport::GetColumnTooltip(uint8(ETWReportColumn::Vertices)).ToString(),
			  TEXT("Vertices of the generated convex elements. Boxes, spheres and capsules have none."));
	const TCHAR* Statuses[] = {TEXT("Succeeded"), TEXT("Warning"), TEXT("Skipped"), TEXT("Failed")};
	for (uint8 Status = 0; Status < 4; ++Status)
	{
		EXPECT_EQ(TW::RecipeReport::GetStatusText(Status).ToString(), Statuses[Status]);
	}

	// A failed lookup must leave the caller's variable alone, hence a start value that can be
	// recognised afterwards.
	uint8 Untouched = 7;
	EXPECT_FALSE(TW::RecipeReport::FindColumnById(FName(TEXT("Hulls")), Untouched));
	EXPECT_FALSE(TW::RecipeReport::FindColumnById(NAME_None, Untouched));
	EXPECT_EQ(Untouched, 7);
	// 6 and 4 are the first values past the six columns and the four statuses, and 255 is the
	// largest a uint8 holds. They give empty text or NAME_None instead of an out-of-range read.
	EXPECT_TRUE(TW::RecipeReport::GetColumnLabel(6).IsEmpty());
	EXPECT_TRUE(TW::RecipeReport::GetColumnTooltip(255).IsEmpty());
	EXPECT_TRUE(TW::RecipeReport::GetStatusText(4).IsEmpty());
	EXPECT_EQ(TW::RecipeReport::GetColumnId(6), NAME_None);
	EXPECT_EQ(TW::RecipeReport::FormatYesNo(true).ToString(), TEXT("Yes"));
	EXPECT_EQ(TW::RecipeReport::FormatYesNo(false).ToString(), TEXT("No"));
	EXPECT_EQ(TW::RecipeReport::FormatSeconds(1.5).ToString(), TEXT("1.500 s"));
	// Seconds are rounded to three decimals and grouped by thousands: 12345.6789 becomes
	// 12,345.679.
	EXPECT_EQ(TW::RecipeReport::FormatSeconds(12345.6789).ToString(), TEXT("12,345.679 s"));
}

TEST(TWRecipeReport, CountsAndTheSummaryLineUseTheWarningsFormOnlyWithWarnings)
{
	FTWBatchAssetResult Warned = MakeResult(TEXT("/Game/A.A"), true, false, TEXT("W"), TEXT("W"));
	Warned.Seconds = 1.0;
	FTWBatchAssetResult Clean = MakeResult(TEXT("/Game/B.B"), true, false);
	Clean.Seconds = 0.5;
	// Succeeded includes the result with a warning, so this pair counts as 2 succeeded and 1
	// warning, not as one of each. The times 1.0 and 0.5 are exact in binary, which allows an
	// exact comparison of their sum.
	const FTWBatchAssetResult Pair[] = {Warned, Clean};
	const FTWRecipeReportCounts Counts = TW::RecipeReport::CountResults(Pair);
	EXPECT_EQ(Counts.Succeeded, 2);
	EXPECT_EQ(Counts.Warnings, 1);
	EXPECT_EQ(Counts.Failed, 0);
	EXPECT_EQ(Counts.Skipped, 0);
	EXPECT_EQ(Counts.Seconds, 1.5);
	// The two flags are Dry Run and then Replace All Collision. This call and the next pass them
	// the opposite way round, so swapped arguments would show.
	EXPECT_EQ(TW::RecipeReport::FormatSummary(Counts, false, true).ToString(),
			  TEXT("2 succeeded (1 with warnings), 0 failed, 0 skipped. Total time 1.500 s. Dry Run: No. Replace All "
				   "Collision: Yes."));

	// Only the first result has a time set, so the total stays at 0.500 s. Without warnings the
	// part in brackets is left out altogether.
	const FTWBatchAssetResult Mixed[] = {Clean, MakeResult(TEXT("/Game/C.C"), false, true),
										 MakeResult(TEXT("/Game/D.D"), false, false),
										 MakeResult(TEXT("/Game/E.E"), false, false)};
	EXPECT_EQ(TW::RecipeReport::FormatSummary(TW::RecipeReport::CountResults(Mixed), true, false).ToString(),
			  TEXT("1 succeeded, 2 failed, 1 skipped. Total time 0.500 s. Dry Run: Yes. Replace All Collision: No."));
}

TEST(TWRecipeReport, SortingIsStableInBothDirectionsAndNamesTieOnTheirPaths)
{
	// Two names differ only in case, "chair" and "Chair", and so do two details, "b" and "B". The
	// row from /Game/B comes first in the input, so a stable sort by name alone would leave it
	// ahead of /Game/A; the tie on the path is what swaps them.
	TArray<FTWRecipeReportRow> Rows = {
		MakeRow(TEXT("/Game/B.chair"), ETWReportStatus::Failed, 2.0, TEXT("b")),
		MakeRow(TEXT("/Game/A.Chair"), ETWReportStatus::Succeeded, 1.0, TEXT("A")),
		MakeRow(TEXT("/Game/C.Table"), ETWReportStatus::Succeeded, 2.0, TEXT("c")),
		MakeRow(TEXT("/Game/D.Bench"), ETWReportStatus::Warning, 1.0, TEXT("B")),
	};
	TW::RecipeReport::SortRows(Rows, uint8(ETWReportColumn::Asset), true);
	EXPECT_EQ(Paths(Rows),
			  (TArray<FString>{TEXT("/Game/D.Bench"), TEXT("/Game/A.Chair"), TEXT("/Game/B.chair"), TEXT("/Game/C.Table")}));

	// By Result, then by Time: equal times stay in Result order, in either direction.
	TW::RecipeReport::SortRows(Rows, uint8(ETWReportColumn::Result), true);
	// The statuses sort as Succeeded, Warning, Failed. Chair and Table are both Succeeded and keep
	// the order the sort by Asset gave them.
	EXPECT_EQ(Paths(Rows),
			  (TArray<FString>{TEXT("/Game/A.Chair"), TEXT("/Game/C.Table"), TEXT("/Game/D.Bench"), TEXT("/Game/B.chair")}));
	// The Result order was A, C, D, B. Descending time puts the 2.0 rows C and B first and then
	// the 1.0 rows A and D, each pair in its former order. Reversing an ascending sort would give
	// B, C, D, A instead.
	TW::RecipeReport::SortRows(Rows, uint8(ETWReportColumn::Time), false);
	EXPECT_EQ(Paths(Rows),
			  (TArray<FString>{TEXT("/Game/C.Table"), TEXT("/Game/B.chair"), TEXT("/Game/A.Chair"), TEXT("/Game/D.Bench")}));
	TW::RecipeReport::SortRows(Rows, uint8(ETWReportColumn::Details), true);
	// Details compare without case, so "b" and "B" are equal and B.chair stays ahead of D.Bench. A
	// comparison with case would put "B" first.
	EXPECT_EQ(Paths(Rows),
			  (TArray<FString>{TEXT("/Game/A.Chair"), TEXT("/Game/B.chair"), TEXT("/Game/D.Bench"), TEXT("/Game/C.Table")}));

	// 9 is no column. Each comparison then answers false, which makes all rows equal, and a stable
	// sort moves none of them.
	const TArray<FString> Before = Paths(Rows);
	TW::RecipeReport::SortRows(Rows, 9, false);
	EXPECT_EQ(Paths(Rows), Before);
	EXPECT_FALSE(TW::RecipeReport::CompareRows(Rows[0], Rows[1], 9));
}

TEST(TWRecipeReport, ClipboardTextIsOneLinePerRowWithFlattenedCells)
{
	const FString HeaderLine = TEXT("Asset\tResult\tElements\tVertices\tTime\tDetails");
	// Line breaks stand between lines and not after the last one, so a report without rows is the
	// header with no break at its end.
	EXPECT_EQ(TW::RecipeReport::FormatReportAsTsv({}), HeaderLine);

	// Tabs and line breaks inside a cell would split it when pasted. Each such character becomes
	// one space, so "\r\n" leaves two spaces between "first" and "second". The path is cleaned in
	// the same way.
	FTWRecipeReportRow Row =
		MakeRow(TEXT("/Game/Tab\tbed.Tab\tbed"), ETWReportStatus::Warning, 1.23456, TEXT("first\r\nsecond\tthird"));
	Row.Elements = 3;
	Row.Vertices = 24;
	FTWRecipeReportRow Failed = MakeRow(TEXT("/Game/B.B"), ETWReportStatus::Failed, 0.0, TEXT("Recipe produced no collision."));
	const FTWRecipeReportRow Rows[] = {Row, Failed};
	// The Asset cell holds the full path and not the short name. Time is a bare number with three
	// decimals, 1.23456 to 1.235, without the " s" that FormatSeconds adds.
	EXPECT_EQ(TW::RecipeReport::FormatReportAsTsv(Rows),
			  HeaderLine + TEXT("\r\n/Game/Tab bed.Tab bed\tWarning\t3\t24\t1.235\tfirst  second third\r\n") +
				  TEXT("/Game/B.B\tFailed\t0\t0\t0.000\tRecipe produced no collision."));
}

TEST(TWRecipeReport, RunSummaryCountsMeshesHullsFailuresAndCancels)
{
	auto Succeeded = [](int32 Hulls)
	{
		FTWBatchAssetResult Result = MakeResult(TEXT("/Game/A.A"), true, false);
		Result.HullCount = Hulls;
		return Result;
	};
	// The failed result carries 100 hulls on purpose. Only successes are added up, 5 + 4 + 3 = 12,
	// while the failure still counts among the 4 meshes.
	FTWBatchAssetResult FailedWithHulls = MakeResult(TEXT("/Game/F.F"), false, false, TEXT("x"));
	FailedWithHulls.HullCount = 100;
	const FTWBatchAssetResult Four[] = {Succeeded(5), Succeeded(4), Succeeded(3), FailedWithHulls};
	EXPECT_EQ(TW::RecipeReport::FormatRunSummary(Four, false, false).ToString(),
			  TEXT("Collision recipe: 3 of 4 meshes succeeded, 12 hulls, 1 failed. Replace All Collision was not used: shapes "
				   "not made by Tarnwick were kept."));

	// One mesh and one hull take the singular forms.
	const FTWBatchAssetResult One[] = {Succeeded(1)};
	EXPECT_EQ(TW::RecipeReport::FormatRunSummary(One, false, true).ToString(),
			  TEXT("Collision recipe: 1 of 1 mesh succeeded, 1 hull. Replace All Collision was used: every other simple shape "
				   "was removed."));

	// Cancelled meshes are counted apart from failed ones, but both belong to the total of 3.
	// Replace All is passed as true, yet a dry run says only that nothing was changed.
	const FTWBatchAssetResult Cancelled[] = {Succeeded(2), MakeResult(TEXT("/Game/C.C"), false, true),
											 MakeResult(TEXT("/Game/D.D"), false, false)};
	const FString Dry = TW::RecipeReport::FormatRunSummary(Cancelled, true, true).ToString();
	EXPECT_EQ(Dry, TEXT("Dry run: 1 of 3 meshes succeeded, 2 hulls, 1 failed, 1 cancelled. No collision was changed."));
	EXPECT_FALSE(Dry.Contains(TEXT("Replace All")));
	// An empty run is still a full sentence: zero takes the plural, and the failed and cancelled
	// parts vanish when their counts are zero.
	EXPECT_EQ(TW::RecipeReport::FormatRunSummary({}, false, false).ToString(),
			  TEXT("Collision recipe: 0 of 0 meshes succeeded, 0 hulls. Replace All Collision was not used: shapes not made by "
				   "Tarnwick were kept."));
}

TEST(TWRecipeReport, ExportSummaryNamesAtMostFourRenamedFilesThenTheRest)
{
	// Six names print the first four and "2 more", while exactly four print without a remainder.
	// The two lists sit on either side of that limit.
	const TArray<FString> Six = {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("E"), TEXT("F")};
	const TArray<FString> Four = {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D")};
	// The arguments are the exported count, the total, the overwritten count, the renamed files
	// and an error text that is appended as it is. "meshes" follows the total, here 7, and "file"
	// follows the overwritten count.
	EXPECT_EQ(TW::RecipeReport::FormatExportSummary(6, 7, 1, Six, TEXT("Could not write X.fbx.")).ToString(),
			  TEXT("Exported simple collision for 6 of 7 meshes. Overwrote 1 existing file. Written under a different name to "
				   "keep existing or same-named files: A, B, C, D and 2 more. Could not write X.fbx."));
	EXPECT_EQ(TW::RecipeReport::FormatExportSummary(4, 4, 2, Four, FString()).ToString(),
			  TEXT("Exported simple collision for 4 of 4 meshes. Overwrote 2 existing files. Written under a different name to "
				   "keep existing or same-named files: A, B, C, D."));
	// Zero overwritten files, no renamed files and an empty error each drop their sentence.
	EXPECT_EQ(TW::RecipeReport::FormatExportSummary(1, 1, 0, {}, FString()).ToString(),
			  TEXT("Exported simple collision for 1 of 1 mesh."));
}
