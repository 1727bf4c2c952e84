// FTWShape: one fitted, generated or imported collision element, detached from any engine body. Boxes, spheres and
// capsules are placed by Transform; convex (and cylinder) elements list their vertices with an identity Transform.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"
#include "Engine/EngineTypes.h"
#include "Math/Transform.h"
#include "Misc/Guid.h"
#include "UObject/ObjectMacros.h"
#include "TWShape.generated.h"

// Detached collision geometry. All dimensions are centimetres in mesh-local space.
USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWShape
{
	GENERATED_BODY()

	// The hull that produced the shape.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FGuid HullId;

	// Element name.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FName Name;

	// Kind of element; never AutoDecompose.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	ETWHullType Type = ETWHullType::Convex;

	// Placement of a box, sphere or capsule.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FTransform Transform;

	// Full side lengths for a box.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FVector Dimensions = FVector(0.0, 0.0, 0.0);

	// Radius of a sphere or capsule.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	double Radius = 0.0;

	// Length of the cylindrical portion of a capsule (excluding hemispheres).
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	double Length = 0.0;

	// Convex vertices in mesh-local space, with identity Transform.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	TArray<FVector> Vertices;

	// Collision mode of the element.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::QueryAndPhysics;

	// Whether the element counts in the body's mass.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	bool bContributeToMass = true;
};
