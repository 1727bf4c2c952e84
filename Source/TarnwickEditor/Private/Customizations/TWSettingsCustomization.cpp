/*
 * Replaces one row of a settings panel with a combo button whose text, tooltip and menu are
 * computed on demand from the property handle. CustomizeDetails must run first, since it stores
 * the handle that the other instance methods read or write. The widgets hold no copy of the value:
 * they call back through weak pointers, and a menu choice is written to the handle, where the next
 * text or tooltip query finds it.
 */
#include "Customizations/TWSettingsCustomization.h"

#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Customizations/TWBackendPickerMenu.h"
#include "DetailLayoutBuilder.h"
#include "DetailWidgetRow.h"
#include "IDetailPropertyRow.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"
#include "PropertyHandle.h"
#include "Settings/TWSettings.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SComboButton.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "TWSettingsCustomization"

namespace
{
// The property editor names classes without their U prefix.
const FName TWSettingsLayoutName(TEXT("TWSettings"));
const FName TWSettingsPropertyEditorName(TEXT("PropertyEditor"));
} // namespace

TSharedRef<IDetailCustomization> FTWSettingsCustomization::MakeInstance()
{
	// Shared ownership is required, because CustomizeDetails and BuildBackendMenu call AsShared.
	return MakeShared<FTWSettingsCustomization>();
}

void FTWSettingsCustomization::Register()
{
	FPropertyEditorModule& PropertyEditor =
		FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TWSettingsPropertyEditorName);
	// The layout name must match the class name without its prefix, and Unregister removes the
	// entry by that same name.
	PropertyEditor.RegisterCustomClassLayout(
		TWSettingsLayoutName, FOnGetDetailCustomizationInstance::CreateStatic(&FTWSettingsCustomization::MakeInstance));
	PropertyEditor.NotifyCustomizationModuleChanged();
}

void FTWSettingsCustomization::Unregister()
{
	if (!FModuleManager::Get().IsModuleLoaded(TWSettingsPropertyEditorName))
	{
		return;
	}
	FPropertyEditorModule& PropertyEditor = FModuleManager::GetModuleChecked<FPropertyEditorModule>(TWSettingsPropertyEditorName);
	PropertyEditor.UnregisterCustomClassLayout(TWSettingsLayoutName);
	PropertyEditor.NotifyCustomizationModuleChanged();
}

void FTWSettingsCustomization::CustomizeDetails(IDetailLayoutBuilder& DetailBuilder)
{
	// The property is looked up by a literal name, so renaming it in the settings class must be
	// matched here; otherwise the handle is invalid and the row stays standard.
	DefaultBackendHandle = DetailBuilder.GetProperty(FName(TEXT("DefaultBackend")));
	if (!DefaultBackendHandle->IsValidHandle())
	{
		return;
	}
	IDetailPropertyRow* Row = DetailBuilder.EditDefaultProperty(DefaultBackendHandle);
	if (!Row)
	{
		return;
	}
	// The delegates below capture a weak pointer because the widgets can outlive this object: a
	// raw pointer could dangle, and a shared one would prolong its life. Once it is gone they
	// yield empty text or a null widget.
	const TWeakPtr<FTWSettingsCustomization> Weak = StaticCastSharedRef<FTWSettingsCustomization>(AsShared());
	// clang-format off
	Row->CustomWidget(false)
		.NameContent()[DefaultBackendHandle->CreatePropertyNameWidget()]
		.ValueContent()
		[
			SNew(SComboButton)
				.ToolTipText(TAttribute<FText>::CreateLambda([Weak]
				{
					const TSharedPtr<FTWSettingsCustomization> Pinned = Weak.Pin();
					return Pinned ? Pinned->GetBackendComboTooltip() : FText();
				}))
				.OnGetMenuContent(FOnGetContent::CreateLambda([Weak]() -> TSharedRef<SWidget>
				{
					const TSharedPtr<FTWSettingsCustomization> Pinned = Weak.Pin();
					return Pinned ? Pinned->BuildBackendMenu() : SNullWidget::NullWidget;
				}))
				.ButtonContent()
				[
					SNew(STextBlock)
						.Font(FAppStyle::Get().GetFontStyle(TEXT("PropertyWindow.NormalFont")))
						.Text_Lambda([Weak]
						{
							const TSharedPtr<FTWSettingsCustomization> Pinned = Weak.Pin();
							return Pinned ? Pinned->GetBackendText() : FText();
						})
				]
		];
	// clang-format on
}

// Fails before CustomizeDetails has set the handle, and also when several edited objects hold
// different values, since GetValue then does not return Success. Use OutName only after true.
bool FTWSettingsCustomization::ReadBackend(FName& OutName) const
{
	return DefaultBackendHandle && DefaultBackendHandle->IsValidHandle() &&
		   DefaultBackendHandle->GetValue(OutName) == FPropertyAccess::Success;
}

FText FTWSettingsCustomization::GetBackendText() const
{
	FName Name;
	return ReadBackend(Name) ? TW::DecompositionPresets::GetBackendDisplayName(Name)
							 : LOCTEXT("MultipleValues", "Multiple Values");
}

FText FTWSettingsCustomization::GetBackendComboTooltip() const
{
	FName Name;
	if (!ReadBackend(Name))
	{
		return LOCTEXT("BackendTip", "Backend used by new hulls and recipes that do not name one.");
	}
	// Three outcomes: an unreadable value got the general tip above, a listed name gets its
	// option's tip, and an unlisted name, say "Foo", gets the warning below with "Foo" in place of
	// {0}.
	if (const TOptional<FTWBackendOption> Option = TW::DecompositionPresets::FindBackendOption(Name))
	{
		return TW::DecompositionPresets::GetBackendTooltip(Option.GetValue());
	}
	return FText::Format(LOCTEXT("UnknownBackendTip", "\"{0}\" is not a known backend. The value is kept as it is."),
						 FText::FromName(Name));
}

TSharedRef<SWidget> FTWSettingsCustomization::BuildBackendMenu()
{
	const TWeakPtr<FTWSettingsCustomization> Weak = StaticCastSharedRef<FTWSettingsCustomization>(AsShared());
	return TW::BuildBackendPickerMenu(
		[Weak](FName Backend)
		{
			if (const TSharedPtr<FTWSettingsCustomization> Pinned = Weak.Pin())
			{
				Pinned->OnBackendSelected(Backend);
			}
		},
		[Weak](FName Backend)
		{
			const TSharedPtr<FTWSettingsCustomization> Pinned = Weak.Pin();
			return Pinned && Pinned->IsBackendChecked(Backend);
		});
}

void FTWSettingsCustomization::OnBackendSelected(FName Backend)
{
	if (DefaultBackendHandle && DefaultBackendHandle->IsValidHandle())
	{
		// Writing through the handle rather than the settings object brings the editor's undo and
		// change notification with it.
		DefaultBackendHandle->SetValue(Backend);
	}
}

bool FTWSettingsCustomization::IsBackendChecked(FName Backend) const
{
	FName Name;
	// With differing values the read fails, so no entry shows as checked. FName equality ignores
	// case.
	return ReadBackend(Name) && Name == Backend;
}

#undef LOCTEXT_NAMESPACE
