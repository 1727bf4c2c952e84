/*
 * Stacks children along one axis, shifts them by a scroll offset and draws a draggable thumb at
 * the far edge when the content is longer than the view. Arranging stores the view's length in
 * ViewExtent; the scroll limit, the thumb's geometry and the test for showing the bar read it from
 * there, so they reflect the last arranged view. Wheel and thumb both move the offset through
 * SetScrollOffset, which clamps it, and then tell the delegate only if it really changed.
 */
#include "Widgets/Layout/SScrollBox.h"

#include "Layout/LayoutUtils.h"

namespace
{
constexpr float WheelScrollAmount = 32.0f;
constexpr float ScrollBarThickness = 4.0f;

double Along(const FVector2D& Vector, EOrientation Orientation)
{
	return Orientation == Orient_Vertical ? Vector.Y : Vector.X;
}
} // namespace

void SScrollBox::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs._Slots)
	{
		Children.Add(Slot);
	}
	Orientation = InArgs._Orientation;
	ScrollBarVisibility = InArgs._ScrollBarVisibility;
	ConsumeMouseWheel = InArgs._ConsumeMouseWheel;
	OnUserScrolled = InArgs._OnUserScrolled;
}

SScrollBox::FSlot& SScrollBox::AddSlot()
{
	FSlot* Slot = new FSlot();
	Children.Add(Slot);
	return *Slot;
}

double SScrollBox::GetContentExtent() const
{
	double Extent = 0.0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			// Padding counts toward the length, and a child that is hidden but not collapsed still
			// takes its room.
			Extent += Along(Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize(), Orientation);
		}
	}
	return Extent;
}

float SScrollBox::GetScrollOffsetOfEnd() const
{
	// Content of 500 in a view of 200 can scroll by 300; content that fits gives 0, which pins the
	// offset to the start.
	return float(FMath::Max(0.0, GetContentExtent() - ViewExtent));
}

void SScrollBox::SetScrollOffset(float NewScrollOffset)
{
	ScrollOffset = FMath::Clamp(NewScrollOffset, 0.0f, GetScrollOffsetOfEnd());
}

FReply SScrollBox::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (ConsumeMouseWheel == EConsumeMouseWheel::Never)
	{
		return FReply::Unhandled();
	}
	const float Before = ScrollOffset;
	// A positive wheel delta scrolls toward the start: one notch of 1 at offset 100 leads to 68.
	SetScrollOffset(ScrollOffset - MouseEvent.GetWheelDelta() * WheelScrollAmount);
	if (ScrollOffset != Before)
	{
		OnUserScrolled.ExecuteIfBound(ScrollOffset);
		return FReply::Handled();
	}
	// Nothing moved, for example because the content is already at an end. Unless the box is set
	// to consume the wheel always, the event stays unhandled so that an outer widget can use it.
	return ConsumeMouseWheel == EConsumeMouseWheel::Always ? FReply::Handled() : FReply::Unhandled();
}

bool SScrollBox::IsScrollBarShown() const
{
	return ScrollBarVisibility.IsVisible() && ViewExtent > 0.0 && GetContentExtent() > ViewExtent;
}

void SScrollBox::GetThumb(double& OutStart, double& OutLength) const
{
	const double Content = GetContentExtent();
	// The thumb is to the view as the view is to the content. With view 200 and content 500 it is
	// 80 long, and at offset 150 of 300 it starts at 60. The small floors avoid dividing by zero
	// when there is no content or it exactly fits.
	OutLength = ViewExtent * ViewExtent / FMath::Max(1e-6, Content);
	OutStart = (ViewExtent - OutLength) * ScrollOffset / FMath::Max(1e-6, Content - ViewExtent);
}

FReply SScrollBox::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsScrollBarShown())
	{
		return FReply::Unhandled();
	}
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	const FVector2D Size = MyGeometry.GetLocalSize();
	const double Across = Orientation == Orient_Vertical ? Local.X : Local.Y;
	const double Far = Orientation == Orient_Vertical ? Size.X : Size.Y;
	// Only the strip along the far edge belongs to the bar; presses elsewhere are left unhandled.
	if (Across < Far - ScrollBarThickness || Across > Far)
	{
		return FReply::Unhandled();
	}
	double ThumbStart = 0.0;
	double ThumbLength = 0.0;
	GetThumb(ThumbStart, ThumbLength);
	const double Pointer = Along(Local, Orientation);
	const bool bOnThumb = Pointer >= ThumbStart && Pointer <= ThumbStart + ThumbLength;
	// Remembering where the thumb was gripped stops it from jumping under the pointer. A press
	// beside it uses half its length, which centres the thumb on the pointer.
	ThumbGrabOffset = bOnThumb ? Pointer - ThumbStart : ThumbLength * 0.5;
	// Must be set before the call to OnMouseMove below, which ignores events while no drag is
	// active.
	bDraggingThumb = true;
	if (!bOnThumb)
	{
		// Runs the drag step once so the content jumps to the pressed spot at once; its reply is
		// dropped in favour of the capturing one.
		OnMouseMove(MyGeometry, MouseEvent);
	}
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SScrollBox::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bDraggingThumb || ViewExtent <= 0.0)
	{
		return FReply::Unhandled();
	}
	double ThumbStart = 0.0;
	double ThumbLength = 0.0;
	GetThumb(ThumbStart, ThumbLength);
	const double Track = ViewExtent - ThumbLength;
	const double Pointer = Along(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()), Orientation);
	const double NewStart = FMath::Clamp(Pointer - ThumbGrabOffset, 0.0, FMath::Max(0.0, Track));
	const float Before = ScrollOffset;
	// Reverses GetThumb: with view 200 and content 500 the track is 120, so a thumb start of 60
	// gives 60 / 120 * 300 = 150. Without any track the offset goes back to 0.
	SetScrollOffset(Track > 0.0 ? float(NewStart / Track * GetScrollOffsetOfEnd()) : 0.0f);
	if (ScrollOffset != Before)
	{
		OnUserScrolled.ExecuteIfBound(ScrollOffset);
	}
	return FReply::Handled();
}

FReply SScrollBox::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!bDraggingThumb || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	bDraggingThumb = false;
	return FReply::Handled().ReleaseMouseCapture();
}

FVector2D SScrollBox::ComputeDesiredSize(float) const
{
	double Across = 0.0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			const FVector2D Size = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
			Across = FMath::Max(Across, Orientation == Orient_Vertical ? Size.X : Size.Y);
		}
	}
	const double Extent = GetContentExtent();
	// Asks for the full content length and the largest child's cross size, so scrolling is needed
	// only when the parent allots less than that length.
	return Orientation == Orient_Vertical ? FVector2D(Across, Extent) : FVector2D(Extent, Across);
}

void SScrollBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	FVector2D Size = AllottedGeometry.GetLocalSize();
	// Has to come first, because IsScrollBarShown and the offset limit below depend on it. This
	// const method writes the member, so layout is what keeps it current.
	ViewExtent = Along(Size, Orientation);
	if (IsScrollBarShown())
	{
		// The content leaves the scroll bar's band free, so presses there reach the bar.
		(Orientation == Orient_Vertical ? Size.X : Size.Y) =
			FMath::Max(0.0, (Orientation == Orient_Vertical ? Size.X : Size.Y) - ScrollBarThickness);
	}
	// The stored offset may be too large if the content shrank or the view grew since it was set.
	// Only this local copy is corrected; the member stays as it was.
	const double Offset = FMath::Clamp(double(ScrollOffset), 0.0, FMath::Max(0.0, GetContentExtent() - ViewExtent));
	// Starting at a negative position moves scrolled-past children before the view's beginning.
	double Position = -Offset;
	double TotalFill = 0.0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		if (Children[Index].GetWidget()->GetVisibility() != EVisibility::Collapsed)
			TotalFill += Children[Index].GetFillSize();
	}
	// Nonzero only when the content is shorter than the view, so fill slots do not grow while
	// there is something to scroll.
	const double Spare = FMath::Max(0.0, ViewExtent - GetContentExtent());
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
		if (ChildVisibility == EVisibility::Collapsed)
		{
			continue;
		}
		const FMargin Padding = Slot.GetPadding();
		FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		if (TotalFill > 0.0 && Slot.GetFillSize() > 0.0f)
		{
			// The share comes on top of the desired size: a view of 400 with content of 250 leaves
			// 150, and fill sizes 1 and 2 gain 50 and 100.
			const double Extra = Spare * Slot.GetFillSize() / TotalFill;
			(Orientation == Orient_Vertical ? Desired.Y : Desired.X) += Extra;
		}
		if (Orientation == Orient_Vertical)
		{
			const float SlotSize = float(Desired.Y + Padding.Top + Padding.Bottom);
			// Alignment works only across the scroll axis. Along it the child gets its desired
			// length plus any fill share.
			const AlignmentArrangeResult X =
				AlignChild<Orient_Horizontal>(float(Size.X), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
			ArrangedChildren.AddWidget(ChildVisibility,
									   AllottedGeometry.MakeChild(Slot.GetWidget(), FVector2D(X.Offset, Position + Padding.Top),
																  FVector2D(X.Size, Desired.Y)));
			Position += SlotSize;
		}
		else
		{
			// Same steps with the axes swapped: left and right padding advance the position, and
			// vertical alignment places the child.
			const float SlotSize = float(Desired.X + Padding.Left + Padding.Right);
			const AlignmentArrangeResult Y =
				AlignChild<Orient_Vertical>(float(Size.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
			ArrangedChildren.AddWidget(ChildVisibility,
									   AllottedGeometry.MakeChild(Slot.GetWidget(), FVector2D(Position + Padding.Left, Y.Offset),
																  FVector2D(Desired.X, Y.Size)));
			Position += SlotSize;
		}
	}
}

int32 SScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const
{
	// The children are painted first so the thumb can go one layer above the highest id they used.
	const int32 MaxLayer =
		SPanel::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	if (!IsScrollBarShown())
	{
		return MaxLayer;
	}
	static const FSlateBrush Thumb;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	double ThumbStart = 0.0;
	double ThumbLength = 0.0;
	GetThumb(ThumbStart, ThumbLength);
	// Uses the same thickness and far edge as the hit test in OnMouseButtonDown; change both
	// together or presses will miss the drawn thumb.
	const FPaintGeometry Geometry = Orientation == Orient_Vertical
										? AllottedGeometry.ToPaintGeometry(FVector2D(Size.X - ScrollBarThickness, ThumbStart),
																		   FVector2D(ScrollBarThickness, ThumbLength))
										: AllottedGeometry.ToPaintGeometry(FVector2D(ThumbStart, Size.Y - ScrollBarThickness),
																		   FVector2D(ThumbLength, ScrollBarThickness));
	FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer + 1, Geometry, &Thumb, ESlateDrawEffect::None,
							   InWidgetStyle.GetColorAndOpacityTint() * FLinearColor(0.3f, 0.3f, 0.3f, 1.0f));
	return MaxLayer + 1;
}
