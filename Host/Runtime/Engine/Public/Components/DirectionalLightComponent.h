// UDirectionalLightComponent: light from infinitely far away along the component's forward (X) axis.
#pragma once

#include "Components/LightComponent.h"
#include "DirectionalLightComponent.generated.h"

UCLASS()
class ENGINE_API UDirectionalLightComponent : public ULightComponent
{
	GENERATED_BODY()

public:
	UDirectionalLightComponent();
};
