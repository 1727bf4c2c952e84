// The protected space of the Native clearance path and the merge that keeps it free: every walkable-clearance sample plus
// the negative space that no element covers yet, as one sphere set, and a merge of the hull list towards the budget that
// refuses every merge whose combined hull would enter a protected sphere.
//
// Templates over the decomposition type, as in TWNativeDecomposition.h, so that tests can script the decomposition.
#pragma once

#include "CoreMinimal.h"
#include "CompGeom/ConvexDecomposition3.h"
#include "CompGeom/ConvexHull3.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "Spatial/FastWinding.h"
#include "Spatial/MeshAABBTree3.h"
#include "TWCancellationToken.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace TW
{
using FTWConvexPart = UE::Geometry::FConvexDecomposition3::FConvexPart;
// One point set per convex element, in source space.
using FTWHullList = TArray<TArray<FVector3d>>;

// Fills the part's hull triangles, hull planes (outward unit plane per triangle, all zero below half an area of 1e-8)
// and bounds from the vertices in use of its internal mesh.
void ComputeConvexPartHull(FTWConvexPart& Part);

// True when the hull of both parts' points overlaps a sphere of Protected. Only spheres near the parts' joint bounds
// are tested, and the hull is built only when one is near.
bool MergedPartsIntrude(const FTWConvexPart& A, const FTWConvexPart& B, const FTWWalkableClearance& Protected);

// The size scale S of the source: max(largest extent of its vertices' bounds, 1) [cm].
double GetProtectedSpaceScale(const FTWMesh& Source);

// Decides, for the merge, whether two parts may merge. Parts are known by their address while they are unchanged
// initial parts; answers are cached per pair of (initial index, version) keys. The merge callback bumps the version of
// the part about to change hands, looked up by its address, so a part whose content changed in place, or an address
// that came to hold another part, never meets an answer cached for what was there before.
struct FTWProtectedMergeFilter
{
	bool& bStop;
	const FTWCancellationToken& Cancel;
	const TMap<const FTWConvexPart*, int32>& InitialIndex;
	const FTWWalkableClearance& Protected;
	const TArray<int32>& Versions;
	std::map<std::pair<uint64, uint64>, bool>& Answers;

	bool operator()(const FTWConvexPart& A, const FTWConvexPart& B) const;
};

// Every clearance sample (radius + 0.001) and the negative space away from them: with one solid, the spheres of its
// decomposition (none when it has none) that are not a clearance sample already; with several, spheres sampled over the
// whole source with NegativeSpace and shrunk off every element they reach. False when cancelled.
template <typename DecompositionType>
bool BuildProtectedSpace(const FTWWalkableClearance& Clearance, const FTWMesh& Source, int32 NumSolids,
						 const DecompositionType* SingleDecomposition, const FTWHullList& Hulls,
						 const UE::Geometry::FNegativeSpaceSampleSettings& NegativeSpace, const FTWCancellationToken& Cancel,
						 FTWWalkableClearance& OutProtected)
{
	using namespace UE::Geometry;
	OutProtected = FTWWalkableClearance();
	for (int32 Sample = 0; Sample < Clearance.Points.Num(); ++Sample)
	{
		OutProtected.AddSphere(Clearance.Points[Sample], Clearance.Radii[Sample] + 0.001);
	}
	const double S = GetProtectedSpaceScale(Source);
	if (NumSolids == 1 && SingleDecomposition)
	{
		const FVector3d Scale3D = SingleDecomposition->ResultTransform.GetScale3D();
		const double Scale = std::max(std::abs(Scale3D.X), std::max(std::abs(Scale3D.Y), std::abs(Scale3D.Z)));
		const double Cell = 1e-6 * S;
		using FCellKey = std::tuple<int64, int64, int64>;
		auto KeyOf = [Cell](const FVector3d& P, int64& OutX, int64& OutY, int64& OutZ)
		{
			const double X = std::floor(P.X / Cell), Y = std::floor(P.Y / Cell), Z = std::floor(P.Z / Cell);
			if (!(std::abs(X) < 9e18 && std::abs(Y) < 9e18 && std::abs(Z) < 9e18))
			{
				return false;
			}
			OutX = int64(X);
			OutY = int64(Y);
			OutZ = int64(Z);
			return true;
		};
		std::map<FCellKey, TArray<int32>> Grid;
		for (int32 Sample = 0; Sample < Clearance.Points.Num(); ++Sample)
		{
			int64 X, Y, Z;
			if (KeyOf(Clearance.Points[Sample], X, Y, Z))
			{
				Grid[FCellKey(X, Y, Z)].Add(Sample);
			}
		}
		const FSphereCovering& Spheres = SingleDecomposition->GetNegativeSpace();
		for (int32 Sphere = 0; Sphere < Spheres.Num(); ++Sphere)
		{
			const FVector3d Q = SingleDecomposition->ResultTransform.TransformPosition(Spheres.GetCenter(Sphere));
			bool bIsSample = false;
			int64 X, Y, Z;
			if (KeyOf(Q, X, Y, Z))
			{
				for (int64 DX = -1; DX <= 1 && !bIsSample; ++DX)
				{
					for (int64 DY = -1; DY <= 1 && !bIsSample; ++DY)
					{
						for (int64 DZ = -1; DZ <= 1 && !bIsSample; ++DZ)
						{
							const auto Found = Grid.find(FCellKey(X + DX, Y + DY, Z + DZ));
							if (Found == Grid.end())
							{
								continue;
							}
							for (int32 Sample : Found->second)
							{
								if (FVector3d::DistSquared(Clearance.Points[Sample], Q) <= S * S * 1e-12)
								{
									bIsSample = true;
									break;
								}
							}
						}
					}
				}
			}
			if (!bIsSample)
			{
				OutProtected.AddSphere(Q, Spheres.GetRadius(Sphere) * Scale);
			}
		}
	}
	else if (NumSolids > 1)
	{
		FDynamicMesh3 Soup;
		for (const FIntVector3& Triangle : Source.Triangles)
		{
			const int32 A = Soup.AppendVertex(Source.Vertices[Triangle.X]);
			const int32 C = Soup.AppendVertex(Source.Vertices[Triangle.Z]);
			const int32 B = Soup.AppendVertex(Source.Vertices[Triangle.Y]);
			Soup.AppendTriangle(FIndex3i(A, C, B), 0);
		}
		if (Cancel.ShouldStop())
		{
			return false;
		}
		TMeshAABBTree3<FDynamicMesh3> Tree(&Soup);
		TFastWindingTree<FDynamicMesh3> Winding(&Tree);
		if (Cancel.ShouldStop())
		{
			return false;
		}
		FSphereCovering Covering;
		Covering.AddNegativeSpace(Winding, NegativeSpace, false);
		if (Cancel.ShouldStop())
		{
			return false;
		}
		TArray<FAxisAlignedBox3d> Boxes;
		for (const TArray<FVector3d>& Hull : Hulls)
		{
			FAxisAlignedBox3d& Box = Boxes.AddDefaulted_GetRef();
			for (const FVector3d& P : Hull)
			{
				Box.Contain(P);
			}
		}
		// Each element's convex part, built when a sphere first reaches it.
		TArray<TUniquePtr<FTWConvexPart>> Parts;
		Parts.SetNum(Hulls.Num());
		for (int32 Sphere = 0; Sphere < Covering.Num(); ++Sphere)
		{
			if (Sphere % 16 == 0 && Cancel.ShouldStop())
			{
				return false;
			}
			double R = Covering.GetRadius(Sphere);
			const FVector3d Q = Covering.GetCenter(Sphere);
			for (int32 Hull = 0; Hull < Hulls.Num() && R > 0.0; ++Hull)
			{
				if (Boxes[Hull].DistanceSquared(Q) >= R * R)
				{
					continue;
				}
				if (!Parts[Hull].IsValid())
				{
					Parts[Hull] = MakeUnique<FTWConvexPart>();
					for (const FVector3d& P : Hulls[Hull])
					{
						Parts[Hull]->InternalGeo.AppendVertex(P);
					}
					ComputeConvexPartHull(*Parts[Hull]);
				}
				double DistanceSq = 0.0;
				if (FConvexDecomposition3::ConvexPartVsSphereOverlap(*Parts[Hull], Q, R, nullptr, &DistanceSq))
				{
					R = DistanceSq > 0.0 ? std::sqrt(DistanceSq) - 1e-6 * S : 0.0;
				}
			}
			if (R > 0.0)
			{
				OutProtected.AddSphere(Q, R);
			}
		}
	}
	OutProtected.RebuildIndex();
	return true;
}

// Merges the hull list towards MaxHulls with MergeDecompositionType's MergeBest, refusing every merge whose hull would
// enter a protected sphere; Hulls is replaced by the merged point sets. Nothing happens with one solid (or none) and no
// more hulls than MaxHulls. False when cancelled.
template <typename MergeDecompositionType>
bool MergeHullsPreservingProtectedSpace(FTWHullList& Hulls, const FTWWalkableClearance& Protected, int32 MaxHulls, double S,
										int32 NumSolids, const FTWCancellationToken& Cancel)
{
	using namespace UE::Geometry;
	if (Hulls.Num() <= MaxHulls && NumSolids <= 1)
	{
		return true;
	}
	if (Cancel.ShouldStop())
	{
		return false;
	}
	TArray<double> Volumes;
	for (const TArray<FVector3d>& Hull : Hulls)
	{
		Volumes.Add(std::max(TConvexHull3<double>::ComputeVolume(Hull), 0.0));
	}
	MergeDecompositionType Merge;
	Merge.InitializeFromHulls(
		Hulls.Num(), [&Volumes](int32 Hull) { return Volumes[Hull]; }, [&Hulls](int32 Hull) { return Hulls[Hull].Num(); },
		[&Hulls](int32 Hull, int32 Point) { return Hulls[Hull][Point]; }, TArrayView<const TTuple<int32, int32>>());
	Merge.InitializeProximityFromDecompositionBoundingBoxOverlaps(0.0, 0.0, 0.001 * S);
	if (Cancel.ShouldStop())
	{
		return false;
	}
	TMap<const FTWConvexPart*, int32> InitialIndex;
	TArray<int32> Versions;
	for (int32 Part = 0; Part < Merge.NumHulls(); ++Part)
	{
		InitialIndex.Add(&Merge.Decomposition[Part], Part);
		Versions.Add(0);
	}
	bool bStop = false;
	std::map<std::pair<uint64, uint64>, bool> Answers;
	FConvexDecomposition3::FMergeSettings Settings;
	Settings.TargetNumParts = MaxHulls;
	Settings.ErrorTolerance = 0.0;
	Settings.bErrorToleranceOverridesNumParts = true;
	Settings.MaxOutputHulls = MaxHulls;
	Settings.MinThicknessTolerance = 1e-5 * S;
	Settings.bAllowCompact = true;
	Settings.bRequireHullTriangles = true;
	Settings.OptionalNegativeSpace = nullptr;
	Settings.OptionalTransformIntoNegativeSpace = nullptr;
	// The reported index names the part about to change hands; its address tells which initial part it is.
	Settings.MergeCallback = [&Merge, &InitialIndex, &Versions](int32 Index)
	{
		if (Index < 0 || Index >= Merge.NumHulls())
		{
			return;
		}
		if (const int32* Initial = InitialIndex.Find(&Merge.Decomposition[Index]))
		{
			++Versions[*Initial];
		}
	};
	Settings.CustomAllowMergeParts = FTWProtectedMergeFilter{bStop, Cancel, InitialIndex, Protected, Versions, Answers};
	Merge.MergeBest(Settings);
	if (bStop || Cancel.ShouldStop())
	{
		return false;
	}
	FTWHullList Merged;
	for (int32 Part = 0; Part < Merge.NumHulls(); ++Part)
	{
		const FTWConvexPart& P = Merge.Decomposition[Part];
		TArray<FVector3d> Points;
		for (const FIndex3i& Triangle : P.HullTriangles)
		{
			for (int32 K = 0; K < 3; ++K)
			{
				Points.AddUnique(P.InternalGeo.GetVertex(Triangle[K]));
			}
		}
		if (Points.IsEmpty())
		{
			for (int32 V : P.InternalGeo.VertexIndicesItr())
			{
				Points.Add(P.InternalGeo.GetVertex(V));
			}
		}
		if (!Points.IsEmpty())
		{
			Merged.Add(MoveTemp(Points));
		}
	}
	Hulls = MoveTemp(Merged);
	return true;
}
} // namespace TW
