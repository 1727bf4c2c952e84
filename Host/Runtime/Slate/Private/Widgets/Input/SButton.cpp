/*
 * Implements a clickable button around arbitrary content. A left press captures the mouse and sets
 * the pressed flag, and the matching release runs OnClicked if the pointer is still over the
 * button. Enter and space run the same click path directly. Painting picks the border brush and
 * foreground colour from the enabled, pressed and hovered state and hands that colour down to the
 * content.
 */
#include "Widgets/Input/SButton.h"

#include "Widgets/Text/STextBlock.h"

void SButton::Construct(const FArguments& InArgs)
{
	Style = InArgs._ButtonStyle ? InArgs._ButtonStyle : &FButtonStyle::GetDefault();
	ButtonColorAndOpacity = InArgs._ButtonColorAndOpacity;
	ForegroundColor = InArgs._ForegroundColor;
	OnClicked = InArgs._OnClicked;
	OnPressed = InArgs._OnPressed;
	OnReleased = InArgs._OnReleased;
	bIsFocusable = InArgs._IsFocusable;
	TSharedRef<SWidget> Content = InArgs._Content.Widget;
	// Text is a shortcut that applies only when no content widget was given.
	if (Content == SNullWidget::NullWidget && InArgs._Text.IsSet())
	{
		Content = SNew(STextBlock).Text(InArgs._Text).TextStyle(InArgs._TextStyle);
	}
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._ContentPadding)[Content];
}

FReply SButton::ExecuteOnClick()
{
	if (OnClicked.IsBound())
	{
		return OnClicked.Execute();
	}
	return FReply::Handled();
}

FReply SButton::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	bIsPressed = true;
	OnPressed.ExecuteIfBound();
	// Capture brings the release here even if the pointer has left the button by then, so the
	// pressed flag is cleared.
	FReply Reply = FReply::Handled().CaptureMouse(AsShared());
	if (bIsFocusable)
	{
		Reply.SetUserFocus(AsShared(), EFocusCause::Mouse);
	}
	return Reply;
}

FReply SButton::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// Slate reports the second press of a quick pair as a double click. Treating it as a normal
	// press makes fast clicking count every time.
	return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// A release without a press that began on this button is not a click, for example when the
	// mouse was dragged in from elsewhere.
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bIsPressed)
	{
		return FReply::Unhandled();
	}
	bIsPressed = false;
	OnReleased.ExecuteIfBound();
	FReply Reply = FReply::Handled();
	// Letting go outside the button cancels the click, though OnReleased has already run.
	if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()) && IsEnabled())
	{
		Reply = ExecuteOnClick();
	}
	// Must come after the click, since the handler's reply replaces the earlier one and would lose
	// the release of the capture.
	Reply.ReleaseMouseCapture();
	return Reply;
}

FReply SButton::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (InKeyEvent.GetKey() == EKeys::Enter || InKeyEvent.GetKey() == EKeys::SpaceBar)
	{
		// Keys click on key down, with no pressed state and no OnPressed or OnReleased.
		return ExecuteOnClick();
	}
	return FReply::Unhandled();
}

void SButton::OnMouseCaptureLost()
{
	bIsPressed = false;
}

const FSlateBrush* SButton::GetBorderBrush(bool bEnabled) const
{
	// Disabled wins over pressed, and pressed over hovered. The foreground choice in OnPaint
	// follows the same order, so border and text stay in step.
	if (!bEnabled)
	{
		return &Style->Disabled;
	}
	if (bIsPressed)
	{
		return &Style->Pressed;
	}
	return IsHovered() ? &Style->Hovered : &Style->Normal;
}

int32 SButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
					   FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
					   bool bParentEnabled) const
{
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	const FSlateBrush* Brush = GetBorderBrush(bEnabled);
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush,
							   bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect,
							   InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.Resolve(ButtonColorAndOpacity.Get()) *
								   InWidgetStyle.Resolve(Brush->TintColor));
	FWidgetStyle ContentStyle = InWidgetStyle;
	const FSlateColor& StateForeground = !bEnabled ? Style->DisabledForeground
										 : bIsPressed ? Style->PressedForeground
										 : IsHovered() ? Style->HoveredForeground
													   : Style->NormalForeground;
	ContentStyle.SetForegroundColor(StateForeground);
	// Content goes one layer above the border so that the border cannot cover it.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, ContentStyle, bParentEnabled);
}
