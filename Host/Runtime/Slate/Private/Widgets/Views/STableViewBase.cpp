/*
 * Runs the scrolling and row generation shared by table views, with an optional header above the
 * items and a scroll bar beside them. The scroll offset counts lines, not slate units, and may be
 * fractional. Input and refresh requests only change state; the items panel's tick calls
 * OnItemsPanelTick, which regenerates the rows when the offset, the view size or the refresh flag
 * calls for it. The line height is learned from generated rows, so it is zero until the first ones
 * exist.
 */
#include "Widgets/Views/STableViewBase.h"

#include "Framework/Application/SlateApplication.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SLeafWidget.h"
#include "Widgets/Views/SHeaderRow.h"
#include "Widgets/Views/SListPanel.h"

namespace
{
// [slate units] One notch of the mouse wheel.
constexpr float TableWheelScrollAmount = 32.0f;

// The scroll bar beside the items: a track with a thumb whose place and length follow the view's scroll offset.
class STableViewScrollBar : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STableViewScrollBar) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&, const TSharedRef<STableViewBase>& InView)
	{
		View = InView;
		Style = &FAppStyle::Get().GetWidgetStyle<FScrollBarStyle>("ScrollBar");
	}

protected:
	virtual FVector2D ComputeDesiredSize(float) const override { return FVector2D(Style->Thickness, 0.0); }
	virtual int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool) const override
	{
		const TSharedPtr<STableViewBase> Owner = View.Pin();
		if (!Owner.IsValid())
		{
			return LayerId;
		}
		const FVector2D Thumb = Owner->GetScrollBarThumb();
		// A thumb as long as the track means that there is nothing to scroll, so none is drawn.
		if (Thumb.Y >= 1.0)
		{
			return LayerId;
		}
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		// The thumb is at least 4 units long, so it stays visible in very long lists.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId,
								   AllottedGeometry.ToPaintGeometry(FVector2D(0.0, Size.Y * Thumb.X),
																	FVector2D(Size.X, FMath::Max(4.0, Size.Y * Thumb.Y))),
								   &Style->NormalThumbImage, ESlateDrawEffect::None,
								   InWidgetStyle.GetColorAndOpacityTint() *
									   Style->NormalThumbImage.TintColor.GetSpecifiedColor());
		return LayerId;
	}

private:
	TWeakPtr<STableViewBase> View;
	const FScrollBarStyle* Style = nullptr;
};
} // namespace

STableViewBase::~STableViewBase()
{
	if (HeaderRow.IsValid())
	{
		// Others may still share the header after the view is gone, so the view takes its handler
		// off.
		HeaderRow->OnColumnsChanged().Remove(ColumnsChangedHandle);
	}
}

void STableViewBase::ConstructChildren(const TSharedPtr<SHeaderRow>& InHeaderRow, EVisibility InScrollBarVisibility,
									   const FOnContextMenuOpening& InOnContextMenuOpening, bool bInClearSelectionOnClick,
									   float InItemWidth, float InItemHeight)
{
	HeaderRow = InHeaderRow;
	ScrollBarVisibility = InScrollBarVisibility;
	OnContextMenuOpening = InOnContextMenuOpening;
	bClearSelectionOnClick = bInClearSelectionOnClick;
	ItemWidth = InItemWidth;
	ItemHeight = InItemHeight;
	ItemsPanel = SNew(SListPanel, SharedThis(this));

	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	if (HeaderRow.IsValid())
	{
		// The header stores this lambda and the view holds the header, so a strong capture would
		// keep both alive.
		const TWeakPtr<STableViewBase> WeakThis = SharedThis(this);
		ColumnsChangedHandle = HeaderRow->OnColumnsChanged().AddLambda(
			[WeakThis]()
			{
				if (const TSharedPtr<STableViewBase> View = WeakThis.Pin())
				{
					View->RebuildList();
				}
			});
		Column->AddSlot().AutoHeight()[HeaderRow.ToSharedRef()];
	}
	Column->AddSlot().FillHeight(1.0f)[ItemsPanel.ToSharedRef()];
	ChildSlot[SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.0f)[Column] +
			  SHorizontalBox::Slot().AutoWidth()[SNew(STableViewScrollBar, SharedThis(this)).Visibility(ScrollBarVisibility)]];
}

void STableViewBase::RequestListRefresh()
{
	// Only marks the items; several requests before the next panel tick cost one regeneration.
	bItemsNeedRefresh = true;
}

int32 STableViewBase::GetNumLines() const
{
	const int32 PerLine = FMath::Max(1, GetNumItemsPerLine());
	// Rounds up so that a partly filled last line counts: 10 items at 4 per line make 3 lines.
	return (GetNumItemsBeingObserved() + PerLine - 1) / PerLine;
}

float STableViewBase::GetNumLinesInView() const
{
	// Falls back to 1 while the line or view height is unknown, so callers need not handle zero.
	return LineHeight > 0.0f && ViewSize.Y > 0.0 ? FMath::Max(1.0f, float(ViewSize.Y / LineHeight)) : 1.0f;
}

float STableViewBase::GetMaxScrollOffset() const
{
	return FMath::Max(0.0f, float(GetNumLines()) - GetNumLinesInView());
}

void STableViewBase::SetScrollOffset(const float InScrollOffset)
{
	const double Clamped = FMath::Clamp(double(InScrollOffset), 0.0, double(GetMaxScrollOffset()));
	if (Clamped != ScrollOffset)
	{
		ScrollOffset = Clamped;
	}
}

// Scrolls by the least amount that shows the whole line, and not at all if it is already in view.
void STableViewBase::ScrollLineIntoView(int32 Line)
{
	const float InView = GetNumLinesInView();
	if (Line < ScrollOffset)
	{
		SetScrollOffset(float(Line));
	}
	else if (Line + 1 > ScrollOffset + InView)
	{
		SetScrollOffset(float(Line + 1) - InView);
	}
}

int32 STableViewBase::GetNumGeneratedChildren() const
{
	return ItemsPanel.IsValid() ? ItemsPanel->NumItems() : 0;
}

FVector2D STableViewBase::GetScrollBarThumb() const
{
	const int32 Lines = GetNumLines();
	const float InView = GetNumLinesInView();
	if (Lines <= 0 || InView >= Lines)
	{
		return FVector2D(0.0, 1.0);
	}
	// Place and length as fractions of the track: 100 lines with 20 in view at offset 40 give 0.4
	// and 0.2.
	return FVector2D(ScrollOffset / Lines, InView / Lines);
}

void STableViewBase::OnItemsPanelTick(const FGeometry& PanelGeometry)
{
	ViewSize = PanelGeometry.GetLocalSize();
	// Measuring comes first when no line was made yet: scrolling into view needs the line height.
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		if (LineHeight > 0.0f)
		{
			ApplyPendingScrollIntoView();
		}
		// Clamps again, because the number of items or the view size may have shrunk since the
		// offset was set.
		SetScrollOffset(float(ScrollOffset));
		const bool bChanged = bItemsNeedRefresh || ScrollOffset != GeneratedScrollOffset || ViewSize != GeneratedViewSize;
		if (!bChanged)
		{
			return;
		}
		bItemsNeedRefresh = false;
		const float FirstLineHeight = ReGenerateItems(PanelGeometry);
		GeneratedScrollOffset = ScrollOffset;
		GeneratedViewSize = ViewSize;
		const float PreviousLineHeight = LineHeight;
		// A pass that yields no line height, as with no items, keeps the last known one.
		if (FirstLineHeight > 0.0f)
		{
			LineHeight = FirstLineHeight;
		}
		// A new line height changes what fits; make the rows once more for it.
		if (LineHeight == PreviousLineHeight)
		{
			return;
		}
		// Makes the second pass regenerate. If the height changes in that pass too, the flag stays
		// set and the next tick carries on, so one tick never loops without end.
		bItemsNeedRefresh = true;
	}
}

FReply STableViewBase::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (LineHeight <= 0.0f)
	{
		return FReply::Unhandled();
	}
	const double Before = ScrollOffset;
	// The wheel amount is turned into lines: at a line height of 16, one notch moves 2 lines, and
	// a positive delta scrolls towards the top.
	SetScrollOffset(float(ScrollOffset - MouseEvent.GetWheelDelta() * TableWheelScrollAmount / LineHeight));
	// At either end of the list the event is left unhandled, so a widget further up can scroll
	// instead.
	return ScrollOffset != Before ? FReply::Handled() : FReply::Unhandled();
}

FReply STableViewBase::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// Rows handle their own clicks, so a click that reaches the view is on empty space.
	if (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton)
	{
		if (bClearSelectionOnClick)
		{
			OnEmptySpaceClicked();
		}
		return FReply::Handled();
	}
	// The right press is claimed here, but the context menu opens on release.
	return MouseEvent.GetEffectingButton() == EKeys::RightMouseButton ? FReply::Handled() : FReply::Unhandled();
}

FReply STableViewBase::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::RightMouseButton || !OnContextMenuOpening.IsBound() ||
		!FSlateApplication::IsInitialized())
	{
		return FReply::Unhandled();
	}
	const TSharedPtr<SWidget> Menu = OnContextMenuOpening.Execute();
	// The handler may return no widget to show no menu; the click still counts as handled.
	if (Menu.IsValid())
	{
		FSlateApplication& App = FSlateApplication::Get();
		FWidgetPath Path;
		App.FindPathToWidget(AsShared(), Path);
		App.PushMenu(AsShared(), Path, Menu.ToSharedRef(), MouseEvent.GetScreenSpacePosition(),
					 FPopupTransitionEffect(FPopupTransitionEffect::ContextMenu));
	}
	return FReply::Handled();
}
