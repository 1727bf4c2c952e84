// FKSkinnedTriangleMeshElem: a triangle mesh skinned to bones. The host keeps only the shape data it counts and saves; the
// skeletal work adds the geometry.
#pragma once

#include "PhysicsEngine/ShapeElem.h"
#include "SkinnedTriangleMeshElem.generated.h"

USTRUCT()
struct ENGINE_API FKSkinnedTriangleMeshElem : public FKShapeElem
{
	GENERATED_BODY()

	FKSkinnedTriangleMeshElem() : FKShapeElem(EAggCollisionShape::SkinnedTriangleMesh) {}
	const FTransform& GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }
	bool operator==(const FKSkinnedTriangleMeshElem& Other) const
	{
		return FKShapeElem::operator==(Other) && Transform.Equals(Other.Transform, 0.0);
	}

	UPROPERTY()
	FTransform Transform = FTransform::Identity;
};
