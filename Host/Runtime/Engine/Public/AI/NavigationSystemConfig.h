// UNavigationSystemConfig: which navigation system class a world gets, kept in its world settings.
#pragma once

#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "NavigationSystemConfig.generated.h"

class UNavigationSystemBase;
class UWorld;

UCLASS()
class ENGINE_API UNavigationSystemConfig : public UObject
{
	GENERATED_BODY()

public:
	// A new system of NavigationSystemClass whose outer is World, or null when that class is not loaded.
	virtual UNavigationSystemBase* CreateAndConfigureNavigationSystem(UWorld& World) const;

	// The class path of the navigation system (the NavigationSystem module's UNavigationSystemV1).
	UPROPERTY(EditAnywhere, Category = "Navigation")
	FString NavigationSystemClass = TEXT("/Script/NavigationSystem.NavigationSystemV1");
};
