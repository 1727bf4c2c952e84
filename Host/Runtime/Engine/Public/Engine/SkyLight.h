// ASkyLight: an actor whose root is a sky light component.
#pragma once

#include "Components/SkyLightComponent.h"
#include "GameFramework/Actor.h"
#include "SkyLight.generated.h"

UCLASS()
class ENGINE_API ASkyLight : public AActor
{
	GENERATED_BODY()

public:
	ASkyLight();
	USkyLightComponent* GetLightComponent() const { return LightComponent; }

private:
	UPROPERTY(VisibleAnywhere, Category = "Light")
	TObjectPtr<USkyLightComponent> LightComponent;
};
