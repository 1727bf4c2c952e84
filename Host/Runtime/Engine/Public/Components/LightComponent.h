// ULightComponent: a light that shines from a point or a direction (the base of directional, point and spot lights).
#pragma once

#include "Components/LightComponentBase.h"
#include "LightComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API ULightComponent : public ULightComponentBase
{
	GENERATED_BODY()
};
