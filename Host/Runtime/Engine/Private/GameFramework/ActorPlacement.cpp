// Moving, labelling and finding the parts of actors placed in a level.
#include "GameFramework/Actor.h"

#include "Components/PrimitiveComponent.h"
#include "UObject/Class.h"

bool AActor::SetActorLocation(const FVector& NewLocation, bool, FHitResult*, ETeleportType)
{
	if (!RootComponent)
		return false;
	// The root stores its location relative to its attach parent, so a world position is first
	// brought into the parent's space: under an unrotated, unscaled parent at X 100, a target of X
	// 150 is stored as 50.
	RootComponent->SetRelativeLocation(
		RootComponent->GetAttachParent()
			? RootComponent->GetAttachParent()->GetComponentTransform().InverseTransformPosition(NewLocation)
			: NewLocation);
	return true;
}

void AActor::SetActorScale3D(const FVector& NewScale3D)
{
	// Unlike the location, the scale is taken as relative and not converted.
	if (RootComponent)
		RootComponent->SetRelativeScale3D(NewScale3D);
}

const FString& AActor::GetActorLabel(bool bCreateIfNone) const
{
	// The generated label is stored, so later calls return it even with bCreateIfNone false.
	if (ActorLabel.IsEmpty() && bCreateIfNone)
	{
		// Reflected actor classes are named without their "A" prefix.
		ActorLabel = GetClass()->GetName();
	}
	return ActorLabel;
}

void AActor::SetActorLabel(const FString& NewActorLabelDirty)
{
	// A label of blanks becomes empty, which lets GetActorLabel fall back to the class name.
	ActorLabel = NewActorLabelDirty.TrimStartAndEnd();
}

FBox AActor::GetComponentsBoundingBox(bool bNonColliding, bool bIncludeFromChildActors) const
{
	FBox Box(ForceInit);
	TArray<UPrimitiveComponent*> Primitives;
	GetComponents(Primitives, bIncludeFromChildActors);
	for (const UPrimitiveComponent* Primitive : Primitives)
		if (Primitive->IsRegistered() && (bNonColliding || Primitive->GetCollisionEnabled() != ECollisionEnabled::NoCollision))
			Box += Primitive->CalcBounds(Primitive->GetComponentTransform()).GetBox();
	return Box;
}
