// A text field for one number. Typing a number and committing (Enter or moving focus) calls OnValueCommitted with
// the value clamped to MinValue and MaxValue; text that is not a number of the type's range, or not finite, is
// refused and the field shows the value again. An unset value shows UndeterminedString.
//
// With AllowSpin the set value is shown in an SSpinBox instead (dragged with the mouse, typed after a click), given
// the limits, slider range, Delta, SliderExponent and slider movement events of this box; an unset value still shows
// the text field, so typing a number there sets it.
#pragma once

#include "Widgets/Input/NumericTypeInterface.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/SOverlay.h"

template <typename NumericType> class SNumericEntryBox : public SCompoundWidget
{
public:
	DECLARE_DELEGATE_OneParam(FOnValueChanged, NumericType);
	DECLARE_DELEGATE_TwoParams(FOnValueCommitted, NumericType, ETextCommit::Type);

	SLATE_BEGIN_ARGS(SNumericEntryBox)
		: _UndeterminedString(FText::FromString(TEXT("Multiple Values"))), _AllowSpin(false), _Delta(NumericType(0)),
		  _SliderExponent(1.0f)
	{
	}
		SLATE_ATTRIBUTE(TOptional<NumericType>, Value)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MinValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MaxValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MinSliderValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MaxSliderValue)
		SLATE_ARGUMENT(FText, UndeterminedString)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ARGUMENT(bool, AllowSpin)
		SLATE_ATTRIBUTE(NumericType, Delta)
		SLATE_ATTRIBUTE(float, SliderExponent)
		SLATE_EVENT(FOnValueChanged, OnValueChanged)
		SLATE_EVENT(FOnValueCommitted, OnValueCommitted)
		SLATE_EVENT(FSimpleDelegate, OnBeginSliderMovement)
		SLATE_EVENT(FOnValueChanged, OnEndSliderMovement)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		ValueAttribute = InArgs._Value;
		MinValue = InArgs._MinValue;
		MaxValue = InArgs._MaxValue;
		UndeterminedString = InArgs._UndeterminedString;
		OnValueChanged = InArgs._OnValueChanged;
		OnValueCommitted = InArgs._OnValueCommitted;
		SAssignNew(TextBox, SEditableTextBox)
			.Text_Lambda([this] { return GetValueAsText(); })
			.Font(InArgs._Font)
			.OnTextCommitted_Lambda([this](const FText& Text, ETextCommit::Type Kind) { HandleCommit(Text, Kind); });
		if (!InArgs._AllowSpin)
		{
			ChildSlot[TextBox.ToSharedRef()];
			return;
		}
		TextBox->SetVisibility(TAttribute<EVisibility>::CreateLambda(
			[this] { return ValueAttribute.Get().IsSet() ? EVisibility::Collapsed : EVisibility::Visible; }));
		SAssignNew(SpinBox, SSpinBox<NumericType>)
			.Value_Lambda([this] { return ValueAttribute.Get().Get(NumericType(0)); })
			.MinValue(MinValue)
			.MaxValue(MaxValue)
			.MinSliderValue(InArgs._MinSliderValue)
			.MaxSliderValue(InArgs._MaxSliderValue)
			.Delta(InArgs._Delta)
			.SliderExponent(InArgs._SliderExponent)
			.Font(InArgs._Font)
			.Visibility_Lambda([this] { return ValueAttribute.Get().IsSet() ? EVisibility::Visible : EVisibility::Collapsed; })
			.OnValueChanged_Lambda([this](NumericType NewValue) { ChangeValue(NewValue); })
			.OnValueCommitted_Lambda([this](NumericType NewValue, ETextCommit::Type Kind)
									 { OnValueCommitted.ExecuteIfBound(NewValue, Kind); })
			.OnBeginSliderMovement(InArgs._OnBeginSliderMovement)
			.OnEndSliderMovement(InArgs._OnEndSliderMovement);
		ChildSlot[SNew(SOverlay) + SOverlay::Slot()[SpinBox.ToSharedRef()] + SOverlay::Slot()[TextBox.ToSharedRef()]];
	}

	TSharedPtr<SEditableTextBox> GetEditableTextBox() const { return TextBox; }
	// The spin part; null without AllowSpin.
	TSharedPtr<SSpinBox<NumericType>> GetSpinBox() const { return SpinBox; }

	// The value the text names, clamped to the limits; unset when the text is no number of the type.
	TOptional<NumericType> ParseValue(const FString& Text) const
	{
		const TOptional<NumericType> Parsed = Interface.FromString(Text, NumericType(0));
		return Parsed.IsSet() ? TOptional<NumericType>(TW::ClampNumeric(Parsed.GetValue(), MinValue.Get(), MaxValue.Get()))
							  : TOptional<NumericType>();
	}

private:
	FText GetValueAsText() const
	{
		const TOptional<NumericType> Value = ValueAttribute.Get();
		return Value.IsSet() ? FText::FromString(Interface.ToString(Value.GetValue())) : UndeterminedString;
	}

	void ChangeValue(NumericType NewValue)
	{
		if (!ValueAttribute.IsBound())
		{
			ValueAttribute.Set(NewValue);
		}
		OnValueChanged.ExecuteIfBound(NewValue);
	}

	void HandleCommit(const FText& Text, ETextCommit::Type Kind)
	{
		if (Kind == ETextCommit::OnCleared)
		{
			return;
		}
		const TOptional<NumericType> Parsed = ParseValue(Text.ToString());
		if (!Parsed.IsSet())
		{
			return;
		}
		ChangeValue(Parsed.GetValue());
		OnValueCommitted.ExecuteIfBound(Parsed.GetValue(), Kind);
	}

	TDefaultNumericTypeInterface<NumericType> Interface;
	TAttribute<TOptional<NumericType>> ValueAttribute;
	TAttribute<TOptional<NumericType>> MinValue;
	TAttribute<TOptional<NumericType>> MaxValue;
	FText UndeterminedString;
	FOnValueChanged OnValueChanged;
	FOnValueCommitted OnValueCommitted;
	TSharedPtr<SEditableTextBox> TextBox;
	TSharedPtr<SSpinBox<NumericType>> SpinBox;
};
