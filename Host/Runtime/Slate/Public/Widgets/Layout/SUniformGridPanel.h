// A grid of equal cells: every cell is as large as the largest child (plus the slot padding, and at least the
// minimum slot size); when given more room, the cells share it evenly.
#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Widgets/SPanel.h"

class SLATE_API SUniformGridPanel : public SPanel
{
public:
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	public:
		FSlot(int32 InColumn, int32 InRow) : Column(FMath::Max(0, InColumn)), Row(FMath::Max(0, InRow)) {}
		int32 Column;
		int32 Row;
	};

	static FSlot& Slot(int32 Column, int32 Row) { return *new FSlot(Column, Row); }

	SLATE_BEGIN_ARGS(SUniformGridPanel) : _SlotPadding(FMargin(0.0f)), _MinDesiredSlotWidth(0.0f), _MinDesiredSlotHeight(0.0f) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_ATTRIBUTE(FMargin, SlotPadding)
		SLATE_ATTRIBUTE(float, MinDesiredSlotWidth)
		SLATE_ATTRIBUTE(float, MinDesiredSlotHeight)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FSlot& AddSlot(int32 Column, int32 Row);
	void ClearChildren() { Children.Empty(); }

	virtual FChildren* GetChildren() override { return &Children; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	FIntPoint GetGridSize() const;
	FVector2D GetCellSize() const;

	TPanelChildren<FSlot> Children;
	TAttribute<FMargin> SlotPadding;
	TAttribute<float> MinDesiredSlotWidth;
	TAttribute<float> MinDesiredSlotHeight;
};
