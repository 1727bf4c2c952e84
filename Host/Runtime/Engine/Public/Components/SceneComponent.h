// USceneComponent: a component with a transform relative to its attach parent (or to the world without one).
#pragma once

#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Transform.h"
#include "UObject/ObjectPtr.h"
#include "SceneComponent.generated.h"

UCLASS()
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	const FVector& GetRelativeLocation() const { return RelativeLocation; }
	const FRotator& GetRelativeRotation() const { return RelativeRotation; }
	const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }
	void SetRelativeLocation(const FVector& Location) { RelativeLocation = Location; }
	void SetRelativeRotation(const FRotator& Rotation) { RelativeRotation = Rotation; }
	void SetRelativeScale3D(const FVector& Scale) { RelativeScale3D = Scale; }
	void SetRelativeTransform(const FTransform& Transform);
	// Relative transform composed with the attach parent's component transform.
	FTransform GetComponentTransform() const;
	FVector GetComponentLocation() const { return GetComponentTransform().GetLocation(); }
	void SetWorldTransform(const FTransform& Transform);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	void SetupAttachment(USceneComponent* InParent) { AttachParent = InParent; }
	// The bounds of what the component shows or collides with, placed at LocalToWorld: a point at its location here.
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const
	{
		return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
	}
	EComponentMobility::Type GetMobility() const { return static_cast<EComponentMobility::Type>(Mobility); }
	virtual void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }

	UPROPERTY(EditAnywhere, Category = "Transform")
	FVector RelativeLocation = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, Category = "Transform")
	FRotator RelativeRotation = FRotator::ZeroRotator;

	UPROPERTY(EditAnywhere, Category = "Transform")
	FVector RelativeScale3D = FVector::OneVector;

	UPROPERTY()
	TObjectPtr<USceneComponent> AttachParent;

	// An EComponentMobility::Type value.
	UPROPERTY(EditAnywhere, Category = "Mobility")
	uint8 Mobility = EComponentMobility::Movable;
};
