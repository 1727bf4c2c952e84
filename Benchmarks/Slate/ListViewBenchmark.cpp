// A list view of 10,000 rows under a three-column header in a 1280x800 window: one frame (tick, row generation
// for the rows in view, layout, paint and cairo rasterization) after scrolling by one row, and one frame after
// sorting all rows by a column.
#include "../../Tests/Slate/Widgets/Views/ListViewTestRows.h"
#include "Framework/Application/SlateApplication.h"
#include "SlateCairoRenderer.h"

#include <benchmark/benchmark.h>

namespace
{
// Owns the rows, the list and the window for one benchmark. The list is given the address of
// Records, so the fixture must stay in place while the list exists; the list in a copy would still
// read the first fixture's array.
struct FListFixture
{
	FListFixture()
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
		Records = MakeTestRecords(10000);
		TSharedRef<SHeaderRow> Header = SNew(SHeaderRow) + SHeaderRow::Column(TEXT("Id")).DefaultLabel(FText::FromString(TEXT("Id"))).FixedWidth(80.0f) +
										SHeaderRow::Column(TEXT("Name")).DefaultLabel(FText::FromString(TEXT("Name"))).FillWidth(1.0f) +
										SHeaderRow::Column(TEXT("Size")).DefaultLabel(FText::FromString(TEXT("Size"))).ManualWidth(120.0f);
		List = SNew(SListView<FTestRecordPtr>)
				   .ListItemsSource(&Records)
				   .HeaderRow(Header)
				   .OnGenerateRow_Lambda([](FTestRecordPtr Item, const TSharedRef<STableViewBase>& Owner)
										 { return TSharedRef<ITableRow>(SNew(STestRecordRow, Owner).Record(Item)); });
		Window = SNew(SWindow).ClientSize(FVector2D(1280.0, 800.0))[List.ToSharedRef()];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		// Drawn here so that the first row generation and layout stay out of the timed loops.
		Frame();
	}
	~FListFixture()
	{
		// Members are destroyed after this body, which would be after Shutdown, so the widgets are
		// released by hand while the application still exists.
		Window.Reset();
		List.Reset();
		FSlateApplication::Shutdown();
	}
	void Frame()
	{
		FSlateApplication::Get().Tick(1.0f / 60.0f);
		FSlateApplication::Get().DrawWindow(Window.ToSharedRef(), Pixels, Size);
		benchmark::DoNotOptimize(Pixels.GetData());
	}

	TArray<FTestRecordPtr> Records;
	TSharedPtr<SListView<FTestRecordPtr>> List;
	TSharedPtr<SWindow> Window;
	TArray<FColor> Pixels;
	FIntPoint Size;
};

void BM_ListOf10000RowsScrollsOneRowAndPaintsAFrame(benchmark::State& State)
{
	FListFixture Fixture;
	int32 Step = 0;
	for (auto _ : State)
	{
		// The offset runs 1, 2 and so on to 4999, then 0, so each frame moves by one row except at
		// the wrap.
		Fixture.List->SetScrollOffset(float(++Step % 5000));
		Fixture.Frame();
	}
	State.counters["rows_in_view"] = Fixture.List->GetNumGeneratedChildren();
}
BENCHMARK(BM_ListOf10000RowsScrollsOneRowAndPaintsAFrame)->Unit(benchmark::kMillisecond);

void BM_ListOf10000RowsSortsByAColumnAndPaintsAFrame(benchmark::State& State)
{
	FListFixture Fixture;
	int32 Step = 0;
	for (auto _ : State)
	{
		// Cycles through Id, Name and Size, so each sort after the first starts from another
		// column's order. The sort is stable: rows of equal Size keep the Name order of the
		// iteration before.
		const int32 Column = Step++ % 3;
		Fixture.Records.StableSort(
			[Column](const FTestRecordPtr& A, const FTestRecordPtr& B)
			{ return Column == 0 ? A->Id < B->Id : Column == 1 ? A->Name < B->Name : A->Size < B->Size; });
		// The array was reordered in place, so the list has to be told before the frame is drawn.
		Fixture.List->RequestListRefresh();
		Fixture.Frame();
	}
}
BENCHMARK(BM_ListOf10000RowsSortsByAColumnAndPaintsAFrame)->Unit(benchmark::kMillisecond);
} // namespace
