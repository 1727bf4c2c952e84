// FKSkinnedLevelSetElem: a level set deformed by bones. The host keeps only the shape data it counts and saves; the skeletal work
// adds the geometry.
#pragma once

#include "PhysicsEngine/ShapeElem.h"
#include "SkinnedLevelSetElem.generated.h"

USTRUCT()
struct ENGINE_API FKSkinnedLevelSetElem : public FKShapeElem
{
	GENERATED_BODY()

	FKSkinnedLevelSetElem() : FKShapeElem(EAggCollisionShape::SkinnedLevelSet) {}
	const FTransform& GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }
	bool operator==(const FKSkinnedLevelSetElem& Other) const
	{
		return FKShapeElem::operator==(Other) && Transform.Equals(Other.Transform, 0.0);
	}

	UPROPERTY()
	FTransform Transform = FTransform::Identity;
};
