// FKShapeElem: what every simple-collision element carries besides its geometry.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Math/Color.h"
#include "Math/Transform.h"
#include "SceneManagement.h"
#include "UObject/ObjectMacros.h"
#include "ShapeElem.generated.h"

// Common base of the collision elements: it holds name, shape kind, rest offset, mass flag and
// collision mode, while derived structs add the geometry. A derived constructor passes in its
// shape kind, which has no setter here, and a derived operator== calls this one before comparing
// its own fields. Both enum values are stored as bytes and cast back by their getters.
USTRUCT()
struct ENGINE_API FKShapeElem
{
	GENERATED_BODY()

	FKShapeElem() = default;
	explicit FKShapeElem(EAggCollisionShape::Type InShapeType) : ShapeType(InShapeType) {}

	const FName& GetName() const { return Name; }
	void SetName(const FName& InName) { Name = InName; }
	EAggCollisionShape::Type GetShapeType() const { return static_cast<EAggCollisionShape::Type>(ShapeType); }
	bool GetContributeToMass() const { return bContributeToMass; }
	void SetContributeToMass(bool bInContributeToMass) { bContributeToMass = bInContributeToMass; }
	ECollisionEnabled::Type GetCollisionEnabled() const { return static_cast<ECollisionEnabled::Type>(CollisionEnabled); }
	void SetCollisionEnabled(ECollisionEnabled::Type InCollisionEnabled) { CollisionEnabled = InCollisionEnabled; }
	bool operator==(const FKShapeElem& Other) const
	{
		// RestOffset is compared exactly, without tolerance: 0.0 and 0.001 make two otherwise
		// identical elements unequal.
		return RestOffset == Other.RestOffset && Name == Other.Name && ShapeType == Other.ShapeType &&
			   bContributeToMass == Other.bContributeToMass && CollisionEnabled == Other.CollisionEnabled;
	}

	// Offset of the contact surface from the shape [cm].
	UPROPERTY(EditAnywhere, Category = "Shape")
	float RestOffset = 0.0f;

protected:
	// Element name; unique names let tools find the elements they wrote.
	UPROPERTY(EditAnywhere, Category = "Shape")
	FName Name;

	// Stays Unknown (9) after the default constructor; FKSphereElem, for example, passes Sphere
	// (0). Without EditAnywhere, property editors don't offer it, unlike the other fields.
	UPROPERTY()
	uint8 ShapeType = EAggCollisionShape::Unknown;

	UPROPERTY(EditAnywhere, Category = "Shape")
	bool bContributeToMass = true;

	// An ECollisionEnabled::Type value.
	UPROPERTY(EditAnywhere, Category = "Shape")
	uint8 CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
};
