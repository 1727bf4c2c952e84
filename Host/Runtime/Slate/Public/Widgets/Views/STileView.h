// A virtualised grid of tiles of one size: as many tiles per line as the view's width holds (at least one), lines
// scrolled like a list's rows. Left and right move by one tile, up and down by one line.
#pragma once

#include "Widgets/Views/SListView.h"

template <typename ItemType> class STileView : public SListView<ItemType>
{
public:
	typedef typename SListView<ItemType>::FOnGenerateRow FOnGenerateRow;
	typedef typename SListView<ItemType>::FOnSelectionChanged FOnSelectionChanged;
	typedef typename SListView<ItemType>::FOnMouseButtonClick FOnMouseButtonClick;
	typedef typename SListView<ItemType>::FOnMouseButtonDoubleClick FOnMouseButtonDoubleClick;

	SLATE_BEGIN_ARGS(STileView)
		: _ListItemsSource(nullptr), _SelectionMode(ESelectionMode::Multi), _ClearSelectionOnClick(true),
		  _ScrollbarVisibility(EVisibility::Visible), _ItemWidth(128.0f), _ItemHeight(128.0f)
	{
	}
		SLATE_ARGUMENT(const TArray<ItemType>*, ListItemsSource)
		SLATE_EVENT(FOnGenerateRow, OnGenerateTile)
		SLATE_EVENT(FOnSelectionChanged, OnSelectionChanged)
		SLATE_EVENT(FOnMouseButtonClick, OnMouseButtonClick)
		SLATE_EVENT(FOnMouseButtonDoubleClick, OnMouseButtonDoubleClick)
		SLATE_EVENT(FOnContextMenuOpening, OnContextMenuOpening)
		SLATE_ATTRIBUTE(ESelectionMode::Type, SelectionMode)
		SLATE_ARGUMENT(bool, ClearSelectionOnClick)
		SLATE_ARGUMENT(EVisibility, ScrollbarVisibility)
		// [slate units] [Limit: > 0]
		SLATE_ARGUMENT(float, ItemWidth)
		// [slate units] [Limit: > 0]
		SLATE_ARGUMENT(float, ItemHeight)
	SLATE_END_ARGS()

	STileView() : SListView<ItemType>(ETableViewMode::Tile) {}

	void Construct(const FArguments& InArgs)
	{
		check(InArgs._ItemWidth > 0.0f && InArgs._ItemHeight > 0.0f);
		this->ItemsSource = InArgs._ListItemsSource;
		this->OnGenerateRow = InArgs._OnGenerateTile;
		this->OnSelectionChanged = InArgs._OnSelectionChanged;
		this->OnClick = InArgs._OnMouseButtonClick;
		this->OnDoubleClick = InArgs._OnMouseButtonDoubleClick;
		this->SelectionMode = InArgs._SelectionMode;
		this->ConstructChildren(nullptr, InArgs._ScrollbarVisibility, InArgs._OnContextMenuOpening, InArgs._ClearSelectionOnClick,
								InArgs._ItemWidth, InArgs._ItemHeight);
	}

protected:
	virtual int32 GetNumItemsPerLine() const override
	{
		return FMath::Max(1, int32(this->ViewSize.X / this->ItemWidth));
	}
};
