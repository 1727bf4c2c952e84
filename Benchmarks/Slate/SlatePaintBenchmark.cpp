// A 1280x800 window of 2,000 widgets (40 rows of 50: text, colour blocks, images, check boxes, buttons, progress
// bars), laid out, ticked, painted into draw elements and rasterized by the software renderer, once per iteration.
#include "Framework/Application/SlateApplication.h"
#include "SlateCairoRenderer.h"
#include "Styling/AppStyle.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 Rows = 40;
constexpr int32 Columns = 50;

// Picks the widget kind by diagonal: row 1, column 3 gives 4, a button, and so does row 2, column
// 2. Row * Columns + Column gives each text cell its own number, so row 2, column 4 shows H104.
TSharedRef<SWidget> MakeCell(int32 Row, int32 Column)
{
	switch ((Row + Column) % 6)
	{
		case 0:
			return SNew(STextBlock).Text(FText::FromString(FString::Printf(TEXT("H%d"), Row * Columns + Column)));
		case 1:
			// The casts come before the division; in whole numbers both ratios would be 0 in every
			// cell.
			return SNew(SColorBlock).Color(FLinearColor(float(Row) / Rows, float(Column) / Columns, 0.5f));
		case 2:
			return SNew(SImage).Image(FAppStyle::GetBrush("Icons.Check"));
		case 3:
			return SNew(SCheckBox).IsChecked(Column % 2 == 0 ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
		case 4:
			return SNew(SButton).Text(FText::FromString(TEXT("Go")));
		default:
			return SNew(SBox).WidthOverride(20.0f).HeightOverride(6.0f)[SNew(SProgressBar).Percent(float(Column) / Columns)];
	}
}

// FSlateApplication::Create must have run first, because the window is added to the application
// here. Equal fill weights share out the client area: 1280 / 50 = 25.6 wide and 800 / 40 = 20 high
// for each cell, before its padding.
TSharedRef<SWindow> MakeWindow()
{
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	for (int32 Row = 0; Row < Rows; ++Row)
	{
		TSharedRef<SHorizontalBox> Line = SNew(SHorizontalBox);
		for (int32 Cell = 0; Cell < Columns; ++Cell)
		{
			Line->AddSlot().FillWidth(1.0f).VAlign(VAlign_Center).Padding(1.0f)[MakeCell(Row, Cell)];
		}
		Column->AddSlot().FillHeight(1.0f)[Line];
	}
	TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(1280.0, 800.0))[Column];
	FSlateApplication::Get().AddWindow(Window);
	return Window;
}

void BM_PaintWindowOf2000Widgets(benchmark::State& State)
{
	// The benchmark library may call this function several times while it settles on an iteration
	// count, so each call creates the application and shuts it down again.
	FSlateApplication::Create();
	FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	const TSharedRef<SWindow> Window = MakeWindow();
	TArray<FColor> Pixels;
	FIntPoint Size;
	for (auto _ : State)
	{
		FSlateApplication::Get().Tick(1.0f / 60.0f);
		FSlateApplication::Get().DrawWindow(Window, Pixels, Size);
		benchmark::DoNotOptimize(Pixels.GetData());
	}
	State.counters["widgets"] = Rows * Columns;
	FSlateApplication::Shutdown();
}
BENCHMARK(BM_PaintWindowOf2000Widgets)->Unit(benchmark::kMillisecond);

// Sets up no renderer and stops at the list of draw elements, so the gap between this time and
// that of BM_PaintWindowOf2000Widgets is roughly the cost of rasterizing.
void BM_LayOutAndPaintElementsOf2000Widgets(benchmark::State& State)
{
	FSlateApplication::Create();
	const TSharedRef<SWindow> Window = MakeWindow();
	FSlateWindowElementList Elements;
	for (auto _ : State)
	{
		FSlateApplication::Get().Tick(1.0f / 60.0f);
		FSlateApplication::Get().PaintWindow(Window, Elements);
		benchmark::DoNotOptimize(Elements.GetDrawElements().Num());
	}
	// Read after the loop, so it describes the list as the last paint left it.
	State.counters["elements"] = double(Elements.GetDrawElements().Num());
	FSlateApplication::Shutdown();
}
BENCHMARK(BM_LayOutAndPaintElementsOf2000Widgets)->Unit(benchmark::kMillisecond);
} // namespace
