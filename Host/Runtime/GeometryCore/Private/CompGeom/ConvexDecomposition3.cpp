/*
 * Builds the starting parts of a convex decomposition, one per connected piece of a mesh or one
 * per given hull, then finds which parts are near each other and which spheres of empty space
 * surround them. Both part initialisers clear the parts, proximity and negative space, so the
 * proximity and negative space steps must come after them. Parts and spheres share one working
 * space, which ResultTransform maps back to the source's. bProximityFromBounds tells MergeBest
 * whether to derive neighbours from part bounds or use the stored pairs.
 */
#include "CompGeom/ConvexDecomposition3.h"

#include "ConvexPartGeometry.h"
#include "Spatial/MeshAABBTree3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace UE::Geometry
{

namespace
{

// Boxes that merely touch count as overlapping, because only a strict gap on some axis separates
// them.
bool BoxesOverlap(const FAxisAlignedBox3d& A, const FAxisAlignedBox3d& B)
{
	return !(A.Max.X < B.Min.X || B.Max.X < A.Min.X || A.Max.Y < B.Min.Y || B.Max.Y < A.Min.Y || A.Max.Z < B.Min.Z ||
			 B.Max.Z < A.Min.Z);
}

double MinDim(const FAxisAlignedBox3d& Box)
{
	return std::min(Box.Width(), std::min(Box.Height(), Box.Depth()));
}

double UniformScale(const FTransform& Transform)
{
	const FVector3d Scale = Transform.GetScale3D();
	return std::max(std::abs(Scale.X), std::max(std::abs(Scale.Y), std::abs(Scale.Z)));
}

} // namespace

// Moves the mesh into a box centred on the origin whose longest side runs from -1 to 1, so fixed
// tolerances such as the merge's touching gap mean the same at any model size. A longest side of 4
// gives a scale of 2.
void FConvexDecomposition3::InitializeFromMesh(const FDynamicMesh3& SourceMesh, bool bMergeEdges)
{
	Decomposition.Empty();
	NegativeSpace.Reset();
	Proximity.Reset();
	bProximityFromBounds = true;
	ResultTransform = FTransform();
	const FAxisAlignedBox3d Bounds = SourceMesh.GetBounds();
	if (Bounds.IsEmpty() || SourceMesh.TriangleCount() == 0)
	{
		return;
	}
	const double HalfExtent = 0.5 * Bounds.MaxDim();
	// A mesh whose vertices all coincide has no extent; a scale of 1 avoids dividing by zero.
	const double Scale = HalfExtent > 0.0 && std::isfinite(HalfExtent) ? HalfExtent : 1.0;
	const FVector3d Center = Bounds.Center();
	ResultTransform = FTransform(FQuat4d::Identity, Center, FVector3d(Scale, Scale, Scale));

	FDynamicMesh3 Working;
	TArray<int32> WorkingId;
	// Sized by the highest id, not the vertex count, as ids in a dynamic mesh can have gaps.
	WorkingId.Init(-1, SourceMesh.MaxVertexID());
	std::map<std::tuple<double, double, double>, int32> ByPosition;
	for (int32 V : SourceMesh.VertexIndicesItr())
	{
		const FVector3d P = SourceMesh.GetVertex(V);
		if (bMergeEdges)
		{
			// Only exactly equal positions merge, with no tolerance. This joins triangles along
			// seams, so they end up in one connected piece.
			const auto Key = std::make_tuple(P.X, P.Y, P.Z);
			const auto Found = ByPosition.find(Key);
			if (Found != ByPosition.end())
			{
				WorkingId[V] = Found->second;
				continue;
			}
			WorkingId[V] = Working.AppendVertex((P - Center) / Scale);
			ByPosition.emplace(Key, WorkingId[V]);
			continue;
		}
		WorkingId[V] = Working.AppendVertex((P - Center) / Scale);
	}
	for (int32 T : SourceMesh.TriangleIndicesItr())
	{
		const FIndex3i Tri = SourceMesh.GetTriangle(T);
		ConvexPartGeometry::AppendTriangleKeepingAll(Working, WorkingId[Tri.A], WorkingId[Tri.B], WorkingId[Tri.C]);
	}
	for (FDynamicMesh3& Piece : ConvexPartGeometry::SplitConnectedPieces(Working))
	{
		Decomposition.Add(ConvexPartGeometry::MakePart(MoveTemp(Piece)));
	}
}

// These parts hold points without triangles, in the caller's own units since the transform stays
// identity. MergeBest computes their hull triangles if its settings need them.
void FConvexDecomposition3::InitializeFromHulls(int32 NumHulls, TFunctionRef<double(int32)> HullVolumes,
												TFunctionRef<int32(int32)> HullNumVertices,
												TFunctionRef<FVector3d(int32, int32)> HullVertices,
												TArrayView<const TTuple<int32, int32>> HullProximity)
{
	Decomposition.Empty();
	NegativeSpace.Reset();
	Proximity.Reset();
	ResultTransform = FTransform();
	for (int32 H = 0; H < NumHulls; ++H)
	{
		TUniquePtr<FConvexPart> Part = MakeUnique<FConvexPart>();
		Part->bIsCompact = true;
		const int32 Count = HullNumVertices(H);
		for (int32 K = 0; K < Count; ++K)
		{
			Part->Bounds.Contain(HullVertices(H, K));
			Part->InternalGeo.AppendVertex(HullVertices(H, K));
		}
		const double Volume = HullVolumes(H);
		// Equal geometry and hull volumes mean a part starts with no error. Merging volumes 2 and
		// 3 into a hull of 6 then gives an error of 1.
		Part->GeoVolume = Part->HullVolume = std::isfinite(Volume) ? std::max(Volume, 0.0) : 0.0;
		Decomposition.Add(MoveTemp(Part));
	}
	for (const TTuple<int32, int32>& Pair : HullProximity)
	{
		const int32 A = Pair.template Get<0>(), B = Pair.template Get<1>();
		// Drops self pairs and unknown indices; (5, 2) is stored as (2, 5).
		if (A != B && A >= 0 && B >= 0 && A < NumHulls && B < NumHulls)
		{
			Proximity.Add(FIndex2i(std::min(A, B), std::max(A, B)));
		}
	}
	// Holds even for an empty pair list: MergeBest then starts with no neighbours instead of
	// deriving them from bounds.
	bProximityFromBounds = false;
}

// Each box grows on every side by the largest of the three amounts, in working-space units. A 2 x
// 4 x 10 box with factors 0.5 and 0.2 and a minimum of 1 grows by max(1, 2, 1) = 2.
void FConvexDecomposition3::InitializeProximityFromDecompositionBoundingBoxOverlaps(double BoundsExpandByMinDimFactor,
																					double BoundsExpandByMaxDimFactor,
																					double MinBoundsExpand)
{
	TArray<FAxisAlignedBox3d> Boxes;
	for (int32 I = 0; I < Decomposition.Num(); ++I)
	{
		FAxisAlignedBox3d Box = Decomposition[I].Bounds;
		if (!Box.IsEmpty())
		{
			Box.Expand(std::max(std::max(BoundsExpandByMinDimFactor * MinDim(Box), BoundsExpandByMaxDimFactor * Box.MaxDim()),
								MinBoundsExpand));
		}
		// Empty boxes are kept too, so that box indices stay equal to part indices.
		Boxes.Add(Box);
	}
	Proximity.Reset();
	for (int32 I = 0; I < Boxes.Num(); ++I)
	{
		for (int32 J = I + 1; J < Boxes.Num(); ++J)
		{
			if (!Boxes[I].IsEmpty() && !Boxes[J].IsEmpty() && BoxesOverlap(Boxes[I], Boxes[J]))
			{
				Proximity.Add(FIndex2i(I, J));
			}
		}
	}
	bProximityFromBounds = false;
}

bool FConvexDecomposition3::InitializeNegativeSpace(const FNegativeSpaceSampleSettings& Settings,
													TArrayView<const FVector3d> RequiredSamples)
{
	NegativeSpace.Reset();
	FDynamicMesh3 Surface;
	for (int32 I = 0; I < Decomposition.Num(); ++I)
	{
		const FDynamicMesh3& Geo = Decomposition[I].InternalGeo;
		TArray<int32> Ids;
		Ids.Init(-1, Geo.MaxVertexID());
		for (int32 V : Geo.VertexIndicesItr())
		{
			Ids[V] = Surface.AppendVertex(Geo.GetVertex(V));
		}
		for (int32 T : Geo.TriangleIndicesItr())
		{
			const FIndex3i Tri = Geo.GetTriangle(T);
			ConvexPartGeometry::AppendTriangleKeepingAll(Surface, Ids[Tri.A], Ids[Tri.B], Ids[Tri.C]);
		}
	}
	if (Surface.TriangleCount() > 0)
	{
		// The settings' lengths are in source units but the surface is in working space: at scale
		// 50, a minimum radius of 5 becomes 0.1.
		const double Scale = UniformScale(ResultTransform);
		FNegativeSpaceSampleSettings Working = Settings;
		Working.MinSpacing = Settings.MinSpacing / Scale;
		Working.ReduceRadiusMargin = Settings.ReduceRadiusMargin / Scale;
		Working.MinRadius = Settings.MinRadius / Scale;
		TMeshAABBTree3<FDynamicMesh3> Tree(&Surface);
		TFastWindingTree<FDynamicMesh3> Winding(&Tree);
		NegativeSpace.AddNegativeSpace(Winding, Working, false);
		const double Margin = std::max(Working.ReduceRadiusMargin, 0.0);
		for (const FVector3d& Sample : RequiredSamples)
		{
			const FVector3d P = ResultTransform.InverseTransformPosition(Sample);
			double NearestSqr = 0.0;
			// A winding number above 0.5 puts the sample inside the solid, where there is no empty
			// space to protect.
			if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !std::isfinite(P.Z) || Winding.FastWindingNumber(P) > 0.5 ||
				Tree.FindNearestTriangle(P, NearestSqr) < 0)
			{
				continue;
			}
			const double R = std::sqrt(NearestSqr) - Margin;
			if (R > 0.0)
			{
				NegativeSpace.AddSphere(P, R);
			}
		}
	}
	// Runs even when no sphere was found, which clears overlap lists left from earlier spheres.
	for (int32 I = 0; I < Decomposition.Num(); ++I)
	{
		UpdateNegativeSpaceOverlaps(Decomposition[I], nullptr);
	}
	return NegativeSpace.Num() > 0;
}

void FConvexDecomposition3::UpdateNegativeSpaceOverlaps(FConvexPart& Part, const TArray<int32>* Candidates) const
{
	Part.OverlapsNegativeSpace.Reset();
	const int32 Count = Candidates ? Candidates->Num() : NegativeSpace.Num();
	for (int32 K = 0; K < Count; ++K)
	{
		const int32 S = Candidates ? (*Candidates)[K] : K;
		const FVector3d C = NegativeSpace.GetCenter(S);
		const double R = NegativeSpace.GetRadius(S);
		// The cheap box test spares distant spheres the exact one.
		if (Part.Bounds.DistanceSquared(C) < R * R && ConvexPartVsSphereOverlap(Part, C, R))
		{
			Part.OverlapsNegativeSpace.Add(S);
		}
	}
}

// OutDistanceSq is written only on overlap, so callers must not read it after a false result.
bool FConvexDecomposition3::ConvexPartVsSphereOverlap(const FConvexPart& Part, FVector3d Center, double Radius,
													  const FTransform* TransformIntoSphereSpace, double* OutDistanceSq)
{
	const FDynamicMesh3& Geo = Part.InternalGeo;
	auto Point = [&](int32 V)
	{ return TransformIntoSphereSpace ? TransformIntoSphereSpace->TransformPosition(Geo.GetVertex(V)) : Geo.GetVertex(V); };
	double Best = std::numeric_limits<double>::max();
	auto TriangleDistance = [&](int32 A, int32 B, int32 C)
	{
		const FVector3d Q = TMeshAABBTree3<FDynamicMesh3>::ClosestPointOnTriangle(Center, Point(A), Point(B), Point(C));
		Best = std::min(Best, DistanceSquared(Center, Q));
	};
	if (Part.HullTriangles.Num() > 0)
	{
		// Outside every face plane means inside the hull; the farthest plane bounds the distance from below.
		double Farthest = -std::numeric_limits<double>::max();
		for (const FIndex3i& T : Part.HullTriangles)
		{
			const FVector3d P0 = Point(T.A);
			// Taking C before B makes the normal point outwards for this winding. A degenerate
			// triangle yields a zero normal and is skipped.
			const FVector3d N = Normalized(Cross(Point(T.C) - P0, Point(T.B) - P0));
			if (SquaredLength(N) > 0.0)
			{
				Farthest = std::max(Farthest, Dot(N, Center - P0));
			}
		}
		if (Farthest <= 0.0)
		{
			Best = 0.0;
		}
		else if (Farthest < Radius)
		{
			// Near edges and corners the plane distance is too short, so the triangles decide. For
			// a unit cube at the origin and centre (2, 2, 0.5), the farthest plane is 1 away but
			// the cube is about 1.41 away, so radius 1.2 misses.
			for (const FIndex3i& T : Part.HullTriangles)
			{
				TriangleDistance(T.A, T.B, T.C);
			}
		}
		else
		{
			// Already at least the squared radius, so the result is false and this lower bound is
			// never reported as a distance.
			Best = Farthest * Farthest;
		}
	}
	else if (Geo.TriangleCount() > 0)
	{
		for (int32 T : Geo.TriangleIndicesItr())
		{
			const FIndex3i Tri = Geo.GetTriangle(T);
			TriangleDistance(Tri.A, Tri.B, Tri.C);
		}
	}
	else
	{
		for (int32 V : Geo.VertexIndicesItr())
		{
			Best = std::min(Best, DistanceSquared(Center, Point(V)));
		}
	}
	const bool bOverlaps = Best < Radius * Radius;
	if (OutDistanceSq && bOverlaps)
	{
		*OutDistanceSq = Best;
	}
	return bOverlaps;
}

} // namespace UE::Geometry
