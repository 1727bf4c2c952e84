// FKLevelSetElem: a signed-distance grid. The host keeps only the shape data it counts and saves; the skeletal work adds the
// geometry.
#pragma once

#include "PhysicsEngine/ShapeElem.h"
#include "LevelSetElem.generated.h"

USTRUCT()
struct ENGINE_API FKLevelSetElem : public FKShapeElem
{
	GENERATED_BODY()

	FKLevelSetElem() : FKShapeElem(EAggCollisionShape::LevelSet) {}
	const FTransform& GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }
	bool operator==(const FKLevelSetElem& Other) const
	{
		return FKShapeElem::operator==(Other) && Transform.Equals(Other.Transform, 0.0);
	}

	UPROPERTY()
	FTransform Transform = FTransform::Identity;
};
