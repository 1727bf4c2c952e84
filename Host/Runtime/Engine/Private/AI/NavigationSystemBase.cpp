/*
 * Creates a world's navigation system from a config and attaches it to that world.
 * AddNavigationSystemToWorld picks the config, has it build the object, and returns without
 * touching the world if either step yields nothing.
 */
#include "AI/NavigationSystemBase.h"

#include "AI/NavigationSystemConfig.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/UObjectGlobals.h"

void UNavigationSystemBase::InitializeForWorld(UWorld&, FNavigationSystemRunMode) {}

UNavigationSystemBase* UNavigationSystemConfig::CreateAndConfigureNavigationSystem(UWorld& World) const
{
	UClass* Class = FindObject<UClass>(nullptr, *NavigationSystemClass);
	// This check is what makes the static_cast below valid; an unknown name or unrelated class
	// gives null.
	if (!Class || !Class->IsChildOf(UNavigationSystemBase::StaticClass()))
		return nullptr;
	return static_cast<UNavigationSystemBase*>(NewObject<UObject>(&World, Class, NAME_None, RF_Transactional));
}

AWorldSettings::AWorldSettings()
{
	NavigationSystemConfig =
		FObjectInitializer::Get().CreateDefaultSubobject<UNavigationSystemConfig>(TEXT("NavigationSystemConfig"));
}

void FNavigationSystem::AddNavigationSystemToWorld(UWorld& WorldOwner, const FNavigationSystemRunMode RunMode,
												   UNavigationSystemConfig* NavigationSystemConfig,
												   const bool bInitializeForWorld, const bool bOverridePreviousNavSys)
{
	if (WorldOwner.GetNavigationSystem() && !bOverridePreviousNavSys)
		return;
	// A config passed by the caller wins over the one in the world settings.
	if (!NavigationSystemConfig && WorldOwner.GetWorldSettings())
		NavigationSystemConfig = WorldOwner.GetWorldSettings()->GetNavigationSystemConfig();
	if (!NavigationSystemConfig)
		return;
	UNavigationSystemBase* NavigationSystem = NavigationSystemConfig->CreateAndConfigureNavigationSystem(WorldOwner);
	if (!NavigationSystem)
		return;
	// Attached before initialising, so InitializeForWorld can already reach it through the world.
	WorldOwner.SetNavigationSystem(NavigationSystem);
	if (bInitializeForWorld)
		NavigationSystem->InitializeForWorld(WorldOwner, RunMode);
}
