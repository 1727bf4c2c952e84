/*
 * Fills the space around a mesh but within its convex hull with spheres that stay clear of the
 * surface. Candidate points come from a fixed low-discrepancy sequence over the bounding box, so
 * equal input visits the same points in the same order. Each point is tested against the hull
 * planes, the winding number and the spheres this call has added, then gets a radius from its
 * nearest triangle.
 */
#include "CompGeom/ConvexDecomposition3.h"

#include "CompGeom/ConvexHull3.h"

#include <algorithm>
#include <cmath>

namespace UE::Geometry
{

namespace
{

// Mirrors the digits of Index in the given Base about the radix point, giving a value in [0, 1).
// Index 6 in base 2 is 110, which becomes 0.011, or 0 + 0.25 + 0.125 = 0.375.
double RadicalInverse(uint32 Index, uint32 Base)
{
	double Result = 0.0, Fraction = 1.0 / Base;
	while (Index > 0)
	{
		Result += Fraction * (Index % Base);
		Index /= Base;
		Fraction /= Base;
	}
	return Result;
}

} // namespace

bool FSphereCovering::AddNegativeSpace(const TFastWindingTree<FDynamicMesh3>& Spatial,
									   const FNegativeSpaceSampleSettings& Settings, bool bHasFlippedTriangles)
{
	const TMeshAABBTree3<FDynamicMesh3>* Tree = Spatial.GetTree();
	const FDynamicMesh3* Mesh = Tree->GetMesh();
	const FAxisAlignedBox3d Bounds = Tree->GetBoundingBox();
	if (Settings.TargetNumSamples <= 0 || Bounds.IsEmpty())
	{
		return false;
	}
	// Only space inside the mesh's hull can be covered by a convex part of it.
	TConvexHull3<double> Hull;
	if (!Hull.Solve(
			Mesh->MaxVertexID(), [Mesh](int32 V) { return Mesh->GetVertex(V); }, [Mesh](int32 V) { return Mesh->IsVertex(V); }))
	{
		return false;
	}
	TArray<FPlane> HullPlanes;
	for (const FIndex3i& T : Hull.GetTriangles())
	{
		const FVector3d P0 = Mesh->GetVertex(T.A), P1 = Mesh->GetVertex(T.B), P2 = Mesh->GetVertex(T.C);
		const FVector3d N = Normalized(Cross(P2 - P0, P1 - P0));
		if (SquaredLength(N) > 0.0)
		{
			HullPlanes.Add(FPlane(N, Dot(N, P0)));
		}
	}
	const double Sign = bHasFlippedTriangles ? -1.0 : 1.0;
	const double MinRadius = std::max(Settings.MinRadius, 0.0);
	const double Margin = std::max(Settings.ReduceRadiusMargin, 0.0);
	const double MinSpacing2 = Settings.MinSpacing > 0.0 ? Settings.MinSpacing * Settings.MinSpacing : 0.0;
	const int32 FirstNew = Num();
	// Rejected candidates also use up the loop, so it is capped at 16 per wanted sample: 100
	// samples allow 1600 tries. The product is taken in 64 bits so that a large target cannot
	// overflow.
	const uint32 MaxCandidates = uint32(std::min<int64>(int64(Settings.TargetNumSamples) * 16, 1 << 20));
	for (uint32 Index = 1; Index <= MaxCandidates && Num() - FirstNew < Settings.TargetNumSamples; ++Index)
	{
		const FVector3d P(Bounds.Min.X + (Bounds.Max.X - Bounds.Min.X) * RadicalInverse(Index, 2),
						  Bounds.Min.Y + (Bounds.Max.Y - Bounds.Min.Y) * RadicalInverse(Index, 3),
						  Bounds.Min.Z + (Bounds.Max.Z - Bounds.Min.Z) * RadicalInverse(Index, 5));
		bool bInHull = true;
		for (const FPlane& Plane : HullPlanes)
		{
			if (Plane.PlaneDot(P) > 0.0)
			{
				bInHull = false;
				break;
			}
		}
		if (!bInHull || Sign * Spatial.FastWindingNumber(P) > 0.5)
		{
			continue;
		}
		bool bCovered = false;
		// Starting at FirstNew leaves spheres from before this call out of the test.
		for (int32 S = FirstNew; S < Num() && !bCovered; ++S)
		{
			const double D2 = DistanceSquared(P, Position[S]);
			bCovered = D2 < Radius[S] * Radius[S] || D2 < MinSpacing2;
		}
		if (bCovered)
		{
			continue;
		}
		double NearestSqr = 0.0;
		if (Tree->FindNearestTriangle(P, NearestSqr) < 0)
		{
			continue;
		}
		const double R = std::sqrt(NearestSqr) - Margin;
		if (R > 0.0 && R >= MinRadius)
		{
			AddSphere(P, R);
		}
	}
	return Num() > FirstNew;
}

} // namespace UE::Geometry
