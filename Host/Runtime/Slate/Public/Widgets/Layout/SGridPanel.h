// A grid of rows and columns of their own sizes. A slot sits at a column and row and may span several of each;
// every column is as wide as the widest single-column child in it (a spanning child spreads its desired size evenly
// over the columns it covers), and rows likewise. Columns and rows with a fill coefficient share the space left over
// by the others in proportion to their coefficients instead. Slots on a higher layer paint over, and are hit before,
// slots on lower layers; within a layer later slots are on top.
#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Widgets/SPanel.h"

class SLATE_API SGridPanel : public SPanel
{
public:
	// The paint layer of a slot, as in "SGridPanel::Slot(0, 1, SGridPanel::Layer(1))".
	struct Layer
	{
		explicit Layer(int32 InLayer) : TheLayer(InLayer) {}
		int32 TheLayer;
	};

	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	public:
		// Negative columns and rows are taken as 0.
		FSlot(int32 InColumn, int32 InRow, int32 InLayer)
			: TBasicLayoutWidgetSlot<FSlot>(HAlign_Fill, VAlign_Fill), ColumnParam(FMath::Max(0, InColumn)),
			  RowParam(FMath::Max(0, InRow)), LayerParam(InLayer)
		{
		}

		// A span below 1 is taken as 1.
		FSlot& ColumnSpan(int32 InColumnSpan)
		{
			ColumnSpanParam = FMath::Max(1, InColumnSpan);
			return *this;
		}
		FSlot& RowSpan(int32 InRowSpan)
		{
			RowSpanParam = FMath::Max(1, InRowSpan);
			return *this;
		}
		// Moves the child by this offset from where the slot places it [slate units].
		FSlot& Nudge(const FVector2D& InNudge)
		{
			NudgeParam = InNudge;
			return *this;
		}

		int32 GetColumn() const { return ColumnParam; }
		int32 GetRow() const { return RowParam; }
		int32 GetColumnSpan() const { return ColumnSpanParam; }
		int32 GetRowSpan() const { return RowSpanParam; }
		int32 GetLayer() const { return LayerParam; }
		FVector2D GetNudge() const { return NudgeParam; }

	private:
		int32 ColumnParam;
		int32 RowParam;
		int32 LayerParam;
		int32 ColumnSpanParam = 1;
		int32 RowSpanParam = 1;
		FVector2D NudgeParam = FVector2D(0.0, 0.0);
	};

	// A new slot for "+ SGridPanel::Slot(Column, Row)"; the panel's Construct takes ownership.
	static FSlot& Slot(int32 Column, int32 Row, const Layer& InLayer = Layer(0))
	{
		return *new FSlot(Column, Row, InLayer.TheLayer);
	}

	SLATE_BEGIN_ARGS(SGridPanel) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		// Gives the column a share of the space left over by the columns without a coefficient.
		WidgetArgsType& FillColumn(int32 ColumnId, const TAttribute<float>& Coefficient)
		{
			SetCoefficient(_ColumnFill, ColumnId, Coefficient);
			return *this;
		}
		WidgetArgsType& FillRow(int32 RowId, const TAttribute<float>& Coefficient)
		{
			SetCoefficient(_RowFill, RowId, Coefficient);
			return *this;
		}
		TArray<TAttribute<float>> _ColumnFill;
		TArray<TAttribute<float>> _RowFill;
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FSlot& AddSlot(int32 Column, int32 Row, const Layer& InLayer = Layer(0));
	// Removes the slot holding the widget; false when no slot holds it.
	bool RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(SlotWidget) != INDEX_NONE; }
	void ClearChildren() { Children.Empty(); }
	void SetColumnFill(int32 ColumnId, const TAttribute<float>& Coefficient) { SetCoefficient(ColumnFill, ColumnId, Coefficient); }
	void SetRowFill(int32 RowId, const TAttribute<float>& Coefficient) { SetCoefficient(RowFill, RowId, Coefficient); }
	void ClearFill()
	{
		ColumnFill.Empty();
		RowFill.Empty();
	}

	virtual FChildren* GetChildren() override { return &Children; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	// Negative ids are ignored; the list grows with unset (no fill) entries up to the id.
	static void SetCoefficient(TArray<TAttribute<float>>& Coefficients, int32 Id, const TAttribute<float>& Coefficient)
	{
		if (Id < 0)
		{
			return;
		}
		while (Coefficients.Num() <= Id)
		{
			Coefficients.Add(TAttribute<float>(0.0f));
		}
		Coefficients[Id] = Coefficient;
	}

	void ComputeDesiredCellSizes(TArray<double>& OutColumns, TArray<double>& OutRows) const;
	// The slot indices in paint order: by layer, then by the order they were added.
	TArray<int32> GetSlotOrder() const;

	TPanelChildren<FSlot> Children;
	TArray<TAttribute<float>> ColumnFill;
	TArray<TAttribute<float>> RowFill;
};
