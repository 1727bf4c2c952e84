/*
 * Paints a panel by arranging its children inside the allotted geometry and painting each one that
 * falls in the culling rectangle. The base widget's Paint calls OnPaint with a rectangle already
 * narrowed by any clipping, and the highest layer used travels back up as the return value.
 */
#include "Widgets/SPanel.h"

int32 SPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
					  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
					  bool bParentEnabled) const
{
	FArrangedChildren Arranged(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, Arranged);
	return PaintArrangedChildren(Args, Arranged, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 SPanel::PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren,
									const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
									const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	int32 MaxLayerId = LayerId;
	// Worked out once from the parent's state and handed to every child painted below.
	const bool bChildrenEnabled = ShouldBeEnabled(bParentEnabled);
	for (const FArrangedWidget& Child : ArrangedChildren)
	{
		const FSlateRect ChildRect = Child.Geometry.GetLayoutBoundingRect();
		// A child outside the rectangle is skipped with its whole subtree, so its Paint does not
		// run and does not refresh its cached geometry.
		if (!ChildRect.IntersectionWith(MyCullingRect).IsValid())
		{
			continue;
		}
		const int32 ChildMaxLayer =
			Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bChildrenEnabled);
		// Siblings all start at the same LayerId, and only the maximum is kept: from layer 5,
		// children that return 7 and 6 give 7. With no child painted the result is LayerId itself.
		MaxLayerId = FMath::Max(MaxLayerId, ChildMaxLayer);
	}
	return MaxLayerId;
}
