// One button of a toolbar: icon and label in a flat button, padded by the style's
// "<StyleName>.SToolBarButtonBlock.Padding" margin. Toggle, check and radio buttons stay pressed while their action
// reports them checked; combo buttons open their menu content below themselves. Disabled while the action cannot
// execute, collapsed while it hides the button.
#pragma once

#include "Framework/MultiBox/MultiBox.h"
#include "Widgets/SCompoundWidget.h"

class SMultiBoxWidget;

class SLATE_API SToolBarButtonBlock : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SToolBarButtonBlock) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<const FMultiBlock>& InBlock, const TSharedRef<SMultiBoxWidget>& InOwner);

	const FMultiBlock& GetBlock() const { return *Block; }
	FText GetLabel() const { return Block->GetLabel(); }
	ECheckBoxState GetCheckState() const { return Block->GetCheckState(); }
	// The padding around the button, from the multi-box's style.
	FMargin GetBlockPadding() const;

private:
	TSharedPtr<const FMultiBlock> Block;
	TWeakPtr<SMultiBoxWidget> Owner;
};
