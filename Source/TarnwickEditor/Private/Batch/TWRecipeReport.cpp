/*
 * Turns batch results into the rows, labels, summaries and clipboard text of the recipe report,
 * without touching any widget. GetRowStatus sorts each result into one of four statuses, which the
 * rows and the counts share. MakeRows flattens results for display, SortRows and CompareRows order
 * them by a column number, and FormatReportAsTsv writes them as text. Columns travel as plain
 * uint8 values, so the functions that take one also have an answer for a number outside the
 * enumeration. Nothing is kept between calls except the constant table of column ids.
 */
#include "Batch/TWRecipeReport.h"

#include "Internationalization/Internationalization.h"

#define LOCTEXT_NAMESPACE "TarnwickRecipeReport"

namespace
{
// Guards the array read in GetColumnId, where a larger number would index past the end.
bool IsColumn(uint8 Column)
{
	return Column < TW::RecipeReport::ColumnCount;
}

// Tabs and line breaks would split a clipboard cell or line.
FString FlattenForTsv(const FString& Text)
{
	FString Flat = Text;
	Flat.ReplaceCharInline(TEXT('\t'), TEXT(' '), ESearchCase::CaseSensitive);
	Flat.ReplaceCharInline(TEXT('\r'), TEXT(' '), ESearchCase::CaseSensitive);
	Flat.ReplaceCharInline(TEXT('\n'), TEXT(' '), ESearchCase::CaseSensitive);
	return Flat;
}

// Takes the part after the last dot, or after the last slash if there is no dot:
// "/Game/Props/SM_Chair.SM_Chair" gives "SM_Chair". Text with neither, such as the "None" of a
// missing mesh, is returned whole, and so is a path that ends in its separator.
FString CutAssetName(const FString& Asset)
{
	int32 Separator = INDEX_NONE;
	FString Name = Asset;
	if (Asset.FindLastChar(TEXT('.'), Separator) || Asset.FindLastChar(TEXT('/'), Separator))
	{
		Name = Asset.Mid(Separator + 1);
	}
	return Name.IsEmpty() ? Asset : Name;
}
} // namespace

namespace TW::RecipeReport
{
// Success is tested first, so warnings matter only for a row that succeeded, and a cancelled row
// counts as skipped even if it also carries an error. Notes have no effect on the status.
ETWReportStatus GetRowStatus(const FTWBatchAssetResult& Result)
{
	if (Result.bSuccess)
	{
		return Result.Warnings.IsEmpty() ? ETWReportStatus::Succeeded : ETWReportStatus::Warning;
	}
	return Result.bCancelled ? ETWReportStatus::Skipped : ETWReportStatus::Failed;
}

FText GetColumnLabel(uint8 Column)
{
	switch (ETWReportColumn(Column))
	{
		case ETWReportColumn::Asset:
			return LOCTEXT("ColumnAsset", "Asset");
		case ETWReportColumn::Result:
			return LOCTEXT("ColumnResult", "Result");
		case ETWReportColumn::Elements:
			return LOCTEXT("ColumnElements", "Elements");
		case ETWReportColumn::Vertices:
			return LOCTEXT("ColumnVertices", "Vertices");
		case ETWReportColumn::Time:
			return LOCTEXT("ColumnTime", "Time");
		case ETWReportColumn::Details:
			return LOCTEXT("ColumnDetails", "Details");
	}
	return FText::GetEmpty();
}

FText GetColumnTooltip(uint8 Column)
{
	switch (ETWReportColumn(Column))
	{
		case ETWReportColumn::Asset:
			return LOCTEXT("ColumnAssetTip", "The Static Mesh. Double-click a row to show it in the Content Browser.");
		case ETWReportColumn::Result:
			return LOCTEXT("ColumnResultTip",
						   "Whether collision was generated for the asset, and applied unless this was a dry run.");
		case ETWReportColumn::Elements:
			return LOCTEXT("ColumnElementsTip", "Collision elements generated for the asset.");
		case ETWReportColumn::Vertices:
			return LOCTEXT("ColumnVerticesTip",
						   "Vertices of the generated convex elements. Boxes, spheres and capsules have none.");
		case ETWReportColumn::Time:
			return LOCTEXT("ColumnTimeTip", "Seconds the generation took.");
		case ETWReportColumn::Details:
			return LOCTEXT("ColumnDetailsTip",
						   "The error of a row that failed or was skipped, or the warnings and notes of a row that succeeded. "
						   "Notes describe how the collision was made and do not count as warnings.");
	}
	return FText::GetEmpty();
}

FText GetStatusText(uint8 Status)
{
	switch (ETWReportStatus(Status))
	{
		case ETWReportStatus::Succeeded:
			return LOCTEXT("StatusSucceeded", "Succeeded");
		case ETWReportStatus::Warning:
			return LOCTEXT("StatusWarning", "Warning");
		case ETWReportStatus::Skipped:
			return LOCTEXT("StatusSkipped", "Skipped");
		case ETWReportStatus::Failed:
			return LOCTEXT("StatusFailed", "Failed");
	}
	return FText::GetEmpty();
}

FName GetColumnId(uint8 Column)
{
	// The position of each id is its column value, so the order must match ETWReportColumn;
	// otherwise headers and cells would show each other's data. Unlike the labels, the ids are not
	// localized and can be used for lookup.
	static const FName Ids[ColumnCount] = {TEXT("Asset"),	 TEXT("Result"), TEXT("Elements"),
										   TEXT("Vertices"), TEXT("Time"),	 TEXT("Details")};
	return IsColumn(Column) ? Ids[Column] : NAME_None;
}

// The inverse of GetColumnId. An unknown id, NAME_None included, returns false and leaves
// OutColumn as it was.
bool FindColumnById(FName Id, uint8& OutColumn)
{
	for (uint8 Column = 0; Column < ColumnCount; ++Column)
	{
		if (GetColumnId(Column) == Id)
		{
			OutColumn = Column;
			return true;
		}
	}
	return false;
}

// Three decimals are fixed so that times line up in a column; with English number formatting
// 1234.5 reads "1,234.500 s".
FText FormatSeconds(double Seconds)
{
	FNumberFormattingOptions Options;
	Options.SetUseGrouping(true).SetMinimumFractionalDigits(3).SetMaximumFractionalDigits(3);
	return FText::Format(LOCTEXT("SecondsFormat", "{0} s"), FText::AsNumber(Seconds, &Options));
}

FText FormatYesNo(bool bValue)
{
	return bValue ? LOCTEXT("Yes", "Yes") : LOCTEXT("No", "No");
}

FTWRecipeReportRow MakeRow(const FTWBatchAssetResult& Result)
{
	FTWRecipeReportRow Row;
	Row.AssetPath = Result.Asset;
	Row.AssetName = CutAssetName(Result.Asset);
	Row.Status = GetRowStatus(Result);
	Row.Elements = Result.HullCount;
	Row.Vertices = Result.VertexCount;
	Row.Seconds = Result.Seconds;
	if (Result.bSuccess)
	{
		// A successful row shows its warnings first and then its notes, joined with "; " only when
		// both exist.
		Row.Details = Result.Warnings;
		if (!Result.Notes.IsEmpty())
		{
			Row.Details = Row.Details.IsEmpty() ? Result.Notes : Row.Details + TEXT("; ") + Result.Notes;
		}
	}
	else
	{
		// Message already has the warnings and notes appended by the batch, so adding them again
		// here would show them twice.
		Row.Details = Result.Message;
	}
	return Row;
}

TArray<FTWRecipeReportRow> MakeRows(TArrayView<const FTWBatchAssetResult> Results)
{
	TArray<FTWRecipeReportRow> Rows;
	Rows.Reserve(Results.Num());
	for (const FTWBatchAssetResult& Result : Results)
	{
		Rows.Add(MakeRow(Result));
	}
	return Rows;
}

// A strict "comes before" test, as sorting requires: equal rows give false in both directions. An
// unknown column also gives false, which makes all rows equal and leaves a stable sort without
// effect.
bool CompareRows(const FTWRecipeReportRow& A, const FTWRecipeReportRow& B, uint8 Column)
{
	switch (ETWReportColumn(Column))
	{
		case ETWReportColumn::Asset:
		{
			// Assets of the same short name in different folders are ordered by full path, so
			// their order does not depend on the previous sort.
			const int32 ByName = A.AssetName.Compare(B.AssetName, ESearchCase::IgnoreCase);
			return ByName != 0 ? ByName < 0 : A.AssetPath.Compare(B.AssetPath, ESearchCase::IgnoreCase) < 0;
		}
		case ETWReportColumn::Result:
			// Orders by the numeric value of the status, so reordering ETWReportStatus would
			// change how this column sorts.
			return uint8(A.Status) < uint8(B.Status);
		case ETWReportColumn::Elements:
			return A.Elements < B.Elements;
		case ETWReportColumn::Vertices:
			return A.Vertices < B.Vertices;
		case ETWReportColumn::Time:
			return A.Seconds < B.Seconds;
		case ETWReportColumn::Details:
			return A.Details.Compare(B.Details, ESearchCase::IgnoreCase) < 0;
	}
	return false;
}

// Works on the present order of Rows, so sorts build on each other: by Asset and then by Result
// leaves the assets of each status in name order.
void SortRows(TArray<FTWRecipeReportRow>& Rows, uint8 Column, bool bAscending)
{
	// Descending swaps the arguments rather than negating the order, so equal rows keep their places.
	Rows.StableSort([Column, bAscending](const FTWRecipeReportRow& A, const FTWRecipeReportRow& B)
					{ return bAscending ? CompareRows(A, B, Column) : CompareRows(B, A, Column); });
}

FTWRecipeReportCounts CountResults(TArrayView<const FTWBatchAssetResult> Results)
{
	FTWRecipeReportCounts Counts;
	for (const FTWBatchAssetResult& Result : Results)
	{
		switch (GetRowStatus(Result))
		{
			case ETWReportStatus::Warning:
				++Counts.Warnings;
				// A row with warnings is also a success: three clean rows and two with warnings
				// give Succeeded 5 and Warnings 2.
				[[fallthrough]];
			case ETWReportStatus::Succeeded:
				++Counts.Succeeded;
				break;
			case ETWReportStatus::Skipped:
				++Counts.Skipped;
				break;
			case ETWReportStatus::Failed:
				++Counts.Failed;
				break;
		}
		// Adds the seconds of each mesh; as meshes are solved in parallel, the sum can be longer
		// than the run itself took.
		Counts.Seconds += Result.Seconds;
	}
	return Counts;
}

FText FormatSummary(const FTWRecipeReportCounts& Counts, bool bDryRun, bool bReplaceAll)
{
	FFormatNamedArguments Arguments;
	Arguments.Add(TEXT("Succeeded"), Counts.Succeeded);
	Arguments.Add(TEXT("Warnings"), Counts.Warnings);
	Arguments.Add(TEXT("Failed"), Counts.Failed);
	Arguments.Add(TEXT("Skipped"), Counts.Skipped);
	Arguments.Add(TEXT("Time"), FormatSeconds(Counts.Seconds));
	Arguments.Add(TEXT("DryRun"), FormatYesNo(bDryRun));
	Arguments.Add(TEXT("ReplaceAll"), FormatYesNo(bReplaceAll));
	// The counts are formatted first because the whole sentence goes into the summary line as its
	// {Counts} argument. The part in brackets appears only when there are warnings, as in "5
	// succeeded (2 with warnings), 1 failed, 0 skipped."
	const FText CountsText =
		Counts.Warnings < 1
			? FText::Format(LOCTEXT("SummaryCounts", "{Succeeded} succeeded, {Failed} failed, {Skipped} skipped."), Arguments)
			: FText::Format(LOCTEXT("SummaryCountsWarnings",
									"{Succeeded} succeeded ({Warnings} with warnings), {Failed} failed, {Skipped} skipped."),
							Arguments);
	Arguments.Add(TEXT("Counts"), CountsText);
	return FText::Format(
		LOCTEXT("SummaryLine", "{Counts} Total time {Time}. Dry Run: {DryRun}. Replace All Collision: {ReplaceAll}."), Arguments);
}

// One header line and one line per row, in the order given, with no line break at the end. No rows
// give the header alone.
FString FormatReportAsTsv(TArrayView<const FTWRecipeReportRow> Rows)
{
	TArray<FString> Labels;
	for (uint8 Column = 0; Column < ColumnCount; ++Column)
	{
		Labels.Add(GetColumnLabel(Column).ToString());
	}
	TArray<FString> Lines;
	Lines.Add(FString::Join(Labels, TEXT("\t")));
	for (const FTWRecipeReportRow& Row : Rows)
	{
		// The fields must follow the column order of the labels above. The asset is the full path
		// rather than the short name, and numbers carry no grouping or unit, so that a spreadsheet
		// can read them as numbers.
		Lines.Add(FString::Printf(TEXT("%s\t%s\t%d\t%d\t%.3f\t%s"), *FlattenForTsv(Row.AssetPath),
								  *GetStatusText(uint8(Row.Status)).ToString(), Row.Elements, Row.Vertices, Row.Seconds,
								  *FlattenForTsv(Row.Details)));
	}
	return FString::Join(Lines, TEXT("\r\n"));
}

FText FormatRunSummary(TArrayView<const FTWBatchAssetResult> Results, bool bDryRun, bool bReplaceAll)
{
	int32 Succeeded = 0;
	int32 Hulls = 0;
	int32 Cancelled = 0;
	for (const FTWBatchAssetResult& Result : Results)
	{
		if (Result.bSuccess)
		{
			++Succeeded;
			Hulls += Result.HullCount;
		}
		else if (Result.bCancelled)
		{
			++Cancelled;
		}
	}
	const int32 Total = Results.Num();
	// What neither succeeded nor was cancelled has failed: 10 results with 7 successes and 2
	// cancelled leave 1. This agrees with the statuses of GetRowStatus.
	const int32 Failed = Total - Succeeded - Cancelled;

	FFormatNamedArguments Arguments;
	Arguments.Add(TEXT("Mode"), bDryRun ? LOCTEXT("ModeDryRun", "Dry run") : LOCTEXT("ModeRecipe", "Collision recipe"));
	Arguments.Add(TEXT("Succeeded"), Succeeded);
	Arguments.Add(TEXT("Total"), Total);
	Arguments.Add(TEXT("Hulls"), Hulls);
	// Text grows clause by clause without a full stop, which is added with the closing note: "Dry
	// run: 7 of 10 meshes succeeded, 31 hulls, 1 failed, 2 cancelled. No collision was changed."
	FText Text = FText::Format(LOCTEXT("RunSummary", "{Mode}: {Succeeded} of {Total} {Total}|plural(one=mesh,other=meshes) "
													 "succeeded, {Hulls} {Hulls}|plural(one=hull,other=hulls)"),
							   Arguments);
	if (Failed > 0)
	{
		Text = FText::Format(LOCTEXT("RunFailed", "{0}, {1} failed"), Text, Failed);
	}
	if (Cancelled > 0)
	{
		Text = FText::Format(LOCTEXT("RunCancelled", "{0}, {1} cancelled"), Text, Cancelled);
	}
	if (bDryRun)
	{
		return FText::Format(LOCTEXT("RunDryNote", "{0}. No collision was changed."), Text);
	}
	const FText ReplaceNote =
		bReplaceAll ? LOCTEXT("ReplaceAllUsed", "Replace All Collision was used: every other simple shape was removed.")
					: LOCTEXT("ReplaceAllNotUsed", "Replace All Collision was not used: shapes not made by Tarnwick were kept.");
	return FText::Format(LOCTEXT("RunReplaceNote", "{0}. {1}"), Text, ReplaceNote);
}

FText FormatExportSummary(int32 Exported, int32 Total, int32 Overwritten, const TArray<FString>& OtherNames,
						  const FString& Failure)
{
	constexpr int32 NamesShown = 4;
	FText Text = FText::Format(
		LOCTEXT("ExportSummary", "Exported simple collision for {0} of {1} {1}|plural(one=mesh,other=meshes)."), Exported, Total);
	if (Overwritten > 0)
	{
		Text = FText::Format(LOCTEXT("ExportOverwrote", "{0} Overwrote {1} existing {1}|plural(one=file,other=files)."), Text,
							 Overwritten);
	}
	if (!OtherNames.IsEmpty())
	{
		TArray<FString> Shown;
		for (int32 Index = 0; Index < OtherNames.Num() && Index < NamesShown; ++Index)
		{
			Shown.Add(OtherNames[Index]);
		}
		// Keeps the message short: with 6 names the first four are listed, followed by " and 2
		// more"; with exactly 4 there is no tail.
		const FText Tail = OtherNames.Num() > NamesShown
							   ? FText::Format(LOCTEXT("ExportMore", " and {0} more"), OtherNames.Num() - NamesShown)
							   : FText::GetEmpty();
		Text = FText::Format(
			LOCTEXT("ExportRenamed", "{0} Written under a different name to keep existing or same-named files: {1}{2}."), Text,
			FText::FromString(FString::Join(Shown, TEXT(", "))), Tail);
	}
	if (!Failure.IsEmpty())
	{
		// The failure text is passed as an argument, not as part of the pattern, so braces in it
		// are not read as placeholders.
		Text = FText::Format(LOCTEXT("ExportFailed", "{0} {1}"), Text, FText::FromString(Failure));
	}
	return Text;
}
} // namespace TW::RecipeReport

#undef LOCTEXT_NAMESPACE
