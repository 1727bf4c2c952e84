// The header of a multi-column list: one header cell per shown column, in order, with the splitter handle between
// two cells. A column is sized by one rule: a fill coefficient (it shares the width left over by the other
// columns), a fixed width, or a manual width that the user drags at the cell's right edge. A click on a sortable
// column asks its OnSort for the next sort mode (ascending first, then alternating; shift-click sorts by it as the
// secondary column). With CanSelectGeneratedColumn, a right-click opens a menu that shows and hides the columns
// whose ShouldGenerateWidget is not set. Rows of the list lay out their cells by the same rules
// (SMultiColumnTableRow), so cells line up with their header.
#pragma once

#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Layout/SBorder.h"

class SHorizontalBox;

namespace EColumnSortMode
{
enum Type : int32
{
	None,
	Ascending,
	Descending,
};
}

namespace EColumnSortPriority
{
enum Type : int32
{
	Primary,
	Secondary,
	Max,
};
}

namespace EColumnSizeMode
{
enum Type : int32
{
	// A share of the width left by the other columns, by coefficient.
	Fill,
	// A width the user cannot change.
	Fixed,
	// A width the user can drag; starts at the given width.
	Manual,
};
}

DECLARE_DELEGATE_ThreeParams(FOnSortModeChanged, EColumnSortPriority::Type, const FName&, EColumnSortMode::Type);
DECLARE_DELEGATE_OneParam(FOnWidthChanged, float);
DECLARE_DELEGATE_TwoParams(FOnColumnVisibilityChanged, const FName&, bool);

class SLATE_API SHeaderRow : public SBorder
{
public:
	class SLATE_API FColumn
	{
	public:
		SLATE_BEGIN_ARGS(FColumn)
			: _FillWidth(1.0f), _HAlignHeader(HAlign_Fill), _VAlignHeader(VAlign_Fill), _HeaderContentPadding(FMargin(4.0f, 2.0f)),
			  _HAlignCell(HAlign_Fill), _VAlignCell(VAlign_Fill), _SortMode(EColumnSortMode::None),
			  _SortPriority(EColumnSortPriority::Primary)
		{
		}
			SLATE_ARGUMENT(FName, ColumnId)
			SLATE_ATTRIBUTE(FText, DefaultLabel)
			SLATE_ATTRIBUTE(FText, DefaultTooltip)
			// Fill coefficient; the column fills unless FixedWidth or ManualWidth is given.
			SLATE_ATTRIBUTE(float, FillWidth)
			// [slate units]
			SLATE_ARGUMENT(TOptional<float>, FixedWidth)
			// [slate units]
			SLATE_ATTRIBUTE(float, ManualWidth)
			SLATE_EVENT(FOnWidthChanged, OnWidthChanged)
			SLATE_DEFAULT_SLOT(FArguments, HeaderContent)
			SLATE_ARGUMENT(EHorizontalAlignment, HAlignHeader)
			SLATE_ARGUMENT(EVerticalAlignment, VAlignHeader)
			SLATE_ARGUMENT(FMargin, HeaderContentPadding)
			SLATE_ARGUMENT(EHorizontalAlignment, HAlignCell)
			SLATE_ARGUMENT(EVerticalAlignment, VAlignCell)
			SLATE_ATTRIBUTE(EColumnSortMode::Type, SortMode)
			SLATE_ATTRIBUTE(EColumnSortPriority::Type, SortPriority)
			SLATE_EVENT(FOnSortModeChanged, OnSort)
			// Set: true keeps the column always shown (the header menu cannot hide it); false hides it at first.
			SLATE_ARGUMENT(TOptional<bool>, ShouldGenerateWidget)
		SLATE_END_ARGS()

		explicit FColumn(const FArguments& InArgs);

		// The current width: the fill coefficient for fill columns, slate units otherwise.
		float GetWidth() const { return Width.Get(); }
		void SetWidth(float NewWidth);
		bool SupportsSorting() const { return OnSortModeChanged.IsBound(); }

		FName ColumnId;
		TAttribute<FText> DefaultText;
		TAttribute<FText> DefaultTooltip;
		EColumnSizeMode::Type SizeRule = EColumnSizeMode::Fill;
		TAttribute<float> Width;
		FOnWidthChanged OnWidthChanged;
		TSharedRef<SWidget> HeaderContent;
		bool bHasCustomHeaderContent = false;
		EHorizontalAlignment HeaderHAlignment;
		EVerticalAlignment HeaderVAlignment;
		FMargin HeaderContentPadding;
		EHorizontalAlignment CellHAlignment;
		EVerticalAlignment CellVAlignment;
		TAttribute<EColumnSortMode::Type> SortMode;
		TAttribute<EColumnSortPriority::Type> SortPriority;
		FOnSortModeChanged OnSortModeChanged;
		TOptional<bool> ShouldGenerateWidget;
		bool bIsVisible = true;
	};

	static FColumn::FArguments Column(const FName& InColumnId)
	{
		FColumn::FArguments Args;
		Args._ColumnId = InColumnId;
		return Args;
	}

	SLATE_BEGIN_ARGS(SHeaderRow)
		: _Style(&FAppStyle::Get().GetWidgetStyle<FHeaderRowStyle>("TableView.Header")), _CanSelectGeneratedColumn(false)
	{
	}
		SLATE_STYLE_ARGUMENT(FHeaderRowStyle, Style)
		SLATE_ARGUMENT(bool, CanSelectGeneratedColumn)
		// Columns hidden at first (ids of columns that may be hidden).
		SLATE_ARGUMENT(TArray<FName>, HiddenColumnsList)
		SLATE_EVENT(FOnColumnVisibilityChanged, OnColumnVisibilityChanged)
		TArray<FColumn::FArguments> _Columns;
		FArguments& operator+(const FColumn::FArguments& InColumn)
		{
			_Columns.Add(InColumn);
			return *this;
		}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void AddColumn(const FColumn::FArguments& NewColumnArgs);
	void InsertColumn(const FColumn::FArguments& NewColumnArgs, int32 InsertIdx);
	void RemoveColumn(const FName& InColumnId);
	void ClearColumns();
	const TArray<FColumn>& GetColumns() const { return Columns; }
	// Null when the header has no column of that id.
	const FColumn* FindColumn(const FName& InColumnId) const;
	const FHeaderRowStyle& GetStyle() const { return *Style; }

	// Sets the width of a manual column [slate units] or the coefficient of a fill column.
	void SetColumnWidth(const FName& InColumnId, float InWidth);
	// Shows or hides the column (one whose ShouldGenerateWidget is true is always shown).
	void SetShowGeneratedColumn(const FName& ColumnId, bool InShow = true);
	bool IsColumnVisible(const FName& ColumnId) const;
	bool IsColumnGenerated(const FName& ColumnId) const { return IsColumnVisible(ColumnId); }
	TArray<FName> GetHiddenColumnIds() const;
	bool CanSelectGeneratedColumn() const { return bCanSelectGeneratedColumn; }

	// Broadcast after columns are added, removed, shown or hidden; list views regenerate their rows on it.
	FSimpleMulticastDelegate& OnColumnsChanged() { return ColumnsChanged; }

	// Adds the slot of one shown column to a row of cells laid out like this header: the content sized by the
	// column's rule, after a gap of the splitter handle size unless it is the first shown column.
	void AddColumnSlot(SHorizontalBox& Row, const FName& ColumnId, const TSharedRef<SWidget>& Content, bool bFirst) const;

	// Opens the menu that shows and hides columns at the screen position; false when it has no entries.
	bool OpenColumnMenu(const FVector2D& ScreenPosition);

	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

private:
	void RebuildHeader();
	void NotifyColumnsChanged();

	const FHeaderRowStyle* Style = nullptr;
	TArray<FColumn> Columns;
	bool bCanSelectGeneratedColumn = false;
	FOnColumnVisibilityChanged OnColumnVisibilityChanged;
	FSimpleMulticastDelegate ColumnsChanged;
	TSharedPtr<SHorizontalBox> CellsBox;
};
