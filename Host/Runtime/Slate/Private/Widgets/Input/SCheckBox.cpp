/*
 * Implements a check box in two looks: a separate box image beside the content, or a toggle button
 * whose image fills the whole widget. Mouse and keyboard input both end in ToggleCheckedState,
 * which works out the new state and reports it. Layout and painting choose between the looks by
 * the check image size, which is zero for a toggle button. They share the same spacing and must
 * stay in agreement.
 */
#include "Widgets/Input/SCheckBox.h"

#include "Layout/LayoutUtils.h"

void SCheckBox::Construct(const FArguments& InArgs)
{
	Style = InArgs._Style ? InArgs._Style : &FCheckBoxStyle::GetDefault();
	IsCheckboxChecked = InArgs._IsChecked;
	OnCheckStateChanged = InArgs._OnCheckStateChanged;
	bIsFocusable = InArgs._IsFocusable;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(VAlign_Center).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

void SCheckBox::ToggleCheckedState()
{
	// Undetermined counts as not checked, so toggling it gives Checked.
	const ECheckBoxState NewState = GetCheckedState() == ECheckBoxState::Checked ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
	// A bound attribute belongs to its owner and is not overwritten. The owner has to apply the
	// new state in OnCheckStateChanged, or the box keeps showing the old one.
	if (!IsCheckboxChecked.IsBound())
	{
		IsCheckboxChecked.Set(NewState);
	}
	OnCheckStateChanged.ExecuteIfBound(NewState);
}

FReply SCheckBox::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	bIsPressed = true;
	// With the mouse captured, a release outside still arrives and clears the pressed flag.
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SCheckBox::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// Only a press that started here may toggle, so a stray release is passed on.
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bIsPressed)
	{
		return FReply::Unhandled();
	}
	bIsPressed = false;
	// Releasing away from the box ends the press without changing the state.
	if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		ToggleCheckedState();
	}
	return FReply::Handled().ReleaseMouseCapture();
}

FReply SCheckBox::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (InKeyEvent.GetKey() == EKeys::SpaceBar || InKeyEvent.GetKey() == EKeys::Enter)
	{
		ToggleCheckedState();
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

const FSlateBrush* SCheckBox::GetCheckImage() const
{
	const bool bHovered = IsHovered();
	// Pressed is tested before hovered, since a pressed box is normally hovered as well. The
	// undetermined state has a single image for all three cases.
	switch (GetCheckedState())
	{
		case ECheckBoxState::Checked:
			return bIsPressed ? &Style->CheckedPressedImage : bHovered ? &Style->CheckedHoveredImage : &Style->CheckedImage;
		case ECheckBoxState::Undetermined:
			return &Style->UndeterminedImage;
		default:
			return bIsPressed ? &Style->UncheckedPressedImage : bHovered ? &Style->UncheckedHoveredImage : &Style->UncheckedImage;
	}
}

FVector2D SCheckBox::GetCheckImageSize() const
{
	if (Style->CheckBoxType == ESlateCheckBoxType::ToggleButton)
	{
		// Zero width is the signal that ComputeDesiredSize, OnArrangeChildren and OnPaint test to
		// recognise the toggle look.
		return FVector2D(0.0, 0.0);
	}
	// The unchecked image sets the size for all states, so the layout does not shift when the
	// state or hover changes.
	return Style->UncheckedImage.ImageSize;
}

FVector2D SCheckBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const FVector2D Content = SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier);
	const FVector2D Check = GetCheckImageSize();
	if (Check.X <= 0.0)
	{
		// A toggle button has no box beside it, so the style padding surrounds the content
		// instead.
		return Content + Style->Padding.GetDesiredSize();
	}
	// The gap is counted only when there is content to separate. A 16 by 16 box with 50 by 20
	// content needs 16 + 4 + 50 = 70 by 20.
	const double Spacing = ChildSlot.GetWidget() == SNullWidget::NullWidget ? 0.0 : 4.0;
	return FVector2D(Check.X + Spacing + Content.X, FMath::Max(Check.Y, Content.Y));
}

void SCheckBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Check = GetCheckImageSize();
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	if (!ArrangedChildren.Accepts(Child->GetVisibility()))
	{
		return;
	}
	// The 4 must match the spacing in ComputeDesiredSize, or the content gets more or less room
	// than was asked for. A 16 wide box places the content 20 from the left, before slot padding.
	const FMargin StylePadding = Check.X > 0.0 ? FMargin(float(Check.X) + 4.0f, 0.0f, 0.0f, 0.0f) : Style->Padding;
	const FMargin SlotPadding = ChildSlot.GetPadding();
	// Style and slot padding add up, side by side, before the child is aligned in what remains.
	const FMargin Padding(StylePadding.Left + SlotPadding.Left, StylePadding.Top + SlotPadding.Top, StylePadding.Right + SlotPadding.Right,
						  StylePadding.Bottom + SlotPadding.Bottom);
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FVector2D Desired = Child->GetDesiredSize();
	const AlignmentArrangeResult X = AlignChild<Orient_Horizontal>(float(Size.X), float(Desired.X), Padding, ChildSlot.GetHorizontalAlignment());
	const AlignmentArrangeResult Y = AlignChild<Orient_Vertical>(float(Size.Y), float(Desired.Y), Padding, VAlign_Center);
	ArrangedChildren.AddWidget(Child->GetVisibility(), AllottedGeometry.MakeChild(Child, FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
}

int32 SCheckBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						 FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						 bool bParentEnabled) const
{
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	const ESlateDrawEffect Effects = bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	const FSlateBrush* Image = GetCheckImage();
	const FVector2D Check = GetCheckImageSize();
	if (Check.X > 0.0)
	{
		// Centres the box vertically: a 16 high image in a 24 high widget starts at 4.
		const FVector2D Offset(0.0, (AllottedGeometry.GetLocalSize().Y - Check.Y) * 0.5);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Offset, Check), &Style->BackgroundImage,
								   Effects, InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.Resolve(Style->BackgroundImage.TintColor));
		// The state image sits one layer above the background, so the mark stays visible.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(Offset, Check), Image, Effects,
								   InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.Resolve(Image->TintColor));
	}
	else
	{
		// In the toggle look the state image is itself the background and covers the full area.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Image, Effects,
								   InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.Resolve(Image->TintColor));
	}
	FWidgetStyle ContentStyle = InWidgetStyle;
	ContentStyle.SetForegroundColor(IsChecked() ? Style->CheckedForeground : Style->ForegroundColor);
	// Two layers up clears both the background and the state image, and the toggle look uses the
	// same offset.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 2, ContentStyle, bParentEnabled);
}
