// One entry of a menu: the checked state (check mark or radio dot) for check, toggle and radio entries, the icon,
// the label (or a custom widget), the command's shortcut and an arrow for submenus. It is disabled while its action
// cannot execute and collapsed while the action hides it. A click runs the action, or opens the submenu of an entry
// that has no action of its own.
#pragma once

#include "Framework/MultiBox/MultiBox.h"
#include "Widgets/SCompoundWidget.h"

class SMultiBoxWidget;

class SLATE_API SMenuEntryBlock : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SMenuEntryBlock) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<const FMultiBlock>& InBlock, const TSharedRef<SMultiBoxWidget>& InOwner);

	const FMultiBlock& GetBlock() const { return *Block; }
	FText GetLabel() const { return Block->GetLabel(); }
	ECheckBoxState GetCheckState() const { return Block->GetCheckState(); }
	// What a click does.
	void Activate();

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent) override;

private:
	const FSlateBrush* GetCheckImage() const;
	const FSlateBrush* GetBackground() const;

	TSharedPtr<const FMultiBlock> Block;
	TWeakPtr<SMultiBoxWidget> Owner;
	bool bIsPressed = false;
};
