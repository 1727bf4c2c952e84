// The working of the Native backend's clearance path, as templates over the decomposition types so that tests can run
// it on a scripted stand-in (see TWNativeDecomposition.h); the editor uses FConvexDecomposition3 for both. Included by
// TWNativeClearanceDecomposition.cpp and the tests only.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMeshComponents.h"
#include "Core/Decomposition/TWNativeClearanceDecomposition.h"
#include "Core/Decomposition/TWNativeDecomposition.h"
#include "Core/Decomposition/TWProtectedSpace.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWWalkableClearance.h"

#include <limits>

namespace TW
{
// One solid of the source (a connected piece with its cavities) and its decomposition.
template <typename DecompositionType> struct TTWNativeSolid
{
	FTWMesh Mesh;
	FBox3d Bounds = FBox3d(ForceInit);
	// Null for a solid that is flat or spans no plane.
	TUniquePtr<DecompositionType> Decomposition;
	double SplitTolerance = 0.0;
	bool bWorstCoversNegativeSpace = false;
	double SplitPriority = 0.0;
	bool bSplitExhausted = false;
	bool bRefineExhausted = false;
	int32 Intrusions = 0;

	// The largest scaled split error of the parts that may still split, preferring parts that overlap negative space.
	void UpdateSplitPriority()
	{
		bWorstCoversNegativeSpace = false;
		SplitPriority = std::numeric_limits<double>::lowest();
		if (!Decomposition)
		{
			return;
		}
		const FVector3d Scale3D = Decomposition->ResultTransform.GetScale3D();
		const double S = std::max(std::abs(Scale3D.X), std::max(std::abs(Scale3D.Y), std::abs(Scale3D.Z)));
		for (int32 Index = 0; Index < Decomposition->NumHulls(); ++Index)
		{
			const auto& Part = Decomposition->Decomposition[Index];
			if (Part.bSplitFailed)
			{
				continue;
			}
			const bool bCovers = Part.OverlapsNegativeSpace.Num() > 0;
			if (bCovers && !bWorstCoversNegativeSpace)
			{
				bWorstCoversNegativeSpace = true;
				SplitPriority = std::numeric_limits<double>::lowest();
			}
			if (bCovers == bWorstCoversNegativeSpace)
			{
				SplitPriority = std::max(SplitPriority, Part.HullError * S * S * S);
			}
		}
	}

	// Clearance samples the solid's elements intrude into (elements that cannot be prepared count nothing).
	int32 CountIntrusions(const FTWWalkableClearance& Clearance) const
	{
		if (!Decomposition)
		{
			return 0;
		}
		int32 Count = 0;
		TArray<FVector3d> Points;
		for (int32 Index = 0; Index < Decomposition->NumHulls(); ++Index)
		{
			if (GetConvexPartVertices(*Decomposition, Index, Points))
			{
				Count += std::max(Clearance.CountIntrusions(MakeNativeConvexShape(Points)), 0);
			}
		}
		return Count;
	}
};
using FTWNativeSolid = TTWNativeSolid<UE::Geometry::FConvexDecomposition3>;

// The solids of Source in order of their first triangle, each with its own vertices in order of first use.
template <typename DecompositionType>
void CollectNativeSolids(const FTWMesh& Source, const FTWMeshComponents& Components,
						 TArray<TTWNativeSolid<DecompositionType>>& OutSolids)
{
	TMap<int32, int32> SolidOfKey;
	TArray<TMap<int32, int32>> NewVertex;
	for (int32 Triangle = 0; Triangle < Source.Triangles.Num(); ++Triangle)
	{
		const int32 Component = Components.TriangleComponent[Triangle];
		if (Component < 0)
		{
			continue;
		}
		const int32 Key = Components.Solid[Component];
		int32* Found = SolidOfKey.Find(Key);
		if (!Found)
		{
			Found = &SolidOfKey.Add(Key, OutSolids.Num());
			OutSolids.AddDefaulted();
			NewVertex.AddDefaulted();
		}
		TTWNativeSolid<DecompositionType>& Solid = OutSolids[*Found];
		TMap<int32, int32>& Map = NewVertex[*Found];
		const FIntVector3& Corners = Source.Triangles[Triangle];
		int32 Mapped[3];
		for (int32 K = 0; K < 3; ++K)
		{
			const int32 Old = Corners[K];
			if (const int32* Existing = Map.Find(Old))
			{
				Mapped[K] = *Existing;
			}
			else
			{
				Mapped[K] = Solid.Mesh.Vertices.Add(Source.Vertices[Old]);
				Map.Add(Old, Mapped[K]);
			}
		}
		Solid.Mesh.Triangles.Add(FIntVector3(Mapped[0], Mapped[1], Mapped[2]));
	}
}

// Bounds, split tolerance and decomposition of one solid, with the clearance samples that reach it (all of them for
// a single solid) as required negative space; a flat solid keeps no decomposition. False with OutError set when the
// solid cannot be oriented, or with OutError empty when the token stopped.
template <typename DecompositionType>
bool InitializeNativeSolid(TTWNativeSolid<DecompositionType>& Solid, const FTWDecompositionSettings& Settings,
						   const FTWWalkableClearance& Clearance, const UE::Geometry::FNegativeSpaceSampleSettings& NegativeSpace,
						   bool bSingle, const FTWCancellationToken& Cancel, FString& OutError)
{
	Solid.Bounds = FBox3d(Solid.Mesh.Vertices);
	const FVector3d Size = Solid.Bounds.GetSize();
	const double Diagonal = Size.Size();
	Solid.SplitTolerance = std::max(Size.X, std::max(Size.Y, Size.Z)) * Settings.Threshold;
	FVector3d Origin, Normal;
	if (!FitPointPlane(Solid.Mesh.Vertices, Origin, Normal))
	{
		return true;
	}
	bool bFlat = true;
	for (const FVector3d& Vertex : Solid.Mesh.Vertices)
	{
		if (std::abs((Vertex - Origin) | Normal) > 1e-6 * Diagonal)
		{
			bFlat = false;
			break;
		}
	}
	if (bFlat)
	{
		return true;
	}
	UE::Geometry::FDynamicMesh3 Dynamic;
	if (!MakeOrientedDynamicMesh(Solid.Mesh, 6e-6 * Diagonal * Diagonal * Diagonal, Dynamic, OutError))
	{
		return false;
	}
	Solid.Decomposition = MakeUnique<DecompositionType>();
	Solid.Decomposition->InitializeFromMesh(Dynamic, true);
	if (Cancel.ShouldStop())
	{
		return false;
	}
	TArray<FVector3d> Required;
	for (int32 Sample = 0; Sample < Clearance.Points.Num(); ++Sample)
	{
		const double Reach = Clearance.Radii[Sample] + 0.001;
		if (bSingle || Solid.Bounds.ComputeSquaredDistanceToPoint(Clearance.Points[Sample]) < Reach * Reach)
		{
			Required.Add(Clearance.Points[Sample]);
		}
	}
	Solid.Decomposition->InitializeNegativeSpace(NegativeSpace, Required);
	if (Cancel.ShouldStop())
	{
		return false;
	}
	Solid.UpdateSplitPriority();
	return true;
}

// Budget split: always in the solid whose worst part is worst, preferring parts over negative space, until the
// elements reach the budget or no part splits. False when the token stopped.
template <typename DecompositionType>
bool SplitNativeSolidsToBudget(TArray<TTWNativeSolid<DecompositionType>>& Solids, const FTWDecompositionRequest& Request,
							   int32 MaxHulls, int32& InOutElements)
{
	while (InOutElements < MaxHulls)
	{
		if (Request.Cancel->ShouldStop())
		{
			return false;
		}
		TTWNativeSolid<DecompositionType>* Chosen = nullptr;
		for (TTWNativeSolid<DecompositionType>& Solid : Solids)
		{
			if (!Solid.Decomposition || Solid.bSplitExhausted)
			{
				continue;
			}
			if (!Chosen || (Solid.bWorstCoversNegativeSpace && !Chosen->bWorstCoversNegativeSpace) ||
				(Solid.bWorstCoversNegativeSpace == Chosen->bWorstCoversNegativeSpace &&
				 Solid.SplitPriority > Chosen->SplitPriority))
			{
				Chosen = &Solid;
			}
		}
		if (!Chosen)
		{
			break;
		}
		Request.ReportProgress(double(InOutElements) * 0.8 / double(MaxHulls), TEXT("Splitting convex elements"));
		const int32 Added = Chosen->Decomposition->SplitWorst(false, Chosen->SplitTolerance, true, -1.0);
		if (Added == 0)
		{
			Chosen->bSplitExhausted = true;
		}
		else
		{
			InOutElements += Added;
			Chosen->UpdateSplitPriority();
		}
	}
	return true;
}

// Counts the intrusions, then refines past the budget, up to the cap, while elements intrude: each intruding solid
// splits up to an eighth of its parts (at least 8) per round. False when the token stopped.
template <typename DecompositionType>
bool RefineNativeSolidsAroundClearance(TArray<TTWNativeSolid<DecompositionType>>& Solids, const FTWDecompositionRequest& Request,
									   const FTWWalkableClearance& Clearance, int32 RefinementCap, int32& InOutElements,
									   int32& OutInitialIntrusions, int32& OutIntrusions)
{
	const FTWCancellationToken& Cancel = *Request.Cancel;
	OutIntrusions = 0;
	for (TTWNativeSolid<DecompositionType>& Solid : Solids)
	{
		if (Cancel.ShouldStop())
		{
			return false;
		}
		Solid.Intrusions = Solid.CountIntrusions(Clearance);
		OutIntrusions += Solid.Intrusions;
	}
	OutInitialIntrusions = OutIntrusions;

	while (OutIntrusions > 0 && InOutElements < RefinementCap)
	{
		bool bGained = false;
		for (TTWNativeSolid<DecompositionType>& Solid : Solids)
		{
			if (Solid.Intrusions == 0 || !Solid.Decomposition || Solid.bRefineExhausted)
			{
				continue;
			}
			if (InOutElements >= RefinementCap)
			{
				break;
			}
			if (Cancel.ShouldStop())
			{
				return false;
			}
			Request.ReportProgress(0.8, TEXT("Refining convex elements around walkable clearance"));
			const int32 Steps = std::max(Solid.Decomposition->NumHulls() / 8, 8);
			int32 SolidSplits = 0;
			for (int32 Step = 0; Step < Steps && InOutElements < RefinementCap; ++Step)
			{
				if (Cancel.ShouldStop())
				{
					return false;
				}
				const int32 Added = Solid.Decomposition->SplitWorst(false, Solid.SplitTolerance, true, -1.0);
				if (Added == 0)
				{
					break;
				}
				InOutElements += Added;
				SolidSplits += Added;
			}
			if (SolidSplits == 0)
			{
				Solid.bRefineExhausted = true;
				continue;
			}
			bGained = true;
			if (Cancel.ShouldStop())
			{
				return false;
			}
			const int32 Recounted = Solid.CountIntrusions(Clearance);
			OutIntrusions += Recounted - Solid.Intrusions;
			Solid.Intrusions = Recounted;
		}
		if (!bGained)
		{
			break;
		}
	}
	return true;
}

// The point sets of every solid's parts in order (a solid without a decomposition gives its own vertices); parts
// without points are counted in OutEmptyElements.
template <typename DecompositionType>
FTWHullList CollectNativeHulls(const TArray<TTWNativeSolid<DecompositionType>>& Solids, int32& OutEmptyElements)
{
	FTWHullList Hulls;
	OutEmptyElements = 0;
	for (const TTWNativeSolid<DecompositionType>& Solid : Solids)
	{
		if (!Solid.Decomposition)
		{
			Hulls.Add(Solid.Mesh.Vertices);
			continue;
		}
		TArray<FVector3d> Points;
		for (int32 Index = 0; Index < Solid.Decomposition->NumHulls(); ++Index)
		{
			if (GetConvexPartVertices(*Solid.Decomposition, Index, Points))
			{
				Hulls.Add(Points);
			}
			else
			{
				++OutEmptyElements;
			}
		}
	}
	return Hulls;
}

// What became of the merged hulls that do not prepare as solid convex shapes.
struct FTWNativeShapeCounts
{
	int32 Slivers = 0;			// flat and inside other elements: dropped
	int32 Degenerate = 0;		// spanning no area: dropped
	int32 Thickened = 0;		// flat: given a thickness of 2 * HalfThickness
	double HalfThickness = 0.0; // [cm]
};

// The merged hulls as shapes in order: solid ones as they are, flat ones thickened unless they are slivers inside
// other elements. False when the token stopped.
bool MakeNativeClearanceShapes(const FTWHullList& Hulls, const FTWDecompositionSettings& Settings,
							   const FTWCancellationToken& Cancel, TArray<FTWShape>& OutShapes, FTWNativeShapeCounts& OutCounts);

// The clearance path on any decomposition types with FConvexDecomposition3's interface: DecompositionType per solid,
// MergeDecompositionType for the protected merge.
template <typename DecompositionType, typename MergeDecompositionType>
FTWCollisionResult DecomposeNativeAroundWalkableClearanceWith(const FTWDecompositionRequest& Request,
															  const FTWWalkableClearance& Clearance)
{
	using FSolid = TTWNativeSolid<DecompositionType>;
	const FTWDecompositionSettings& Settings = *Request.Settings;
	const FTWCancellationToken& Cancel = *Request.Cancel;
	const int32 MaxHulls = Settings.MaxHulls;
	FTWCollisionResult Result;

	FTWMesh Source = *Request.Mesh;
	FTWMeshComponents Components;
	if (!FindMeshComponents(Source, &Components, &Cancel))
	{
		return MakeCancelledCollisionResult();
	}
	TArray<FSolid> Solids;
	CollectNativeSolids(Source, Components, Solids);
	const int32 NumSolids = Solids.Num();
	const int32 RefinementCap = std::min(std::max(MaxHulls + 64, 8 * MaxHulls), 1024);
	if (NumSolids > RefinementCap)
	{
		Result.Error =
			FString::Printf(TEXT("The source has %d separate parts. Protecting walkable clearance decomposes each part "
								 "on its own and supports at most %d parts at a %d-element budget. Merge parts in "
								 "the source or raise the hull budget."),
							NumSolids, RefinementCap, MaxHulls);
		return Result;
	}

	const UE::Geometry::FNegativeSpaceSampleSettings NegativeSpace = MakeNegativeSpaceSettings(Settings);
	const bool bSingle = NumSolids == 1;
	for (FSolid& Solid : Solids)
	{
		if (Cancel.ShouldStop())
		{
			return MakeCancelledCollisionResult();
		}
		FString Error;
		if (!InitializeNativeSolid(Solid, Settings, Clearance, NegativeSpace, bSingle, Cancel, Error))
		{
			if (Error.IsEmpty())
			{
				return MakeCancelledCollisionResult();
			}
			FTWCollisionResult Failed;
			Failed.Error = Error;
			return Failed;
		}
	}

	int32 Elements = 0;
	for (const FSolid& Solid : Solids)
	{
		Elements += Solid.Decomposition ? Solid.Decomposition->NumHulls() : 1;
	}
	if (!SplitNativeSolidsToBudget(Solids, Request, MaxHulls, Elements))
	{
		return MakeCancelledCollisionResult();
	}
	const int32 AfterBudgetSplit = Elements;
	int32 InitialIntrusions = 0, Intrusions = 0;
	if (!RefineNativeSolidsAroundClearance(Solids, Request, Clearance, RefinementCap, Elements, InitialIntrusions, Intrusions))
	{
		return MakeCancelledCollisionResult();
	}
	const int32 AfterRefinement = Elements;

	int32 EmptyElements = 0;
	FTWHullList Hulls = CollectNativeHulls(Solids, EmptyElements);
	FTWWalkableClearance Protected;
	if (!BuildProtectedSpace(Clearance, Source, NumSolids, bSingle ? Solids[0].Decomposition.Get() : nullptr, Hulls,
							 NegativeSpace, Cancel, Protected) ||
		!MergeHullsPreservingProtectedSpace<MergeDecompositionType>(Hulls, Protected, MaxHulls, GetProtectedSpaceScale(Source),
																	NumSolids, Cancel))
	{
		return MakeCancelledCollisionResult();
	}
	const int32 AfterMerge = Hulls.Num();

	FTWNativeShapeCounts Counts;
	if (!MakeNativeClearanceShapes(Hulls, Settings, Cancel, Result.Shapes, Counts))
	{
		return MakeCancelledCollisionResult();
	}
	if (InitialIntrusions > 0 || Counts.Slivers > 0 || AfterMerge < AfterRefinement - EmptyElements)
	{
		const FString Line = FString::Printf(
			TEXT("Walkable refinement over %d part(s): %d sampled intrusions at %d convex elements; split to %d (%d intrusions "
				 "left), merged to %d, %d zero-volume slivers dropped."),
			NumSolids, InitialIntrusions, AfterBudgetSplit, AfterRefinement - EmptyElements, Intrusions, AfterMerge,
			Counts.Slivers);
		(Intrusions > 0 ? Result.Warnings : Result.Notes).Add(Line);
	}
	if (Counts.Thickened > 0)
	{
		Result.Warnings.Add(FString::Printf(TEXT("Gave %d flat convex element(s) a %.3f cm thickness so thin source geometry "
												 "(cards, signs, plates) keeps its collision."),
											Counts.Thickened, 2.0 * Counts.HalfThickness));
	}
	if (Counts.Degenerate > 0)
	{
		Result.Warnings.Add(FString::Printf(
			TEXT("Dropped %d degenerate element(s) that span no area (a line or a point) and cannot carry collision."),
			Counts.Degenerate));
	}
	if (Result.Shapes.Num() > MaxHulls)
	{
		Result.Error = FString::Printf(TEXT("Protecting sampled walkable clearance needs more than %d convex elements: %d remain "
											"after every merge that keeps the protected space free. Raise the hull budget."),
									   MaxHulls, Result.Shapes.Num());
		Result.Shapes.Empty();
	}
	else if (Result.Shapes.IsEmpty())
	{
		Result.Error = TEXT("Native decomposition did not produce any convex elements.");
	}
	return Result;
}
} // namespace TW
