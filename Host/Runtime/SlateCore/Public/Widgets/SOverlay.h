// Children stacked on top of each other, each aligned inside the whole overlay; later slots draw above earlier ones
// (each slot starts a new layer above everything the previous slot drew).
#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Widgets/SPanel.h"

class SLATECORE_API SOverlay : public SPanel
{
public:
	class FOverlaySlot : public TBasicLayoutWidgetSlot<FOverlaySlot>
	{
	};

	static FOverlaySlot& Slot() { return *new FOverlaySlot(); }

	SLATE_BEGIN_ARGS(SOverlay) {}
		SLATE_SLOT_ARGUMENT(FOverlaySlot, Slots)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FOverlaySlot& AddSlot();
	int32 GetNumWidgets() const { return Children.Num(); }
	bool RemoveSlot(const TSharedRef<SWidget>& Widget) { return Children.Remove(Widget) != INDEX_NONE; }
	void ClearChildren() { Children.Empty(); }

	virtual FChildren* GetChildren() override { return &Children; }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

	TPanelChildren<FOverlaySlot> Children;
};
