// Player starts and their capsule.
#include "GameFramework/PlayerStart.h"

#include "UObject/UObjectGlobals.h"

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	CapsuleRadius = FMath::Max(0.0f, InRadius);
	// The half height includes the round caps, so it cannot be less than the radius: a radius of
	// 40 with a half height of 10 becomes a sphere of 40. The radius must be clamped first.
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
}

FBoxSphereBounds UCapsuleComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const FVector Extent(CapsuleRadius, CapsuleRadius, CapsuleHalfHeight);
	// Transforms the enclosing box, so a tilted capsule gets looser bounds.
	return FBoxSphereBounds(FBox(-Extent, Extent).TransformBy(LocalToWorld));
}

APlayerStart::APlayerStart()
{
	CapsuleComponent = FObjectInitializer::Get().CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionCapsule"));
	CapsuleComponent->InitCapsuleSize(40.0f, 92.0f);
	CapsuleComponent->CollisionEnabled = ECollisionEnabled::NoCollision;
	CapsuleComponent->SetCanEverAffectNavigation(false);
	RootComponent = CapsuleComponent.Get();
}
