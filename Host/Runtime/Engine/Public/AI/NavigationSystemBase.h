// UNavigationSystemBase: what the engine knows of a world's navigation system; the NavigationSystem module provides
// the real one (UNavigationSystemV1). FNavigationSystem adds one to a world from the world's configuration.
#pragma once

#include "UObject/Object.h"
#include "NavigationSystemBase.generated.h"

class UNavigationSystemConfig;
class UWorld;

// Why a navigation system runs, which decides what it builds.
enum class FNavigationSystemRunMode : uint8
{
	InvalidMode,
	GameMode,
	EditorMode,
	SimulationMode,
	PIEMode,
	InferFromWorldMode,
};

UCLASS(Abstract)
class ENGINE_API UNavigationSystemBase : public UObject
{
	GENERATED_BODY()

public:
	// Binds the system to World (its outer) in Mode.
	virtual void InitializeForWorld(UWorld& World, FNavigationSystemRunMode Mode);
};

namespace FNavigationSystem
{
enum ECreateIfMissing
{
	Invalid = -1,
	DontCreate = 0,
	Create = 1,
};

// Creates the navigation system of NavigationSystemConfig (the world settings' configuration when null) and gives
// it to WorldOwner, initialised for the world when bInitializeForWorld. A world that has a system keeps it unless
// bOverridePreviousNavSys. Nothing happens when there is no configuration or its class cannot be found.
ENGINE_API void AddNavigationSystemToWorld(UWorld& WorldOwner,
										   const FNavigationSystemRunMode RunMode = FNavigationSystemRunMode::InvalidMode,
										   UNavigationSystemConfig* NavigationSystemConfig = nullptr,
										   const bool bInitializeForWorld = true, const bool bOverridePreviousNavSys = false);
} // namespace FNavigationSystem
