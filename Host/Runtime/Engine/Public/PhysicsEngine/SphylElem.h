// FKSphylElem: a capsule of simple collision along its local Z. Length is the distance between the two cap centres.
#pragma once

#include "PhysicsEngine/ShapeElem.h"
#include "SphylElem.generated.h"

USTRUCT()
struct ENGINE_API FKSphylElem : public FKShapeElem
{
	GENERATED_BODY()

	FKSphylElem() : FKShapeElem(EAggCollisionShape::Sphyl) {}
	FKSphylElem(float InRadius, float InLength) : FKShapeElem(EAggCollisionShape::Sphyl), Radius(InRadius), Length(InLength) {}
	FTransform GetTransform() const { return FTransform(Rotation, Center); }
	void SetTransform(const FTransform& InTransform)
	{
		Rotation = InTransform.Rotator();
		Center = InTransform.GetLocation();
	}
	// Wire: the two cap circles and four side lines in the element frame times ElemTM.
	void DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale, const FColor Color) const;
	void DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale,
					   const FMaterialRenderProxy* MaterialRenderProxy) const;
	// ElemTM is the element's whole frame (its own transform already applied); Scale3D scales its size.
	void DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D, const FColor Color) const;
	void DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
					   const FMaterialRenderProxy* MaterialRenderProxy) const;
	bool operator==(const FKSphylElem& Other) const
	{
		return FKShapeElem::operator==(Other) && Center == Other.Center && Rotation == Other.Rotation && Radius == Other.Radius &&
			   Length == Other.Length;
	}

	UPROPERTY(EditAnywhere, Category = "Capsule")
	FVector Center = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, Category = "Capsule")
	FRotator Rotation = FRotator::ZeroRotator;

	// [cm]
	UPROPERTY(EditAnywhere, Category = "Capsule")
	float Radius = 1.0f;

	// Segment length between the cap centres [cm] [Limit: >= 0].
	UPROPERTY(EditAnywhere, Category = "Capsule")
	float Length = 1.0f;
};
