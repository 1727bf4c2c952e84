// A drag and drop that shows a text and an icon beside the cursor; targets change them while the drag is over them
// (SetToolTip) and put the default back when it leaves (ResetToDefaultToolTip).
#pragma once

#include "Input/DragAndDrop.h"
#include "Styling/SlateBrush.h"

class SLATE_API FDecoratedDragDropOp : public FDragDropOperation
{
public:
	DRAG_DROP_OPERATOR_TYPE(FDecoratedDragDropOp, FDragDropOperation)

	virtual TSharedPtr<SWidget> GetDefaultDecorator() const override;

	void SetToolTip(const FText& Text, const FSlateBrush* Icon)
	{
		CurrentHoverText = Text;
		CurrentIconBrush = Icon;
	}
	void ResetToDefaultToolTip()
	{
		CurrentHoverText = DefaultHoverText;
		CurrentIconBrush = DefaultHoverIcon;
		CurrentIconColorAndOpacity = DefaultHoverIconColorAndOpacity;
	}
	// Makes the current text, icon and icon colour the defaults.
	void SetupDefaults()
	{
		DefaultHoverText = CurrentHoverText;
		DefaultHoverIcon = CurrentIconBrush;
		DefaultHoverIconColorAndOpacity = CurrentIconColorAndOpacity;
	}

	FText GetHoverText() const { return CurrentHoverText; }
	const FSlateBrush* GetIcon() const { return CurrentIconBrush; }
	FSlateColor GetIconColorAndOpacity() const { return CurrentIconColorAndOpacity; }

	FText CurrentHoverText;
	FText DefaultHoverText;
	const FSlateBrush* CurrentIconBrush = nullptr;
	const FSlateBrush* DefaultHoverIcon = nullptr;
	// The tint of the icon; white unless set.
	FLinearColor CurrentIconColorAndOpacity = FLinearColor::White;
	FLinearColor DefaultHoverIconColorAndOpacity = FLinearColor::White;
};
