// Children stacked along one axis (vertical by default) in a clipped view that scrolls: the wheel moves the view by
// 32 slate units a notch, SetScrollOffset and ScrollToEnd move it directly, and the offset always stays between 0
// and the content's extent past the view. A thin bar shows where the view is when the content does not fit.
#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Widgets/SPanel.h"

DECLARE_DELEGATE_OneParam(FOnUserScrolled, float);

class SLATE_API SScrollBox : public SPanel
{
public:
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	public:
		// While the content is shorter than the box, fill slots share the spare room along the scroll direction in
		// proportion to their fill sizes; 0 (the default) keeps the desired size.
		FSlot& FillSize(float InFillSize)
		{
			FillSizeValue = FMath::Max(InFillSize, 0.0f);
			return *this;
		}
		float GetFillSize() const { return FillSizeValue; }

	private:
		float FillSizeValue = 0.0f;
	};

	static FSlot& Slot() { return *new FSlot(); }

	SLATE_BEGIN_ARGS(SScrollBox)
		: _Orientation(Orient_Vertical), _ScrollBarVisibility(EVisibility::Visible),
		  _ConsumeMouseWheel(EConsumeMouseWheel::WhenScrollingPossible)
	{
		_Clipping = EWidgetClipping::ClipToBounds;
	}
	SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_ARGUMENT(EOrientation, Orientation)
	SLATE_ARGUMENT(EVisibility, ScrollBarVisibility)
	SLATE_ARGUMENT(EConsumeMouseWheel, ConsumeMouseWheel)
	SLATE_EVENT(FOnUserScrolled, OnUserScrolled)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FSlot& AddSlot();
	void ClearChildren() { Children.Empty(); }
	bool RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove) { return Children.Remove(WidgetToRemove) != INDEX_NONE; }
	int32 NumSlots() const { return Children.Num(); }

	float GetScrollOffset() const { return ScrollOffset; }
	// The largest offset: the content's extent past the view as last arranged.
	float GetScrollOffsetOfEnd() const;
	void SetScrollOffset(float NewScrollOffset);
	void ScrollToStart() { SetScrollOffset(0.0f); }
	void ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }
	void SetConsumeMouseWheel(EConsumeMouseWheel NewConsumeMouseWheel) { ConsumeMouseWheel = NewConsumeMouseWheel; }

	virtual FChildren* GetChildren() override { return &Children; }
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	// While the content overflows, the scroll bar's band along the far edge is the box's own: a press on the thumb
	// drags it, a press elsewhere in the band moves the thumb's centre there first.
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual void OnMouseCaptureLost() override { bDraggingThumb = false; }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	double GetContentExtent() const;
	// Whether the scroll bar shows: it is visible and the content is longer than the view.
	bool IsScrollBarShown() const;
	// The thumb's start and length along the bar, in local units.
	void GetThumb(double& OutStart, double& OutLength) const;

	TPanelChildren<FSlot> Children;
	EOrientation Orientation = Orient_Vertical;
	EVisibility ScrollBarVisibility = EVisibility::Visible;
	EConsumeMouseWheel ConsumeMouseWheel = EConsumeMouseWheel::WhenScrollingPossible;
	FOnUserScrolled OnUserScrolled;
	float ScrollOffset = 0.0f;
	mutable double ViewExtent = 0.0;
	bool bDraggingThumb = false;
	// The pointer's position along the bar minus the thumb's start, kept while dragging.
	double ThumbGrabOffset = 0.0;
};
