// The expander of a tree row: indented by the row's depth, an arrow (the style's "TreeArrow_Expanded" or
// "TreeArrow_Collapsed", brighter while hovered) that shows whether the item is expanded and toggles it when
// clicked; empty space of the same size for items without children.
#pragma once

#include "Widgets/SCompoundWidget.h"
#include "Widgets/Views/ITableRow.h"

class SLATE_API SExpanderArrow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SExpanderArrow) : _IndentAmount(10.0f), _BaseIndentLevel(0) {}
	// [slate units] per level of depth
	SLATE_ATTRIBUTE(float, IndentAmount)
	SLATE_ATTRIBUTE(int32, BaseIndentLevel)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedPtr<ITableRow>& TableRow);

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

private:
	FMargin GetExpanderPadding() const;
	const FSlateBrush* GetExpanderImage() const;

	TWeakPtr<ITableRow> OwnerRowPtr;
	TAttribute<float> IndentAmount;
	TAttribute<int32> BaseIndentLevel;
};
