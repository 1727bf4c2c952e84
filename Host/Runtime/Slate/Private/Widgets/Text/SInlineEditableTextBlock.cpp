/*
 * Shows a text block that is swapped for a text box while the user edits. bEditing tells which of
 * the two sits in ChildSlot, and both widgets are made once and kept. Editing starts from a click
 * on selected text, a double click or a direct call, and ends through HandleTextCommitted or
 * ExitEditingMode.
 */
#include "Widgets/Text/SInlineEditableTextBlock.h"

#include "Framework/Application/SlateApplication.h"
#include "Widgets/Text/STextBlock.h"

void SInlineEditableTextBlock::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text;
	IsReadOnly = InArgs._IsReadOnly;
	OnTextCommitted = InArgs._OnTextCommitted;
	OnVerifyTextChanged = InArgs._OnVerifyTextChanged;
	IsSelected = InArgs._IsSelected;
	SAssignNew(TextBlock, STextBlock)
		.Text(Text)
		.Font(InArgs._Font)
		.ColorAndOpacity(InArgs._ColorAndOpacity)
		.OverflowPolicy(InArgs._OverflowPolicy);
	if (!InArgs._Font.IsSet())
	{
		TextBlock->SetFont(FTextBlockStyle::GetDefault().Font);
	}
	SAssignNew(TextBox, SEditableTextBox)
		.Text(Text)
		.SelectAllTextWhenFocused(true)
		.ClearKeyboardFocusOnCommit(false)
		.OnTextCommitted(this, &SInlineEditableTextBlock::HandleTextCommitted);
	ChildSlot[TextBlock.ToSharedRef()];
}

void SInlineEditableTextBlock::EnterEditingMode()
{
	if (bEditing || IsReadOnly.Get())
	{
		return;
	}
	bEditing = true;
	ErrorMessage = FText();
	// The box is refilled on each entry, which drops leftovers from an edit that was rejected or
	// cancelled.
	TextBox->SetText(Text.Get());
	ChildSlot[TextBox.ToSharedRef()];
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetKeyboardFocus(TextBox, EFocusCause::SetDirectly);
	}
}

void SInlineEditableTextBlock::ExitEditingMode()
{
	if (!bEditing)
	{
		return;
	}
	// Cleared before the focus is released, so that a commit raised by the focus loss would return
	// early in HandleTextCommitted.
	bEditing = false;
	ChildSlot[TextBlock.ToSharedRef()];
	if (FSlateApplication::IsInitialized() && FSlateApplication::Get().GetKeyboardFocusedWidget() == TextBox)
	{
		FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
	}
}

FReply SInlineEditableTextBlock::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// A click on text whose item is already selected edits it; any other click goes on to the item (selection).
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || bEditing || IsReadOnly.Get() || !IsSelected.IsBound() ||
		!IsSelected.Execute())
	{
		return FReply::Unhandled();
	}
	EnterEditingMode();
	return FReply::Handled();
}

FReply SInlineEditableTextBlock::OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || bEditing || IsReadOnly.Get())
	{
		return FReply::Unhandled();
	}
	EnterEditingMode();
	return FReply::Handled();
}

void SInlineEditableTextBlock::HandleTextCommitted(const FText& InText, ETextCommit::Type CommitType)
{
	if (!bEditing)
	{
		return;
	}
	if (CommitType == ETextCommit::OnCleared)
	{
		ExitEditingMode();
		// A cancelled edit still reports, with the unchanged text; the commit type tells the
		// callback the difference.
		OnTextCommitted.ExecuteIfBound(Text.Get(), CommitType);
		return;
	}
	if (OnVerifyTextChanged.IsBound())
	{
		FText Error;
		if (!OnVerifyTextChanged.Execute(InText, Error))
		{
			ErrorMessage = Error;
			// Rejected text keeps the box open on Enter so that it can be corrected; on another
			// commit type, such as loss of focus, editing ends and the text is dropped.
			if (CommitType == ETextCommit::OnEnter)
			{
				return;
			}
			ExitEditingMode();
			return;
		}
	}
	ExitEditingMode();
	// A bound Text belongs to its source, so the callback has to store the new value; otherwise it
	// is kept here and shown.
	if (!Text.IsBound())
	{
		Text.Set(InText);
		TextBlock->SetText(Text);
	}
	OnTextCommitted.ExecuteIfBound(InText, CommitType);
}
