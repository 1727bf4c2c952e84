// The recipe results window of a run of 10,000 meshes: one sort by a column (alternating descending and ascending
// Time) followed by the frame that shows it, laid out and painted at the window's 1000 x 500. About 10.5 ms (7.3 ms
// of CPU) in a release build on a shared machine: only the rows in view are made.
#include "Batch/TWRecipeReportWindow.h"
#include "Framework/Application/SlateApplication.h"
#include "SlateCairoRenderer.h"
#include "Widgets/SWindow.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_RecipeReportWindowFrameAfterSortOf10000Rows(benchmark::State& State)
{
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	}
	TArray<FTWBatchAssetResult> Results;
	for (int32 Index = 0; Index < 10000; ++Index)
	{
		FTWBatchAssetResult& Result = Results.AddDefaulted_GetRef();
		Result.Asset = FString::Printf(TEXT("/Game/Props/SM_Prop%05d.SM_Prop%05d"), Index, Index);
		Result.bSuccess = Index % 9 != 0;
		Result.HullCount = Index % 13;
		Result.VertexCount = (Index * 7) % 900;
		Result.Seconds = double((Index * 37) % 1000) / 100.0;
		Result.Message = Result.bSuccess ? FString() : TEXT("Generation failed: no hull met the threshold.");
	}
	const TSharedPtr<SWindow> Window = TW::OpenRecipeReportWindow(Results, false, false);
	const TSharedRef<STWRecipeReport> Report = StaticCastSharedRef<STWRecipeReport>(Window->GetContent());
	const FName TimeId = TW::RecipeReport::GetColumnId(uint8(ETWReportColumn::Time));
	TArray<FColor> Pixels;
	FIntVector Size;
	FSlateApplication::Get().TakeScreenshot(Window.ToSharedRef(), Pixels, Size);
	bool bDescending = true;
	for (auto _ : State)
	{
		Report->OnSortColumn(EColumnSortPriority::Primary, TimeId,
							 bDescending ? EColumnSortMode::Descending : EColumnSortMode::Ascending);
		bDescending = !bDescending;
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Get().TakeScreenshot(Window.ToSharedRef(), Pixels, Size);
	}
	State.counters["Rows"] = double(Report->GetRowPtrs().Num());
	Window->RequestDestroyWindow();
	FSlateApplication::Get().Tick(0.0f);
}
BENCHMARK(BM_RecipeReportWindowFrameAfterSortOf10000Rows)->Unit(benchmark::kMillisecond);
} // namespace
