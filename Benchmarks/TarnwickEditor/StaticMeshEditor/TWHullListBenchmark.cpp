// The hull list with 1,000 hulls: one frame (tick, layout and paint of the window) after scrolling to another part
// of the list, with every visible cell reading its row from the source as the editor's cells do.
#include "Framework/Application/SlateApplication.h"
#include "SlateCairoRenderer.h"
#include "Widgets/STWHullList.h"
#include "Widgets/SWindow.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 BenchmarkHullCount = 1000;

// Rows held in a map by id, as a host answers from data it already holds.
class FTWBenchmarkHullSource : public ITWHullListSource
{
public:
	// Fills Ids and Rows from the same loop, so each id in the list has exactly one row and Ids
	// keeps the creation order that the map does not promise.
	FTWBenchmarkHullSource()
	{
		for (int32 Index = 0; Index < BenchmarkHullCount; ++Index)
		{
			FTWHullListRow Row;
			Row.Id = FGuid::NewGuid();
			Row.Name = FText::FromString(FString::Printf(TEXT("Hull_%02d"), Index + 1));
			Row.TriangleCount = 100 + Index;
			Row.VertexCount = 32;
			Row.Cost = 5.0;
			// Every seventh row carries a warning, starting with index 0 and ending with 994,
			// which gives 143 warning rows among the 1,000.
			Row.WarningLevel = Index % 7 == 0 ? ETWHullWarningSeverity::Warning : ETWHullWarningSeverity::None;
			Ids.Add(Row.Id);
			Rows.Add(Row.Id, Row);
		}
	}
	TArray<FGuid> GetHullIds() const override { return Ids; }
	// Copies the stored row out; for an unknown id it returns false and leaves OutRow untouched.
	bool GetHullRow(const FGuid& HullId, FTWHullListRow& OutRow) const override
	{
		const FTWHullListRow* Found = Rows.Find(HullId);
		if (Found)
			OutRow = *Found;
		return Found != nullptr;
	}
	// Needs at least one hull; the empty SetActiveHull below keeps the first one active for the
	// whole run.
	FGuid GetActiveHullId() const override { return Ids[0]; }
	void SetActiveHull(const FGuid&) override {}
	bool IsEditable() const override { return true; }
	void SetHullHidden(const FGuid&, bool) override {}
	void SetHullLocked(const FGuid&, bool) override {}
	void ToggleHullSolo(const FGuid&) override {}
	void SetHullType(TConstArrayView<FGuid>, ETWHullType) override {}
	bool CanEditHull(const FGuid&) const override { return true; }
	void RenameHull(const FGuid&, const FString&) override {}
	void MoveHull(const FGuid&, const FGuid&, bool) override {}
	bool CanEditHullColor(const FGuid&) const override { return true; }
	void EditHullColor(const FGuid&, const TSharedPtr<SWidget>&) override {}
	FText GetHullColorTooltip() const override { return FText::GetEmpty(); }
	TSharedPtr<SWidget> MakeHullContextMenu(TConstArrayView<FGuid>) override { return nullptr; }

	TArray<FGuid> Ids;
	TMap<FGuid, FTWHullListRow> Rows;
};

void BM_HullListFrameAfterScroll(benchmark::State& State)
{
	// The Slate application is one per process, so it is created only if nothing has set it up
	// before.
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	}
	const TSharedRef<FTWBenchmarkHullSource> Source = MakeShared<FTWBenchmarkHullSource>();
	const TSharedRef<STWHullList> List = SNew(STWHullList, Source);
	const TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(640.0, 480.0))[List];
	FSlateApplication& App = FSlateApplication::Get();
	App.AddWindow(Window);
	// Shows the window once before the timed loop, keeping this first tick out of the measurement.
	App.Tick(0.0f);
	int32 Target = 0;
	TArray<FColor> Pixels;
	FIntVector Size;
	for (auto _ : State)
	{
		// 487 shares no factor with 1,000, so the targets run 0, 487, 974, 461 and reach every
		// hull before one repeats, each a long jump from the last.
		Target = (Target + 487) % BenchmarkHullCount;
		List->ScrollToHull(Source->Ids[Target]);
		// A timed iteration covers the scroll request, both ticks and the screenshot.
		App.Tick(0.0f);
		App.Tick(0.0f);
		App.TakeScreenshot(Window, Pixels, Size);
		benchmark::DoNotOptimize(Pixels.GetData());
	}
	State.counters["Hulls"] = BenchmarkHullCount;
	State.counters["Rows"] = List->GetItems().Num();
	Window->RequestDestroyWindow();
	App.Tick(0.0f);
}
BENCHMARK(BM_HullListFrameAfterScroll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
