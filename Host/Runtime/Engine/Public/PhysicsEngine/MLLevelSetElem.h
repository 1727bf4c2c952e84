// FKMLLevelSetElem: a learned signed-distance function. The host keeps only the shape data it counts and saves; the skeletal work
// adds the geometry.
#pragma once

#include "PhysicsEngine/ShapeElem.h"
#include "MLLevelSetElem.generated.h"

USTRUCT()
struct ENGINE_API FKMLLevelSetElem : public FKShapeElem
{
	GENERATED_BODY()

	FKMLLevelSetElem() : FKShapeElem(EAggCollisionShape::MLLevelSet) {}
	const FTransform& GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }
	bool operator==(const FKMLLevelSetElem& Other) const
	{
		return FKShapeElem::operator==(Other) && Transform.Equals(Other.Transform, 0.0);
	}

	UPROPERTY()
	FTransform Transform = FTransform::Identity;
};
