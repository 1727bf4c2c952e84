/*
 * Collects box and convex collision as loose triangles in Recast's axes and converts points and
 * extents between the two spaces. ExportNavigationGeometry picks the components and hands each
 * shape to its exporter, which moves the corners to world space and works out which way every face
 * looks. AddTriangle then converts to Recast's axes and settles the winding. Triangles share no
 * vertices: each appends three of its own.
 */
#include "NavMesh/RecastGeometryExport.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "PhysicsEngine/BodySetup.h"

namespace
{
// Adds a triangle wound so that its right-handed normal in Recast's space points along Outward (engine space).
void AddTriangle(TW::FRecastGeometry& Geometry, const FVector& A, const FVector& B, const FVector& C, const FVector& Outward)
{
	// ToRecast has no translation, so it turns directions such as Outward as well as points. The
	// map mirrors space, which is why the winding is tested after conversion rather than before.
	const FVector3f RA = TW::ToRecast(A), RB = TW::ToRecast(B), RC = TW::ToRecast(C);
	const FVector3f Normal = FVector3f::CrossProduct(RB - RA, RC - RA);
	const bool bFlip = FVector3f::DotProduct(Normal, TW::ToRecast(Outward)) < 0.0f;
	// Must be read before the append: with 18 floats stored, the new triangle starts at vertex 6.
	const int32 First = Geometry.Vertices.Num() / 3;
	for (const FVector3f& P : {RA, bFlip ? RC : RB, bFlip ? RB : RC})
		Geometry.Vertices.Append({P.X, P.Y, P.Z});
	Geometry.Triangles.Append({First, First + 1, First + 2});
}

void ExportBox(TW::FRecastGeometry& Geometry, const FKBoxElem& Box, const FTransform& ComponentToWorld)
{
	const FTransform BoxToWorld = Box.GetTransform() * ComponentToWorld;
	const FVector Half(Box.X * 0.5, Box.Y * 0.5, Box.Z * 0.5);
	FVector Corners[8];
	// Bits 0, 1 and 2 of the index choose the positive side of X, Y and Z: corner 5 (binary 101)
	// is +X, -Y, +Z.
	for (int32 Corner = 0; Corner < 8; ++Corner)
		Corners[Corner] = BoxToWorld.TransformPosition(
			FVector(Corner & 1 ? Half.X : -Half.X, Corner & 2 ? Half.Y : -Half.Y, Corner & 4 ? Half.Z : -Half.Z));
	const FVector Center = BoxToWorld.GetLocation();
	// Each face as a corner quad; the winding is fixed per triangle against the face's outward direction.
	const int32 Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
	for (const auto& Face : Faces)
	{
		// Taken from the transformed corners, so a mirroring scale cannot turn the faces inside
		// out.
		const FVector Outward = (Corners[Face[0]] + Corners[Face[1]] + Corners[Face[2]] + Corners[Face[3]]) * 0.25 - Center;
		AddTriangle(Geometry, Corners[Face[0]], Corners[Face[1]], Corners[Face[2]], Outward);
		AddTriangle(Geometry, Corners[Face[0]], Corners[Face[2]], Corners[Face[3]], Outward);
	}
}

void ExportConvex(TW::FRecastGeometry& Geometry, const FKConvexElem& Convex, const FTransform& ComponentToWorld)
{
	const int32 NumVertices = Convex.VertexData.Num();
	if (NumVertices < 4 || Convex.IndexData.Num() < 3)
		return;
	const FTransform ElemToWorld = Convex.GetTransform() * ComponentToWorld;
	TArray<FVector> World;
	FVector Centroid = FVector::ZeroVector;
	for (const FVector& Vertex : Convex.VertexData)
	{
		World.Add(ElemToWorld.TransformPosition(Vertex));
		// The mean of the vertices lies within the convex hull, so a face's centre minus it points
		// outward.
		Centroid += World.Last() / double(NumVertices);
	}
	// An incomplete triple at the end is ignored: 7 indices give two triangles.
	for (int32 Corner = 0; Corner + 2 < Convex.IndexData.Num(); Corner += 3)
	{
		const int32 A = Convex.IndexData[Corner], B = Convex.IndexData[Corner + 1], C = Convex.IndexData[Corner + 2];
		if (A < 0 || B < 0 || C < 0 || A >= NumVertices || B >= NumVertices || C >= NumVertices)
			continue;
		AddTriangle(Geometry, World[A], World[B], World[C], (World[A] + World[B] + World[C]) / 3.0 - Centroid);
	}
}
} // namespace

FVector3f TW::ToRecast(const FVector& Location)
{
	// (100, 200, 50) becomes (-100, 50, -200), and FromRecast turns that back into (100, 200, 50).
	// The two must change together.
	return FVector3f(float(-Location.X), float(Location.Z), float(-Location.Y));
}

FVector TW::FromRecast(const float* Location)
{
	return FVector(-double(Location[0]), -double(Location[2]), double(Location[1]));
}

FVector3f TW::ToRecastExtent(const FVector& Extent)
{
	// Half sizes must stay positive, so the axes are swapped as in ToRecast but without its signs.
	return FVector3f(float(FMath::Abs(Extent.X)), float(FMath::Abs(Extent.Z)), float(FMath::Abs(Extent.Y)));
}

TW::FRecastGeometry TW::ExportNavigationGeometry(const UWorld& World, const FBox& Bounds)
{
	FRecastGeometry Geometry;
	for (const AActor* Actor : World.GetActors())
	{
		if (!Actor)
			continue;
		TArray<UPrimitiveComponent*> Primitives;
		Actor->GetComponents(Primitives);
		for (UPrimitiveComponent* Primitive : Primitives)
		{
			if (!Primitive->IsRegistered() || !Primitive->CanEverAffectNavigation() ||
				Primitive->GetCollisionEnabled() == ECollisionEnabled::NoCollision)
				continue;
			const FTransform ComponentToWorld = Primitive->GetComponentTransform();
			// This only selects components; one that touches Bounds is exported whole, including
			// triangles outside it.
			if (!Primitive->CalcBounds(ComponentToWorld).GetBox().Intersect(Bounds))
				continue;
			const UBodySetup* BodySetup = Primitive->GetBodySetup();
			if (!BodySetup)
				continue;
			for (const FKBoxElem& Box : BodySetup->AggGeom.BoxElems)
				ExportBox(Geometry, Box, ComponentToWorld);
			for (const FKConvexElem& Convex : BodySetup->AggGeom.ConvexElems)
				ExportConvex(Geometry, Convex, ComponentToWorld);
		}
	}
	return Geometry;
}
