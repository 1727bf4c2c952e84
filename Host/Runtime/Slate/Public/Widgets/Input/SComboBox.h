// A combo button whose menu lists the options of OptionsSource, each drawn by OnGenerateWidget. Choosing an option
// (a click on it, or SetSelectedItem from code) makes it the selected item, calls OnSelectionChanged and closes the
// menu; the button shows the Content slot, which callers usually bind to the selected item. OptionsSource is owned by
// the caller and must outlive the widget; the menu reads it each time it opens. OptionType is a shared pointer or a
// value type that compares with ==.
#pragma once

#include "Brushes/SlateColorBrush.h"
#include "Types/SlateEnums.h"
#include "Widgets/Input/SComboButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScrollBox.h"

template <typename OptionType> class SComboBox : public SComboButton
{
public:
	DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<SWidget>, FOnGenerateWidget, OptionType);
	DECLARE_DELEGATE_TwoParams(FOnSelectionChanged, OptionType, ESelectInfo::Type);

	SLATE_BEGIN_ARGS(SComboBox)
		: _OptionsSource(nullptr), _InitiallySelectedItem(), _ContentPadding(FMargin(4.0f, 2.0f)), _HasDownArrow(true)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(const TArray<OptionType>*, OptionsSource)
	SLATE_EVENT(FOnGenerateWidget, OnGenerateWidget)
	SLATE_EVENT(FOnSelectionChanged, OnSelectionChanged)
	SLATE_EVENT(FSimpleDelegate, OnComboBoxOpening)
	SLATE_ARGUMENT(OptionType, InitiallySelectedItem)
	SLATE_ATTRIBUTE(FMargin, ContentPadding)
	SLATE_ARGUMENT(bool, HasDownArrow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		check(InArgs._OptionsSource);
		OptionsSource = InArgs._OptionsSource;
		OnGenerateWidget = InArgs._OnGenerateWidget;
		OnSelectionChanged = InArgs._OnSelectionChanged;
		OnComboBoxOpening = InArgs._OnComboBoxOpening;
		SelectedItem = InArgs._InitiallySelectedItem;
		SComboButton::Construct(SComboButton::FArguments()
									.ContentPadding(InArgs._ContentPadding)
									.HasDownArrow(InArgs._HasDownArrow)
									.OnGetMenuContent(FOnGetContent::CreateLambda([this] { return MakeMenu(); }))
									.ButtonContent()[InArgs._Content.Widget]);
	}

	OptionType GetSelectedItem() const { return SelectedItem; }
	// Selects the option as if the user had chosen it (OnSelectionChanged runs with Direct unless told otherwise).
	void SetSelectedItem(OptionType InSelectedItem, ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
	{
		SelectedItem = InSelectedItem;
		OnSelectionChanged.ExecuteIfBound(SelectedItem, SelectInfo);
	}
	void ClearSelection() { SetSelectedItem(OptionType()); }
	// The next opening of the menu lists OptionsSource as it is then; an open menu is rebuilt now.
	void RefreshOptions()
	{
		if (IsOpen())
		{
			SetIsOpen(false);
			SetIsOpen(true);
		}
	}

private:
	TSharedRef<SWidget> MakeMenu()
	{
		OnComboBoxOpening.ExecuteIfBound();
		TSharedRef<SScrollBox> List = SNew(SScrollBox);
		for (const OptionType& Option : *OptionsSource)
		{
			const TSharedRef<SWidget> Item =
				OnGenerateWidget.IsBound() ? OnGenerateWidget.Execute(Option) : SNullWidget::NullWidget;
			List->AddSlot()[SNew(SButton)
								.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>(
									Option == SelectedItem ? "Button" : "SimpleButton"))
								.OnClicked_Lambda(
									[this, Option]
									{
										SetIsOpen(false);
										SetSelectedItem(Option, ESelectInfo::OnMouseClick);
										return FReply::Handled();
									})[Item]];
		}
		// The menu's rows lie on the background of the editor's menus.
		static const FSlateColorBrush MenuBackground(FLinearColor(0.0595f, 0.0595f, 0.0595f, 1.0f));
		return SNew(SBorder).BorderImage(&MenuBackground).Padding(FMargin(0.0f, 2.0f))[List];
	}

	const TArray<OptionType>* OptionsSource = nullptr;
	FOnGenerateWidget OnGenerateWidget;
	FOnSelectionChanged OnSelectionChanged;
	FSimpleDelegate OnComboBoxOpening;
	OptionType SelectedItem;
};
