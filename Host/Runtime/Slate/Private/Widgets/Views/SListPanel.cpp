/*
 * Stacks the item widgets of a table view in lines, top to bottom, and measures and arranges the
 * same lines in both layout passes. It does not choose its items: its tick hands the geometry to
 * the owning view, which decides what to generate. A fixed item width or height above zero
 * replaces the widgets' desired size.
 */
#include "Widgets/Views/SListPanel.h"

#include "Widgets/Views/STableViewBase.h"

void SListPanel::Construct(const FArguments&, const TSharedRef<STableViewBase>& InOwner)
{
	Owner = InOwner;
	SetClipping(EWidgetClipping::ClipToBounds);
}

void SListPanel::AddItem(const TSharedRef<SWidget>& ItemWidget)
{
	FSlot* Slot = new FSlot();
	Slot->AttachWidget(ItemWidget);
	Children.Add(Slot);
}

void SListPanel::SetItemLayout(int32 InItemsPerLine, float InItemWidth, float InItemHeight)
{
	// At least 1, because the layout loops step by this value and would never end with 0.
	ItemsPerLine = FMath::Max(1, InItemsPerLine);
	FixedItemWidth = InItemWidth;
	FixedItemHeight = InItemHeight;
}

void SListPanel::Tick(const FGeometry& AllottedGeometry, const double, const float)
{
	if (const TSharedPtr<STableViewBase> View = Owner.Pin())
	{
		View->OnItemsPanelTick(AllottedGeometry);
	}
}

FVector2D SListPanel::ComputeDesiredSize(float) const
{
	FVector2D Size(0.0, 0.0);
	for (int32 Index = 0; Index < Children.Num(); Index += ItemsPerLine)
	{
		double LineWidth = 0.0;
		double LineHeight = FixedItemHeight;
		for (int32 InLine = Index; InLine < FMath::Min(Index + ItemsPerLine, Children.Num()); ++InLine)
		{
			const FVector2D Desired = Children[InLine].GetWidget()->GetDesiredSize();
			LineWidth += FixedItemWidth > 0.0f ? FixedItemWidth : Desired.X;
			// Without a fixed height the tallest item sets the line: desired heights of 18 and 24
			// give 24.
			LineHeight = FixedItemHeight > 0.0f ? LineHeight : FMath::Max(LineHeight, Desired.Y);
		}
		Size.X = FMath::Max(Size.X, LineWidth);
		Size.Y += LineHeight;
	}
	return Size;
}

void SListPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	// Starting above the top edge shows the first line partly scrolled out: an offset of 10 puts
	// it at -10, and the panel's clipping cuts off the rest.
	double Y = -FirstLineScrollOffset;
	for (int32 Index = 0; Index < Children.Num(); Index += ItemsPerLine)
	{
		const int32 End = FMath::Min(Index + ItemsPerLine, Children.Num());
		double LineHeight = FixedItemHeight;
		if (FixedItemHeight <= 0.0f)
		{
			for (int32 InLine = Index; InLine < End; ++InLine)
			{
				LineHeight = FMath::Max(LineHeight, Children[InLine].GetWidget()->GetDesiredSize().Y);
			}
		}
		for (int32 InLine = Index; InLine < End; ++InLine)
		{
			const TSharedRef<SWidget>& Widget = Children[InLine].GetWidget();
			const double X = FixedItemWidth > 0.0f ? FixedItemWidth * (InLine - Index) : 0.0;
			// Without a fixed width an item takes the panel's full width, whatever it desires.
			const double Width = FixedItemWidth > 0.0f ? FixedItemWidth : Size.X;
			ArrangedChildren.AddWidget(Widget->GetVisibility(), AllottedGeometry.MakeChild(Widget, FVector2D(X, Y), FVector2D(Width, LineHeight)));
		}
		Y += LineHeight;
	}
}
