/*
 * Gives widgets their shared behaviour: construction from declarative arguments, the layout
 * prepass, painting, ticking, default input answers and tool tips. The prepass runs from the
 * leaves up to find desired sizes, while painting and ticking go from parent to child with
 * geometry from ArrangeChildren. Both of those store the geometry they were given in
 * CachedGeometry.
 */
#include "Widgets/SWidget.h"

#include "Application/SlateApplicationBase.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

SWidget::SWidget() = default;
SWidget::~SWidget() = default;

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	Visibility = Args._Visibility;
	EnabledState = Args._IsEnabled;
	Clipping = Args._Clipping;
	// An unset tag argument leaves the present Tag alone instead of clearing it.
	if (!Args._Tag.IsNone())
	{
		Tag = Args._Tag;
	}
	ToolTip = Args._ToolTip;
	if (Args._ToolTipText.IsSet())
	{
		ToolTipText = Args._ToolTipText;
	}
}

// Keeps only the type name; the other two arguments are ignored.
void SWidget::SetDebugInfo(const ANSICHAR* InType, const ANSICHAR*, int32)
{
	TypeOfWidget = FName(InType);
}

void SWidget::SlatePrepass(float InLayoutScaleMultiplier)
{
	FChildren* Children = GetChildren();
	for (int32 Index = 0; Index < Children->Num(); ++Index)
	{
		const TSharedRef<SWidget> Child = Children->GetChildAt(Index);
		// Collapsed children take no space, so their subtree is skipped and their DesiredSize
		// keeps its earlier value.
		if (Child->GetVisibility() != EVisibility::Collapsed)
		{
			Child->SlatePrepass(InLayoutScaleMultiplier);
		}
	}
	// Must come after the loop, because a parent's size may be computed from the desired sizes its
	// children have just stored.
	DesiredSize = ComputeDesiredSize(InLayoutScaleMultiplier);
}

void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	OnArrangeChildren(AllottedGeometry, ArrangedChildren);
}

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
					 FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
					 bool bParentEnabled) const
{
	CachedGeometry = AllottedGeometry;
	// Inherit and OnDemand add no clip here; any other mode clips to the widget's own bounds.
	const bool bClips = Clipping != EWidgetClipping::Inherit && Clipping != EWidgetClipping::OnDemand;
	FSlateRect CullingRect = MyCullingRect;
	if (bClips)
	{
		const FSlateRect Bounds = AllottedGeometry.GetLayoutBoundingRect();
		OutDrawElements.PushClip(Bounds);
		// Narrowing by the incoming rectangle keeps a widget from widening what its ancestors
		// allow: bounds 0 to 100 within a culling range of 50 to 200 leave 50 to 100.
		CullingRect = Bounds.IntersectionWith(MyCullingRect);
	}
	const int32 MaxLayer =
		OnPaint(Args.WithNewParent(this), AllottedGeometry, CullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	if (bClips)
	{
		// Balances the PushClip above under the same condition; an unmatched push would leave this
		// clip on the list for elements drawn later.
		OutDrawElements.PopClip();
	}
	return MaxLayer;
}

void SWidget::Tick(const FGeometry&, const double, const float)
{
}

void SWidget::TickWidgetsRecursively(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	CachedGeometry = AllottedGeometry;
	// bCanTick guards only this widget's own Tick; its children are still visited when it is
	// false.
	if (bCanTick)
	{
		Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	}
	// Arranged after Tick, so changes Tick makes to the children count in this pass. The Visible
	// filter leaves out hidden and collapsed children, and their subtrees do not tick.
	FArrangedChildren Arranged(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, Arranged);
	for (const FArrangedWidget& Child : Arranged)
	{
		Child.Widget->TickWidgetsRecursively(Child.Geometry, InCurrentTime, InDeltaTime);
	}
}

// The default input handlers from here on answer Unhandled with no further request, or do nothing
// where no reply is expected, so a widget overrides just the events it needs.
FReply SWidget::OnMouseButtonDown(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseButtonUp(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseMove(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseWheel(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
void SWidget::OnMouseEnter(const FGeometry&, const FPointerEvent&)
{
}
void SWidget::OnMouseLeave(const FPointerEvent&)
{
}
void SWidget::OnMouseCaptureLost()
{
}
FReply SWidget::OnKeyDown(const FGeometry&, const FKeyEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnKeyUp(const FGeometry&, const FKeyEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnKeyChar(const FGeometry&, const FCharacterEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnFocusReceived(const FGeometry&, const FFocusEvent&)
{
	return FReply::Unhandled();
}
void SWidget::OnFocusLost(const FFocusEvent&)
{
}
FReply SWidget::OnDragDetected(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
void SWidget::OnDragEnter(const FGeometry&, const FDragDropEvent&)
{
}
void SWidget::OnDragLeave(const FDragDropEvent&)
{
}
FReply SWidget::OnDragOver(const FGeometry&, const FDragDropEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnDrop(const FGeometry&, const FDragDropEvent&)
{
	return FReply::Unhandled();
}

void SWidget::SetToolTipText(const TAttribute<FText>& InToolTipText)
{
	ToolTipText = InToolTipText;
	// Drops the tool tip already made, since GetToolTip would otherwise go on returning the one
	// built from the old text.
	ToolTip.Reset();
}

TSharedPtr<IToolTip> SWidget::GetToolTip()
{
	// The tool tip is made on first request and then reused. One set explicitly wins over the
	// text, and while no application exists the result stays null and a later call tries again.
	if (!ToolTip.IsValid() && ToolTipText.IsSet() && FSlateApplicationBase::IsInitialized())
	{
		ToolTip = FSlateApplicationBase::Get().MakeToolTip(ToolTipText);
	}
	return ToolTip;
}

// Counts a widget as its own ancestor, then searches the subtree depth first. Collapsed and hidden
// children are searched too, and the cost grows with the size of the subtree.
bool SWidget::IsAncestorOf(const SWidget& Other) const
{
	if (this == &Other)
	{
		return true;
	}
	const FChildren* Children = GetChildren();
	for (int32 Index = 0; Index < Children->Num(); ++Index)
	{
		if (Children->GetChildAt(Index)->IsAncestorOf(Other))
		{
			return true;
		}
	}
	return false;
}
