// A one-line text field on a background. While it has keyboard focus typed characters go in at the caret;
// Backspace and Delete remove a character, Left, Right, Home and End move the caret. With SelectAllTextWhenFocused
// the whole text is selected when focus arrives other than by a click: a typed character replaces it, Backspace or Delete clears it, a
// caret key ends the selection. Enter commits (OnEnter) and
// gives up focus (unless ClearKeyboardFocusOnCommit is false), Escape restores the text it had when focus arrived, commits
// that (OnCleared) and gives up focus, losing focus otherwise
// commits (OnUserMovedFocus). OnTextChanged hears every edit.
#pragma once

#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SCompoundWidget.h"

DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit::Type);

class SLATE_API SEditableTextBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SEditableTextBox)
		: _Style(&FAppStyle::Get().GetWidgetStyle<FEditableTextBoxStyle>("NormalEditableTextBox")), _IsReadOnly(false),
		  _SelectAllTextWhenFocused(false), _ClearKeyboardFocusOnCommit(true), _MinDesiredWidth(0.0f)
	{
	}
	SLATE_STYLE_ARGUMENT(FEditableTextBoxStyle, Style)
	SLATE_ATTRIBUTE(FText, Text)
	SLATE_ATTRIBUTE(FText, HintText)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(bool, IsReadOnly)
	SLATE_ATTRIBUTE(bool, SelectAllTextWhenFocused)
	SLATE_ARGUMENT(bool, ClearKeyboardFocusOnCommit)
	SLATE_ATTRIBUTE(float, MinDesiredWidth)
	SLATE_EVENT(FOnTextChanged, OnTextChanged)
	SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// The text being edited (the bound text while not focused).
	FText GetText() const;
	void SetText(const TAttribute<FText>& InNewText);
	int32 GetCaretPosition() const { return Caret; }
	bool IsAllTextSelected() const { return bAllSelected; }

	virtual bool SupportsKeyboardFocus() const override { return true; }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent) override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	void Edit(const FString& NewText, int32 NewCaret);
	void Commit(ETextCommit::Type CommitType);
	FSlateFontInfo GetFont() const;

	const FEditableTextBoxStyle* Style = nullptr;
	TAttribute<FText> BoundText;
	TAttribute<FText> HintText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<bool> IsReadOnly;
	TAttribute<bool> SelectAllTextWhenFocused;
	TAttribute<float> MinDesiredWidth;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
	FString EditedText;
	FString TextOnFocus;
	int32 Caret = 0;
	bool bClearKeyboardFocusOnCommit = true;
	bool bEditing = false;
	bool bAllSelected = false;
};
