/*
 * Draws one menu entry and turns mouse input into actions. Construct builds a row of check mark,
 * icon, label or custom widget, shortcut and submenu arrow, with most of its contents polled from
 * the block through attributes. Clicks end in Activate, which either opens the submenu or executes
 * the block, and hovering is reported to the owning SMultiBoxWidget, which decides on opening and
 * closing submenus. The owner is pinned before each use, and the calls to it are skipped when it
 * is gone.
 */
#include "Framework/MultiBox/SMenuEntryBlock.h"

#include "Brushes/SlateColorBrush.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// The brushes are handed out by address, so they live at file scope and outlast the widgets that
// use them.
const FSlateColorBrush HoverBrush(FLinearColor(0.0953f, 0.0953f, 0.0953f, 1.0f));
const FSlateColorBrush NoBrush(FLinearColor::Transparent);
const FLinearColor ShortcutColor(0.5f, 0.5f, 0.5f, 1.0f);
constexpr float IconSize = 16.0f; // [slate units]
} // namespace

void SMenuEntryBlock::Construct(const FArguments&, const TSharedRef<const FMultiBlock>& InBlock, const TSharedRef<SMultiBoxWidget>& InOwner)
{
	Block = InBlock;
	Owner = InOwner;
	// Captured by value in the lambdas below, which keeps the block alive for them without a
	// reference to this widget.
	const TSharedRef<const FMultiBlock> Entry = InBlock;

	TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
	// The check mark and icon boxes have a fixed size even when they show nothing, so the labels
	// of all entries line up.
	Row->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(0.0f, 0.0f, 4.0f, 0.0f))
		[SNew(SBox).WidthOverride(IconSize).HeightOverride(IconSize)[SNew(SImage).Image(this, &SMenuEntryBlock::GetCheckImage)]];
	Row->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(0.0f, 0.0f, 6.0f, 0.0f))
		[SNew(SBox).WidthOverride(IconSize).HeightOverride(IconSize)
			 [SNew(SImage).Image(TAttribute<const FSlateBrush*>::CreateLambda([Entry]() { return Entry->GetIcon().GetIcon(); }))]];
	if (Entry->Widget.IsValid())
	{
		Row->AddSlot().FillWidth(1.0f).VAlign(VAlign_Center)[Entry->Widget.ToSharedRef()];
	}
	else
	{
		Row->AddSlot().FillWidth(1.0f).VAlign(VAlign_Center)
			[SNew(STextBlock).Text(TAttribute<FText>::CreateLambda([Entry]() { return Entry->GetLabel(); }))];
	}
	// Read once, unlike the label: a changed key binding shows only after the menu is built again.
	const FText Shortcut = Entry->GetInputText();
	if (!Shortcut.IsEmpty())
	{
		Row->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(16.0f, 0.0f, 0.0f, 0.0f))
			[SNew(STextBlock).Text(Shortcut).ColorAndOpacity(FSlateColor(ShortcutColor))];
	}
	if (Entry->IsSubMenu())
	{
		Row->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(12.0f, 0.0f, 0.0f, 0.0f))
			[SNew(SImage).Image(FAppStyle::GetBrush("Menu.SubMenuIndicator"))];
	}
	ChildSlot[SNew(SBorder).BorderImage(this, &SMenuEntryBlock::GetBackground).Padding(FMargin(8.0f, 3.0f, 12.0f, 3.0f))[Row]];

	SetToolTipText(TAttribute<FText>::CreateLambda([Entry]() { return Entry->GetToolTip(); }));
	// A submenu entry without an action of its own stays enabled: it only opens its submenu.
	const bool bOnlyOpensSubMenu = Entry->IsSubMenu() && !Entry->Command.IsValid() && !Entry->DirectAction.ExecuteAction.IsBound();
	if (!bOnlyOpensSubMenu)
	{
		SetEnabled(TAttribute<bool>::CreateLambda([Entry]() { return Entry->CanExecute(); }));
	}
	// Collapsed, not hidden, so an invisible entry leaves no gap in the menu.
	SetVisibility(TAttribute<EVisibility>::CreateLambda([Entry]() { return Entry->IsVisible() ? EVisibility::Visible : EVisibility::Collapsed; }));
}

const FSlateBrush* SMenuEntryBlock::GetCheckImage() const
{
	if (!Block->ShowsCheckState())
	{
		return &NoBrush;
	}
	const bool bRadio = Block->UserInterfaceActionType == EUserInterfaceActionType::RadioButton;
	const FCheckBoxStyle& Style = FAppStyle::Get().GetWidgetStyle<FCheckBoxStyle>(bRadio ? "RadioButton" : "Checkbox");
	switch (Block->GetCheckState())
	{
	case ECheckBoxState::Checked:
		return &Style.CheckedImage;
	case ECheckBoxState::Undetermined:
		return &Style.UndeterminedImage;
	case ECheckBoxState::Unchecked:
		break;
	}
	// An unchecked radio button still shows its empty image, while an unchecked check or toggle
	// entry shows nothing.
	return bRadio ? &Style.UncheckedImage : &NoBrush;
}

const FSlateBrush* SMenuEntryBlock::GetBackground() const
{
	const TSharedPtr<SMultiBoxWidget> Box = Owner.Pin();
	// Keeps the entry highlighted while the pointer is inside its open submenu and no longer over
	// the entry.
	const bool bSubMenuOpen = Box.IsValid() && Box->IsSubMenuOpen(*Block);
	return (IsHovered() && IsEnabled()) || bSubMenuOpen ? &HoverBrush : &NoBrush;
}

void SMenuEntryBlock::Activate()
{
	const TSharedPtr<SMultiBoxWidget> Box = Owner.Pin();
	// A submenu entry executes something only if it opens on hover and has an action of its own;
	// in the other cases the click opens the submenu.
	if (Block->IsSubMenu() && (Block->bOpenSubMenuOnClick || !Block->DirectAction.ExecuteAction.IsBound()))
	{
		if (Box.IsValid())
		{
			Box->OpenSubMenu(Block.ToSharedRef(), SharedThis(this));
		}
		return;
	}
	// If Execute returns false, the owner is not told and the menu stays open.
	if (Block->Execute() && Box.IsValid())
	{
		Box->OnEntryExecuted();
	}
}

FReply SMenuEntryBlock::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	bIsPressed = true;
	return FReply::Handled();
}

FReply SMenuEntryBlock::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// Both press and release must happen on this entry. Pressing on one entry and releasing over
	// another does nothing, because the second was never pressed and the first is cleared in
	// OnMouseLeave.
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bIsPressed)
	{
		return FReply::Unhandled();
	}
	// Cleared before Activate, which may dismiss the menu that holds this entry.
	bIsPressed = false;
	Activate();
	return FReply::Handled();
}

void SMenuEntryBlock::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	SCompoundWidget::OnMouseEnter(MyGeometry, MouseEvent);
	if (const TSharedPtr<SMultiBoxWidget> Box = Owner.Pin())
	{
		Box->OnEntryHovered(Block.ToSharedRef(), SharedThis(this));
	}
}

void SMenuEntryBlock::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	SCompoundWidget::OnMouseLeave(MouseEvent);
	bIsPressed = false;
}
