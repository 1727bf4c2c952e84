// FKAggregateGeom: the simple collision of a body, one array per element kind.
#pragma once

#include "PhysicsEngine/BoxElem.h"
#include "PhysicsEngine/ConvexElem.h"
#include "PhysicsEngine/LevelSetElem.h"
#include "PhysicsEngine/MLLevelSetElem.h"
#include "PhysicsEngine/SkinnedLevelSetElem.h"
#include "PhysicsEngine/SkinnedTriangleMeshElem.h"
#include "PhysicsEngine/SphereElem.h"
#include "PhysicsEngine/SphylElem.h"
#include "PhysicsEngine/TaperedCapsuleElem.h"
#include "AggregateGeom.generated.h"

// Groups a body's simple collision into one typed array per shape kind, with counting, clearing,
// comparing and drawing declared over the whole set. A new kind needs its own array and matching
// changes in those methods.
USTRUCT()
struct ENGINE_API FKAggregateGeom
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKSphereElem> SphereElems;

	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKBoxElem> BoxElems;

	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKSphylElem> SphylElems;

	// ElemBox is stored apart from VertexData, so call UpdateElemBox after editing an element's
	// points.
	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKConvexElem> ConvexElems;

	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKTaperedCapsuleElem> TaperedCapsuleElems;

	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKLevelSetElem> LevelSetElems;

	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKSkinnedLevelSetElem> SkinnedLevelSetElems;

	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKMLLevelSetElem> MLLevelSetElems;

	UPROPERTY(EditAnywhere, Category = "Aggregate Geometry")
	TArray<FKSkinnedTriangleMeshElem> SkinnedTriangleMeshElems;

	// Elements of all nine kinds.
	int32 GetElementCount() const;
	int32 GetElementCount(EAggCollisionShape::Type Type) const;
	// Cooked state lives in UBodySetup, out of reach here; its RemoveSimpleCollision also
	// invalidates that.
	void EmptyElements();
	// Convex and level set elements compare transforms with tolerance 0.0, so even a tiny offset
	// makes them unequal.
	bool operator==(const FKAggregateGeom& Other) const;
	// Draws every element's wire, each element transformed by its own frame and then by Transform.
	void DrawAggGeom(FPrimitiveDrawInterface* PDI, const FTransform& Transform, const FColor Color) const;
};
