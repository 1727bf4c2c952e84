// TWRecipeReport: what the user reads of a batch recipe run. Turns the per-mesh rows of a batch into a status per
// mesh, the six report columns with their labels and tooltips, display rows with a stable column sort, a summary
// line, the tab-separated clipboard text and the notification texts of recipe runs and multi-mesh FBX exports.
// Pure functions without state, widgets or file access; every text is localizable in "TarnwickRecipeReport".
// Called on the game thread.
#pragma once

#include "CoreMinimal.h"
#include "Recipes/TWBatchAssetResult.h"

// The status of one row; the order is the sort order of the Result column.
enum class ETWReportStatus : uint8
{
	Succeeded = 0, // succeeded without warnings
	Warning = 1,   // succeeded with warnings
	Skipped = 2,   // did not succeed because the run was cancelled
	Failed = 3,	   // did not succeed for any other reason
};

// The report's columns, by index.
enum class ETWReportColumn : uint8
{
	Asset = 0,
	Result = 1,
	Elements = 2,
	Vertices = 3,
	Time = 4,
	Details = 5,
};

// One display row; a plain value, copied freely.
struct FTWRecipeReportRow
{
	FString AssetPath; // the row's Asset, unchanged
	FString AssetName; // the object name cut from AssetPath; AssetPath itself when the cut leaves nothing
	ETWReportStatus Status = ETWReportStatus::Succeeded;
	int32 Elements = 0;
	int32 Vertices = 0;
	double Seconds = 0.0; // [s]
	FString Details;	  // the error of a row that did not succeed, else its warnings and notes
};

// Row counts of a run. Succeeded counts the Warning rows too, so Warnings is a part of Succeeded.
struct FTWRecipeReportCounts
{
	int32 Succeeded = 0;
	int32 Warnings = 0;
	int32 Failed = 0;
	int32 Skipped = 0;
	double Seconds = 0.0; // [s] summed work time of every row, not the wall time of the run
};

namespace TW::RecipeReport
{
inline constexpr uint8 ColumnCount = 6;

TARNWICKEDITOR_API ETWReportStatus GetRowStatus(const FTWBatchAssetResult& Result);

// Empty text for an index outside the tables.
TARNWICKEDITOR_API FText GetColumnLabel(uint8 Column);
TARNWICKEDITOR_API FText GetColumnTooltip(uint8 Column);
TARNWICKEDITOR_API FText GetStatusText(uint8 Status);

// NAME_None outside 0..5.
TARNWICKEDITOR_API FName GetColumnId(uint8 Column);
// Tries the six ids in index order; false when none is equal.
TARNWICKEDITOR_API bool FindColumnById(FName Id, uint8& OutColumn);

// "1.500 s": three fractional digits and grouping of the current culture.
TARNWICKEDITOR_API FText FormatSeconds(double Seconds);
TARNWICKEDITOR_API FText FormatYesNo(bool bValue);

TARNWICKEDITOR_API FTWRecipeReportRow MakeRow(const FTWBatchAssetResult& Result);
TARNWICKEDITOR_API TArray<FTWRecipeReportRow> MakeRows(TArrayView<const FTWBatchAssetResult> Results);

// Strict less-than of A before B by the column; an unknown column orders nothing (every row equal).
TARNWICKEDITOR_API bool CompareRows(const FTWRecipeReportRow& A, const FTWRecipeReportRow& B, uint8 Column);
// Stable in both directions: rows that compare equal keep the order they had before the call.
TARNWICKEDITOR_API void SortRows(TArray<FTWRecipeReportRow>& Rows, uint8 Column, bool bAscending);

TARNWICKEDITOR_API FTWRecipeReportCounts CountResults(TArrayView<const FTWBatchAssetResult> Results);

// "3 succeeded, 1 failed, 0 skipped. Total time 2.500 s. Dry Run: No. Replace All Collision: Yes."
TARNWICKEDITOR_API FText FormatSummary(const FTWRecipeReportCounts& Counts, bool bDryRun, bool bReplaceAll);

// The six labels joined by tabs, then one line per row; lines joined by CR LF, no line break after the last.
// Tabs and line breaks inside the path and the details become blanks; numbers use a point whatever the culture.
TARNWICKEDITOR_API FString FormatReportAsTsv(TArrayView<const FTWRecipeReportRow> Rows);

// The notification text of a recipe run over the results.
TARNWICKEDITOR_API FText FormatRunSummary(TArrayView<const FTWBatchAssetResult> Results, bool bDryRun, bool bReplaceAll);

// The notification text of a multi-mesh collision export. OtherNames holds one ready-made text per file written under
// another name; Failure is the first failure's text, empty when none failed.
TARNWICKEDITOR_API FText FormatExportSummary(int32 Exported, int32 Total, int32 Overwritten, const TArray<FString>& OtherNames,
											 const FString& Failure);
} // namespace TW::RecipeReport
