// A slot with horizontal and vertical alignment and padding, the common base of most panels' slots.
#pragma once

#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "Types/SlateEnums.h"

// SlotType must be the class that derives from this template, because the setters return it by
// reference so that calls can be chained with the derived slot's own.
template <typename SlotType> class TBasicLayoutWidgetSlot : public TSlotBase<SlotType>
{
public:
	TBasicLayoutWidgetSlot() = default;
	TBasicLayoutWidgetSlot(EHorizontalAlignment InHAlign, EVerticalAlignment InVAlign) : HAlignment(InHAlign), VAlignment(InVAlign) {}

	SlotType& HAlign(EHorizontalAlignment InHAlignment)
	{
		HAlignment = InHAlignment;
		return Me();
	}
	SlotType& VAlign(EVerticalAlignment InVAlignment)
	{
		VAlignment = InVAlignment;
		return Me();
	}
	// Accepts a bound attribute as well as a fixed margin; the number overloads below wrap their
	// values and end up here.
	SlotType& Padding(const TAttribute<FMargin>& InPadding)
	{
		SlotPadding = InPadding;
		return Me();
	}
	SlotType& Padding(float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
	// Padding(4, 2) puts 4 on the left and right and 2 on the top and bottom.
	SlotType& Padding(float Horizontal, float Vertical) { return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical))); }
	SlotType& Padding(float Left, float Top, float Right, float Bottom)
	{
		return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom)));
	}

	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }
	// Reads the attribute on each call, so bound padding can differ from one call to the next.
	FMargin GetPadding() const { return SlotPadding.Get(); }
	void SetHorizontalAlignment(EHorizontalAlignment InHAlignment) { HAlignment = InHAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVAlignment) { VAlignment = InVAlignment; }
	void SetPadding(const TAttribute<FMargin>& InPadding) { SlotPadding = InPadding; }

private:
	// The downcast is unchecked and holds only while SlotType really derives from this base.
	SlotType& Me() { return static_cast<SlotType&>(*this); }

	// Without explicit settings the child fills the slot both ways, with no padding.
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
	TAttribute<FMargin> SlotPadding = FMargin(0.0f);
};

// The single child of a compound widget: a slot that is also the widget's child list (always one entry, the null
// widget when empty).
class FSingleWidgetChildrenWithBasicLayoutSlot : public FChildren,
												 public TBasicLayoutWidgetSlot<FSingleWidgetChildrenWithBasicLayoutSlot>
{
public:
	// Loops such as SlatePrepass therefore visit the null widget of an empty slot and need no
	// special case.
	virtual int32 Num() const override { return 1; }
	// The index is ignored, so any value gives the one child.
	virtual TSharedRef<SWidget> GetChildAt(int32) override { return GetWidget(); }
	virtual TSharedRef<const SWidget> GetChildAt(int32) const override { return GetWidget(); }
};
