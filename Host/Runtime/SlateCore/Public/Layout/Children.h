// The children of a widget: an abstract list (FChildren) and the slot types panels keep their children in. A slot
// holds one child widget, the null widget until one is attached.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SNullWidget.h"

class SWidget;

class SLATECORE_API FChildren
{
public:
	virtual ~FChildren() = default;
	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;
};

// The children of a leaf widget: none.
class SLATECORE_API FNoChildren : public FChildren
{
public:
	static FNoChildren NoChildrenInstance;

	virtual int32 Num() const override { return 0; }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
};

class FSlotBase
{
public:
	virtual ~FSlotBase() = default;

	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	void AttachWidget(const TSharedRef<SWidget>& InWidget) { Widget = InWidget; }
	// Puts the null widget back and returns the widget the slot held.
	TSharedRef<SWidget> DetachWidget()
	{
		TSharedRef<SWidget> Old = Widget;
		Widget = SNullWidget::NullWidget;
		return Old;
	}

private:
	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

template <typename SlotType> class TSlotBase : public FSlotBase
{
public:
	SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		AttachWidget(InChildWidget);
		return static_cast<SlotType&>(*this);
	}
	SlotType& Expose(SlotType*& OutVarToInit)
	{
		OutVarToInit = static_cast<SlotType*>(this);
		return static_cast<SlotType&>(*this);
	}
};

// A panel's slots, owned by the panel: slots are made with new by the panel's Slot() or AddSlot() and given here.
template <typename SlotType> class TPanelChildren : public FChildren
{
public:
	virtual int32 Num() const override { return Slots.Num(); }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override { return Slots[Index]->GetWidget(); }
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }

	int32 Add(SlotType* Slot) { return Slots.Add(TUniquePtr<SlotType>(Slot)); }
	void Insert(SlotType* Slot, int32 Index) { Slots.Insert(TUniquePtr<SlotType>(Slot), Index); }
	void RemoveAt(int32 Index) { Slots.RemoveAt(Index); }
	// Removes the slot that holds the widget; its index, or INDEX_NONE when no slot holds it.
	int32 Remove(const TSharedRef<SWidget>& Widget)
	{
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			if (Slots[Index]->GetWidget() == Widget)
			{
				Slots.RemoveAt(Index);
				return Index;
			}
		}
		return INDEX_NONE;
	}
	void Empty() { Slots.Empty(); }
	SlotType& operator[](int32 Index) { return *Slots[Index]; }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }

private:
	TArray<TUniquePtr<SlotType>> Slots;
};
