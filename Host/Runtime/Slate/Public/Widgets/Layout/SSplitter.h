// Children side by side (or stacked) with a handle between each pair. Each slot takes a share of the space by its
// value; dragging a handle moves space between the two slots beside it (neither below MinSize) and reports the new
// values to their OnSlotResized.
#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Widgets/SPanel.h"

DECLARE_DELEGATE_OneParam(FOnSlotResized, float);

class SLATE_API SSplitter : public SPanel
{
public:
	class FSlot : public TSlotBase<FSlot>
	{
	public:
		FSlot& Value(float InValue)
		{
			SizeValue = FMath::Max(0.0f, InValue);
			return *this;
		}
		FSlot& MinSize(float InMinSize)
		{
			MinSizeValue = FMath::Max(0.0f, InMinSize);
			return *this;
		}
		FSlot& OnSlotResized(const FOnSlotResized& InHandler)
		{
			OnSlotResizedHandler = InHandler;
			return *this;
		}
		float GetSizeValue() const { return SizeValue; }

	private:
		friend class SSplitter;
		float SizeValue = 1.0f;
		float MinSizeValue = 0.0f;
		FOnSlotResized OnSlotResizedHandler;
	};

	static FSlot& Slot() { return *new FSlot(); }

	SLATE_BEGIN_ARGS(SSplitter) : _Orientation(Orient_Horizontal), _PhysicalSplitterHandleSize(5.0f) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_ARGUMENT(float, PhysicalSplitterHandleSize)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FSlot& AddSlot();
	FSlot& SlotAt(int32 Index) { return Children[Index]; }

	virtual FChildren* GetChildren() override { return &Children; }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual void OnMouseCaptureLost() override { DraggedHandle = INDEX_NONE; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	// The extent of each visible slot along the axis, and their indices.
	void ComputeSizes(double Available, TArray<int32>& OutIndices, TArray<double>& OutSizes) const;
	// The handle under a local position (handle i sits after visible slot i); INDEX_NONE when none.
	int32 FindHandle(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const;

	TPanelChildren<FSlot> Children;
	EOrientation Orientation = Orient_Horizontal;
	float HandleSize = 5.0f;
	int32 DraggedHandle = INDEX_NONE;
};
