// Children placed left to right in rows that wrap at the preferred size (or at the width the box is given, with
// UseAllottedSize); each slot keeps its desired size, with InnerSlotPadding between neighbours and rows.
#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Widgets/SPanel.h"

class SLATE_API SWrapBox : public SPanel
{
public:
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	};

	static FSlot& Slot() { return *new FSlot(); }

	SLATE_BEGIN_ARGS(SWrapBox) : _PreferredSize(100.0f), _InnerSlotPadding(FVector2D(0.0, 0.0)), _UseAllottedSize(false) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_ATTRIBUTE(float, PreferredSize)
		SLATE_ARGUMENT(FVector2D, InnerSlotPadding)
		SLATE_ARGUMENT(bool, UseAllottedSize)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FSlot& AddSlot();
	void ClearChildren() { Children.Empty(); }

	virtual FChildren* GetChildren() override { return &Children; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	// Positions of the visible slots' rectangles when wrapping at Width; the extent of all rows.
	FVector2D Flow(double Width, TArray<TPair<int32, FVector2D>>* OutPositions) const;
	float GetWrapWidth() const;

	TPanelChildren<FSlot> Children;
	TAttribute<float> PreferredSize;
	FVector2D InnerSlotPadding = FVector2D(0.0, 0.0);
	bool bUseAllottedSize = false;
};
