// USkyLightComponent: light from the distant parts of the level, lighting it from every side.
#pragma once

#include "Components/LightComponentBase.h"
#include "SkyLightComponent.generated.h"

UCLASS()
class ENGINE_API USkyLightComponent : public ULightComponentBase
{
	GENERATED_BODY()
};
