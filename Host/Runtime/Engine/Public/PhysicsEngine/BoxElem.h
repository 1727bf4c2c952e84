// FKBoxElem: an oriented box of simple collision. X, Y and Z are full side lengths along the box's own axes.
#pragma once

#include "PhysicsEngine/ShapeElem.h"
#include "BoxElem.generated.h"

USTRUCT()
struct ENGINE_API FKBoxElem : public FKShapeElem
{
	GENERATED_BODY()

	FKBoxElem() : FKShapeElem(EAggCollisionShape::Box) {}
	FKBoxElem(float InX, float InY, float InZ) : FKShapeElem(EAggCollisionShape::Box), X(InX), Y(InY), Z(InZ) {}
	FTransform GetTransform() const { return FTransform(Rotation, Center); }
	void SetTransform(const FTransform& InTransform)
	{
		Rotation = InTransform.Rotator();
		Center = InTransform.GetLocation();
	}
	// Wire: the 12 edges in the element frame times ElemTM; Scale multiplies the size.
	void DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale, const FColor Color) const;
	void DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale,
					   const FMaterialRenderProxy* MaterialRenderProxy) const;
	// ElemTM is the element's whole frame (its own transform already applied); Scale3D scales its size.
	void DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D, const FColor Color) const;
	void DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
					   const FMaterialRenderProxy* MaterialRenderProxy) const;
	bool operator==(const FKBoxElem& Other) const
	{
		return FKShapeElem::operator==(Other) && Center == Other.Center && Rotation == Other.Rotation && X == Other.X &&
			   Y == Other.Y && Z == Other.Z;
	}

	UPROPERTY(EditAnywhere, Category = "Box")
	FVector Center = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, Category = "Box")
	FRotator Rotation = FRotator::ZeroRotator;

	// Full extent along local X [cm].
	UPROPERTY(EditAnywhere, Category = "Box")
	float X = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Box")
	float Y = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Box")
	float Z = 1.0f;
};
