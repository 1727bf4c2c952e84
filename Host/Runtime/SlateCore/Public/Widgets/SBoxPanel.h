// Boxes that lay their slots out in a row (SHorizontalBox) or a column (SVerticalBox). A slot either takes its
// child's desired size (Auto) or a share of the space left over (Fill, by its coefficient), capped by MaxSize when
// set; across the box's other axis each child is aligned inside the full extent.
#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Widgets/SPanel.h"

class SLATECORE_API SBoxPanel : public SPanel
{
public:
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	public:
		bool IsAuto() const { return bAuto; }
		float GetFillCoefficient() const { return FillCoefficient.Get(); }
		float GetMaxSize() const { return MaxSize.Get(); }

	protected:
		friend class SBoxPanel;
		friend class SHorizontalBox;
		friend class SVerticalBox;
		bool bAuto = false;
		TAttribute<float> FillCoefficient = 1.0f;
		TAttribute<float> MaxSize = 0.0f;
	};

	virtual FChildren* GetChildren() override { return &Children; }
	int32 NumSlots() const { return Children.Num(); }
	// Removes the slot holding the widget; its former index, or INDEX_NONE.
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(SlotWidget); }
	void ClearChildren() { Children.Empty(); }

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation) {}

	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

	TPanelChildren<FSlot> Children;
	EOrientation Orientation;
};

class SLATECORE_API SHorizontalBox : public SBoxPanel
{
public:
	class FSlot : public SBoxPanel::FSlot
	{
	public:
		FSlot& AutoWidth()
		{
			bAuto = true;
			return *this;
		}
		FSlot& FillWidth(const TAttribute<float>& StretchCoefficient)
		{
			bAuto = false;
			FillCoefficient = StretchCoefficient;
			return *this;
		}
		FSlot& MaxWidth(const TAttribute<float>& InMaxWidth)
		{
			MaxSize = InMaxWidth;
			return *this;
		}
		FSlot& HAlign(EHorizontalAlignment InHAlignment)
		{
			SBoxPanel::FSlot::HAlign(InHAlignment);
			return *this;
		}
		FSlot& VAlign(EVerticalAlignment InVAlignment)
		{
			SBoxPanel::FSlot::VAlign(InVAlignment);
			return *this;
		}
		template <typename... ArgTypes> FSlot& Padding(ArgTypes... Args)
		{
			SBoxPanel::FSlot::Padding(Args...);
			return *this;
		}
		FSlot& operator[](const TSharedRef<SWidget>& InWidget)
		{
			AttachWidget(InWidget);
			return *this;
		}
		FSlot& Expose(FSlot*& OutVarToInit)
		{
			OutVarToInit = this;
			return *this;
		}
	};

	// A new slot for "+ SHorizontalBox::Slot()"; the box's Construct takes ownership.
	static FSlot& Slot() { return *new FSlot(); }

	SLATE_BEGIN_ARGS(SHorizontalBox) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
	void Construct(const FArguments& InArgs);

	// Appends a slot and returns it for setting up.
	FSlot& AddSlot();
	FSlot& InsertSlot(int32 Index);
	FSlot& GetSlot(int32 SlotIndex) { return static_cast<FSlot&>(Children[SlotIndex]); }
};

class SLATECORE_API SVerticalBox : public SBoxPanel
{
public:
	class FSlot : public SBoxPanel::FSlot
	{
	public:
		FSlot& AutoHeight()
		{
			bAuto = true;
			return *this;
		}
		FSlot& FillHeight(const TAttribute<float>& StretchCoefficient)
		{
			bAuto = false;
			FillCoefficient = StretchCoefficient;
			return *this;
		}
		FSlot& MaxHeight(const TAttribute<float>& InMaxHeight)
		{
			MaxSize = InMaxHeight;
			return *this;
		}
		FSlot& HAlign(EHorizontalAlignment InHAlignment)
		{
			SBoxPanel::FSlot::HAlign(InHAlignment);
			return *this;
		}
		FSlot& VAlign(EVerticalAlignment InVAlignment)
		{
			SBoxPanel::FSlot::VAlign(InVAlignment);
			return *this;
		}
		template <typename... ArgTypes> FSlot& Padding(ArgTypes... Args)
		{
			SBoxPanel::FSlot::Padding(Args...);
			return *this;
		}
		FSlot& operator[](const TSharedRef<SWidget>& InWidget)
		{
			AttachWidget(InWidget);
			return *this;
		}
		FSlot& Expose(FSlot*& OutVarToInit)
		{
			OutVarToInit = this;
			return *this;
		}
	};

	static FSlot& Slot() { return *new FSlot(); }

	SLATE_BEGIN_ARGS(SVerticalBox) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SVerticalBox() : SBoxPanel(Orient_Vertical) {}
	void Construct(const FArguments& InArgs);

	FSlot& AddSlot();
	FSlot& InsertSlot(int32 Index);
	FSlot& GetSlot(int32 SlotIndex) { return static_cast<FSlot&>(Children[SlotIndex]); }
};
