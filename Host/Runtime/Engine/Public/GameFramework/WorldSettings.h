// AWorldSettings: the settings of a world's level; here the configuration of its navigation system.
#pragma once

#include "AI/NavigationSystemConfig.h"
#include "GameFramework/Actor.h"
#include "WorldSettings.generated.h"

UCLASS()
class ENGINE_API AWorldSettings : public AActor
{
	GENERATED_BODY()

public:
	AWorldSettings();
	// Null when the level has no navigation.
	UNavigationSystemConfig* GetNavigationSystemConfig() const { return NavigationSystemConfig; }
	void SetNavigationSystemConfigOverride(UNavigationSystemConfig* NewConfig) { NavigationSystemConfig = NewConfig; }

private:
	UPROPERTY(EditAnywhere, Category = "World")
	TObjectPtr<UNavigationSystemConfig> NavigationSystemConfig;
};
