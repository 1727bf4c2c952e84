/*
 * Keeps the registry that maps names to menus and runs the start-up callbacks. The module's start
 * adds a one-shot ticker that drains the pending callbacks; its shutdown drops the ticker, the
 * menus and the registry. The state for this lives outside the registry object, so callbacks can
 * be registered before the object exists. ExtendMenu and RegisterMenu both go through
 * FindOrCreateMenu, so either may come first for a name. The owner stack supplies the owner of
 * entries added without one, which UnregisterOwner later matches.
 */
#include "ToolMenus.h"

#include "Containers/Ticker.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
struct FToolMenusState
{
	UToolMenus* Singleton = nullptr;
	// False before the module starts as well, so Get can create the registry that early.
	bool bHasShutDown = false;
	bool bHasRunStartupCallbacks = false;
	// Callbacks waiting for the first tick after module start-up, in registration order.
	TArray<TPair<FDelegateHandle, FSimpleMulticastDelegate::FDelegate>> PendingCallbacks;
	FTSTicker::FDelegateHandle StartupTicker;
};

FToolMenusState& GetState()
{
	// Built on the first call, so it does not depend on the order in which static objects are
	// initialised.
	static FToolMenusState State;
	return State;
}
} // namespace

class FToolMenusModule : public IModuleInterface
{
public:
	virtual void StartupModule() override { UToolMenus::HandleModuleStartup(); }
	virtual void ShutdownModule() override { UToolMenus::HandleModuleShutdown(); }
};

IMPLEMENT_MODULE(FToolMenusModule, ToolMenus)

UToolMenus* UToolMenus::Get()
{
	FToolMenusState& State = GetState();
	if (State.Singleton == nullptr && !State.bHasShutDown)
	{
		State.Singleton = NewObject<UToolMenus>(GetTransientPackage());
		// The garbage collector does not see the pointer in FToolMenusState; rooting the object
		// keeps it alive until shutdown.
		State.Singleton->AddToRoot();
	}
	return State.Singleton;
}

UToolMenus* UToolMenus::TryGet()
{
	return GetState().Singleton;
}

bool UToolMenus::IsToolMenuUIEnabled()
{
	return !GetState().bHasShutDown;
}

FDelegateHandle UToolMenus::RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate)
{
	FToolMenusState& State = GetState();
	const FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
	// The start-up run is over or under way, so nothing is queued and the returned handle has no
	// pending callback to remove.
	if (State.bHasRunStartupCallbacks)
	{
		InDelegate.ExecuteIfBound();
		return Handle;
	}
	State.PendingCallbacks.Add(TPair<FDelegateHandle, FSimpleMulticastDelegate::FDelegate>(Handle, InDelegate));
	return Handle;
}

void UToolMenus::UnRegisterStartupCallback(FDelegateHandle InHandle)
{
	GetState().PendingCallbacks.RemoveAll([InHandle](const TPair<FDelegateHandle, FSimpleMulticastDelegate::FDelegate>& Pair)
										  { return Pair.Key == InHandle; });
}

void UToolMenus::HandleModuleStartup()
{
	FToolMenusState& State = GetState();
	State.bHasShutDown = false;
	// Like the engine, wait for the first frame so every module that starts in the same phase can register first.
	State.StartupTicker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
		[](float)
		{
			RunStartupCallbacks();
			// Returning false removes the ticker after this one tick.
			return false;
		}));
}

void UToolMenus::RunStartupCallbacks()
{
	FToolMenusState& State = GetState();
	// Set before the loop, so a callback registered by a running callback executes at once, ahead
	// of those still pending.
	State.bHasRunStartupCallbacks = true;
	// A callback may register or remove others; take them one at a time from the front.
	while (State.PendingCallbacks.Num() > 0)
	{
		// A copy, because RemoveAt destroys the stored delegate, and the callback may change the
		// array while it runs.
		const FSimpleMulticastDelegate::FDelegate Callback = State.PendingCallbacks[0].Value;
		State.PendingCallbacks.RemoveAt(0);
		Callback.ExecuteIfBound();
	}
}

void UToolMenus::HandleModuleShutdown()
{
	FToolMenusState& State = GetState();
	// If shutdown comes before the first tick, this keeps the callbacks from running afterwards.
	FTSTicker::RemoveTicker(State.StartupTicker);
	State.bHasShutDown = true;
	// After a restart, callbacks wait for the first tick again.
	State.bHasRunStartupCallbacks = false;
	if (State.Singleton)
	{
		// Each menu was rooted on its own, so unrooting the registry alone would leave the menus
		// alive for good.
		for (auto& Pair : State.Singleton->Menus)
		{
			Pair.Value->RemoveFromRoot();
		}
		State.Singleton->Menus.Empty();
		State.Singleton->RemoveFromRoot();
		State.Singleton = nullptr;
	}
}

UToolMenu* UToolMenus::FindOrCreateMenu(const FName Name)
{
	if (UToolMenu* const* Existing = Menus.Find(Name))
	{
		return *Existing;
	}
	UToolMenu* Menu = NewObject<UToolMenu>(this);
	// The map is not a reflected property, so the menus are kept alive as roots while registered.
	Menu->AddToRoot();
	Menu->MenuName = Name;
	Menus.Add(Name, Menu);
	return Menu;
}

UToolMenu* UToolMenus::ExtendMenu(const FName Name)
{
	return FindOrCreateMenu(Name);
}

UToolMenu* UToolMenus::RegisterMenu(const FName Name, const FName Parent, EMultiBoxType Type, bool bWarnIfAlreadyRegistered)
{
	UToolMenu* Menu = FindOrCreateMenu(Name);
	// A second registration leaves the first one's parent and type in place. A menu that was only
	// extended so far is not yet registered, so it takes them now and keeps its sections.
	if (Menu->bRegistered)
	{
		if (bWarnIfAlreadyRegistered)
		{
			UE_LOG(LogTemp, Warning, TEXT("Menu already registered: %s"), *Name.ToString());
		}
		return Menu;
	}
	Menu->bRegistered = true;
	Menu->MenuParent = Parent;
	Menu->MenuType = Type;
	return Menu;
}

UToolMenu* UToolMenus::FindMenu(const FName Name)
{
	return Menus.FindRef(Name, nullptr);
}

bool UToolMenus::IsMenuRegistered(const FName Name) const
{
	UToolMenu* const* Found = Menus.Find(Name);
	// A menu that was only extended exists in the map but does not count as registered.
	return Found && (*Found)->bRegistered;
}

void UToolMenus::RemoveMenu(const FName MenuName)
{
	if (UToolMenu* const* Found = Menus.Find(MenuName))
	{
		(*Found)->RemoveFromRoot();
		Menus.Remove(MenuName);
	}
}

void UToolMenus::UnregisterOwner(const FToolMenuOwner& InOwner)
{
	// An unset owner compares equal to that of any unowned entry, so going on would remove
	// additions that nobody claimed.
	if (!InOwner.IsSet())
	{
		return;
	}
	for (auto& Pair : Menus)
	{
		Pair.Value->RemoveOwner(InOwner);
	}
}

void UToolMenus::PopOwner(const FToolMenuOwner& InOwner)
{
	// On a mismatch the stack stays as it is, so another scope's owner is not popped by mistake.
	if (ensureMsgf(OwnerStack.Num() > 0 && OwnerStack.Last() == InOwner, "PopOwner does not match the last PushOwner"))
	{
		OwnerStack.RemoveAt(OwnerStack.Num() - 1);
	}
}
