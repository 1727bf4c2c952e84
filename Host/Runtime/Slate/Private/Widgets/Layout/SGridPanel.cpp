/*
 * Places children in a grid of columns and rows and paints them by grid layer. One pass works out
 * how large each column and row wants to be; the desired size sums these, while arranging turns
 * them into start offsets and gives each child the room between two of them. Arranging and
 * painting take the slots in the same layer-sorted order, and painting relies on that to match
 * arranged children to their slots.
 */
#include "Widgets/Layout/SGridPanel.h"

#include "Layout/LayoutUtils.h"

namespace
{
float CoefficientAt(const TArray<TAttribute<float>>& Coefficients, int32 Index)
{
	// Cells beyond the end of the array and negative coefficients both count as 0, which means
	// sized by content.
	return Index < Coefficients.Num() ? FMath::Max(0.0f, Coefficients[Index].Get()) : 0.0f;
}

// Every cell in [First, First + Span) is at least Contribution.
void Distribute(double Contribution, TArray<double>& InOutSizes, int32 First, int32 Span)
{
	for (int32 Index = First; Index < First + Span; ++Index)
	{
		// The larger size wins and nothing is added up. A child 100 wide over two columns asks 50
		// of each; if one already has 80 it keeps 80, and the pair ends up 130 wide.
		InOutSizes[Index] = FMath::Max(InOutSizes[Index], Contribution);
	}
}

// Turns desired sizes into the start offsets of each cell (one more entry than cells, the last is the total):
// cells with a fill coefficient share what the others leave of the allotted size.
TArray<double> CellOffsets(const TArray<double>& DesiredSizes, const TArray<TAttribute<float>>& Coefficients, double Allotted)
{
	double Fixed = 0.0;
	double CoefficientTotal = 0.0;
	for (int32 Index = 0; Index < DesiredSizes.Num(); ++Index)
	{
		const float Coefficient = CoefficientAt(Coefficients, Index);
		if (Coefficient > 0.0f)
		{
			CoefficientTotal += Coefficient;
		}
		else
		{
			Fixed += DesiredSizes[Index];
		}
	}
	// When the content-sized cells need more than is allotted, the fill cells shrink to zero and
	// the others keep their size and run past the edge.
	const double Flex = FMath::Max(0.0, Allotted - Fixed);
	TArray<double> Offsets;
	Offsets.SetNum(DesiredSizes.Num() + 1);
	Offsets[0] = 0.0;
	for (int32 Index = 0; Index < DesiredSizes.Num(); ++Index)
	{
		const float Coefficient = CoefficientAt(Coefficients, Index);
		// With 300 allotted, one content column of 100 and fill coefficients 1 and 3, the flexible
		// 200 splits into 50 and 150, giving offsets 0, 100, 150 and 300.
		const double Size = Coefficient > 0.0f ? Flex * Coefficient / CoefficientTotal : DesiredSizes[Index];
		Offsets[Index + 1] = Offsets[Index] + Size;
	}
	return Offsets;
}
} // namespace

void SGridPanel::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs._Slots)
	{
		Children.Add(Slot);
	}
	ColumnFill = InArgs._ColumnFill;
	RowFill = InArgs._RowFill;
}

SGridPanel::FSlot& SGridPanel::AddSlot(int32 Column, int32 Row, const Layer& InLayer)
{
	FSlot* Slot = new FSlot(Column, Row, InLayer.TheLayer);
	Children.Add(Slot);
	return *Slot;
}

void SGridPanel::ComputeDesiredCellSizes(TArray<double>& OutColumns, TArray<double>& OutRows) const
{
	// Counting starts from the fill arrays, so a column or row with a coefficient exists, and
	// takes its share, even with no child in it.
	int32 NumColumns = ColumnFill.Num();
	int32 NumRows = RowFill.Num();
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			NumColumns = FMath::Max(NumColumns, Slot.GetColumn() + Slot.GetColumnSpan());
			NumRows = FMath::Max(NumRows, Slot.GetRow() + Slot.GetRowSpan());
		}
	}
	OutColumns.Init(0.0, NumColumns);
	OutRows.Init(0.0, NumRows);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
		// Padding is part of what a child asks for, and the total is split evenly over its span.
		// The division relies on spans of at least 1.
		Distribute(Desired.X / Slot.GetColumnSpan(), OutColumns, Slot.GetColumn(), Slot.GetColumnSpan());
		Distribute(Desired.Y / Slot.GetRowSpan(), OutRows, Slot.GetRow(), Slot.GetRowSpan());
	}
}

TArray<int32> SGridPanel::GetSlotOrder() const
{
	TArray<int32> Order;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		Order.Add(Index);
	}
	// A stable sort keeps children of equal layer in the order they were added.
	Order.StableSort([this](int32 A, int32 B) { return Children[A].GetLayer() < Children[B].GetLayer(); });
	return Order;
}

FVector2D SGridPanel::ComputeDesiredSize(float) const
{
	TArray<double> Columns;
	TArray<double> Rows;
	ComputeDesiredCellSizes(Columns, Rows);
	FVector2D Size(0.0, 0.0);
	for (double Column : Columns)
	{
		Size.X += Column;
	}
	for (double Row : Rows)
	{
		Size.Y += Row;
	}
	return Size;
}

void SGridPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	TArray<double> Columns;
	TArray<double> Rows;
	ComputeDesiredCellSizes(Columns, Rows);
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	const TArray<double> ColumnOffsets = CellOffsets(Columns, ColumnFill, Allotted.X);
	const TArray<double> RowOffsets = CellOffsets(Rows, RowFill, Allotted.Y);
	for (int32 Index : GetSlotOrder())
	{
		const FSlot& Slot = Children[Index];
		const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
		if (!ArrangedChildren.Accepts(ChildVisibility))
		{
			continue;
		}
		const double Left = ColumnOffsets[Slot.GetColumn()];
		const double Top = RowOffsets[Slot.GetRow()];
		// Subtracting offsets covers spans as well: with offsets 0, 100, 150 and 300, a child at
		// column 1 spanning two columns starts at 100 and is 200 wide.
		const double Width = ColumnOffsets[Slot.GetColumn() + Slot.GetColumnSpan()] - Left;
		const double Height = RowOffsets[Slot.GetRow() + Slot.GetRowSpan()] - Top;
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		const AlignmentArrangeResult X = AlignChild<Orient_Horizontal>(float(Width), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
		const AlignmentArrangeResult Y = AlignChild<Orient_Vertical>(float(Height), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
		// The nudge is added after alignment, so it shifts the child without changing its size or
		// its cell.
		ArrangedChildren.AddWidget(ChildVisibility,
								   AllottedGeometry.MakeChild(Slot.GetWidget(), FVector2D(Left + X.Offset, Top + Y.Offset) + Slot.GetNudge(),
															  FVector2D(X.Size, Y.Size)));
	}
}

int32 SGridPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const
{
	FArrangedChildren Arranged(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, Arranged);
	// The arranged children come in slot order; walking the same order gives each one its grid layer.
	const TArray<int32> Order = GetSlotOrder();
	int32 MaxLayerId = LayerId;
	int32 LayerStart = LayerId;
	TOptional<int32> GridLayer;
	int32 OrderIndex = 0;
	for (const FArrangedWidget& Child : Arranged)
	{
		// The visibility filter can leave slots out of the arranged list, so slots without a match
		// are stepped over. With A, B and C in order and B hidden, the search for C passes B.
		while (OrderIndex + 1 < Order.Num() && Children[Order[OrderIndex]].GetWidget() != Child.Widget)
		{
			++OrderIndex;
		}
		const int32 ChildGridLayer = Children[Order[OrderIndex++]].GetLayer();
		// Each grid layer starts above everything the layers below it drew.
		if (GridLayer.IsSet() && GridLayer.GetValue() != ChildGridLayer)
		{
			LayerStart = MaxLayerId + 1;
		}
		// Recorded before the culling test, so a culled child still counts when the next one is
		// checked for a change of layer.
		GridLayer = ChildGridLayer;
		if (!Child.Geometry.GetLayoutBoundingRect().IntersectionWith(MyCullingRect).IsValid())
		{
			continue;
		}
		// Children of one grid layer all start at LayerStart, and the highest id returned is kept.
		// If they return 5 and 7, the next grid layer starts at 8.
		MaxLayerId = FMath::Max(MaxLayerId, Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, LayerStart,
																InWidgetStyle, ShouldBeEnabled(bParentEnabled)));
	}
	return MaxLayerId;
}
