// ULightComponentBase: what every light shares: brightness and colour. Lights start stationary, as in the engine.
#pragma once

#include "Components/SceneComponent.h"
#include "Math/Color.h"
#include "LightComponentBase.generated.h"

UCLASS(Abstract)
class ENGINE_API ULightComponentBase : public USceneComponent
{
	GENERATED_BODY()

public:
	ULightComponentBase();
	void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }

	// Brightness in the light's unit (lux for directional lights, a scale of the captured sky for sky lights).
	UPROPERTY(EditAnywhere, Category = "Light")
	float Intensity = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Light")
	FColor LightColor = FColor::White;
};
