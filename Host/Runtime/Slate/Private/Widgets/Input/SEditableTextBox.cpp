/*
 * Implements a single line text box with a caret and an all-or-nothing selection. Gaining focus
 * copies the bound text into EditedText, keystrokes change that copy through Edit, and Enter,
 * Escape or losing focus ends in Commit. While bEditing is set the copy is shown, otherwise the
 * bound text. TextOnFocus keeps the value that Escape returns to.
 */
#include "Widgets/Input/SEditableTextBox.h"

#include "Fonts/FontMeasure.h"

void SEditableTextBox::Construct(const FArguments& InArgs)
{
	Style = InArgs._Style ? InArgs._Style : &FEditableTextBoxStyle::GetDefault();
	BoundText = InArgs._Text;
	HintText = InArgs._HintText;
	Font = InArgs._Font;
	IsReadOnly = InArgs._IsReadOnly;
	SelectAllTextWhenFocused = InArgs._SelectAllTextWhenFocused;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	OnTextChanged = InArgs._OnTextChanged;
	OnTextCommitted = InArgs._OnTextCommitted;
	bClearKeyboardFocusOnCommit = InArgs._ClearKeyboardFocusOnCommit;
	EditedText = BoundText.Get().ToString();
	Caret = EditedText.Len();
}

FSlateFontInfo SEditableTextBox::GetFont() const
{
	// An explicit font overrides the one in the style.
	return Font.IsSet() ? Font.Get() : Style->TextStyle.Font;
}

FText SEditableTextBox::GetText() const
{
	// While editing, changes in the bound text stay hidden, so they cannot disturb what the user
	// is typing.
	return bEditing ? FText::FromString(EditedText) : BoundText.Get();
}

// Replaces the text and puts the caret at its end, without calling OnTextChanged. That delegate is
// reserved for changes made through Edit.
void SEditableTextBox::SetText(const TAttribute<FText>& InNewText)
{
	BoundText = InNewText;
	EditedText = BoundText.Get().ToString();
	Caret = EditedText.Len();
}

void SEditableTextBox::Edit(const FString& NewText, int32 NewCaret)
{
	bAllSelected = false;
	// Clamped against the new text, not the old one, because the caret must fit the text about to
	// be stored.
	Caret = FMath::Clamp(NewCaret, 0, NewText.Len());
	// The comparison respects case, so replacing "a" with "A" still counts as a change. An equal
	// text only moves the caret and clears the selection.
	if (!NewText.Equals(EditedText, ESearchCase::CaseSensitive))
	{
		EditedText = NewText;
		OnTextChanged.ExecuteIfBound(FText::FromString(EditedText));
	}
}

void SEditableTextBox::Commit(ETextCommit::Type CommitType)
{
	// A bound attribute cannot take the value, so its owner must store it in OnTextCommitted.
	// Otherwise the box returns to the old text once editing ends.
	if (!BoundText.IsBound())
	{
		BoundText.Set(FText::FromString(EditedText));
	}
	OnTextCommitted.ExecuteIfBound(FText::FromString(EditedText), CommitType);
}

FReply SEditableTextBox::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	const FMargin& Padding = Style->Padding;
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	const FString Shown = bEditing ? EditedText : BoundText.Get().ToString();
	// The caret is placed before focus is requested, since OnFocusReceived keeps a clicked
	// position when select-all is off. Subtracting the padding turns the widget offset into a text
	// offset.
	Caret = TW::GetFontMeasure()->FindCharacterIndexAtOffset(Shown, GetFont(), FMath::RoundToInt32(Local.X - Padding.Left));
	return FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse);
}

FReply SEditableTextBox::OnFocusReceived(const FGeometry&, const FFocusEvent& InFocusEvent)
{
	EditedText = BoundText.Get().ToString();
	// Remembered for Escape and for telling in OnFocusLost whether anything changed.
	TextOnFocus = EditedText;
	bEditing = true;
	// A click places the caret where it lands; focus given any other way selects the text.
	if (SelectAllTextWhenFocused.Get())
	{
		Caret = EditedText.Len();
		bAllSelected = !EditedText.IsEmpty() && InFocusEvent.GetCause() != EFocusCause::Mouse;
	}
	// The caret may date from an earlier, longer text, so it is brought back into range.
	Caret = FMath::Clamp(Caret, 0, EditedText.Len());
	return FReply::Handled();
}

void SEditableTextBox::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	bAllSelected = false;
	// Enter and Escape clear bEditing before they give up focus, so this return prevents a second
	// commit.
	if (!bEditing)
	{
		return;
	}
	bEditing = false;
	// If focus was simply cleared and the text is unchanged, there is nothing to commit. Any other
	// loss of focus commits, even without a change.
	if (InFocusEvent.GetCause() != EFocusCause::Cleared || !EditedText.Equals(TextOnFocus, ESearchCase::CaseSensitive))
	{
		Commit(ETextCommit::OnUserMovedFocus);
	}
}

FReply SEditableTextBox::OnKeyChar(const FGeometry&, const FCharacterEvent& InCharacterEvent)
{
	const TCHAR Character = InCharacterEvent.GetCharacter();
	// Control characters and 127 are not text. Backspace, Enter and the like are dealt with in
	// OnKeyDown.
	if (!bEditing || IsReadOnly.Get() || uint8(Character) < 32 || Character == 127)
	{
		return FReply::Unhandled();
	}
	// Typing over a full selection replaces everything, leaving the caret after the one new
	// character.
	if (bAllSelected)
	{
		FString Replacement;
		Replacement.AppendChar(Character);
		Edit(Replacement, 1);
		return FReply::Handled();
	}
	// Inserts at the caret: "abc" with the caret at 1 and an "x" typed becomes "axbc" with the
	// caret at 2.
	FString NewText = EditedText.Left(Caret);
	NewText.AppendChar(Character);
	NewText += EditedText.Mid(Caret);
	Edit(NewText, Caret + 1);
	return FReply::Handled();
}

FReply SEditableTextBox::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (!bEditing)
	{
		return FReply::Unhandled();
	}
	const FKey Key = InKeyEvent.GetKey();
	const bool bReadOnly = IsReadOnly.Get();
	if (Key == EKeys::Enter && !bClearKeyboardFocusOnCommit)
	{
		// Focus stays here, so the committed text becomes the new value for Escape to restore.
		TextOnFocus = EditedText;
		Commit(ETextCommit::OnEnter);
		return FReply::Handled();
	}
	if (Key == EKeys::Enter)
	{
		// Cleared before Commit and before focus goes, so OnFocusLost does not commit again.
		bEditing = false;
		Commit(ETextCommit::OnEnter);
		return FReply::Handled().ClearUserFocus(EFocusCause::SetDirectly);
	}
	if (Key == EKeys::Escape)
	{
		// Going through Edit tells OnTextChanged listeners about the restored text, if it differs.
		// This has to happen before the commit, which sends EditedText.
		Edit(TextOnFocus, TextOnFocus.Len());
		bEditing = false;
		Commit(ETextCommit::OnCleared);
		return FReply::Handled().ClearUserFocus(EFocusCause::Cleared);
	}
	// Tested before the single character cases, because with everything selected either key
	// empties the box wherever the caret is.
	if ((Key == EKeys::BackSpace || Key == EKeys::Delete) && !bReadOnly && bAllSelected)
	{
		Edit(FString(), 0);
		return FReply::Handled();
	}
	if (Key == EKeys::BackSpace && !bReadOnly && Caret > 0)
	{
		// Removes the character before the caret: "abc" at 2 becomes "ac" at 1. At position 0 the
		// key is left unhandled.
		Edit(EditedText.Left(Caret - 1) + EditedText.Mid(Caret), Caret - 1);
		return FReply::Handled();
	}
	if (Key == EKeys::Delete && !bReadOnly && Caret < EditedText.Len())
	{
		Edit(EditedText.Left(Caret) + EditedText.Mid(Caret + 1), Caret);
		return FReply::Handled();
	}
	if (Key == EKeys::Left || Key == EKeys::Right || Key == EKeys::Home || Key == EKeys::End)
	{
		const int32 Target = Key == EKeys::Left	   ? Caret - 1
							 : Key == EKeys::Right ? Caret + 1
							 : Key == EKeys::Home  ? 0
												   : EditedText.Len();
		// Left at the start and Right at the end stay in place, and the key still counts as
		// handled. Moving the caret also drops the selection.
		Caret = FMath::Clamp(Target, 0, EditedText.Len());
		bAllSelected = false;
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FVector2D SEditableTextBox::ComputeDesiredSize(float) const
{
	const FVector2D Text = TW::GetFontMeasure()->Measure(bEditing ? EditedText : BoundText.Get().ToString(), GetFont());
	const FVector2D Padding = Style->Padding.GetDesiredSize();
	// The minimum applies to the width including padding, so padding is added before the
	// comparison.
	return FVector2D(FMath::Max(Text.X + Padding.X, double(MinDesiredWidth.Get())), Text.Y + Padding.Y);
}

int32 SEditableTextBox::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
								FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
								bool bParentEnabled) const
{
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	const ESlateDrawEffect Effects = bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	// Read-only wins over focus, and focus over hover.
	const FSlateBrush* Background = IsReadOnly.Get()	 ? &Style->BackgroundImageReadOnly
									: HasKeyboardFocus() ? &Style->BackgroundImageFocused
									: IsHovered()		 ? &Style->BackgroundImageHovered
														 : &Style->BackgroundImageNormal;
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Background, Effects,
							   Tint * InWidgetStyle.Resolve(Background->TintColor));
	const FSlateFontInfo FontInfo = GetFont();
	const TSharedRef<FSlateFontMeasure> Measure = TW::GetFontMeasure();
	const FMargin& Padding = Style->Padding;
	const FString Shown = bEditing ? EditedText : BoundText.Get().ToString();
	// Measuring an empty string yields the line height, so the caret has its full height even in
	// an empty box.
	const double LineHeight = Measure->Measure(FString(), FontInfo).Y;
	// Centres the line between the paddings: height 30, padding 4 above and below and a line of 16
	// give 4 + (30 - 8 - 16) * 0.5 = 7.
	const double Top = Padding.Top + (AllottedGeometry.GetLocalSize().Y - Padding.Top - Padding.Bottom - LineHeight) * 0.5;
	FWidgetStyle TextStyle = InWidgetStyle;
	TextStyle.SetForegroundColor(HasKeyboardFocus() ? Style->FocusedForegroundColor : Style->ForegroundColor);
	const FLinearColor TextColor = Tint * TextStyle.Resolve(Style->TextStyle.ColorAndOpacity);
	if (Shown.IsEmpty())
	{
		const FString Hint = HintText.Get().ToString();
		// The hint uses the text colour at half its alpha and shows whenever the text is empty,
		// focused or not.
		FSlateDrawElement::MakeText(
			OutDrawElements, LayerId + 1,
			AllottedGeometry.ToPaintGeometry(FVector2D(Padding.Left, Top), Measure->Measure(Hint, FontInfo)), Hint, FontInfo,
			Effects, TextColor.CopyWithNewOpacity(TextColor.A * 0.5f));
	}
	else
	{
		if (bAllSelected && HasKeyboardFocus())
		{
			static const FSlateBrush SelectionBrush;
			// Shares the background's layer but is added after it, and stays below the text on the
			// next layer.
			FSlateDrawElement::MakeBox(
				OutDrawElements, LayerId,
				AllottedGeometry.ToPaintGeometry(FVector2D(Padding.Left, Top),
												 FVector2D(Measure->Measure(Shown, FontInfo).X, LineHeight)),
				&SelectionBrush, Effects, Tint * FLinearColor(0.0f, 0.35f, 0.8f, 0.6f));
		}
		FSlateDrawElement::MakeText(
			OutDrawElements, LayerId + 1,
			AllottedGeometry.ToPaintGeometry(FVector2D(Padding.Left, Top), Measure->Measure(Shown, FontInfo)), Shown, FontInfo,
			Effects, TextColor);
	}
	if (HasKeyboardFocus())
	{
		static const FSlateBrush CaretBrush;
		// The width of the text left of the caret gives its position, so it follows the real glyph
		// widths.
		const double CaretX = Padding.Left + Measure->Measure(Shown.Left(Caret), FontInfo).X;
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 2,
								   AllottedGeometry.ToPaintGeometry(FVector2D(CaretX, Top), FVector2D(1.0, LineHeight)),
								   &CaretBrush, Effects, TextColor);
	}
	// Returns the caret's layer even when no caret was drawn, so the result does not depend on
	// focus.
	return LayerId + 2;
}
