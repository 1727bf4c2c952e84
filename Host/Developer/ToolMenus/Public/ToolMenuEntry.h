// One block of a menu section: a menu entry, a toolbar button, a separator, a submenu or a dynamic entry (whose
// builder adds the real entries each time the menu is generated).
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "Textures/SlateIcon.h"
#include "ToolMenuDelegates.h"
#include "ToolMenuOwner.h"

struct TOOLMENUS_API FToolMenuEntry
{
	FToolMenuEntry() = default;

	static FToolMenuEntry
	InitMenuEntry(const FName InName, const FText& InLabel, const FText& InToolTip, const FSlateIcon& InIcon,
				  const FUIAction& InAction,
				  const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button);
	// Label, tooltip and icon default to the command's when not given.
	static FToolMenuEntry InitMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const FText& InLabelOverride = FText(),
										const FText& InToolTipOverride = FText(),
										const FSlateIcon& InIconOverride = FSlateIcon());
	static FToolMenuEntry
	InitToolBarButton(const FName InName, const FUIAction& InAction, const FText& InLabel, const FText& InToolTip,
					  const FSlateIcon& InIcon,
					  const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button);
	static FToolMenuEntry InitSubMenu(const FName InName, const FText& InLabel, const FText& InToolTip,
									  const FNewToolMenuDelegate& InMakeMenu, bool bInOpenSubMenuOnClick = false,
									  const FSlateIcon& InIcon = FSlateIcon(),
									  const bool bShouldCloseWindowAfterMenuSelection = true);
	static FToolMenuEntry InitSeparator(const FName InName);
	static FToolMenuEntry InitDynamicEntry(const FName InName, const FNewToolMenuSectionDelegate& InConstruct);

	bool IsSubMenu() const { return SubMenuData.IsBound(); }
	bool IsDynamic() const { return DynamicConstruct.IsBound(); }

	FName Name;
	FToolMenuOwner Owner;
	EMultiBlockType Type = EMultiBlockType::None;
	EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;
	FText Label;
	FText ToolTip;
	FSlateIcon Icon;
	FUIAction Action;
	TSharedPtr<const FUICommandInfo> Command;
	FNewToolMenuDelegate SubMenuData;
	bool bOpenSubMenuOnClick = false;
	// For submenus: whether an entry of the submenu closes every menu after it runs.
	bool bShouldCloseWindowAfterMenuSelection = true;
	FNewToolMenuSectionDelegate DynamicConstruct;
};
