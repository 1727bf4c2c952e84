/*
 * Turns a pointer position into a number between a minimum and a maximum, and draws that number as
 * a handle on a thin track. A left press sets the drag flag and captures the mouse, moves commit
 * further values while the flag is set, and the release clears it. Press and move share one commit
 * step. Painting reads the value back from its attribute, so a bound attribute moves the handle
 * only once its source returns the new number.
 */
#include "Widgets/Input/SSlider.h"

void SSlider::Construct(const FArguments& InArgs)
{
	ValueAttribute = InArgs._Value;
	MinValue = InArgs._MinValue;
	// A maximum below the minimum collapses the range to the minimum, which keeps the clamp bounds
	// in order.
	MaxValue = FMath::Max(InArgs._MinValue, InArgs._MaxValue);
	StepSize = InArgs._StepSize;
	Orientation = InArgs._Orientation;
	OnValueChanged = InArgs._OnValueChanged;
}

float SSlider::GetFraction() const
{
	// An empty range gives 0 instead of a division by zero.
	return MaxValue > MinValue ? FMath::Clamp((GetValue() - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f) : 0.0f;
}

void SSlider::CommitValueAt(const FGeometry& MyGeometry, const FVector2D& ScreenPosition)
{
	const FVector2D Local = MyGeometry.AbsoluteToLocal(ScreenPosition);
	const FVector2D Size = MyGeometry.GetLocalSize();
	// Local Y grows downward, so the vertical case is flipped to put the maximum at the top. A
	// widget without extent on the axis yields the minimum.
	const double Fraction = Orientation == Orient_Horizontal ? (Size.X > 0.0 ? Local.X / Size.X : 0.0)
															 : (Size.Y > 0.0 ? 1.0 - Local.Y / Size.Y : 0.0);
	float NewValue = MinValue + float(FMath::Clamp(Fraction, 0.0, 1.0)) * (MaxValue - MinValue);
	const float Step = StepSize.Get();
	if (Step > 0.0f)
	{
		// Steps count from MinValue, not from zero. With a range of 1 to 10 and a step of 5, a raw
		// 10 rounds to two steps, or 11, and the clamp brings it back to 10.
		NewValue = FMath::Clamp(MinValue + FMath::RoundToFloat((NewValue - MinValue) / Step) * Step, MinValue, MaxValue);
	}
	if (NewValue != GetValue())
	{
		// A bound attribute is left alone; its owner hears of the new value through the delegate.
		if (!ValueAttribute.IsBound())
		{
			ValueAttribute.Set(NewValue);
		}
		OnValueChanged.ExecuteIfBound(NewValue);
	}
}

FReply SSlider::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	bDragging = true;
	CommitValueAt(MyGeometry, MouseEvent.GetScreenSpacePosition());
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SSlider::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bDragging)
	{
		return FReply::Unhandled();
	}
	bDragging = false;
	return FReply::Handled().ReleaseMouseCapture();
}

FReply SSlider::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	CommitValueAt(MyGeometry, MouseEvent.GetScreenSpacePosition());
	return FReply::Handled();
}

int32 SSlider::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
					   int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	static const FSlateBrush Solid;
	const ESlateDrawEffect Effects = ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	const double Fraction = GetFraction();
	if (Orientation == Orient_Horizontal)
	{
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0.0, Size.Y * 0.5 - 1.0), FVector2D(Size.X, 2.0)),
								   &Solid, Effects, Tint * FLinearColor(0.1f, 0.1f, 0.1f));
		// The handle is 8 units wide and travels over the rest, so it stays inside: at width 108
		// and fraction 0.5 it starts at 50.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
								   AllottedGeometry.ToPaintGeometry(FVector2D((Size.X - 8.0) * Fraction, 0.0), FVector2D(8.0, Size.Y)), &Solid, Effects,
								   Tint * InWidgetStyle.GetForegroundColor());
	}
	else
	{
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(Size.X * 0.5 - 1.0, 0.0), FVector2D(2.0, Size.Y)),
								   &Solid, Effects, Tint * FLinearColor(0.1f, 0.1f, 0.1f));
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
								   AllottedGeometry.ToPaintGeometry(FVector2D(0.0, (Size.Y - 8.0) * (1.0 - Fraction)), FVector2D(Size.X, 8.0)), &Solid,
								   Effects, Tint * InWidgetStyle.GetForegroundColor());
	}
	return LayerId + 1;
}
