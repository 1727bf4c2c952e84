// The panel that holds a table view's generated rows: lines stacked from the top, the first one shifted up by the
// part scrolled out of view. A list line is one row as wide as the panel and as high as it wants; a tile line holds
// up to ItemsPerLine tiles of the fixed item size. Clipped to its bounds. It ticks its owner view, which generates
// the rows for the panel's geometry.
#pragma once

#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

class STableViewBase;

class SLATE_API SListPanel : public SPanel
{
public:
	class FSlot : public TSlotBase<FSlot>
	{
	};

	SLATE_BEGIN_ARGS(SListPanel) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<STableViewBase>& InOwner);

	void ClearItems() { Children.Empty(); }
	void AddItem(const TSharedRef<SWidget>& ItemWidget);
	int32 NumItems() const { return Children.Num(); }
	// [slate units] How far the first line is scrolled up out of view.
	void SetFirstLineScrollOffset(float InOffset) { FirstLineScrollOffset = InOffset; }
	float GetFirstLineScrollOffset() const { return FirstLineScrollOffset; }
	// Tiles: ItemsPerLine of InItemWidth x InItemHeight; lists: 1, with 0 for both sizes.
	void SetItemLayout(int32 InItemsPerLine, float InItemWidth, float InItemHeight);

	virtual FChildren* GetChildren() override { return &Children; }
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	TPanelChildren<FSlot> Children;
	TWeakPtr<STableViewBase> Owner;
	float FirstLineScrollOffset = 0.0f;
	int32 ItemsPerLine = 1;
	float FixedItemWidth = 0.0f;
	float FixedItemHeight = 0.0f;
};
