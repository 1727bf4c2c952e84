/*
 * Refines a convex decomposition by cutting one part per successful call. The part chosen either
 * has the largest gap between hull and geometry or, in protected mode, has a hull that overlaps
 * guarded spheres. Axis-aligned candidate planes are scored on sampled points by the hulls they
 * would leave, and only the winning plane cuts the real mesh. The pieces then replace the part in
 * the decomposition, while a part that cannot be cut is flagged and passed over in favour of the
 * next worst.
 */
#include "CompGeom/ConvexDecomposition3.h"

#include "CompGeom/ConvexHull3.h"
#include "ConvexPartGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UE::Geometry
{

namespace
{

// Candidate planes are scored on at most this many points per side (vertices and edge crossings each), taken at an even
// stride, so a split costs the same on a part of any size.
constexpr int32 MaxScoredPoints = 1024;
// Protected spheres that add candidate planes, per split.
constexpr int32 MaxSphereGuides = 8;

// Totals for both sides of one candidate plane; ScoreSide runs once per side and adds to the same
// score.
struct FPlaneScore
{
	// A sphere that both side hulls overlap counts twice.
	int32 CoveredSpheres = 0;
	double HullVolume = 0.0;

	// Spheres decide first and volume only breaks ties: 1 sphere with volume 50 beats 2 spheres
	// with volume 10. Full equality returns false, so the earlier candidate stays.
	bool IsBetterThan(const FPlaneScore& Other) const
	{
		return CoveredSpheres != Other.CoveredSpheres ? CoveredSpheres < Other.CoveredSpheres : HullVolume < Other.HullVolume;
	}
};

// Hull volume of the points, and how many of the given spheres the hull overlaps.
void ScoreSide(const TArray<FVector3d>& Points, const FSphereCovering& Spheres, const TArray<int32>& Guarded,
			   FPlaneScore& InOutScore)
{
	if (Guarded.Num() == 0)
	{
		InOutScore.HullVolume += TConvexHull3<double>::ComputeVolume(Points);
		return;
	}
	// A part with vertices but no triangles is enough here, since ComputeHull works from vertices
	// and also fills the Bounds used below.
	FConvexDecomposition3::FConvexPart Side;
	for (const FVector3d& P : Points)
	{
		Side.InternalGeo.AppendVertex(P);
	}
	ConvexPartGeometry::ComputeHull(Side);
	InOutScore.HullVolume += Side.HullVolume;
	for (int32 S : Guarded)
	{
		const FVector3d C = Spheres.GetCenter(S);
		const double R = Spheres.GetRadius(S);
		// The box distance is a cheap rejection before the exact hull test.
		if (Side.Bounds.DistanceSquared(C) < R * R &&
			FConvexDecomposition3::ConvexPartVsSphereOverlap(Side, C, R))
		{
			++InOutScore.CoveredSpheres;
		}
	}
}

} // namespace

int32 FConvexDecomposition3::SplitWorst(bool bCanSkipUnreliableGeoVolumes, double ErrorTolerance,
										bool bOnlySplitIfNegativeSpaceCovered, double MinSplitSizeInWorldSpace)
{
	const FVector3d Scale3D = ResultTransform.GetScale3D();
	const double Scale = std::max(std::abs(Scale3D.X), std::max(std::abs(Scale3D.Y), std::abs(Scale3D.Z)));
	// Tolerances arrive in world units and parts are in local ones. With a largest scale of 4, a
	// tolerance of 2 becomes 0.5, and its cube, 0.125, is the volume error allowed.
	const double WorkingTolerance = ErrorTolerance > 0.0 ? ErrorTolerance / Scale : 0.0;
	const double VolumeTolerance = WorkingTolerance * WorkingTolerance * WorkingTolerance;
	const double MinSize = MinSplitSizeInWorldSpace > 0.0 ? MinSplitSizeInWorldSpace / Scale : 0.0;
	for (;;)
	{
		int32 Worst = -1;
		// Pass 0 leaves out parts with unreliable volumes; pass 1 admits them, but only when pass
		// 0 found nothing.
		for (int32 Pass = bCanSkipUnreliableGeoVolumes ? 0 : 1; Pass < 2 && Worst < 0; ++Pass)
		{
			for (int32 I = 0; I < Decomposition.Num(); ++I)
			{
				const FConvexPart& Part = Decomposition[I];
				if (Part.bSplitFailed || Part.bIsCompact || Part.InternalGeo.TriangleCount() == 0 ||
					(Pass == 0 && Part.bGeometryVolumeUnreliable) || Part.Bounds.MaxDim() < MinSize)
				{
					continue;
				}
				// The relative term keeps rounding noise from asking for splits when the tolerance
				// is zero: a hull volume of 1000 needs an error above 1e-6.
				const bool bWanted = bOnlySplitIfNegativeSpaceCovered
										 ? Part.OverlapsNegativeSpace.Num() > 0
										 : Part.HullError > VolumeTolerance && Part.HullError > 1e-9 * Part.HullVolume;
				if (bWanted && (Worst < 0 || Part.HullError > Decomposition[Worst].HullError))
				{
					Worst = I;
				}
			}
		}
		if (Worst < 0)
		{
			return 0;
		}
		int32 Added = 0;
		if (SplitPart(Worst, bOnlySplitIfNegativeSpaceCovered, Added))
		{
			return Added;
		}
		// SplitPart leaves the decomposition untouched when it fails, so Worst still names the
		// same part. The flag excludes it from the next search, which is what makes the loop end.
		Decomposition[Worst].bSplitFailed = true;
	}
}

bool FConvexDecomposition3::SplitPart(int32 PartIndex, bool bProtectNegativeSpace, int32& OutAdded)
{
	OutAdded = 0;
	const FConvexPart& Part = Decomposition[PartIndex];
	const FDynamicMesh3& Geo = Part.InternalGeo;
	const TArray<int32> Vertices = Geo.VertexIndicesItr();
	const TArray<int32> Edges = Geo.EdgeIndicesItr();
	const TArray<int32> NoSpheres;
	const TArray<int32>& Guarded = bProtectNegativeSpace ? Part.OverlapsNegativeSpace : NoSpheres;

	// Candidate planes: axis and offset.
	TArray<TTuple<int32, double>> Candidates;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double Lo = Part.Bounds.Min[Axis], Hi = Part.Bounds.Max[Axis];
		// Written as a negation so that a NaN extent is skipped along with a flat one.
		if (!(Hi - Lo > 1e-9))
		{
			continue;
		}
		for (int32 K = 1; K < 8; ++K)
		{
			Candidates.Add(MakeTuple(Axis, Lo + (Hi - Lo) * K / 8.0));
		}
		for (int32 G = 0; G < std::min(Guarded.Num(), MaxSphereGuides); ++G)
		{
			const double C = NegativeSpace.GetCenter(Guarded[G])[Axis], R = NegativeSpace.GetRadius(Guarded[G]);
			// Planes through the sphere's centre and tangent to it on either side; a tangent plane
			// can leave the whole sphere to one piece.
			for (const double Offset : {C - R, C, C + R})
			{
				if (Offset > Lo + 1e-9 && Offset < Hi - 1e-9)
				{
					Candidates.Add(MakeTuple(Axis, Offset));
				}
			}
		}
	}
	const int32 VertexStride = std::max(1, Vertices.Num() / MaxScoredPoints);
	const int32 EdgeStride = std::max(1, Edges.Num() / MaxScoredPoints);
	int32 BestAxis = -1;
	double BestOffset = 0.0;
	FPlaneScore Best;
	TArray<FVector3d> Below, Above;
	for (const TTuple<int32, double>& Candidate : Candidates)
	{
		const int32 Axis = Candidate.Get<0>();
		const double Offset = Candidate.Get<1>();
		bool bHasBelow = false, bHasAbove = false;
		// Checks every vertex rather than the sample, so a plane with the mesh on one side only is
		// never chosen.
		for (int32 V : Vertices)
		{
			const double S = Geo.GetVertex(V)[Axis] - Offset;
			bHasBelow |= S < -1e-9;
			bHasAbove |= S > 1e-9;
		}
		if (!bHasBelow || !bHasAbove)
		{
			continue;
		}
		Below.Reset();
		Above.Reset();
		for (int32 K = 0; K < Vertices.Num(); K += VertexStride)
		{
			const FVector3d P = Geo.GetVertex(Vertices[K]);
			(P[Axis] <= Offset ? Below : Above).Add(P);
		}
		for (int32 K = 0; K < Edges.Num(); K += EdgeStride)
		{
			const FIndex2i E = Geo.GetEdgeV(Edges[K]);
			const FVector3d P0 = Geo.GetVertex(E.A), P1 = Geo.GetVertex(E.B);
			const double S0 = P0[Axis] - Offset, S1 = P1[Axis] - Offset;
			if ((S0 < 0 && S1 > 0) || (S0 > 0 && S1 < 0))
			{
				// Both sides get the crossing point, so both hulls reach the plane. With S0 = -1
				// and S1 = 3 the factor is 0.25, a quarter of the way from P0.
				const FVector3d P = P0 + (P1 - P0) * (S0 / (S0 - S1));
				Below.Add(P);
				Above.Add(P);
			}
		}
		FPlaneScore Score;
		ScoreSide(Below, NegativeSpace, Guarded, Score);
		ScoreSide(Above, NegativeSpace, Guarded, Score);
		if (BestAxis < 0 || Score.IsBetterThan(Best))
		{
			BestAxis = Axis;
			BestOffset = Offset;
			Best = Score;
		}
	}
	if (BestAxis < 0)
	{
		return false;
	}
	FVector3d Normal(0, 0, 0);
	Normal[BestAxis] = 1.0;
	FDynamicMesh3 BelowMesh, AboveMesh;
	ConvexPartGeometry::CutMesh(Geo, Normal, BestOffset, BelowMesh, AboveMesh);
	// One plane can leave more than two pieces, as when it cuts both arms off a U. Separating
	// before capping means each cap uses only its own piece's boundary edges.
	TArray<FDynamicMesh3> Pieces = ConvexPartGeometry::SplitConnectedPieces(BelowMesh);
	Pieces.Append(ConvexPartGeometry::SplitConnectedPieces(AboveMesh));
	for (FDynamicMesh3& Piece : Pieces)
	{
		ConvexPartGeometry::CapPlaneLoops(Piece, Normal, BestOffset);
	}
	if (Pieces.Num() < 2)
	{
		return false;
	}
	// Copied because Part refers into Decomposition, whose slot is overwritten by the first piece
	// and whose storage may move as others are added.
	const TArray<int32> ParentOverlaps = Part.OverlapsNegativeSpace;
	for (int32 K = 0; K < Pieces.Num(); ++K)
	{
		TUniquePtr<FConvexPart> Piece = ConvexPartGeometry::MakePart(MoveTemp(Pieces[K]));
		// A piece's hull lies inside its parent's, so only the parent's spheres can overlap it.
		UpdateNegativeSpaceOverlaps(*Piece, &ParentOverlaps);
		// The first piece reuses the parent's slot, so the indices of the other parts stay valid;
		// three pieces give OutAdded = 2.
		if (K == 0)
		{
			Decomposition[PartIndex] = MoveTemp(*Piece);
		}
		else
		{
			Decomposition.Add(MoveTemp(Piece));
		}
	}
	bProximityFromBounds = true;
	OutAdded = Pieces.Num() - 1;
	return true;
}

} // namespace UE::Geometry
