// FKConvexElem: a convex hull of simple collision. VertexData are points in the element frame; IndexData holds
// the hull's triangles, three indices into VertexData each (may be empty for a point cloud the physics hulls).
#pragma once

#include "Math/Box.h"
#include "PhysicsEngine/ShapeElem.h"
#include "ConvexElem.generated.h"

USTRUCT()
struct ENGINE_API FKConvexElem : public FKShapeElem
{
	GENERATED_BODY()

	FKConvexElem() : FKShapeElem(EAggCollisionShape::Convex) {}
	FTransform GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }
	// Recomputes ElemBox from VertexData (an empty box when there are none).
	void UpdateElemBox();
	void DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale, const FColor Color) const;
	void DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale,
					   const FMaterialRenderProxy* MaterialRenderProxy) const;
	bool operator==(const FKConvexElem& Other) const
	{
		return FKShapeElem::operator==(Other) && VertexData == Other.VertexData && IndexData == Other.IndexData &&
			   Transform.Equals(Other.Transform, 0.0);
	}

	UPROPERTY()
	TArray<FVector> VertexData;

	UPROPERTY()
	TArray<int32> IndexData;

	// Bounds of VertexData in the element frame.
	UPROPERTY()
	FBox ElemBox = FBox(ForceInit);

protected:
	UPROPERTY()
	FTransform Transform = FTransform::Identity;
};
