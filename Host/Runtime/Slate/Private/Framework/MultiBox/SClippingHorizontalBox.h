// The row of a toolbar: its blocks left to right at their desired widths, vertically centred. When the row is
// narrower than the blocks, the blocks that do not fit are left out and the wrap button (the last child) shows at
// the right edge; otherwise the wrap button is left out.
#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Widgets/SPanel.h"

class SClippingHorizontalBox : public SPanel
{
public:
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	};

	SLATE_BEGIN_ARGS(SClippingHorizontalBox) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) {}
	// Adds a block; AddWrapButton adds the button that stands for the blocks left out, after every block.
	FSlot& AddSlot();
	void AddWrapButton(const TSharedRef<SWidget>& Button);

	// The index of the first block left out by the last arrangement; INDEX_NONE when every block fits.
	int32 GetFirstClippedIndex() const { return FirstClippedIndex; }

	virtual FChildren* GetChildren() override { return &Children; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	TPanelChildren<FSlot> Children;
	bool bHasWrapButton = false;
	mutable int32 FirstClippedIndex = INDEX_NONE;
};
