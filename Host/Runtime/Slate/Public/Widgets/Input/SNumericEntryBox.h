// A text field for one number. Typing a number and committing (Enter or moving focus) calls OnValueCommitted with
// the value clamped to MinValue and MaxValue; text that is not a whole number of the type, or not finite, is
// refused and the field shows the value again. An unset value shows UndeterminedString.
#pragma once

#include "Widgets/Input/SEditableTextBox.h"

#include <cmath>

template <typename NumericType> class SNumericEntryBox : public SCompoundWidget
{
public:
	DECLARE_DELEGATE_OneParam(FOnValueChanged, NumericType);
	DECLARE_DELEGATE_TwoParams(FOnValueCommitted, NumericType, ETextCommit::Type);

	SLATE_BEGIN_ARGS(SNumericEntryBox) : _UndeterminedString(FText::FromString(TEXT("Multiple Values"))) {}
		SLATE_ATTRIBUTE(TOptional<NumericType>, Value)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MinValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MaxValue)
		SLATE_ARGUMENT(FText, UndeterminedString)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_EVENT(FOnValueChanged, OnValueChanged)
		SLATE_EVENT(FOnValueCommitted, OnValueCommitted)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		ValueAttribute = InArgs._Value;
		MinValue = InArgs._MinValue;
		MaxValue = InArgs._MaxValue;
		UndeterminedString = InArgs._UndeterminedString;
		OnValueChanged = InArgs._OnValueChanged;
		OnValueCommitted = InArgs._OnValueCommitted;
		ChildSlot[SAssignNew(TextBox, SEditableTextBox)
					  .Text_Lambda([this] { return GetValueAsText(); })
					  .Font(InArgs._Font)
					  .OnTextCommitted_Lambda([this](const FText& Text, ETextCommit::Type Kind) { HandleCommit(Text, Kind); })];
	}

	TSharedPtr<SEditableTextBox> GetEditableTextBox() const { return TextBox; }

	// The value the text names, clamped to the limits; unset when the text is no number of the type.
	TOptional<NumericType> ParseValue(const FString& Text) const
	{
		NumericType Parsed{};
		if constexpr (std::is_floating_point_v<NumericType>)
		{
			double Value = 0.0;
			if (!LexTryParseString(Value, *Text.TrimStartAndEnd()) || !std::isfinite(Value))
			{
				return TOptional<NumericType>();
			}
			Parsed = NumericType(Value);
		}
		else
		{
			int64 Value = 0;
			if (!LexTryParseString(Value, *Text.TrimStartAndEnd()) || Value < int64(TNumericLimits<NumericType>::Lowest()) ||
				Value > int64(TNumericLimits<NumericType>::Max()))
			{
				return TOptional<NumericType>();
			}
			Parsed = NumericType(Value);
		}
		const TOptional<NumericType> Min = MinValue.Get();
		const TOptional<NumericType> Max = MaxValue.Get();
		if (Min.IsSet() && Parsed < Min.GetValue())
		{
			Parsed = Min.GetValue();
		}
		if (Max.IsSet() && Parsed > Max.GetValue())
		{
			Parsed = Max.GetValue();
		}
		return Parsed;
	}

private:
	FText GetValueAsText() const
	{
		const TOptional<NumericType> Value = ValueAttribute.Get();
		return Value.IsSet() ? FText::FromString(LexToSanitizedString(Value.GetValue())) : UndeterminedString;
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
		if (!ValueAttribute.IsBound())
		{
			ValueAttribute.Set(Parsed);
		}
		OnValueChanged.ExecuteIfBound(Parsed.GetValue());
		OnValueCommitted.ExecuteIfBound(Parsed.GetValue(), Kind);
	}

	TAttribute<TOptional<NumericType>> ValueAttribute;
	TAttribute<TOptional<NumericType>> MinValue;
	TAttribute<TOptional<NumericType>> MaxValue;
	FText UndeterminedString;
	FOnValueChanged OnValueChanged;
	FOnValueCommitted OnValueCommitted;
	TSharedPtr<SEditableTextBox> TextBox;
};
