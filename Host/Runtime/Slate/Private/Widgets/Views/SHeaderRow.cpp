/*
 * Holds the columns of a table and shows a header cell for each visible one. A cell keeps only a
 * weak pointer to the header and its column's id, and looks the column up when it needs it, since
 * the column array can change under it. Adding, removing, showing or hiding a column rebuilds the
 * cells and then tells listeners through ColumnsChanged. A width change does neither, because fill
 * and manual slots read their width through bound attributes. A sort click only calls the column's
 * handler; the arrow shown follows the column's own sort attributes.
 */
#include "Widgets/Views/SHeaderRow.h"

#include "Framework/Application/SlateApplication.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// [slate units] the band at a manual column's right edge that starts a resize, and the narrowest width a drag gives.
constexpr float ResizeHandleWidth = 5.0f;
constexpr float MinimumColumnWidth = 10.0f;

// One header cell: the label (or custom content) and the sort indicator; clicks sort, a drag at the right edge of a
// manual column resizes it.
class SHeaderRowColumnCell : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SHeaderRowColumnCell) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&, const TSharedRef<SHeaderRow>& InHeader, const SHeaderRow::FColumn& Column)
	{
		// Weak, because the header owns its cells through its content; a strong pointer back would
		// keep both alive.
		Header = InHeader;
		ColumnId = Column.ColumnId;
		const TSharedRef<SWidget> Label = Column.bHasCustomHeaderContent ? Column.HeaderContent : SNew(STextBlock).Text(Column.DefaultText);
		ChildSlot[SNew(SBorder)
					  .BorderImage(this, &SHeaderRowColumnCell::GetBackground)
					  .Padding(FMargin(0.0f))[SNew(SHorizontalBox) +
											  SHorizontalBox::Slot().FillWidth(1.0f)[SNew(SBox)
																						 .Padding(Column.HeaderContentPadding)
																						 .HAlign(Column.HeaderHAlignment)
																						 .VAlign(Column.HeaderVAlignment)[Label]] +
											  SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(0.0f, 0.0f, 4.0f, 0.0f))
												  [SNew(SImage).Image(this, &SHeaderRowColumnCell::GetSortImage).Visibility(this, &SHeaderRowColumnCell::GetSortVisibility)]]];
		SetToolTipText(Column.DefaultTooltip);
	}

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		const SHeaderRow::FColumn* Column = GetColumn();
		if (!Column || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
		{
			return FReply::Unhandled();
		}
		const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
		// In a cell 100 units wide, a press at 95 or beyond starts a resize; fill and fixed
		// columns treat that band as part of the click area.
		if (Column->SizeRule == EColumnSizeMode::Manual && Local.X >= MyGeometry.GetLocalSize().X - ResizeHandleWidth)
		{
			bResizing = true;
			ResizeStartX = float(MouseEvent.GetScreenSpacePosition().X);
			ResizeStartWidth = Column->GetWidth();
			// Capture keeps the moves and the release coming here once the pointer has left the
			// narrow band.
			return FReply::Handled().CaptureMouse(SharedThis(this));
		}
		bPressed = true;
		return FReply::Handled();
	}

	virtual FReply OnMouseMove(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		const TSharedPtr<SHeaderRow> Row = Header.Pin();
		if (!bResizing || !Row.IsValid())
		{
			return FReply::Unhandled();
		}
		// By the pointer's travel: the cell itself may move while it resizes (after a fill column it stays right-aligned).
		const float Travel = float(MouseEvent.GetScreenSpacePosition().X) - ResizeStartX;
		// Travel is in screen pixels and is divided by the scale to give slate units: from a width
		// of 80 at scale 1.5, 30 pixels to the right give 100, while 120 to the left would give 0
		// and are held at 10. The tiny lower bound on the scale prevents a division by zero.
		Row->SetColumnWidth(ColumnId, FMath::Max(MinimumColumnWidth, ResizeStartWidth + Travel / FMath::Max(1e-6f, GetCachedGeometry().GetScale())));
		return FReply::Handled();
	}

	virtual FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
		{
			return FReply::Unhandled();
		}
		if (bResizing)
		{
			bResizing = false;
			// Returning here keeps the end of a drag from also counting as a sort click.
			return FReply::Handled().ReleaseMouseCapture();
		}
		const bool bWasPressed = bPressed;
		bPressed = false;
		const SHeaderRow::FColumn* Column = GetColumn();
		// A release sorts only after a press on this cell outside the resize band.
		if (!bWasPressed || !Column || !Column->SupportsSorting())
		{
			return FReply::Unhandled();
		}
		// An unsorted or descending column goes to ascending, an ascending one to descending, so
		// clicks never lead back to unsorted. The cell does not store the new mode; the handler
		// has to make the SortMode attribute report it.
		const EColumnSortMode::Type NewMode = Column->SortMode.Get() == EColumnSortMode::Ascending ? EColumnSortMode::Descending : EColumnSortMode::Ascending;
		const EColumnSortPriority::Type Priority = MouseEvent.IsShiftDown() ? EColumnSortPriority::Secondary : EColumnSortPriority::Primary;
		// Copied: the handler may rebuild the header and with it this column.
		const FOnSortModeChanged OnSort = Column->OnSortModeChanged;
		OnSort.Execute(Priority, ColumnId, NewMode);
		return FReply::Handled();
	}

	// Without this, a drag cut short by losing the capture would go on resizing at the next mouse
	// move.
	virtual void OnMouseCaptureLost() override { bResizing = false; }

private:
	// The result points into the header's column array, so use it at once and do not keep it
	// across a call that may change the columns. It is null when the header or the column is gone.
	const SHeaderRow::FColumn* GetColumn() const
	{
		const TSharedPtr<SHeaderRow> Row = Header.Pin();
		return Row.IsValid() ? Row->FindColumn(ColumnId) : nullptr;
	}
	const FTableColumnHeaderStyle& GetColumnStyle() const
	{
		const TSharedPtr<SHeaderRow> Row = Header.Pin();
		return Row.IsValid() ? Row->GetStyle().ColumnStyle : FTableColumnHeaderStyle::GetDefault();
	}
	const FSlateBrush* GetBackground() const
	{
		const SHeaderRow::FColumn* Column = GetColumn();
		// Only sortable columns light up, so the highlight tells the user that a click does
		// something.
		const bool bHot = IsHovered() && Column && Column->SupportsSorting();
		return bHot ? &GetColumnStyle().HoveredBrush : &GetColumnStyle().NormalBrush;
	}
	const FSlateBrush* GetSortImage() const
	{
		const SHeaderRow::FColumn* Column = GetColumn();
		const FTableColumnHeaderStyle& Style = GetColumnStyle();
		const bool bPrimary = !Column || Column->SortPriority.Get() == EColumnSortPriority::Primary;
		const bool bDescending = Column && Column->SortMode.Get() == EColumnSortMode::Descending;
		if (bPrimary)
		{
			return bDescending ? &Style.SortPrimaryDescendingImage : &Style.SortPrimaryAscendingImage;
		}
		return bDescending ? &Style.SortSecondaryDescendingImage : &Style.SortSecondaryAscendingImage;
	}
	EVisibility GetSortVisibility() const
	{
		const SHeaderRow::FColumn* Column = GetColumn();
		// The arrow is invisible to hit tests, so a click on it reaches the cell; collapsed, it
		// leaves its space to the label.
		return Column && Column->SortMode.Get() != EColumnSortMode::None ? EVisibility::HitTestInvisible : EVisibility::Collapsed;
	}

	TWeakPtr<SHeaderRow> Header;
	FName ColumnId;
	bool bPressed = false;
	bool bResizing = false;
	// In screen pixels, while ResizeStartWidth is in slate units.
	float ResizeStartX = 0.0f;
	float ResizeStartWidth = 0.0f;
};
} // namespace

// Settles the size rule and the starting visibility. When several widths are given, fixed wins
// over manual and manual over fill. What Width means depends on the rule: a share of the free
// space for fill, slate units for the other two.
SHeaderRow::FColumn::FColumn(const FArguments& InArgs)
	: ColumnId(InArgs._ColumnId), DefaultText(InArgs._DefaultLabel), DefaultTooltip(InArgs._DefaultTooltip),
	  OnWidthChanged(InArgs._OnWidthChanged), HeaderContent(InArgs._HeaderContent.Widget),
	  bHasCustomHeaderContent(InArgs._HeaderContent.Widget != SNullWidget::NullWidget), HeaderHAlignment(InArgs._HAlignHeader),
	  HeaderVAlignment(InArgs._VAlignHeader), HeaderContentPadding(InArgs._HeaderContentPadding), CellHAlignment(InArgs._HAlignCell),
	  CellVAlignment(InArgs._VAlignCell), SortMode(InArgs._SortMode), SortPriority(InArgs._SortPriority), OnSortModeChanged(InArgs._OnSort),
	  ShouldGenerateWidget(InArgs._ShouldGenerateWidget)
{
	if (InArgs._FixedWidth.IsSet())
	{
		SizeRule = EColumnSizeMode::Fixed;
		Width = InArgs._FixedWidth.GetValue();
	}
	else if (InArgs._ManualWidth.IsSet())
	{
		SizeRule = EColumnSizeMode::Manual;
		Width = InArgs._ManualWidth;
	}
	else
	{
		SizeRule = EColumnSizeMode::Fill;
		Width = InArgs._FillWidth;
	}
	// ShouldGenerateWidget is read here once for the start; without it the column starts visible.
	bIsVisible = !ShouldGenerateWidget.IsSet() || ShouldGenerateWidget.GetValue();
}

void SHeaderRow::FColumn::SetWidth(float NewWidth)
{
	Width = NewWidth;
	OnWidthChanged.ExecuteIfBound(NewWidth);
}

void SHeaderRow::Construct(const FArguments& InArgs)
{
	Style = InArgs._Style ? InArgs._Style : &FHeaderRowStyle::GetDefault();
	bCanSelectGeneratedColumn = InArgs._CanSelectGeneratedColumn;
	OnColumnVisibilityChanged = InArgs._OnColumnVisibilityChanged;
	for (const FColumn::FArguments& ColumnArgs : InArgs._Columns)
	{
		Columns.Add(FColumn(ColumnArgs));
	}
	for (FColumn& Column : Columns)
	{
		// The hidden list affects only columns that leave ShouldGenerateWidget unset; an explicit
		// setting there takes precedence. The flag is written directly, so
		// OnColumnVisibilityChanged does not fire for columns that start hidden.
		if (!Column.ShouldGenerateWidget.IsSet() && InArgs._HiddenColumnsList.Contains(Column.ColumnId))
		{
			Column.bIsVisible = false;
		}
	}
	SBorder::Construct(SBorder::FArguments().BorderImage(&Style->BackgroundBrush).ForegroundColor(Style->ForegroundColor).Padding(FMargin(0.0f)));
	// Runs after the visibility flags are final, since hidden columns get no cell.
	RebuildHeader();
}

void SHeaderRow::RebuildHeader()
{
	CellsBox = SNew(SHorizontalBox);
	bool bFirst = true;
	for (const FColumn& Column : Columns)
	{
		if (Column.bIsVisible)
		{
			AddColumnSlot(*CellsBox, Column.ColumnId, SNew(SHeaderRowColumnCell, SharedThis(this), Column), bFirst);
			// Cleared by the first visible column rather than the first in the array, so hidden
			// leading columns leave no splitter gap at the left edge.
			bFirst = false;
		}
	}
	SetContent(CellsBox.ToSharedRef());
}

// The header is rebuilt before the broadcast, so listeners find its new cells already in place.
// Changes to the set or visibility of columns after construction must come through here, or rows
// made for the old columns would stay.
void SHeaderRow::NotifyColumnsChanged()
{
	RebuildHeader();
	ColumnsChanged.Broadcast();
}

void SHeaderRow::AddColumn(const FColumn::FArguments& NewColumnArgs)
{
	InsertColumn(NewColumnArgs, Columns.Num());
}

void SHeaderRow::InsertColumn(const FColumn::FArguments& NewColumnArgs, int32 InsertIdx)
{
	// An index out of range is clamped: -1 inserts at the front, and one past the end appends.
	Columns.Insert(FColumn(NewColumnArgs), FMath::Clamp(InsertIdx, 0, Columns.Num()));
	NotifyColumnsChanged();
}

void SHeaderRow::RemoveColumn(const FName& InColumnId)
{
	// Removes every column with this id; an unknown id causes no rebuild and no broadcast.
	if (Columns.RemoveAll([&InColumnId](const FColumn& Column) { return Column.ColumnId == InColumnId; }) > 0)
	{
		NotifyColumnsChanged();
	}
}

void SHeaderRow::ClearColumns()
{
	Columns.Empty();
	NotifyColumnsChanged();
}

// Returns the first match. The pointer is good only until the column array changes.
const SHeaderRow::FColumn* SHeaderRow::FindColumn(const FName& InColumnId) const
{
	for (const FColumn& Column : Columns)
	{
		if (Column.ColumnId == InColumnId)
		{
			return &Column;
		}
	}
	return nullptr;
}

void SHeaderRow::SetColumnWidth(const FName& InColumnId, float InWidth)
{
	for (FColumn& Column : Columns)
	{
		// Fixed columns ignore the call, which fits AddColumnSlot reading their width just once.
		// No rebuild is needed for the others, as their slots ask for the width again.
		if (Column.ColumnId == InColumnId && Column.SizeRule != EColumnSizeMode::Fixed)
		{
			Column.SetWidth(InWidth);
		}
	}
}

void SHeaderRow::SetShowGeneratedColumn(const FName& ColumnId, bool InShow)
{
	for (FColumn& Column : Columns)
	{
		// A column whose ShouldGenerateWidget is set to true cannot be hidden. One set to false
		// starts hidden but can still be shown here.
		const bool bAlwaysShown = Column.ShouldGenerateWidget.IsSet() && Column.ShouldGenerateWidget.GetValue();
		if (Column.ColumnId == ColumnId && !bAlwaysShown && Column.bIsVisible != InShow)
		{
			Column.bIsVisible = InShow;
			NotifyColumnsChanged();
			OnColumnVisibilityChanged.ExecuteIfBound(ColumnId, InShow);
			// Stop here: the broadcast and the callback run outside code that may change Columns,
			// which would make going on with the loop invalid.
			return;
		}
	}
}

bool SHeaderRow::IsColumnVisible(const FName& ColumnId) const
{
	const FColumn* Column = FindColumn(ColumnId);
	return Column && Column->bIsVisible;
}

TArray<FName> SHeaderRow::GetHiddenColumnIds() const
{
	TArray<FName> Hidden;
	for (const FColumn& Column : Columns)
	{
		if (!Column.bIsVisible)
		{
			Hidden.Add(Column.ColumnId);
		}
	}
	return Hidden;
}

// Appends one column's slot, sized by the column's rule, with a splitter gap before it unless it
// is the first. An unknown id adds nothing.
void SHeaderRow::AddColumnSlot(SHorizontalBox& Row, const FName& ColumnId, const TSharedRef<SWidget>& Content, bool bFirst) const
{
	const FColumn* Column = FindColumn(ColumnId);
	if (!Column)
	{
		return;
	}
	if (!bFirst && Style->SplitterHandleSize > 0.0f)
	{
		Row.AddSlot().AutoWidth()[SNew(SBox).WidthOverride(Style->SplitterHandleSize)];
	}
	// The row may be part of the header itself, so the lambda holds the header weakly to avoid an
	// ownership cycle. AsShared gives a const reference in this const method, hence the cast.
	const TWeakPtr<SHeaderRow> WeakHeader = StaticCastSharedRef<SHeaderRow>(ConstCastSharedRef<SWidget>(AsShared()));
	// Searches by id at each evaluation instead of keeping the Column pointer, which a later
	// insert or removal could leave dangling. A missing column or header gives width 0.
	auto CurrentWidth = [WeakHeader, ColumnId]()
	{
		const TSharedPtr<SHeaderRow> Header = WeakHeader.Pin();
		const FColumn* Found = Header.IsValid() ? Header->FindColumn(ColumnId) : nullptr;
		return Found ? Found->GetWidth() : 0.0f;
	};
	switch (Column->SizeRule)
	{
	case EColumnSizeMode::Fill:
		// The width is a weight here: columns with 1 and 3 get a quarter and three quarters of the
		// space left by the others.
		Row.AddSlot().FillWidth(TAttribute<float>::CreateLambda(CurrentWidth))[Content];
		break;
	case EColumnSizeMode::Fixed:
		Row.AddSlot().AutoWidth()[SNew(SBox).WidthOverride(Column->GetWidth())[Content]];
		break;
	case EColumnSizeMode::Manual:
		Row.AddSlot().AutoWidth()[SNew(SBox).WidthOverride(TAttribute<FOptionalSize>::CreateLambda([CurrentWidth]() { return FOptionalSize(CurrentWidth()); }))[Content]];
		break;
	}
}

// Offers a checkable entry for each column that may be hidden. False means that no menu was
// opened, and OnMouseButtonUp then leaves the click unhandled.
bool SHeaderRow::OpenColumnMenu(const FVector2D& ScreenPosition)
{
	if (!bCanSelectGeneratedColumn || !FSlateApplication::IsInitialized())
	{
		return false;
	}
	FMenuBuilder Builder(false, nullptr);
	bool bAny = false;
	// The menu's actions must not keep the header alive, and they do nothing once it is gone.
	const TWeakPtr<SHeaderRow> WeakThis = SharedThis(this);
	for (const FColumn& Column : Columns)
	{
		if (Column.ShouldGenerateWidget.IsSet() && Column.ShouldGenerateWidget.GetValue())
		{
			continue;
		}
		const FName Id = Column.ColumnId;
		Builder.AddMenuEntry(Column.DefaultText, FText(), FSlateIcon(),
							 FUIAction(FExecuteAction::CreateLambda(
										   [WeakThis, Id]()
										   {
											   if (const TSharedPtr<SHeaderRow> Header = WeakThis.Pin())
											   {
												   // The current visibility is read when the entry is
												   // clicked, so the toggle is right even if it changed
												   // after the menu was built.
												   Header->SetShowGeneratedColumn(Id, !Header->IsColumnVisible(Id));
											   }
										   }),
									   FCanExecuteAction(),
									   FIsActionChecked::CreateLambda(
										   [WeakThis, Id]()
										   {
											   const TSharedPtr<SHeaderRow> Header = WeakThis.Pin();
											   return Header.IsValid() && Header->IsColumnVisible(Id);
										   })),
							 Id, EUserInterfaceActionType::Check);
		bAny = true;
	}
	if (!bAny)
	{
		return false;
	}
	FWidgetPath Path;
	FSlateApplication::Get().FindPathToWidget(AsShared(), Path);
	FSlateApplication::Get().PushMenu(AsShared(), Path, Builder.MakeWidget(), ScreenPosition, FPopupTransitionEffect(FPopupTransitionEffect::ContextMenu));
	return true;
}

FReply SHeaderRow::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() == EKeys::RightMouseButton && OpenColumnMenu(MouseEvent.GetScreenSpacePosition()))
	{
		return FReply::Handled();
	}
	return FReply::Unhandled();
}
