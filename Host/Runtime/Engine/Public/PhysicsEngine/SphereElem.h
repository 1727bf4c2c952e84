// FKSphereElem: a sphere of simple collision.
#pragma once

#include "PhysicsEngine/ShapeElem.h"
#include "SphereElem.generated.h"

USTRUCT()
struct ENGINE_API FKSphereElem : public FKShapeElem
{
	GENERATED_BODY()

	FKSphereElem() : FKShapeElem(EAggCollisionShape::Sphere) {}
	explicit FKSphereElem(float InRadius) : FKShapeElem(EAggCollisionShape::Sphere), Radius(InRadius) {}
	FTransform GetTransform() const { return FTransform(Center); }
	void SetTransform(const FTransform& InTransform) { Center = InTransform.GetLocation(); }
	// Wire: three great circles, each 16 segments, in the element frame times ElemTM; Scale multiplies the size.
	void DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale, const FColor Color) const;
	void DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale,
					   const FMaterialRenderProxy* MaterialRenderProxy) const;
	// ElemTM is the element's whole frame (its own transform already applied); Scale3D scales its size.
	void DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D, const FColor Color) const;
	void DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
					   const FMaterialRenderProxy* MaterialRenderProxy) const;
	bool operator==(const FKSphereElem& Other) const
	{
		return FKShapeElem::operator==(Other) && Center == Other.Center && Radius == Other.Radius;
	}

	UPROPERTY(EditAnywhere, Category = "Sphere")
	FVector Center = FVector::ZeroVector;

	// [cm]
	UPROPERTY(EditAnywhere, Category = "Sphere")
	float Radius = 1.0f;
};
