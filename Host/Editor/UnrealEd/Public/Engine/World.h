// FWorldDelegates. The engine declares them with UWorld in the Engine module; the host has no Engine module yet, so
// they live in UnrealEd under the engine's header path.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"

class UWorld;

struct UNREALED_API FWorldDelegates
{
	// (World, bSessionEnded, bCleanupResources) when a world is torn down.
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnWorldCleanup, UWorld*, bool, bool);
	static FOnWorldCleanup OnWorldCleanup;
};
