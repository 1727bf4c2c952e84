// A number shown on a bar that the user changes by dragging with the mouse or by typing.
//
// Pressing captures the mouse; once the pointer has moved the drag distance the slider movement begins
// (OnBeginSliderMovement). With both ends of the slider range known (MinSliderValue, else MinValue; MaxSliderValue,
// else MaxValue) the pointer's position across the box picks the value: Min + (Max - Min) * Fraction^SliderExponent.
// Otherwise each slate unit moved since the press adds Delta (1 when Delta is 0). A positive Delta snaps the value to
// its multiples; the value never leaves MinValue and MaxValue. Releasing ends the movement (OnEndSliderMovement) and
// commits the value (OnValueCommitted, OnEnter).
//
// A click without a drag shows a text field holding the value, with keyboard focus. Enter (or moving focus away)
// commits the typed number clamped to MinValue and MaxValue; text that is no number of the type is refused and leaves
// the value as it was; Escape leaves the field without a commit. OnValueChanged hears every change; a bound Value
// stays with its owner.
#pragma once

#include "Framework/Application/SlateApplication.h"
#include "Fonts/FontMeasure.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Input/NumericTypeInterface.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SCompoundWidget.h"

#include <cmath>

template <typename NumericType> class SSpinBox : public SCompoundWidget
{
public:
	DECLARE_DELEGATE_OneParam(FOnValueChanged, NumericType);
	DECLARE_DELEGATE_TwoParams(FOnValueCommitted, NumericType, ETextCommit::Type);

	SLATE_BEGIN_ARGS(SSpinBox)
		: _Style(&FAppStyle::Get().GetWidgetStyle<FSpinBoxStyle>("SpinBox")), _Value(NumericType(0)), _Delta(NumericType(0)),
		  _SliderExponent(1.0f), _MinDesiredWidth(0.0f)
	{
	}
		SLATE_STYLE_ARGUMENT(FSpinBoxStyle, Style)
		SLATE_ATTRIBUTE(NumericType, Value)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MinValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MaxValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MinSliderValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MaxSliderValue)
		// The step of a drag and the snapping grid [value units] [Limit: >= 0, 0 for no snapping].
		SLATE_ATTRIBUTE(NumericType, Delta)
		// Shapes the slider range [Limit: > 0; other values act as 1].
		SLATE_ATTRIBUTE(float, SliderExponent)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(float, MinDesiredWidth)
		SLATE_EVENT(FOnValueChanged, OnValueChanged)
		SLATE_EVENT(FOnValueCommitted, OnValueCommitted)
		SLATE_EVENT(FSimpleDelegate, OnBeginSliderMovement)
		SLATE_EVENT(FOnValueChanged, OnEndSliderMovement)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Style = InArgs._Style ? InArgs._Style : &FSpinBoxStyle::GetDefault();
		ValueAttribute = InArgs._Value;
		MinValue = InArgs._MinValue;
		MaxValue = InArgs._MaxValue;
		MinSliderValue = InArgs._MinSliderValue;
		MaxSliderValue = InArgs._MaxSliderValue;
		Delta = InArgs._Delta;
		SliderExponent = InArgs._SliderExponent;
		Font = InArgs._Font;
		MinDesiredWidth = InArgs._MinDesiredWidth;
		OnValueChanged = InArgs._OnValueChanged;
		OnValueCommitted = InArgs._OnValueCommitted;
		OnBeginSliderMovement = InArgs._OnBeginSliderMovement;
		OnEndSliderMovement = InArgs._OnEndSliderMovement;
		SAssignNew(TextBox, SEditableTextBox)
			.Text_Lambda([this] { return FText::FromString(Interface.ToString(GetValue())); })
			.Font(GetFont())
			.SelectAllTextWhenFocused(true)
			.OnTextCommitted_Lambda([this](const FText& Text, ETextCommit::Type Kind) { HandleTextCommitted(Text, Kind); });
	}

	NumericType GetValue() const { return ValueAttribute.Get(); }
	void SetValue(const TAttribute<NumericType>& InValueAttribute) { ValueAttribute = InValueAttribute; }
	bool IsInTextMode() const { return bTextMode; }
	bool IsDragging() const { return bDragging; }
	// The text field shown while typing a value.
	TSharedPtr<SEditableTextBox> GetEditableTextBox() const { return TextBox; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || bTextMode)
		{
			return FReply::Unhandled();
		}
		bPressed = true;
		bDragging = false;
		PressPosition = MouseEvent.GetScreenSpacePosition();
		PressLocalX = MyGeometry.AbsoluteToLocal(PressPosition).X;
		ValueAtPress = double(GetValue());
		return FReply::Handled().CaptureMouse(AsShared());
	}

	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		if (!bPressed)
		{
			return FReply::Unhandled();
		}
		if (!bDragging)
		{
			const double Distance = FVector2D::Distance(MouseEvent.GetScreenSpacePosition(), PressPosition);
			if (Distance < FSlateApplication::Get().GetDragTriggerDistance())
			{
				return FReply::Handled();
			}
			bDragging = true;
			OnBeginSliderMovement.ExecuteIfBound();
		}
		ChangeValue(DraggedValue(MyGeometry, MouseEvent.GetScreenSpacePosition()));
		return FReply::Handled();
	}

	virtual FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bPressed)
		{
			return FReply::Unhandled();
		}
		bPressed = false;
		if (bDragging)
		{
			EndDrag();
			return FReply::Handled().ReleaseMouseCapture();
		}
		bTextMode = true;
		ChildSlot[TextBox.ToSharedRef()];
		return FReply::Handled().ReleaseMouseCapture().SetUserFocus(TextBox.ToSharedRef(), EFocusCause::Mouse);
	}

	virtual void OnMouseCaptureLost() override
	{
		bPressed = false;
		if (bDragging)
		{
			EndDrag();
		}
	}

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override
	{
		const FVector2D Text = TW::GetFontMeasure()->Measure(Interface.ToString(GetValue()), GetFont());
		const FVector2D Padding = Style->TextPadding.GetDesiredSize();
		FVector2D Size(FMath::Max(Text.X + Padding.X, double(MinDesiredWidth.Get())), Text.Y + Padding.Y);
		return bTextMode ? Size.ComponentMax(SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier)) : Size;
	}

	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override
	{
		if (bTextMode)
		{
			return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
											bParentEnabled);
		}
		const ESlateDrawEffect Effects =
			ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
		const FSlateBrush* Background = IsHovered() || bDragging ? &Style->HoveredBackgroundBrush : &Style->BackgroundBrush;
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Background, Effects,
								   Tint * InWidgetStyle.Resolve(Background->TintColor));
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		double Low = 0.0;
		double High = 0.0;
		if (GetSliderRange(Low, High) && High > Low)
		{
			const double Fraction = FMath::Clamp((double(GetValue()) - Low) / (High - Low), 0.0, 1.0);
			const double Exponent = GetSliderExponent();
			const FSlateBrush* Fill = IsHovered() || bDragging ? &Style->ActiveFillBrush : &Style->InactiveFillBrush;
			FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
									   AllottedGeometry.ToPaintGeometry(
										   FVector2D(0.0, 0.0), FVector2D(Size.X * std::pow(Fraction, 1.0 / Exponent), Size.Y)),
									   Fill, Effects, Tint * InWidgetStyle.Resolve(Fill->TintColor));
		}
		const FSlateFontInfo FontInfo = GetFont();
		const FString Shown = Interface.ToString(GetValue());
		const FVector2D TextSize = TW::GetFontMeasure()->Measure(Shown, FontInfo);
		const FMargin& Padding = Style->TextPadding;
		const double Top = Padding.Top + (Size.Y - Padding.Top - Padding.Bottom - TextSize.Y) * 0.5;
		FSlateDrawElement::MakeText(OutDrawElements, LayerId + 2,
									AllottedGeometry.ToPaintGeometry(FVector2D(Padding.Left, Top), TextSize), Shown, FontInfo,
									Effects, Tint * InWidgetStyle.Resolve(Style->ForegroundColor));
		return LayerId + 2;
	}

private:
	FSlateFontInfo GetFont() const { return Font.IsSet() ? Font.Get() : FTextBlockStyle::GetDefault().Font; }

	double GetSliderExponent() const
	{
		const float Exponent = SliderExponent.Get();
		return Exponent > 0.0f && std::isfinite(Exponent) ? double(Exponent) : 1.0;
	}

	// Both ends of the range the pointer's position maps onto, when known.
	bool GetSliderRange(double& OutLow, double& OutHigh) const
	{
		const TOptional<NumericType> Low = MinSliderValue.Get().IsSet() ? MinSliderValue.Get() : MinValue.Get();
		const TOptional<NumericType> High = MaxSliderValue.Get().IsSet() ? MaxSliderValue.Get() : MaxValue.Get();
		if (!Low.IsSet() || !High.IsSet())
		{
			return false;
		}
		OutLow = double(Low.GetValue());
		OutHigh = FMath::Max(OutLow, double(High.GetValue()));
		return true;
	}

	double DraggedValue(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const
	{
		const double LocalX = MyGeometry.AbsoluteToLocal(ScreenPosition).X;
		double Low = 0.0;
		double High = 0.0;
		double Value = 0.0;
		if (GetSliderRange(Low, High))
		{
			const double Width = MyGeometry.GetLocalSize().X;
			const double Fraction = Width > 0.0 ? FMath::Clamp(LocalX / Width, 0.0, 1.0) : 0.0;
			Value = Low + (High - Low) * std::pow(Fraction, GetSliderExponent());
		}
		else
		{
			const double Step = double(Delta.Get()) > 0.0 ? double(Delta.Get()) : 1.0;
			Value = ValueAtPress + (LocalX - PressLocalX) * Step;
		}
		const double Snap = double(Delta.Get());
		if (Snap > 0.0)
		{
			Value = std::round(Value / Snap) * Snap;
		}
		return Value;
	}

	// Clamps to the type's range before converting, so no conversion overflows, then to the limits.
	void ChangeValue(double Value)
	{
		Value = FMath::Clamp(Value, double(TNumericLimits<NumericType>::Lowest()), double(TNumericLimits<NumericType>::Max()));
		NumericType NewValue = NumericType(0);
		if constexpr (std::is_integral_v<NumericType>)
		{
			// The top of a 64-bit range is one past the largest value as a double.
			NewValue = Value >= double(TNumericLimits<NumericType>::Max()) ? TNumericLimits<NumericType>::Max()
																			: NumericType(std::round(Value));
		}
		else
		{
			NewValue = NumericType(Value);
		}
		NewValue = TW::ClampNumeric(NewValue, MinValue.Get(), MaxValue.Get());
		if (NewValue != GetValue())
		{
			if (!ValueAttribute.IsBound())
			{
				ValueAttribute.Set(NewValue);
			}
			OnValueChanged.ExecuteIfBound(NewValue);
		}
	}

	void EndDrag()
	{
		bDragging = false;
		OnEndSliderMovement.ExecuteIfBound(GetValue());
		OnValueCommitted.ExecuteIfBound(GetValue(), ETextCommit::OnEnter);
	}

	void HandleTextCommitted(const FText& Text, ETextCommit::Type Kind)
	{
		if (!bTextMode)
		{
			return;
		}
		bTextMode = false;
		ChildSlot[SNullWidget::NullWidget];
		if (Kind == ETextCommit::OnCleared)
		{
			return;
		}
		const TOptional<NumericType> Parsed = Interface.FromString(Text.ToString(), GetValue());
		if (!Parsed.IsSet())
		{
			return;
		}
		const NumericType NewValue = TW::ClampNumeric(Parsed.GetValue(), MinValue.Get(), MaxValue.Get());
		if (NewValue != GetValue())
		{
			if (!ValueAttribute.IsBound())
			{
				ValueAttribute.Set(NewValue);
			}
			OnValueChanged.ExecuteIfBound(NewValue);
		}
		OnValueCommitted.ExecuteIfBound(NewValue, Kind);
	}

	const FSpinBoxStyle* Style = nullptr;
	TDefaultNumericTypeInterface<NumericType> Interface;
	TAttribute<NumericType> ValueAttribute;
	TAttribute<TOptional<NumericType>> MinValue;
	TAttribute<TOptional<NumericType>> MaxValue;
	TAttribute<TOptional<NumericType>> MinSliderValue;
	TAttribute<TOptional<NumericType>> MaxSliderValue;
	TAttribute<NumericType> Delta;
	TAttribute<float> SliderExponent;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<float> MinDesiredWidth;
	FOnValueChanged OnValueChanged;
	FOnValueCommitted OnValueCommitted;
	FSimpleDelegate OnBeginSliderMovement;
	FOnValueChanged OnEndSliderMovement;
	TSharedPtr<SEditableTextBox> TextBox;
	FVector2D PressPosition = FVector2D(0.0, 0.0);
	double PressLocalX = 0.0;
	double ValueAtPress = 0.0;
	bool bPressed = false;
	bool bDragging = false;
	bool bTextMode = false;
};
