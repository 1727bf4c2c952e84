// The results window of menu recipe runs: its rows, sorting, Copy, Export CSV and closing, in a Slate application
// with scripted file dialogs.
#include "Batch/TWRecipeReportWindow.h"

#include "Batch/TWRecipeRunner.h"
#include "DesktopPlatformModule.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformApplicationMisc.h"
#include "IContentBrowserSingleton.h"
#include "ContentBrowserModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TWTestTempFolder.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A success gets 2 hulls and no message. Anything else, cancelled results included, gets 0 hulls
// and the failure text.
FTWBatchAssetResult MakeReportWindowResult(const TCHAR* Asset, bool bSuccess, bool bCancelled, double Seconds)
{
	FTWBatchAssetResult Result;
	Result.Asset = Asset;
	Result.bSuccess = bSuccess;
	Result.bCancelled = bCancelled;
	Result.Seconds = Seconds;
	Result.HullCount = bSuccess ? 2 : 0;
	Result.Message = bSuccess ? TEXT("") : TEXT("Generation failed.");
	return Result;
}

// Reads the rows in the order the window holds them now, which changes with each sort. The names
// are the short ones, so "/Game/A.A" appears as "A".
TArray<FString> ReportWindowAssetOrder(const STWRecipeReport& Report)
{
	TArray<FString> Names;
	for (const FTWRecipeReportRowPtr& Row : Report.GetRowPtrs())
		Names.Add(Row->AssetName);
	return Names;
}

// Each test gets its own Slate application and opens its window through OpenReport. The
// application has to exist before a window is made and must outlive it, so TearDown closes the
// windows before it shuts Slate down.
class FTWRecipeReportWindowTest : public testing::Test
{
protected:
	void SetUp() override { FSlateApplication::Create(); }
	void TearDown() override
	{
		// The loop walks a copy, because destroying windows changes the application's own list.
		for (const TSharedRef<SWindow>& Window : TArray<TSharedRef<SWindow>>(FSlateApplication::Get().GetTopLevelWindows()))
			Window->RequestDestroyWindow();
		// RequestDestroyWindow only queues the window. This tick carries the destruction out while
		// Slate still exists.
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
		// The scripted answers belong to the desktop module and not to the Slate application, so
		// one left over would answer a dialog of the next test.
		FDesktopPlatformModule::Get()->ClearScriptedAnswers();
	}

	// The cast is not checked at run time: the report widget must be the direct content of the
	// window. The tick lets Slate lay the window out once before a test looks at it.
	static TSharedRef<STWRecipeReport> OpenReport(const TArray<FTWBatchAssetResult>& Results, bool bDryRun = false)
	{
		const TSharedPtr<SWindow> Window = TW::OpenRecipeReportWindow(Results, bDryRun, false);
		// An ASSERT macro returns without a value and so cannot be used in a function that returns
		// something.
		EXPECT_TRUE(Window.IsValid());
		FSlateApplication::Get().Tick(0.0f);
		return StaticCastSharedRef<STWRecipeReport>(Window->GetContent());
	}
};
} // namespace

TEST_F(FTWRecipeReportWindowTest, ARunOfNoMeshesShowsTheHeaderAloneAndCopiesTheHeaderLine)
{
	const TSharedRef<STWRecipeReport> Report = OpenReport({}, true);
	EXPECT_TRUE(Report->GetRowPtrs().IsEmpty());
	// The window just opened is the last top-level window. The suffix in its title comes from the
	// dry run flag passed above.
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Last()->GetTitle().ToString(),
			  TEXT("Collision Recipe Results (Dry Run)"));
	Report->OnCopyReport();
	FString Clipboard;
	FPlatformApplicationMisc::ClipboardPaste(Clipboard);
	// The text goes through the platform clipboard and back, so this covers the copy itself as
	// well as the format.
	EXPECT_EQ(Clipboard, TW::RecipeReport::FormatReportAsTsv({}));
	EXPECT_FALSE(Clipboard.Contains(TEXT("\n")));
	// No column shows a sort arrow until one has been sorted.
	EXPECT_TRUE(Report->GetColumnSortMode(0) == EColumnSortMode::None);
}

TEST_F(FTWRecipeReportWindowTest, SortsAreStableCopyFollowsTheSortAndExportKeepsTheRunOrder)
{
	// The times 1, 5, 3, 0 and 4 make the descending order B, E, C, A, D. Sorting by Result then
	// gives the successes E, C, A, the skipped D and the failed B.
	const TArray<FTWBatchAssetResult> Results = {
		MakeReportWindowResult(TEXT("/Game/A.A"), true, false, 1.0), MakeReportWindowResult(TEXT("/Game/B.B"), false, false, 5.0),
		MakeReportWindowResult(TEXT("/Game/C.C"), true, false, 3.0), MakeReportWindowResult(TEXT("/Game/D.D"), false, true, 0.0),
		MakeReportWindowResult(TEXT("/Game/E.E"), true, false, 4.0),
	};
	const TSharedRef<STWRecipeReport> Report = OpenReport(Results);
	const FName TimeId = TW::RecipeReport::GetColumnId(uint8(ETWReportColumn::Time));
	const FName ResultId = TW::RecipeReport::GetColumnId(uint8(ETWReportColumn::Result));
	Report->OnSortColumn(EColumnSortPriority::Primary, TimeId, EColumnSortMode::Descending);
	EXPECT_EQ(ReportWindowAssetOrder(*Report), (TArray<FString>{TEXT("B"), TEXT("E"), TEXT("C"), TEXT("A"), TEXT("D")}));
	Report->OnSortColumn(EColumnSortPriority::Primary, ResultId, EColumnSortMode::Ascending);
	// Among rows of one status the slowest stays first.
	EXPECT_EQ(ReportWindowAssetOrder(*Report), (TArray<FString>{TEXT("E"), TEXT("C"), TEXT("A"), TEXT("D"), TEXT("B")}));
	EXPECT_TRUE(Report->GetColumnSortMode(uint8(ETWReportColumn::Result)) == EColumnSortMode::Ascending);
	EXPECT_TRUE(Report->GetColumnSortMode(uint8(ETWReportColumn::Time)) == EColumnSortMode::None) << "one arrow at a time";
	Report->OnSortColumn(EColumnSortPriority::Primary, TEXT("NoSuchColumn"), EColumnSortMode::Descending);
	EXPECT_EQ(ReportWindowAssetOrder(*Report).Last(), TEXT("B")) << "an unknown column changes nothing";

	Report->OnCopyReport();
	FString Clipboard;
	FPlatformApplicationMisc::ClipboardPaste(Clipboard);
	TArray<FString> Lines;
	Clipboard.ParseIntoArray(Lines, TEXT("\r\n"));
	// The header and five rows make six lines. The count is asserted because the next line indexes
	// into the array.
	ASSERT_EQ(Lines.Num(), 6);
	EXPECT_TRUE(Lines[1].StartsWith(TEXT("/Game/E.E\t"))) << *Lines[1];

	const FTWTestTempFolder Folder("TWReportWindowTest");
	const FString File = FString(Folder.File("Report.csv").c_str());
	const FString Expected = FString(Folder.File("Expected.csv").c_str());
	// The expected file comes from the same writer, given the results in run order. The comparison
	// therefore tests only what the window passes on, not the CSV format.
	ASSERT_TRUE(FTWRecipeRunner::WriteResultsCsv(Expected, Results));
	// One answer is queued, and the first export uses it up. The second export further down finds
	// none, which counts as a cancelled dialog.
	FDesktopPlatformModule::Get()->PushScriptedAnswer({true, {File}});
	Report->OnExportCsv();
	FString Written, Wanted;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Written, *File));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Wanted, *Expected));
	EXPECT_EQ(Written, Wanted) << "the CSV keeps the order of the run";
	const FDesktopDialogRequest& Request = FDesktopPlatformModule::Get()->GetDialogRequests().Last();
	EXPECT_EQ(Request.Title, TEXT("Export Collision Report"));
	EXPECT_EQ(Request.DefaultFile, TEXT("CollisionReport.csv"));

	// A cancelled dialog writes nothing.
	std::filesystem::remove(Folder.File("Report.csv"));
	// The file from the first export was removed just before, so a file found now could only come
	// from this call.
	Report->OnExportCsv();
	EXPECT_FALSE(FPaths::FileExists(File));
}

TEST_F(FTWRecipeReportWindowTest, GoingToAMeshThatIsGoneDoesNothingAndCloseClosesTheWindow)
{
	const TSharedRef<STWRecipeReport> Report = OpenReport({MakeReportWindowResult(TEXT("/Game/Gone.Gone"), true, false, 1.0)});
	IContentBrowserSingleton& Browser = FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser")).Get();
	// The content browser is shared by the whole process, so its history is cleared before the
	// double click is judged by it.
	Browser.ClearSyncHistory();
	// No asset exists at this path, so there is nothing to show and the browser must not be asked
	// to sync.
	Report->OnRowDoubleClicked(Report->GetRowPtrs()[0]);
	EXPECT_TRUE(Browser.GetSyncHistory().IsEmpty());
	EXPECT_FALSE(Report->MakeContextMenu().IsValid()) << "no menu without a selected row";
	Report->GetListView()->SetSelection(Report->GetRowPtrs()[0]);
	EXPECT_TRUE(Report->MakeContextMenu().IsValid());
	const int32 Windows = FSlateApplication::Get().GetTopLevelWindows().Num();
	// Closing also takes effect only at the next tick, so the windows are counted after it.
	Report->OnClose();
	FSlateApplication::Get().Tick(0.0f);
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), Windows - 1);
	// The window is gone, but the shared reference keeps the widget alive. A second close must
	// cope with having no window.
	Report->OnClose();
}

TEST_F(FTWRecipeReportWindowTest, TenThousandRowsMakeRowsOnlyForWhatIsInView)
{
	TArray<FTWBatchAssetResult> Results;
	// The factor 37 shares no divisor with 1000, so the times run through 0.0 to 99.9 in mixed
	// order, each ten times. The sort gets both unsorted input and many ties.
	for (int32 Index = 0; Index < 10000; ++Index)
		Results.Add(MakeReportWindowResult(*FString::Printf(TEXT("/Game/M%05d.M%05d"), Index, Index), Index % 7 != 0, false,
										   double((Index * 37) % 1000) / 10.0));
	const TSharedRef<STWRecipeReport> Report = OpenReport(Results);
	Report->OnSortColumn(EColumnSortPriority::Primary, TW::RecipeReport::GetColumnId(uint8(ETWReportColumn::Time)),
						 EColumnSortMode::Descending);
	// The list view makes its row widgets during a tick, so it needs one after the sort before
	// they are counted.
	FSlateApplication::Get().Tick(0.0f);
	ASSERT_EQ(Report->GetRowPtrs().Num(), 10000);
	EXPECT_GE(Report->GetRowPtrs()[0]->Seconds, Report->GetRowPtrs()[9999]->Seconds);
	// The lower bound rules out a list that drew nothing, which would pass the upper bound without
	// proving anything.
	EXPECT_GT(Report->GetListView()->GetNumGeneratedChildren(), 0);
	EXPECT_LT(Report->GetListView()->GetNumGeneratedChildren(), 100);
}
