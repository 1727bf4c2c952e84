// The working of the Native backend's clearance path, as templates over the decomposition types so that tests can run
// it on a scripted stand-in (see TWNativeDecomposition.h); the editor uses FConvexDecomposition3 for both. Included by
// TWNativeClearanceDecomposition.cpp and the tests only.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWMeshComponents.h"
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

	// Solids in order of their first triangle, each with its own vertices in order of first use.
	FTWMesh Source = *Request.Mesh;
	FTWMeshComponents Components;
	if (!FindMeshComponents(Source, &Components, &Cancel))
	{
		return MakeCancelledCollisionResult();
	}
	TArray<FSolid> Solids;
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
			Found = &SolidOfKey.Add(Key, Solids.Num());
			Solids.AddDefaulted();
			NewVertex.AddDefaulted();
		}
		FSolid& Solid = Solids[*Found];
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
		Solid.Bounds = FBox3d(Solid.Mesh.Vertices);
		const FVector3d Size = Solid.Bounds.GetSize();
		const double Diagonal = Size.Size();
		Solid.SplitTolerance = std::max(Size.X, std::max(Size.Y, Size.Z)) * Settings.Threshold;
		FVector3d Origin, Normal;
		if (!FitPointPlane(Solid.Mesh.Vertices, Origin, Normal))
		{
			continue;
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
			continue;
		}
		UE::Geometry::FDynamicMesh3 Dynamic;
		FString Error;
		if (!MakeOrientedDynamicMesh(Solid.Mesh, 6e-6 * Diagonal * Diagonal * Diagonal, Dynamic, Error))
		{
			FTWCollisionResult Failed;
			Failed.Error = Error;
			return Failed;
		}
		Solid.Decomposition = MakeUnique<DecompositionType>();
		Solid.Decomposition->InitializeFromMesh(Dynamic, true);
		if (Cancel.ShouldStop())
		{
			return MakeCancelledCollisionResult();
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
			return MakeCancelledCollisionResult();
		}
		Solid.UpdateSplitPriority();
	}

	// Budget split: always in the solid whose worst part is worst, preferring parts over negative space.
	int32 Elements = 0;
	for (const FSolid& Solid : Solids)
	{
		Elements += Solid.Decomposition ? Solid.Decomposition->NumHulls() : 1;
	}
	while (Elements < MaxHulls)
	{
		if (Cancel.ShouldStop())
		{
			return MakeCancelledCollisionResult();
		}
		FSolid* Chosen = nullptr;
		for (FSolid& Solid : Solids)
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
		Request.ReportProgress(double(Elements) * 0.8 / double(MaxHulls), TEXT("Splitting convex elements"));
		const int32 Added = Chosen->Decomposition->SplitWorst(false, Chosen->SplitTolerance, true, -1.0);
		if (Added == 0)
		{
			Chosen->bSplitExhausted = true;
		}
		else
		{
			Elements += Added;
			Chosen->UpdateSplitPriority();
		}
	}
	const int32 AfterBudgetSplit = Elements;

	int32 Intrusions = 0;
	for (FSolid& Solid : Solids)
	{
		if (Cancel.ShouldStop())
		{
			return MakeCancelledCollisionResult();
		}
		Solid.Intrusions = Solid.CountIntrusions(Clearance);
		Intrusions += Solid.Intrusions;
	}
	const int32 InitialIntrusions = Intrusions;

	// Refinement past the budget, up to the cap, while elements intrude.
	while (Intrusions > 0 && Elements < RefinementCap)
	{
		bool bGained = false;
		for (FSolid& Solid : Solids)
		{
			if (Solid.Intrusions == 0 || !Solid.Decomposition || Solid.bRefineExhausted)
			{
				continue;
			}
			if (Elements >= RefinementCap)
			{
				break;
			}
			if (Cancel.ShouldStop())
			{
				return MakeCancelledCollisionResult();
			}
			Request.ReportProgress(0.8, TEXT("Refining convex elements around walkable clearance"));
			const int32 Steps = std::max(Solid.Decomposition->NumHulls() / 8, 8);
			int32 SolidSplits = 0;
			for (int32 Step = 0; Step < Steps && Elements < RefinementCap; ++Step)
			{
				if (Cancel.ShouldStop())
				{
					return MakeCancelledCollisionResult();
				}
				const int32 Added = Solid.Decomposition->SplitWorst(false, Solid.SplitTolerance, true, -1.0);
				if (Added == 0)
				{
					break;
				}
				Elements += Added;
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
				return MakeCancelledCollisionResult();
			}
			const int32 Recounted = Solid.CountIntrusions(Clearance);
			Intrusions += Recounted - Solid.Intrusions;
			Solid.Intrusions = Recounted;
		}
		if (!bGained)
		{
			break;
		}
	}
	const int32 AfterRefinement = Elements;

	FTWHullList Hulls;
	int32 EmptyElements = 0;
	for (const FSolid& Solid : Solids)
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
				++EmptyElements;
			}
		}
	}

	FTWWalkableClearance Protected;
	if (!BuildProtectedSpace(Clearance, Source, NumSolids, bSingle ? Solids[0].Decomposition.Get() : nullptr, Hulls,
							 NegativeSpace, Cancel, Protected) ||
		!MergeHullsPreservingProtectedSpace<MergeDecompositionType>(Hulls, Protected, MaxHulls, GetProtectedSpaceScale(Source),
																	NumSolids, Cancel))
	{
		return MakeCancelledCollisionResult();
	}
	const int32 AfterMerge = Hulls.Num();

	// Candidates: which point sets prepare as solid convex shapes, with their boxes.
	TArray<FTWPreparedShape> Prepared;
	TArray<FBox> Boxes;
	Prepared.SetNum(Hulls.Num());
	Boxes.SetNum(Hulls.Num());
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Index % 16 == 0 && Cancel.ShouldStop())
		{
			return MakeCancelledCollisionResult();
		}
		FString Ignored;
		if (Prepared[Index].Prepare(MakeNativeConvexShape(Hulls[Index]), Ignored))
		{
			Boxes[Index] = Prepared[Index].GetBounds().ExpandBy(0.001);
		}
	}
	const double HalfThickness = Settings.PrimitiveTolerance > 0.0
									 ? std::min(Settings.PrimitiveTolerance, 0.5 * Settings.WalkableClearanceTolerance)
									 : 0.5 * Settings.WalkableClearanceTolerance;
	int32 Slivers = 0, Degenerate = 0, Thickened = 0;
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Prepared[Index].bValid)
		{
			Result.Shapes.Add(MakeNativeConvexShape(Hulls[Index]));
			continue;
		}
		if (Cancel.ShouldStop())
		{
			return MakeCancelledCollisionResult();
		}
		bool bSliver = true;
		for (const FVector3d& Point : Hulls[Index])
		{
			bool bInside = false;
			for (int32 Other = 0; Other < Hulls.Num() && !bInside; ++Other)
			{
				bInside = Other != Index && Prepared[Other].bValid && Boxes[Other].IsInsideOrOn(Point) &&
						  Prepared[Other].SignedDistance(Point) <= 0.001;
			}
			if (!bInside)
			{
				bSliver = false;
				break;
			}
		}
		if (bSliver)
		{
			++Slivers;
			continue;
		}
		TArray<FVector3d> Slab;
		FTWPreparedShape Check;
		FString Ignored;
		if (!ThickenFlatPoints(Hulls[Index], HalfThickness, Slab) || !Check.Prepare(MakeNativeConvexShape(Slab), Ignored))
		{
			++Degenerate;
			continue;
		}
		Result.Shapes.Add(MakeNativeConvexShape(Slab));
		++Thickened;
	}

	if (InitialIntrusions > 0 || Slivers > 0 || AfterMerge < AfterRefinement - EmptyElements)
	{
		const FString Line = FString::Printf(
			TEXT("Walkable refinement over %d part(s): %d sampled intrusions at %d convex elements; split to %d (%d intrusions "
				 "left), merged to %d, %d zero-volume slivers dropped."),
			NumSolids, InitialIntrusions, AfterBudgetSplit, AfterRefinement - EmptyElements, Intrusions, AfterMerge, Slivers);
		(Intrusions > 0 ? Result.Warnings : Result.Notes).Add(Line);
	}
	if (Thickened > 0)
	{
		Result.Warnings.Add(FString::Printf(TEXT("Gave %d flat convex element(s) a %.3f cm thickness so thin source geometry "
												 "(cards, signs, plates) keeps its collision."),
											Thickened, 2.0 * HalfThickness));
	}
	if (Degenerate > 0)
	{
		Result.Warnings.Add(FString::Printf(
			TEXT("Dropped %d degenerate element(s) that span no area (a line or a point) and cannot carry collision."),
			Degenerate));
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
