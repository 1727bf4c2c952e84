// ADirectionalLight: a light actor with a directional light component (the sun of a level).
#pragma once

#include "Components/DirectionalLightComponent.h"
#include "Engine/Light.h"
#include "DirectionalLight.generated.h"

UCLASS()
class ENGINE_API ADirectionalLight : public ALight
{
	GENERATED_BODY()

public:
	ADirectionalLight();
};
