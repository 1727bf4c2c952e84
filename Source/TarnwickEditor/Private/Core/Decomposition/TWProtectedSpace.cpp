/*
 * Answers, for the hull merge, whether joining two convex parts would enter a protected sphere.
 * The filter looks for a cached answer first and otherwise calls MergedPartsIntrude, which narrows
 * the spheres by bounds, builds the joint hull with ComputeConvexPartHull and tests the remaining
 * spheres one by one. Both parts must have their Bounds filled beforehand.
 */
#include "Core/Decomposition/TWProtectedSpace.h"

namespace TW
{
void ComputeConvexPartHull(FTWConvexPart& Part)
{
	using namespace UE::Geometry;
	const FDynamicMesh3& Geo = Part.InternalGeo;
	TConvexHull3<double> Hull;
	Hull.Solve(
		Geo.MaxVertexID(), [&Geo](int32 V) { return Geo.GetVertex(V); }, [&Geo](int32 V) { return Geo.IsVertex(V); });
	Part.HullTriangles = Hull.MoveTriangles();
	Part.HullPlanes.SetNum(Part.HullTriangles.Num());
	for (int32 Index = 0; Index < Part.HullTriangles.Num(); ++Index)
	{
		const FIndex3i& T = Part.HullTriangles[Index];
		const FVector3d P0 = Geo.GetVertex(T.A), P1 = Geo.GetVertex(T.B), P2 = Geo.GetVertex(T.C);
		// P2 comes first in the product, which fixes the sign: (0,0,0), (1,0,0), (0,1,0) give a
		// normal along -Z. Swapping the factors would turn the planes round.
		const FVector3d N = (P2 - P0) ^ (P1 - P0);
		const double Len = N.Size();
		// The area test also avoids dividing by a length near zero.
		Part.HullPlanes[Index] = 0.5 * Len >= 1e-8 ? FPlane(N / Len, (N / Len) | P0) : FPlane(0, 0, 0, 0);
	}
	Part.Bounds = Geo.GetBounds();
}

bool MergedPartsIntrude(const FTWConvexPart& A, const FTWConvexPart& B, const FTWWalkableClearance& Protected)
{
	using namespace UE::Geometry;
	FAxisAlignedBox3d Union = A.Bounds;
	Union.Contain(B.Bounds);
	const double D = Union.DiagonalLength();
	TArray<int32, TInlineAllocator<64>> Candidates;
	Protected.VisitXRange(Union.Min.X - D, Union.Max.X + D,
						  [&](int32 Sample)
						  {
							  // The margin D keeps spheres that end up to one box diagonal away
							  // from the joint bounds; the overlap test against the hull settles
							  // them.
							  const double Reach = Protected.Radii[Sample] + D;
							  if (Union.DistanceSquared(Protected.Points[Sample]) <= Reach * Reach)
							  {
								  Candidates.Add(Sample);
							  }
							  return true;
						  });
	if (Candidates.IsEmpty())
	{
		return false;
	}
	FTWConvexPart Merged;
	for (const FTWConvexPart* Part : {&A, &B})
	{
		for (int32 V : Part->InternalGeo.VertexIndicesItr())
		{
			Merged.InternalGeo.AppendVertex(Part->InternalGeo.GetVertex(V));
		}
	}
	ComputeConvexPartHull(Merged);
	for (int32 Sample : Candidates)
	{
		if (FConvexDecomposition3::ConvexPartVsSphereOverlap(Merged, Protected.Points[Sample], Protected.Radii[Sample]))
		{
			return true;
		}
	}
	return false;
}

double GetProtectedSpaceScale(const FTWMesh& Source)
{
	const FVector3d Size = FBox3d(Source.Vertices).GetSize();
	return std::max(std::max(Size.X, std::max(Size.Y, Size.Z)), 1.0);
}

bool FTWProtectedMergeFilter::operator()(const FTWConvexPart& A, const FTWConvexPart& B) const
{
	// Once set, bStop refuses all further pairs, leaving the merge nothing to join.
	if (bStop || Cancel.ShouldStop())
	{
		bStop = true;
		return false;
	}
	const int32* IndexA = InitialIndex.Find(&A);
	const int32* IndexB = InitialIndex.Find(&B);
	if (!IndexA || !IndexB)
	{
		return !MergedPartsIntrude(A, B, Protected);
	}
	// Index 3 at version 1 gives 0x300000001; ordering the two keys makes (A, B) and (B, A) share
	// an answer.
	const uint64 KeyA = (uint64(uint32(*IndexA)) << 32) | uint64(uint32(Versions[*IndexA]));
	const uint64 KeyB = (uint64(uint32(*IndexB)) << 32) | uint64(uint32(Versions[*IndexB]));
	const std::pair<uint64, uint64> Key(std::min(KeyA, KeyB), std::max(KeyA, KeyB));
	const auto Found = Answers.find(Key);
	if (Found != Answers.end())
	{
		return Found->second;
	}
	const bool bAllowed = !MergedPartsIntrude(A, B, Protected);
	Answers.emplace(Key, bAllowed);
	return bAllowed;
}
} // namespace TW
