/*
 * Lays out children in a row or column with draggable handles between the ones that are not
 * collapsed. ComputeSizes turns the slots' relative values into lengths, and arranging, hit
 * testing, dragging and painting each call it afresh, so they agree on where the handles are. A
 * drag starts when a left press hits a handle, which sets DraggedHandle and captures the mouse;
 * moves then rewrite the two neighbouring slot values until the left button is released.
 * DraggedHandle counts handles among non-collapsed children and is INDEX_NONE when no drag is
 * running.
 */
#include "Widgets/Layout/SSplitter.h"

namespace
{
double AlongSplitter(const FVector2D& Vector, EOrientation Orientation)
{
	return Orientation == Orient_Horizontal ? Vector.X : Vector.Y;
}
} // namespace

void SSplitter::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs._Slots)
	{
		Children.Add(Slot);
	}
	Orientation = InArgs._Orientation;
	HandleSize = FMath::Max(0.0f, InArgs._PhysicalSplitterHandleSize);
}

SSplitter::FSlot& SSplitter::AddSlot()
{
	FSlot* Slot = new FSlot();
	Children.Add(Slot);
	return *Slot;
}

// Shares the length left after the handles in proportion to each slot's SizeValue. With Available
// 305, a handle of 5 and values 1 and 2, Space is 300 and the sizes are 100 and 200. Both arrays
// are appended to in step, so callers must pass them in empty; the same position in each describes
// the same child.
void SSplitter::ComputeSizes(double Available, TArray<int32>& OutIndices, TArray<double>& OutSizes) const
{
	double Total = 0.0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		if (Children[Index].GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			OutIndices.Add(Index);
			Total += Children[Index].SizeValue;
		}
	}
	const double Space = FMath::Max(0.0, Available - HandleSize * FMath::Max(0, OutIndices.Num() - 1));
	for (const int32 Index : OutIndices)
	{
		// Values that add up to zero would divide by zero, so the space is then split evenly.
		OutSizes.Add(Total > 0.0 ? Space * Children[Index].SizeValue / Total : Space / OutIndices.Num());
	}
}

FVector2D SSplitter::ComputeDesiredSize(float) const
{
	double AlongSum = 0.0, Across = 0.0;
	int32 Visible = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const TSharedRef<SWidget>& Child = Children[Index].GetWidget();
		if (Child->GetVisibility() != EVisibility::Collapsed)
		{
			const FVector2D Desired = Child->GetDesiredSize();
			AlongSum += AlongSplitter(Desired, Orientation);
			Across = FMath::Max(Across, Orientation == Orient_Horizontal ? Desired.Y : Desired.X);
			++Visible;
		}
	}
	AlongSum += HandleSize * FMath::Max(0, Visible - 1);
	return Orientation == Orient_Horizontal ? FVector2D(AlongSum, Across) : FVector2D(Across, AlongSum);
}

void SSplitter::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	TArray<int32> Indices;
	TArray<double> Sizes;
	ComputeSizes(AlongSplitter(Size, Orientation), Indices, Sizes);
	double Offset = 0.0;
	for (int32 Visible = 0; Visible < Indices.Num(); ++Visible)
	{
		const TSharedRef<SWidget>& Child = Children[Indices[Visible]].GetWidget();
		const FVector2D ChildOffset = Orientation == Orient_Horizontal ? FVector2D(Offset, 0.0) : FVector2D(0.0, Offset);
		const FVector2D ChildSize =
			Orientation == Orient_Horizontal ? FVector2D(Sizes[Visible], Size.Y) : FVector2D(Size.X, Sizes[Visible]);
		ArrangedChildren.AddWidget(Child->GetVisibility(), AllottedGeometry.MakeChild(Child, ChildOffset, ChildSize));
		Offset += Sizes[Visible] + HandleSize;
	}
}

// Walks the same offsets as OnArrangeChildren and returns the position of the child before the
// handle among the non-collapsed ones, not an index into Children. The range is half-open, so a
// HandleSize of zero can never be hit.
int32 SSplitter::FindHandle(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const
{
	const double Position = AlongSplitter(MyGeometry.AbsoluteToLocal(ScreenPosition), Orientation);
	TArray<int32> Indices;
	TArray<double> Sizes;
	ComputeSizes(AlongSplitter(MyGeometry.GetLocalSize(), Orientation), Indices, Sizes);
	double Offset = 0.0;
	for (int32 Visible = 0; Visible + 1 < Indices.Num(); ++Visible)
	{
		Offset += Sizes[Visible];
		if (Position >= Offset && Position < Offset + HandleSize)
		{
			return Visible;
		}
		Offset += HandleSize;
	}
	return INDEX_NONE;
}

FReply SSplitter::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	DraggedHandle = FindHandle(MyGeometry, MouseEvent.GetScreenSpacePosition());
	// Capturing the mouse keeps move and release events coming here when the pointer leaves the
	// splitter.
	return DraggedHandle == INDEX_NONE ? FReply::Unhandled() : FReply::Handled().CaptureMouse(AsShared());
}

FReply SSplitter::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (DraggedHandle == INDEX_NONE || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	DraggedHandle = INDEX_NONE;
	return FReply::Handled().ReleaseMouseCapture();
}

FReply SSplitter::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (DraggedHandle == INDEX_NONE)
	{
		return FReply::Unhandled();
	}
	TArray<int32> Indices;
	TArray<double> Sizes;
	ComputeSizes(AlongSplitter(MyGeometry.GetLocalSize(), Orientation), Indices, Sizes);
	// A child may have collapsed since the press, leaving no pair for this handle; the drag stays
	// active but changes nothing.
	if (DraggedHandle + 1 >= Indices.Num())
	{
		return FReply::Handled();
	}
	FSlot& Before = Children[Indices[DraggedHandle]];
	FSlot& After = Children[Indices[DraggedHandle + 1]];
	const double Pair = Sizes[DraggedHandle] + Sizes[DraggedHandle + 1];
	double Start = 0.0;
	for (int32 Visible = 0; Visible < DraggedHandle; ++Visible)
	{
		Start += Sizes[Visible] + HandleSize;
	}
	// Taking off half the handle puts its centre under the pointer.
	const double Pointer =
		AlongSplitter(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()), Orientation) - HandleSize * 0.5;
	// The limits are bounded so that the clamp range never inverts: if both minimums do not fit,
	// Before's wins, and if Pair is smaller than that one, Before takes all of it.
	const double MinBefore = FMath::Min(double(Before.MinSizeValue), Pair);
	const double MaxBefore = FMath::Max(MinBefore, Pair - After.MinSizeValue);
	const double NewBefore = FMath::Clamp(Pointer - Start, MinBefore, MaxBefore);
	// The pair keeps its total value; it is shared in the new proportion.
	const float PairValue = Before.SizeValue + After.SizeValue;
	// With sizes 100 and 200, values 1 and 2 and a pointer at 152.5 on a handle of 5, NewBefore is
	// 150 and both values become 1.5. A Pair of zero gives no proportion, so the values stay.
	Before.SizeValue = Pair > 0.0 ? float(PairValue * NewBefore / Pair) : Before.SizeValue;
	After.SizeValue = PairValue - Before.SizeValue;
	Before.OnSlotResizedHandler.ExecuteIfBound(Before.SizeValue);
	After.OnSlotResizedHandler.ExecuteIfBound(After.SizeValue);
	return FReply::Handled();
}

int32 SSplitter::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						 FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						 bool bParentEnabled) const
{
	static const FSlateBrush Handle;
	const int32 MaxLayer =
		SPanel::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	TArray<int32> Indices;
	TArray<double> Sizes;
	ComputeSizes(AlongSplitter(Size, Orientation), Indices, Sizes);
	double Offset = 0.0;
	for (int32 Visible = 0; Visible + 1 < Indices.Num(); ++Visible)
	{
		Offset += Sizes[Visible];
		const FPaintGeometry Geometry =
			Orientation == Orient_Horizontal
				? AllottedGeometry.ToPaintGeometry(FVector2D(Offset, 0.0), FVector2D(HandleSize, Size.Y))
				: AllottedGeometry.ToPaintGeometry(FVector2D(0.0, Offset), FVector2D(Size.X, HandleSize));
		FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer + 1, Geometry, &Handle, ESlateDrawEffect::None,
								   InWidgetStyle.GetColorAndOpacityTint() * FLinearColor(0.0091f, 0.0091f, 0.0091f, 1.0f));
		Offset += HandleSize;
	}
	// The handles get the layer above everything SPanel painted, and that layer is reported even
	// when no handle was drawn.
	return MaxLayer + 1;
}
