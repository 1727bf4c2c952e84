// A clickable button: a bordered area showing its content (or its Text) that calls OnClicked when the left button
// is pressed and released over it, or when Enter or Space is pressed while it has focus. It draws the style's
// normal, hovered, pressed or disabled brush.
#pragma once

#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SCompoundWidget.h"

// Turns mouse and keyboard input into one OnClicked call whose handler returns an FReply, while
// OnPressed and OnReleased return nothing. The press state lives in bIsPressed, which outlasts a
// single event and is readable through IsPressed. Construct has to run first, as Style starts out
// null.
DECLARE_DELEGATE_RetVal(FReply, FOnClicked);
DECLARE_DELEGATE(FSimpleDelegate);

class SLATE_API SButton : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SButton)
		: _ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("Button")),
		  _TextStyle(&FAppStyle::Get().GetWidgetStyle<FTextBlockStyle>("ButtonText")), _HAlign(HAlign_Fill), _VAlign(VAlign_Fill),
		  _ContentPadding(FMargin(4.0f, 2.0f)), _IsFocusable(true), _ButtonColorAndOpacity(FLinearColor::White),
		  _ForegroundColor(FSlateColor::UseForeground())
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		SLATE_ARGUMENT(bool, IsFocusable)
		SLATE_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_EVENT(FOnClicked, OnClicked)
		SLATE_EVENT(FSimpleDelegate, OnPressed)
		SLATE_EVENT(FSimpleDelegate, OnReleased)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	bool IsPressed() const { return bIsPressed; }
	// The delegate holds a single handler, so this replaces the earlier one.
	void SetOnClicked(FOnClicked InOnClicked) { OnClicked = InOnClicked; }
	// There is one child slot, so the previous content is dropped, a label made from Text
	// included.
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }

	// Without focus the button gets no key events, so IsFocusable(false) leaves it to the mouse
	// alone.
	virtual bool SupportsKeyboardFocus() const override { return bIsFocusable; }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	// Slate sends the second press of a quick pair here instead of to OnMouseButtonDown; without
	// this override, fast clicking would lose presses.
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	// Capture can end without a button up reaching the widget, so OnMouseButtonUp alone cannot be
	// relied on to end a press.
	virtual void OnMouseCaptureLost() override;

protected:
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	FReply ExecuteOnClick();
	const FSlateBrush* GetBorderBrush(bool bEnabled) const;

	// Not owned: a caller passing its own ButtonStyle must keep it alive as long as the button.
	const FButtonStyle* Style = nullptr;
	TAttribute<FSlateColor> ButtonColorAndOpacity;
	FOnClicked OnClicked;
	FSimpleDelegate OnPressed;
	FSimpleDelegate OnReleased;
	bool bIsFocusable = true;
	bool bIsPressed = false;
};
