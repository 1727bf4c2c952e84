// ALight: an actor whose root is a light component.
#pragma once

#include "Components/LightComponent.h"
#include "GameFramework/Actor.h"
#include "Light.generated.h"

UCLASS(Abstract)
class ENGINE_API ALight : public AActor
{
	GENERATED_BODY()

public:
	ULightComponent* GetLightComponent() const { return LightComponent; }

protected:
	UPROPERTY(VisibleAnywhere, Category = "Light")
	TObjectPtr<ULightComponent> LightComponent;
};
