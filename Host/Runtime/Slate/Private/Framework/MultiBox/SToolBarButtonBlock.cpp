/*
 * Builds the widget for one toolbar entry: an icon and label row, wrapped in a combo button, a
 * check box or a plain button depending on the entry. Label, icon, tooltip, enabled state and
 * visibility are bound through lambdas that read the shared entry again whenever Slate asks, so
 * later changes in the entry show without a rebuild. Clicks go back to the entry's Execute, while
 * a combo entry supplies menu content instead.
 */
#include "Framework/MultiBox/SToolBarButtonBlock.h"

#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

void SToolBarButtonBlock::Construct(const FArguments&, const TSharedRef<const FMultiBlock>& InBlock, const TSharedRef<SMultiBoxWidget>& InOwner)
{
	Block = InBlock;
	Owner = InOwner;
	const TSharedRef<const FMultiBlock> Entry = InBlock;

	TSharedRef<SHorizontalBox> Content = SNew(SHorizontalBox);
	if (Entry->GetIcon().IsSet())
	{
		Content->AddSlot().AutoWidth().VAlign(VAlign_Center)
			[SNew(SImage).Image(TAttribute<const FSlateBrush*>::CreateLambda([Entry]() { return Entry->GetIcon().GetIcon(); }))];
	}
	if (!Entry->GetLabel().IsEmpty())
	{
		// The 4 unit gap separates the label from an icon, so a label on its own starts at 0.
		Content->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(Entry->GetIcon().IsSet() ? 4.0f : 0.0f, 0.0f, 0.0f, 0.0f))
			[SNew(STextBlock).Text(TAttribute<FText>::CreateLambda([Entry]() { return Entry->GetLabel(); }))];
	}

	TSharedPtr<SWidget> Button;
	// The combo type is tested first, so such an entry opens its menu even if it also reports a
	// check state.
	if (Entry->Type == EMultiBlockType::ToolBarComboButton)
	{
		Button = SNew(SComboButton)
					 .ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton"))
					 .OnGetMenuContent(Entry->ComboContent)
					 .ButtonContent()[Content];
	}
	else if (Entry->ShowsCheckState())
	{
		// IsChecked is bound, so the check box stores no state of its own. The mark moves only
		// when Execute changes what GetCheckState returns.
		Button = SNew(SCheckBox)
					 .Style(&FAppStyle::Get().GetWidgetStyle<FCheckBoxStyle>("ToggleButtonCheckbox"))
					 .IsChecked(TAttribute<ECheckBoxState>::CreateLambda([Entry]() { return Entry->GetCheckState(); }))
					 .OnCheckStateChanged(FOnCheckStateChanged::CreateLambda([Entry](ECheckBoxState) { Entry->Execute(); }))[Content];
	}
	else
	{
		Button = SNew(SButton)
					 .ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton"))
					 .OnClicked(FOnClicked::CreateLambda(
						 [Entry]()
						 {
							 Entry->Execute();
							 return FReply::Handled();
						 }))[Content];
	}
	ChildSlot[SNew(SBox).Padding(GetBlockPadding())[Button.ToSharedRef()]];

	SetToolTipText(TAttribute<FText>::CreateLambda([Entry]() { return Entry->GetToolTip(); }));
	SetEnabled(TAttribute<bool>::CreateLambda([Entry]() { return Entry->CanExecute(); }));
	// Collapsed rather than Hidden, so an invisible entry takes up no room in the toolbar.
	SetVisibility(TAttribute<EVisibility>::CreateLambda([Entry]() { return Entry->IsVisible() ? EVisibility::Visible : EVisibility::Collapsed; }));
}

FMargin SToolBarButtonBlock::GetBlockPadding() const
{
	// Owner is held weakly. Once the multibox is gone there is no style to ask, and the padding
	// falls back to zero.
	const TSharedPtr<SMultiBoxWidget> Box = Owner.Pin();
	if (!Box.IsValid())
	{
		return FMargin(0.0f);
	}
	const FMultiBox& MultiBox = Box->GetMultiBox().Get();
	const ISlateStyle* Style = MultiBox.StyleSet ? MultiBox.StyleSet : &FAppStyle::Get();
	return Style->GetMargin(MultiBox.StyleName, ".SToolBarButtonBlock.Padding");
}
