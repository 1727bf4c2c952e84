/*
 * Implements the registration, state flags and transforms of components. Registering sets the
 * render and physics flags, and unregistering clears the world and the physics flag. Setters
 * return early when the value is unchanged; otherwise they mark the render state dirty, recreate
 * the physics state, or both.
 */
#include "Components/ActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"

AActor* UActorComponent::GetOwner() const
{
	return GetTypedOuter<AActor>();
}

UWorld* UActorComponent::GetWorld() const
{
	// A component registered directly with a world answers with that world, even without an owning
	// actor.
	if (RegisteredWorld)
		return RegisteredWorld;
	const AActor* Owner = GetOwner();
	return Owner ? Owner->GetWorld() : nullptr;
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	check(InWorld);
	RegisteredWorld = InWorld;
	RegisterComponent();
}

void UActorComponent::DestroyComponent(bool)
{
	UnregisterComponent();
	MarkAsGarbage();
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered)
		return;
	bRegistered = true;
	bRenderStateDirty = true;
	if (ShouldCreatePhysicsState())
	{
		bPhysicsStateCreated = true;
		++PhysicsStateCreateCount;
	}
}

void UActorComponent::UnregisterComponent()
{
	bRegistered = false;
	RegisteredWorld = nullptr;
	bPhysicsStateCreated = false;
}

void UActorComponent::RecreatePhysicsState()
{
	// The flag drops first, so a component that is unregistered or no longer wants physics ends up
	// without a state.
	bPhysicsStateCreated = false;
	if (bRegistered && ShouldCreatePhysicsState())
	{
		bPhysicsStateCreated = true;
		++PhysicsStateCreateCount;
	}
}

void UActorComponent::MarkRenderStateDirty()
{
	if (bRegistered)
		bRenderStateDirty = true;
}

void USceneComponent::SetRelativeTransform(const FTransform& Transform)
{
	RelativeLocation = Transform.GetLocation();
	RelativeRotation = Transform.Rotator();
	RelativeScale3D = Transform.GetScale3D();
}

FTransform USceneComponent::GetComponentTransform() const
{
	// The left transform applies first: component to parent, then parent to world, recursing up
	// the attachment chain.
	return AttachParent ? GetRelativeTransform() * AttachParent->GetComponentTransform() : GetRelativeTransform();
}

void USceneComponent::SetWorldTransform(const FTransform& Transform)
{
	// With an unrotated, unscaled parent at X 100, a world X of 130 is stored as relative X 30.
	SetRelativeTransform(AttachParent ? Transform.GetRelativeTransform(AttachParent->GetComponentTransform()) : Transform);
}

void UPrimitiveComponent::SetCastShadow(bool NewCastShadow)
{
	if (CastShadow == NewCastShadow)
		return;
	CastShadow = NewCastShadow;
	MarkRenderStateDirty();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	if (CollisionEnabled == NewType)
		return;
	CollisionEnabled = NewType;
	RecreatePhysicsState();
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (StaticMesh.Get() == NewMesh)
		return false;
	StaticMesh = NewMesh;
	MarkRenderStateDirty();
	RecreatePhysicsState();
	return true;
}
