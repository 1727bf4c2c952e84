// UToolMenus: the registry of the editor's extensible menus. Code extends a menu by name at any time, even before
// the menu's owner registers it; entries and sections carry the owner pushed while they were added, so
// UnregisterOwnerByName removes all of one plug-in's additions. Start-up callbacks run once the ToolMenus module has
// started and the core ticker has ticked once (at once for a callback registered after that). Game thread only.
#pragma once

#include "ToolMenu.h"
#include "UObject/Object.h"
#include "ToolMenus.generated.h"

class SWidget;

UCLASS()
class TOOLMENUS_API UToolMenus : public UObject
{
	GENERATED_BODY()

public:
	// The registry, created on first use; null once the ToolMenus module has shut down.
	static UToolMenus* Get();
	// Like Get, but never creates the registry.
	static UToolMenus* TryGet();
	static bool IsToolMenuUIEnabled();

	static FDelegateHandle RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate);
	// Removes a callback that has not run yet; a callback that ran already is simply forgotten.
	static void UnRegisterStartupCallback(FDelegateHandle InHandle);

	// The menu of that name, created (unregistered) when nobody has made it yet.
	UToolMenu* ExtendMenu(const FName Name);
	// Registers the menu (kept when it was extended before); a parent's sections come first when it is generated.
	UToolMenu* RegisterMenu(const FName Name, const FName Parent = NAME_None, EMultiBoxType Type = EMultiBoxType::Menu,
							bool bWarnIfAlreadyRegistered = true);
	// Null when no menu of that name exists.
	UToolMenu* FindMenu(const FName Name);
	bool IsMenuRegistered(const FName Name) const;
	void RemoveMenu(const FName MenuName);

	// A transient copy of the menu (its parents' sections first, then its own, merged by section name) for the
	// context, with every dynamic entry replaced by the entries its builder adds. An unknown name gives an empty menu.
	UToolMenu* GenerateMenu(const FName Name, const FToolMenuContext& InMenuContext);
	// The widget of the generated menu: a menu, or a toolbar for toolbar types. Submenus are generated when they open.
	TSharedRef<SWidget> GenerateWidget(const FName Name, const FToolMenuContext& InMenuContext);
	TSharedRef<SWidget> GenerateWidget(UToolMenu* GeneratedMenu);

	// Removes every entry (and every section left empty) that the owner added, in every menu.
	void UnregisterOwner(const FToolMenuOwner& InOwner);
	void UnregisterOwnerByName(const FName InOwnerName) { UnregisterOwner(FToolMenuOwner(InOwnerName)); }

	void PushOwner(const FToolMenuOwner& InOwner) { OwnerStack.Add(InOwner); }
	// The owner must be the one pushed last.
	void PopOwner(const FToolMenuOwner& InOwner);
	// The owner pushed last; unset when none is pushed.
	FToolMenuOwner CurrentOwner() const { return OwnerStack.Num() > 0 ? OwnerStack.Last() : FToolMenuOwner(); }

	// Called by the ToolMenus module.
	static void HandleModuleStartup();
	static void HandleModuleShutdown();

private:
	UToolMenu* FindOrCreateMenu(const FName Name);
	static void RunStartupCallbacks();

	TMap<FName, UToolMenu*> Menus;
	TArray<FToolMenuOwner> OwnerStack;
};

// Pushes the owner for the scope, so everything added inside it is removed with that owner.
class FToolMenuOwnerScoped
{
public:
	// Does nothing once the ToolMenus module has shut down.
	FToolMenuOwnerScoped(const FToolMenuOwner& InOwner) : Owner(InOwner)
	{
		if (UToolMenus* ToolMenus = UToolMenus::Get())
		{
			ToolMenus->PushOwner(InOwner);
			bPushed = true;
		}
	}
	~FToolMenuOwnerScoped()
	{
		UToolMenus* ToolMenus = UToolMenus::TryGet();
		if (bPushed && ToolMenus)
		{
			ToolMenus->PopOwner(Owner);
		}
	}
	FToolMenuOwner GetOwner() const { return Owner; }

private:
	FToolMenuOwner Owner;
	bool bPushed = false;
};
