/*
 * Turns the backend catalogue into a menu of radio entries that report the chosen name through one
 * callback and ask another whether they are checked.
 */
#include "Customizations/TWBackendPickerMenu.h"

#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"

TSharedRef<SWidget> TW::BuildBackendPickerMenu(TFunction<void(FName)> OnSelected, TFunction<bool(FName)> IsChecked)
{
	FMenuBuilder Menu(true, nullptr);
	for (const FTWBackendOption& Option : TW::DecompositionPresets::GetBackendOptions())
	{
		// Copied out of the option because the lambdas run later, when the loop's reference may no
		// longer be valid.
		const FName Name = Option.Name;
		const bool bAvailable = Option.bAvailable;
		Menu.AddMenuEntry(Option.DisplayName, TW::DecompositionPresets::GetBackendTooltip(Option), FSlateIcon(),
						  FUIAction(FExecuteAction::CreateLambda([OnSelected, Name] { OnSelected(Name); }),
									FCanExecuteAction::CreateLambda([bAvailable] { return bAvailable; }),
									FIsActionChecked::CreateLambda([IsChecked, Name] { return IsChecked(Name); })),
						  NAME_None, EUserInterfaceActionType::RadioButton);
	}
	return Menu.MakeWidget();
}
