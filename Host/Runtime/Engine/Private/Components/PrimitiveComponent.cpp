// Primitive components in their world's scene, and their collision profile, simulation and mass settings.
#include "Components/PrimitiveComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/World.h"
#include "SceneInterface.h"

void UPrimitiveComponent::OnRegister()
{
	// A component whose world is missing or has no scene is registered without being added
	// anywhere.
	if (UWorld* World = GetWorld(); World && World->Scene)
		World->Scene->AddPrimitive(this);
}

void UPrimitiveComponent::OnUnregister()
{
	if (UWorld* World = GetWorld(); World && World->Scene)
		World->Scene->RemovePrimitive(this);
}

// An unknown name leaves the stored profile and the collision setting as they were. For "Trigger"
// the setting becomes QueryOnly, and the physics state is recreated only if that differs from the
// current one.
void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool)
{
	FCollisionResponseTemplate Template;
	if (!UCollisionProfile::Get()->GetProfileTemplate(InCollisionProfileName, Template))
		return;
	BodyInstance.CollisionProfileName = Template.Name;
	SetCollisionEnabled(Template.CollisionEnabled);
}

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate)
{
	if (BodyInstance.bSimulatePhysics == bSimulate)
		return;
	BodyInstance.bSimulatePhysics = bSimulate;
	RecreatePhysicsState();
}

bool UPrimitiveComponent::IsSimulatingPhysics(FName) const
{
	return BodyInstance.bSimulatePhysics;
}

void UPrimitiveComponent::SetMassOverrideInKg(FName, float MassInKg, bool bOverrideMass)
{
	// Negative masses are clamped, so -5 is stored as 0.
	BodyInstance.SetMassOverride(FMath::Max(MassInKg, 0.0f), bOverrideMass);
	RecreatePhysicsState();
}
