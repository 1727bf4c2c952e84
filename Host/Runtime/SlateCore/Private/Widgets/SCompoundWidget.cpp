/*
 * Hosts a single child in ChildSlot: it sizes itself from the child plus padding, aligns the child
 * within its area and paints it with its own tint and foreground. Painting runs the arrange step
 * first and takes the geometry from its result.
 */
#include "Widgets/SCompoundWidget.h"

#include "Layout/LayoutUtils.h"

FVector2D SCompoundWidget::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	if (Child->GetVisibility() == EVisibility::Collapsed)
	{
		return FVector2D(0.0, 0.0);
	}
	// Padding is scaled along with the child: 100 by 20 with 4 on each side is 108 by 28, and a
	// ContentScale of 2 makes it 216 by 56.
	return (Child->GetDesiredSize() + ChildSlot.GetPadding().GetDesiredSize()) * double(ContentScale);
}

void SCompoundWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility ChildVisibility = Child->GetVisibility();
	// The caller's filter decides which visibilities count, so the list may stay empty, and
	// OnPaint has to allow for that.
	if (!ArrangedChildren.Accepts(ChildVisibility))
	{
		return;
	}
	const FMargin Padding = ChildSlot.GetPadding();
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FVector2D ChildDesired = Child->GetDesiredSize();
	const AlignmentArrangeResult X =
		AlignChild<Orient_Horizontal>(float(Size.X), float(ChildDesired.X), Padding, ChildSlot.GetHorizontalAlignment());
	const AlignmentArrangeResult Y =
		AlignChild<Orient_Vertical>(float(Size.Y), float(ChildDesired.Y), Padding, ChildSlot.GetVerticalAlignment());
	ArrangedChildren.AddWidget(ChildVisibility, AllottedGeometry.MakeChild(Child, FVector2D(X.Offset, Y.Offset),
																			FVector2D(X.Size, Y.Size)));
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
							   FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
							   bool bParentEnabled) const
{
	FArrangedChildren Arranged(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, Arranged);
	if (Arranged.Num() == 0)
	{
		return LayerId;
	}
	// Works on a copy, so the tint and foreground reach this child but not the widget's siblings.
	FWidgetStyle ChildStyle = InWidgetStyle;
	ChildStyle.BlendColorAndOpacityTint(ColorAndOpacity.Get());
	ChildStyle.SetForegroundColor(ForegroundColor.Get());
	const FArrangedWidget& Child = Arranged[0];
	return Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, LayerId, ChildStyle,
							   ShouldBeEnabled(bParentEnabled));
}
