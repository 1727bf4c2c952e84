/*
 * Draws simple collision shapes as wires or solids, and manages the element arrays that hold them.
 * For spheres, boxes and capsules, the overload with a float scale applies the element's own
 * transform and forwards to the overload with a vector scale, which expects a transform that
 * already includes it. Solid drawing hands the interface a recorded element first and then draws
 * the matching mesh. UBodySetup wraps the aggregate and clears its created flag when the geometry
 * is emptied or extended through it.
 */
#include "PhysicsEngine/AggregateGeom.h"
#include "PhysicsEngine/BodySetup.h"
#include "SceneManagement.h"

namespace
{
constexpr int32 CircleSegments = 16;
// Segments around a solid sphere or capsule.
constexpr int32 SolidSides = 24;

// A circle of Radius around Center in the plane of the two axes, all in the element frame, drawn through ElemTM.
void DrawElemCircle(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Center, const FVector& AxisA,
					const FVector& AxisB, double Radius, const FLinearColor& Color)
{
	// Starts at angle 0 on AxisA. Each of the 16 steps adds 22.5 degrees, and the last one reaches
	// 360, which closes the loop without a separate line.
	FVector Last = Center + AxisA * Radius;
	for (int32 Step = 1; Step <= CircleSegments; ++Step)
	{
		const double Angle = 2.0 * UE_DOUBLE_PI * Step / CircleSegments;
		const FVector Next = Center + (AxisA * FMath::Cos(Angle) + AxisB * FMath::Sin(Angle)) * Radius;
		PDI->DrawLine(ElemTM.TransformPosition(Last), ElemTM.TransformPosition(Next), Color);
		Last = Next;
	}
}

FRecordedSolidElement MakeSolid(EAggCollisionShape::Type Shape, const FTransform& Local, const FTransform& ElemTM,
								const FVector& Size, const FMaterialRenderProxy* Material)
{
	FRecordedSolidElement Element;
	Element.Shape = Shape;
	// Transforms compose left to right: a point goes through Local first and then through ElemTM.
	// Swapping them would move the element's offset out of the parent's frame.
	Element.Transform = Local * ElemTM;
	Element.Size = Size;
	Element.Material = Material;
	return Element;
}
} // namespace

void FKSphereElem::DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale, const FColor Color) const
{
	// Scale changes the dimensions only. The element's offset from GetTransform is not multiplied
	// by it, so a caller that wants offsets scaled too has to put that scale into ElemTM.
	DrawElemWire(PDI, GetTransform() * ElemTM, FVector(Scale), Color);
}

void FKSphereElem::DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
								const FColor Color) const
{
	// The smallest absolute component is used, so the shape stays a sphere under uneven or
	// mirrored scale: Radius 10 with Scale3D (2, -1, 3) gives R = 10.
	const double R = Radius * Scale3D.GetAbsMin();
	const FLinearColor Linear(Color);
	// Three great circles, one in each of the XY, XZ and YZ planes.
	DrawElemCircle(PDI, ElemTM, FVector::ZeroVector, FVector(1, 0, 0), FVector(0, 1, 0), R, Linear);
	DrawElemCircle(PDI, ElemTM, FVector::ZeroVector, FVector(1, 0, 0), FVector(0, 0, 1), R, Linear);
	DrawElemCircle(PDI, ElemTM, FVector::ZeroVector, FVector(0, 1, 0), FVector(0, 0, 1), R, Linear);
}

void FKSphereElem::DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale,
								 const FMaterialRenderProxy* Material) const
{
	DrawElemSolid(PDI, GetTransform() * ElemTM, FVector(Scale), Material);
}

void FKSphereElem::DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
								 const FMaterialRenderProxy* Material) const
{
	// Size holds the radius after Scale3D but before any scale inside ElemTM; that one travels in
	// the recorded Transform.
	const FRecordedSolidElement Solid =
		MakeSolid(EAggCollisionShape::Sphere, FTransform::Identity, ElemTM, FVector(Radius * Scale3D.GetAbsMin()), Material);
	PDI->DrawSolidElement(Solid);
	// DrawSphere receives location and rotation separately, which carry no scale, so the
	// transform's scale has to be multiplied into the radii here or it would be lost.
	const FVector WorldScale = Solid.Transform.GetScale3D();
	DrawSphere(PDI, Solid.Transform.GetLocation(), Solid.Transform.Rotator(), Solid.Size * WorldScale, SolidSides, SolidSides / 2,
			   Material, SDPG_World);
}

void FKBoxElem::DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale, const FColor Color) const
{
	DrawElemWire(PDI, GetTransform() * ElemTM, FVector(Scale), Color);
}

void FKBoxElem::DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
							 const FColor Color) const
{
	// X, Y and Z are full edge lengths, so X = 40 with a scale of 2 gives Half.X = 40.
	const FVector Half = FVector(X, Y, Z) * 0.5 * Scale3D;
	const FLinearColor Linear(Color);
	// Bit 0 picks the side on X, bit 1 on Y and bit 2 on Z, so corner 5 is (+X, -Y, +Z). Joining a
	// corner only along axes whose bit is clear draws each edge once: 24 corner and axis pairs
	// leave 12 lines.
	const auto Corner = [&](int32 Bits)
	{
		return ElemTM.TransformPosition(
			FVector(Bits & 1 ? Half.X : -Half.X, Bits & 2 ? Half.Y : -Half.Y, Bits & 4 ? Half.Z : -Half.Z));
	};
	// Each edge joins two corners whose bit patterns differ in one bit.
	for (int32 Bits = 0; Bits < 8; ++Bits)
		for (int32 Axis = 0; Axis < 3; ++Axis)
			if (!(Bits & (1 << Axis)))
				PDI->DrawLine(Corner(Bits), Corner(Bits | (1 << Axis)), Linear);
}

void FKBoxElem::DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale,
							  const FMaterialRenderProxy* Material) const
{
	DrawElemSolid(PDI, GetTransform() * ElemTM, FVector(Scale), Material);
}

void FKBoxElem::DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
							  const FMaterialRenderProxy* Material) const
{
	// Size keeps full edge lengths, unlike the half extents that DrawBox takes, hence the 0.5
	// below. ToMatrixWithScale carries the scale of ElemTM, so Size is not multiplied by it as it
	// is for the sphere.
	const FRecordedSolidElement Solid =
		MakeSolid(EAggCollisionShape::Box, FTransform::Identity, ElemTM, FVector(X, Y, Z) * Scale3D, Material);
	PDI->DrawSolidElement(Solid);
	DrawBox(PDI, Solid.Transform.ToMatrixWithScale(), Solid.Size * 0.5, Material, SDPG_World);
}

void FKSphylElem::DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale, const FColor Color) const
{
	DrawElemWire(PDI, GetTransform() * ElemTM, FVector(Scale), Color);
}

void FKSphylElem::DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
							   const FColor Color) const
{
	// The radius follows the smaller of the X and Y scales so the cross section stays round, while
	// the length follows Z alone. Radius 10 and Length 60 under (3, 2, -2) give R = 20 and
	// HalfLength = 60.
	const double R = Radius * FMath::Min(FMath::Abs(Scale3D.X), FMath::Abs(Scale3D.Y));
	const double HalfLength = Length * 0.5 * FMath::Abs(Scale3D.Z);
	const FLinearColor Linear(Color);
	// The outline is a ring at each end of the straight part and four lines joining them; the
	// rounded caps beyond the rings are not drawn.
	for (const double Z : {-HalfLength, HalfLength})
		DrawElemCircle(PDI, ElemTM, FVector(0, 0, Z), FVector(1, 0, 0), FVector(0, 1, 0), R, Linear);
	for (const FVector& Side : {FVector(R, 0, 0), FVector(-R, 0, 0), FVector(0, R, 0), FVector(0, -R, 0)})
		PDI->DrawLine(ElemTM.TransformPosition(Side + FVector(0, 0, -HalfLength)),
					  ElemTM.TransformPosition(Side + FVector(0, 0, HalfLength)), Linear);
}

void FKSphylElem::DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale,
								const FMaterialRenderProxy* Material) const
{
	DrawElemSolid(PDI, GetTransform() * ElemTM, FVector(Scale), Material);
}

void FKSphylElem::DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, const FVector& Scale3D,
								const FMaterialRenderProxy* Material) const
{
	const double R = Radius * FMath::Min(FMath::Abs(Scale3D.X), FMath::Abs(Scale3D.Y));
	// Size packs the radius into X and Y and the full straight length into Z. The draw call below
	// reads the radius from X and halves Z.
	const FRecordedSolidElement Solid = MakeSolid(EAggCollisionShape::Sphyl, FTransform::Identity, ElemTM,
												  FVector(R, R, Length * FMath::Abs(Scale3D.Z)), Material);
	PDI->DrawSolidElement(Solid);
	DrawCapsule(PDI, Solid.Transform.ToMatrixWithScale(), Solid.Size.X, Solid.Size.Z * 0.5, SolidSides, Material, SDPG_World);
}

void FKConvexElem::UpdateElemBox()
{
	// ForceInit starts the box as invalid, so the first vertex sets both corners instead of
	// stretching a box from the origin. With no vertices it stays invalid. Call this again after
	// VertexData changes, as nothing here does so.
	ElemBox = FBox(ForceInit);
	for (const FVector& Vertex : VertexData)
		ElemBox += Vertex;
}

void FKConvexElem::DrawElemWire(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale, const FColor Color) const
{
	// Scale acts on the vertices first, then the element's transform, then ElemTM, so the
	// element's offset is again left unscaled.
	const FTransform Frame = FTransform(FQuat::Identity, FVector::ZeroVector, FVector(Scale)) * Transform * ElemTM;
	const FLinearColor Linear(Color);
	// Every three indices form a triangle, and one or two left over are ignored. The modulo closes
	// the loop with the pairs 0-1, 1-2 and 2-0. An edge shared by two triangles is drawn twice,
	// and one that names a vertex out of range is skipped alone.
	for (int32 Index = 0; Index + 2 < IndexData.Num(); Index += 3)
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const int32 A = IndexData[Index + Corner], B = IndexData[Index + (Corner + 1) % 3];
			if (VertexData.IsValidIndex(A) && VertexData.IsValidIndex(B))
				PDI->DrawLine(Frame.TransformPosition(VertexData[A]), Frame.TransformPosition(VertexData[B]), Linear);
		}
}

void FKConvexElem::DrawElemSolid(FPrimitiveDrawInterface* PDI, const FTransform& ElemTM, float Scale,
								 const FMaterialRenderProxy* Material) const
{
	// For a convex element, Size holds the uniform scale rather than dimensions, and the recorded
	// Transform leaves that scale out. A reader of the record has to combine both to get the Frame
	// used for drawing below.
	const FRecordedSolidElement Solid = MakeSolid(EAggCollisionShape::Convex, Transform, ElemTM, FVector(Scale), Material);
	PDI->DrawSolidElement(Solid);
	const FTransform Frame = FTransform(FQuat::Identity, FVector::ZeroVector, FVector(Scale)) * Transform * ElemTM;
	DrawConvex(PDI, Frame.ToMatrixWithScale(), VertexData, IndexData, Material, SDPG_World);
}

// Sums all nine element arrays. A new array has to be added here and also to the count by type,
// EmptyElements, operator== and AddCollisionFrom, or those will disagree about what the aggregate
// contains.
int32 FKAggregateGeom::GetElementCount() const
{
	return SphereElems.Num() + BoxElems.Num() + SphylElems.Num() + ConvexElems.Num() + TaperedCapsuleElems.Num() +
		   LevelSetElems.Num() + SkinnedLevelSetElems.Num() + MLLevelSetElems.Num() + SkinnedTriangleMeshElems.Num();
}

int32 FKAggregateGeom::GetElementCount(EAggCollisionShape::Type Type) const
{
	switch (Type)
	{
		case EAggCollisionShape::Sphere:
			return SphereElems.Num();
		case EAggCollisionShape::Box:
			return BoxElems.Num();
		case EAggCollisionShape::Sphyl:
			return SphylElems.Num();
		case EAggCollisionShape::Convex:
			return ConvexElems.Num();
		case EAggCollisionShape::TaperedCapsule:
			return TaperedCapsuleElems.Num();
		case EAggCollisionShape::LevelSet:
			return LevelSetElems.Num();
		case EAggCollisionShape::SkinnedLevelSet:
			return SkinnedLevelSetElems.Num();
		case EAggCollisionShape::MLLevelSet:
			return MLLevelSetElems.Num();
		case EAggCollisionShape::SkinnedTriangleMesh:
			return SkinnedTriangleMeshElems.Num();
		// Shape types without an array count as zero.
		default:
			return 0;
	}
}

void FKAggregateGeom::EmptyElements()
{
	SphereElems.Empty();
	BoxElems.Empty();
	SphylElems.Empty();
	ConvexElems.Empty();
	TaperedCapsuleElems.Empty();
	LevelSetElems.Empty();
	SkinnedLevelSetElems.Empty();
	MLLevelSetElems.Empty();
	SkinnedTriangleMeshElems.Empty();
}

// Arrays compare element by element in order, so two aggregates with the same shapes in a
// different order are unequal.
bool FKAggregateGeom::operator==(const FKAggregateGeom& Other) const
{
	return SphereElems == Other.SphereElems && BoxElems == Other.BoxElems && SphylElems == Other.SphylElems &&
		   ConvexElems == Other.ConvexElems && TaperedCapsuleElems == Other.TaperedCapsuleElems &&
		   LevelSetElems == Other.LevelSetElems && SkinnedLevelSetElems == Other.SkinnedLevelSetElems &&
		   MLLevelSetElems == Other.MLLevelSetElems && SkinnedTriangleMeshElems == Other.SkinnedTriangleMeshElems;
}

// Draws spheres, boxes, capsules and convex elements; the other five kinds produce no lines. The
// element scale is fixed at 1, so any scaling comes through Transform and therefore affects
// offsets as well as sizes.
void FKAggregateGeom::DrawAggGeom(FPrimitiveDrawInterface* PDI, const FTransform& Transform, const FColor Color) const
{
	for (const FKSphereElem& Elem : SphereElems)
		Elem.DrawElemWire(PDI, Transform, 1.0f, Color);
	for (const FKBoxElem& Elem : BoxElems)
		Elem.DrawElemWire(PDI, Transform, 1.0f, Color);
	for (const FKSphylElem& Elem : SphylElems)
		Elem.DrawElemWire(PDI, Transform, 1.0f, Color);
	for (const FKConvexElem& Elem : ConvexElems)
		Elem.DrawElemWire(PDI, Transform, 1.0f, Color);
}

// Clears the flag only; the creation counter keeps its value, and new meshes wait for a call to
// CreatePhysicsMeshes.
void UBodySetup::InvalidatePhysicsData()
{
	bCreatedPhysicsMeshes = false;
}

void UBodySetup::CreatePhysicsMeshes()
{
	bCreatedPhysicsMeshes = true;
	// Counts calls, including those made while the flag was already set.
	++PhysicsMeshCreateCount;
}

void UBodySetup::RemoveSimpleCollision()
{
	AggGeom.EmptyElements();
	InvalidatePhysicsData();
}

// Appends copies after the existing elements, so indices already held into AggGeom's arrays keep
// naming the same elements. Duplicates are not merged: adding the same source twice doubles its
// shapes.
void UBodySetup::AddCollisionFrom(const FKAggregateGeom& FromAggGeom)
{
	AggGeom.SphereElems.Append(FromAggGeom.SphereElems);
	AggGeom.BoxElems.Append(FromAggGeom.BoxElems);
	AggGeom.SphylElems.Append(FromAggGeom.SphylElems);
	AggGeom.ConvexElems.Append(FromAggGeom.ConvexElems);
	AggGeom.TaperedCapsuleElems.Append(FromAggGeom.TaperedCapsuleElems);
	AggGeom.LevelSetElems.Append(FromAggGeom.LevelSetElems);
	AggGeom.SkinnedLevelSetElems.Append(FromAggGeom.SkinnedLevelSetElems);
	AggGeom.MLLevelSetElems.Append(FromAggGeom.MLLevelSetElems);
	AggGeom.SkinnedTriangleMeshElems.Append(FromAggGeom.SkinnedTriangleMeshElems);
	// Runs even when the source was empty.
	InvalidatePhysicsData();
}
