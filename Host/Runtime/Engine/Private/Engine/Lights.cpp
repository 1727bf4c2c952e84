// The light components and the light actors made of them.
#include "Components/DirectionalLightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SkyLight.h"
#include "UObject/UObjectGlobals.h"

ULightComponentBase::ULightComponentBase()
{
	// Set in the base constructor, so derived lights start out Stationary unless their own
	// constructor changes it.
	Mobility = EComponentMobility::Stationary;
}

// The engine's default sun: 10 lux.
UDirectionalLightComponent::UDirectionalLightComponent()
{
	Intensity = 10.0f;
}

ADirectionalLight::ADirectionalLight()
{
	UDirectionalLightComponent* Component =
		FObjectInitializer::Get().CreateDefaultSubobject<UDirectionalLightComponent>(TEXT("LightComponent0"));
	// One component serves as both light and root, so moving the actor moves the light.
	LightComponent = Component;
	RootComponent = Component;
}

ASkyLight::ASkyLight()
{
	LightComponent = FObjectInitializer::Get().CreateDefaultSubobject<USkyLightComponent>(TEXT("SkyLightComponent0"));
	// The sky light component doubles as the root, as in ADirectionalLight.
	RootComponent = LightComponent.Get();
}
