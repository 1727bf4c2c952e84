/*
 * Builds the details rows for decomposition settings and keeps their texts, icons and check marks
 * in step with the edited values. Nothing read from the structs is cached: the getters call
 * ReadSettings whenever a widget asks, and it folds all edited structs into one state with flags
 * for differing presets and backends. Choices in the two menus go back through the property
 * handles, so the next read shows them. The widgets hold weak pointers to the customization and
 * fall back to an empty or hidden result once it is gone.
 */
#include "Customizations/TWDecompositionCustomization.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Customizations/TWBackendPickerMenu.h"
#include "DetailWidgetRow.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "IDetailChildrenBuilder.h"
#include "PropertyHandle.h"
#include "ScopedTransaction.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SComboButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "TWDecompositionCustomization"

namespace
{
FSlateFontInfo GetTWDecompositionFont()
{
	return FAppStyle::Get().GetFontStyle(TEXT("PropertyWindow.NormalFont"));
}

// Serves both to fetch the child handle for the picker and to leave that field out of the generic
// rows, so it must equal the field's name in the struct.
const FName TWBackendPropertyName(TEXT("BackendName"));

FText GetTWDefaultBackendTip()
{
	return LOCTEXT("BackendTip", "Algorithm used to split the mesh into convex hulls.");
}
} // namespace

TSharedRef<IPropertyTypeCustomization> FTWDecompositionCustomization::MakeInstance()
{
	return MakeShared<FTWDecompositionCustomization>();
}

// AsShared yields the interface type, hence the downcast. Lambdas capture the weak pointer so that
// a widget or an open menu does not keep the customization alive.
TWeakPtr<FTWDecompositionCustomization> FTWDecompositionCustomization::AsWeak()
{
	return StaticCastSharedRef<FTWDecompositionCustomization>(AsShared());
}

// The first readable struct supplies the preset and backend, and the later ones are only compared
// with it. When no struct can be read, bHasValue stays false and the callers must check it before
// trusting the other fields.
FTWEditedDecompositionState FTWDecompositionCustomization::ReadSettings() const
{
	FTWEditedDecompositionState State;
	if (!StructHandle || !StructHandle->IsValidHandle())
	{
		return State;
	}
	TArray<const void*> RawData;
	StructHandle->AccessRawData(RawData);
	for (const void* Raw : RawData)
	{
		if (!Raw)
		{
			continue;
		}
		const FTWDecompositionSettings& Settings = *static_cast<const FTWDecompositionSettings*>(Raw);
		const TOptional<ETWQualityPreset> Match = TW::DecompositionPresets::FindMatchingPreset(Settings);
		if (!State.bHasValue)
		{
			State.bHasValue = true;
			State.Preset = Match;
			State.BackendName = Settings.BackendName;
			continue;
		}
		// An unset preset differs from a set one, so one struct matching a preset and one matching
		// none count as mixed. Two structs that both match none are equal here and show as custom,
		// even if their values differ.
		State.bMixedPreset |= Match != State.Preset;
		State.bMixedBackend |= Settings.BackendName != State.BackendName;
	}
	return State;
}

void FTWDecompositionCustomization::CustomizeHeader(TSharedRef<IPropertyHandle> PropertyHandle, FDetailWidgetRow& HeaderRow,
													IPropertyTypeCustomizationUtils&)
{
	// Stored here as well as in CustomizeChildren, because the summary text reads through it
	// without needing the child rows.
	StructHandle = PropertyHandle;
	const TWeakPtr<FTWDecompositionCustomization> Weak = AsWeak();
	HeaderRow.NameContent()[PropertyHandle->CreatePropertyNameWidget()];
	HeaderRow.ValueContent()[SNew(STextBlock)
								 .Font(GetTWDecompositionFont())
								 .Text_Lambda(
									 [Weak]
									 {
										 const TSharedPtr<FTWDecompositionCustomization> Pinned = Weak.Pin();
										 return Pinned ? Pinned->GetSummaryText() : FText();
									 })];
}

void FTWDecompositionCustomization::CustomizeChildren(TSharedRef<IPropertyHandle> PropertyHandle,
													  IDetailChildrenBuilder& ChildBuilder, IPropertyTypeCustomizationUtils&)
{
	StructHandle = PropertyHandle;
	BackendHandle = PropertyHandle->GetChildHandle(TWBackendPropertyName);
	const TWeakPtr<FTWDecompositionCustomization> Weak = AsWeak();
	// Wraps a getter into a lambda that a widget can poll. The fallback must have the getter's
	// return type, since both are branches of one conditional expression.
	const auto Bind = [Weak](auto Getter, auto Fallback)
	{
		return [Weak, Getter, Fallback]
		{
			const TSharedPtr<FTWDecompositionCustomization> Pinned = Weak.Pin();
			return Pinned ? (Pinned.Get()->*Getter)() : Fallback;
		};
	};
	// The builder runs when the menu is opened, not when the row is made, so the entries are built
	// afresh each time.
	const auto MakeMenu = [Weak](TSharedRef<SWidget> (FTWDecompositionCustomization::*Builder)())
	{
		return FOnGetContent::CreateLambda(
			[Weak, Builder]() -> TSharedRef<SWidget>
			{
				const TSharedPtr<FTWDecompositionCustomization> Pinned = Weak.Pin();
				return Pinned ? (Pinned.Get()->*Builder)() : SNullWidget::NullWidget;
			});
	};

	// clang-format off
	ChildBuilder.AddCustomRow(LOCTEXT("PresetSearch", "Preset Quality"))
		.NameContent()
		[
			SNew(STextBlock).Font(GetTWDecompositionFont()).Text(LOCTEXT("PresetLabel", "Preset"))
				.ToolTipText(LOCTEXT("PresetTip", "Quality tier. Choosing one writes its values into the settings below."))
		]
		.ValueContent()
		[
			SNew(SComboButton)
				.OnGetMenuContent(MakeMenu(&FTWDecompositionCustomization::BuildPresetMenu))
				.ButtonContent()
				[
					SNew(STextBlock).Font(GetTWDecompositionFont())
						.Text_Lambda(Bind(&FTWDecompositionCustomization::GetPresetText, FText()))
				]
		];

	// Without a valid child handle the picker row is left out, and the other rows are still built.
	if (BackendHandle && BackendHandle->IsValidHandle())
	{
		ChildBuilder.AddProperty(BackendHandle.ToSharedRef()).CustomWidget(false)
			.NameContent()[BackendHandle->CreatePropertyNameWidget()]
			.ValueContent()
			[
				SNew(SComboButton)
					.ToolTipText(TAttribute<FText>::CreateLambda(Bind(&FTWDecompositionCustomization::GetBackendComboTooltip, FText())))
					.OnGetMenuContent(MakeMenu(&FTWDecompositionCustomization::BuildBackendMenu))
					.ButtonContent()
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
						[
							SNew(SImage).Image(FAppStyle::GetBrush(TEXT("Icons.WarningWithColor")))
								.Visibility_Lambda(Bind(&FTWDecompositionCustomization::GetBackendIconVisibility, EVisibility::Collapsed))
						]
						+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center).Padding(FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding")))
						[
							SNew(STextBlock).Font(GetTWDecompositionFont())
								.Text_Lambda(Bind(&FTWDecompositionCustomization::GetBackendText, FText()))
						]
					]
			];
	}

	// The row is added in every case and only its visibility changes, so a warning can come and go
	// without rebuilding the panel.
	ChildBuilder.AddCustomRow(LOCTEXT("WarningSearch", "Backend Warning"))
		.Visibility(TAttribute<EVisibility>::CreateLambda(Bind(&FTWDecompositionCustomization::GetWarningVisibility, EVisibility::Collapsed)))
		.WholeRowContent()
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SNew(SImage).Image(FAppStyle::GetBrush(TEXT("Icons.WarningWithColor")))
			]
			+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center).Padding(FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding")))
			[
				SNew(STextBlock).Font(GetTWDecompositionFont()).AutoWrapText(true)
					.Text_Lambda(Bind(&FTWDecompositionCustomization::GetWarningText, FText()))
			]
		];
	// clang-format on

	uint32 NumChildren = 0;
	PropertyHandle->GetNumChildren(NumChildren);
	// Holds one group per category, made when the first field of that category is met, so groups
	// appear in field order.
	TMap<FName, IDetailGroup*> Groups;
	static const FName CategoryKey(TEXT("Category"));
	static const FName OwnCategory(TEXT("Decomposition"));
	for (uint32 Index = 0; Index < NumChildren; ++Index)
	{
		const TSharedPtr<IPropertyHandle> Child = PropertyHandle->GetChildHandle(Index);
		// The backend already has its picker row above and would otherwise be listed twice.
		if (!Child || !Child->IsValidHandle() || Child->GetProperty()->GetFName() == TWBackendPropertyName)
		{
			continue;
		}
		const FString& Category = Child->GetMetaData(CategoryKey);
		// Fields without a category or with the struct's own one go directly under the struct. The
		// names are compared as FName, which ignores case.
		if (Category.IsEmpty() || FName(*Category) == OwnCategory)
		{
			ChildBuilder.AddProperty(Child.ToSharedRef());
			continue;
		}
		// A reference to the map's slot, so assigning the new group below also stores it for later
		// fields. It is not used after the next FindOrAdd, which may move the slots.
		IDetailGroup*& Group = Groups.FindOrAdd(FName(*Category));
		if (!Group)
		{
			Group = &ChildBuilder.AddGroup(FName(*Category), FText::AsCultureInvariant(Category));
			Group->ToggleExpansion(true);
		}
		Group->AddPropertyRow(Child.ToSharedRef());
	}
}

FText FTWDecompositionCustomization::GetSummaryText() const
{
	const FTWEditedDecompositionState State = ReadSettings();
	if (!State.bHasValue)
	{
		return FText();
	}
	// One differing part is enough to replace the whole summary, since a pair such as preset and
	// backend would be true of some structs only.
	if (State.bMixedPreset || State.bMixedBackend)
	{
		return LOCTEXT("MultipleValues", "Multiple Values");
	}
	return FText::Format(LOCTEXT("Summary", "{0}, {1}"), GetPresetText(), GetBackendText());
}

FText FTWDecompositionCustomization::GetPresetText() const
{
	const FTWEditedDecompositionState State = ReadSettings();
	// Tested before the preset, which describes only the first struct when they differ. With no
	// value at all the text falls through to Custom.
	if (State.bHasValue && State.bMixedPreset)
	{
		return LOCTEXT("MultipleValues", "Multiple Values");
	}
	if (State.bHasValue && State.Preset.IsSet())
	{
		return TW::DecompositionPresets::GetPresetDisplayName(State.Preset.GetValue());
	}
	return LOCTEXT("Custom", "Custom");
}

TSharedRef<SWidget> FTWDecompositionCustomization::BuildPresetMenu()
{
	const TWeakPtr<FTWDecompositionCustomization> Weak = AsWeak();
	FMenuBuilder Menu(true, nullptr);
	for (const ETWQualityPreset Preset : TW::DecompositionPresets::GetPresets())
	{
		Menu.AddMenuEntry(TW::DecompositionPresets::GetPresetDisplayName(Preset),
						  TW::DecompositionPresets::GetPresetTooltip(Preset), FSlateIcon(),
						  FUIAction(FExecuteAction::CreateLambda(
										[Weak, Preset]
										{
											if (const TSharedPtr<FTWDecompositionCustomization> Pinned = Weak.Pin())
											{
												Pinned->OnPresetSelected(Preset);
											}
										}),
									FCanExecuteAction(),
									FIsActionChecked::CreateLambda(
										[Weak, Preset]
										{
											const TSharedPtr<FTWDecompositionCustomization> Pinned = Weak.Pin();
											return Pinned && Pinned->IsPresetChecked(Preset);
										})),
						  NAME_None, EUserInterfaceActionType::RadioButton);
	}
	Menu.AddSeparator();
	// Custom can be checked but not chosen: it has no action and its CanExecute is false, as there
	// are no values it could write.
	Menu.AddMenuEntry(LOCTEXT("Custom", "Custom"),
					  LOCTEXT("CustomTip", "Shown when the values match no preset. Edit the settings below to get here."),
					  FSlateIcon(),
					  FUIAction(FExecuteAction(), FCanExecuteAction::CreateLambda([] { return false; }),
								FIsActionChecked::CreateLambda(
									[Weak]
									{
										const TSharedPtr<FTWDecompositionCustomization> Pinned = Weak.Pin();
										return Pinned && Pinned->IsCustomChecked();
									})),
					  NAME_None, EUserInterfaceActionType::RadioButton);
	return Menu.MakeWidget();
}

// Works in two passes: first it computes the new text for every struct without changing anything,
// then it writes them all inside one transaction. Each struct starts from its own values, so
// whatever ApplyPreset leaves alone can differ between objects.
void FTWDecompositionCustomization::OnPresetSelected(ETWQualityPreset Preset)
{
	if (!StructHandle || !StructHandle->IsValidHandle())
	{
		return;
	}
	TArray<const void*> RawData;
	StructHandle->AccessRawData(RawData);
	TArray<FString> Texts;
	bool bAnyChange = false;
	for (const void* Raw : RawData)
	{
		if (!Raw)
		{
			// Gives up entirely rather than skipping the entry, because the texts are matched to
			// the objects by position.
			return;
		}
		const FTWDecompositionSettings& Before = *static_cast<const FTWDecompositionSettings*>(Raw);
		const FTWDecompositionSettings After = TW::DecompositionPresets::ApplyPreset(Before, Preset);
		// The backend is compared separately from the preset match, so a difference in the name
		// alone also counts as a change.
		bAnyChange |= !TW::DecompositionPresets::MatchesPreset(Before, After) || Before.BackendName != After.BackendName;
		Texts.Add(TW::DecompositionPresets::FormatPresetValues(After));
	}
	// Returning before the transaction opens means that choosing the preset already in place adds
	// no undo step.
	if (Texts.IsEmpty() || !bAnyChange)
	{
		return;
	}
	const FScopedTransaction Transaction(LOCTEXT("ApplyPresetTransaction", "Apply Decomposition Preset"));
	// Per-object values need exactly one text for each object. If the counts differ, the first
	// text is written as a single value instead.
	if (Texts.Num() == StructHandle->GetNumPerObjectValues())
	{
		StructHandle->SetPerObjectValues(Texts);
	}
	else
	{
		StructHandle->SetValueFromFormattedString(Texts[0]);
	}
}

bool FTWDecompositionCustomization::IsPresetChecked(ETWQualityPreset Preset) const
{
	const FTWEditedDecompositionState State = ReadSettings();
	// Mixed presets leave every preset entry unchecked, even the one the first struct matches.
	return State.bHasValue && !State.bMixedPreset && State.Preset.IsSet() && State.Preset.GetValue() == Preset;
}

bool FTWDecompositionCustomization::IsCustomChecked() const
{
	const FTWEditedDecompositionState State = ReadSettings();
	// Checked only if a value was read and all structs match no preset. GetPresetText is looser
	// and also says Custom when nothing could be read.
	return State.bHasValue && !State.bMixedPreset && !State.Preset.IsSet();
}

TSharedRef<SWidget> FTWDecompositionCustomization::BuildBackendMenu()
{
	const TWeakPtr<FTWDecompositionCustomization> Weak = StaticCastSharedRef<FTWDecompositionCustomization>(AsShared());
	return TW::BuildBackendPickerMenu(
		[Weak](FName Backend)
		{
			if (const TSharedPtr<FTWDecompositionCustomization> Pinned = Weak.Pin())
			{
				Pinned->OnBackendSelected(Backend);
			}
		},
		[Weak](FName Backend)
		{
			const TSharedPtr<FTWDecompositionCustomization> Pinned = Weak.Pin();
			return Pinned && Pinned->IsBackendChecked(Backend);
		});
}

void FTWDecompositionCustomization::OnBackendSelected(FName Backend)
{
	// The handle is set by CustomizeChildren, so before that, or after it has become invalid, a
	// choice is ignored.
	if (BackendHandle && BackendHandle->IsValidHandle())
	{
		BackendHandle->SetValue(Backend);
	}
}

bool FTWDecompositionCustomization::IsBackendChecked(FName Backend) const
{
	const FTWEditedDecompositionState State = ReadSettings();
	return State.bHasValue && !State.bMixedBackend && State.BackendName == Backend;
}

FText FTWDecompositionCustomization::GetBackendText() const
{
	const FTWEditedDecompositionState State = ReadSettings();
	if (!State.bHasValue)
	{
		return FText();
	}
	if (State.bMixedBackend)
	{
		return LOCTEXT("MultipleValues", "Multiple Values");
	}
	const TOptional<FTWBackendOption> Option = TW::DecompositionPresets::FindBackendOption(State.BackendName);
	// A name missing from the catalogue is shown as stored, so the user can see which value is
	// set.
	return Option.IsSet() ? Option->DisplayName : FText::FromName(State.BackendName);
}

FText FTWDecompositionCustomization::GetBackendComboTooltip() const
{
	const FTWEditedDecompositionState State = ReadSettings();
	// Three levels: an unknown name gets its own message, a known backend its catalogue tooltip,
	// and an empty tooltip, a mixed selection or no value ends at the general text.
	if (State.bHasValue && !State.bMixedBackend)
	{
		const TOptional<FTWBackendOption> Option = TW::DecompositionPresets::FindBackendOption(State.BackendName);
		if (!Option.IsSet())
		{
			return FText::Format(LOCTEXT("UnknownBackendTip", "\"{0}\" is not a known backend. The value is kept as it is."),
								 FText::FromName(State.BackendName));
		}
		if (!Option->Tooltip.IsEmpty())
		{
			return Option->Tooltip;
		}
	}
	return GetTWDefaultBackendTip();
}

EVisibility FTWDecompositionCustomization::GetBackendIconVisibility() const
{
	const FTWEditedDecompositionState State = ReadSettings();
	// Marks only names missing from the catalogue. A listed backend that is unavailable gets the
	// warning row but no icon in the picker.
	return State.bHasValue && !State.bMixedBackend && !TW::DecompositionPresets::FindBackendOption(State.BackendName).IsSet()
			   ? EVisibility::Visible
			   : EVisibility::Collapsed;
}

// Returns unset when there is nothing to warn about, which hides the row. No value and mixed
// backends give no warning, as no single backend could be named.
TOptional<FText> FTWDecompositionCustomization::GetBackendWarning() const
{
	const FTWEditedDecompositionState State = ReadSettings();
	if (!State.bHasValue || State.bMixedBackend)
	{
		return {};
	}
	const TOptional<FTWBackendOption> Option = TW::DecompositionPresets::FindBackendOption(State.BackendName);
	if (!Option.IsSet())
	{
		return FText::Format(
			LOCTEXT("UnknownBackendWarning", "Unknown backend \"{0}\". Generation fails until a listed backend is chosen."),
			FText::FromName(State.BackendName));
	}
	if (Option->bAvailable)
	{
		// The one available backend with a message: it can run, but the user should know about its
		// fallback.
		if (State.BackendName == TW::DecompositionPresets::GetTurboBackendName())
		{
			return LOCTEXT("TurboWarning", "Turbo runs on an NVIDIA GPU and falls back to CoACD if the GPU job fails.");
		}
		return {};
	}
	// An unavailable GPU backend still leads to a result through the fallback, while any other
	// unavailable backend makes generation fail, so the two need different texts.
	if (Option->bIsGpu)
	{
		return FText::Format(LOCTEXT("FallbackWarning", "{0} is unavailable. Generation falls back to CoACD."),
							 Option->DisplayName);
	}
	return FText::Format(LOCTEXT("UnavailableWarning", "{0} is unavailable. Generation fails until it is available."),
						 Option->DisplayName);
}

FText FTWDecompositionCustomization::GetWarningText() const
{
	const TOptional<FText> Warning = GetBackendWarning();
	return Warning.IsSet() ? Warning.GetValue() : FText();
}

EVisibility FTWDecompositionCustomization::GetWarningVisibility() const
{
	// Visibility and text both come from GetBackendWarning, so the row is shown exactly when there
	// is a warning to print.
	return GetBackendWarning().IsSet() ? EVisibility::Visible : EVisibility::Collapsed;
}

#undef LOCTEXT_NAMESPACE
