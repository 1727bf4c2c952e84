// Text that turns into a text field in place: a double click (or EnterEditingMode) starts editing with the field
// focused and its text selected, and so does a left click while IsSelected answers true; committing with Enter or by moving focus
// away calls OnTextCommitted and shows the text again, Escape leaves editing and calls OnTextCommitted with the unchanged text
// and OnCleared. OnVerifyTextChanged may refuse the text: a refused Enter keeps editing and keeps the error message; a refused
// focus move leaves editing without a commit.
#pragma once

#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SCompoundWidget.h"

class STextBlock;

DECLARE_DELEGATE_RetVal_TwoParams(bool, FOnVerifyTextChanged, const FText&, FText&);
DECLARE_DELEGATE_RetVal(bool, FIsSelected);

class SLATE_API SInlineEditableTextBlock : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SInlineEditableTextBlock) : _IsReadOnly(false) {}
	SLATE_ATTRIBUTE(FText, Text)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(bool, IsReadOnly)
	SLATE_ATTRIBUTE(FText, HighlightText)
	SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_EVENT(FOnVerifyTextChanged, OnVerifyTextChanged)
	SLATE_EVENT(FIsSelected, IsSelected)
	SLATE_ARGUMENT(TOptional<ETextOverflowPolicy>, OverflowPolicy)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void EnterEditingMode();
	void ExitEditingMode();
	bool IsInEditMode() const { return bEditing; }
	FText GetText() const { return Text.Get(); }
	void SetText(const TAttribute<FText>& InText) { Text = InText; }
	const FText& GetErrorMessage() const { return ErrorMessage; }
	TSharedPtr<SEditableTextBox> GetEditableTextBox() const { return TextBox; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

private:
	void HandleTextCommitted(const FText& InText, ETextCommit::Type CommitType);

	TAttribute<FText> Text;
	TAttribute<bool> IsReadOnly;
	FOnTextCommitted OnTextCommitted;
	FOnVerifyTextChanged OnVerifyTextChanged;
	FIsSelected IsSelected;
	TSharedPtr<STextBlock> TextBlock;
	TSharedPtr<SEditableTextBox> TextBox;
	FText ErrorMessage;
	bool bEditing = false;
};
