// A scripted stand-in for FConvexDecomposition3 with the interface the Native backend calls. Every decomposition the
// code under test constructs takes the next FSolidScript of the active FTWDecompositionScript and writes each call,
// with its arguments, to the script's log, so tests can compare call order and arguments with a table.
#pragma once

#include "CompGeom/ConvexDecomposition3.h"
#include "CompGeom/ConvexHull3.h"
#include "TWCancellationToken.h"

#include <functional>
#include <string>
#include <vector>

namespace TWScripted
{
using FConvexPart = UE::Geometry::FConvexDecomposition3::FConvexPart;
using FMergeSettings = UE::Geometry::FConvexDecomposition3::FMergeSettings;

// A part as the script describes it: an axis-aligned box of points (with its hull), its split error, whether it failed
// to split, and the negative-space samples it overlaps. An empty part has no points.
struct FPartScript
{
	FVector3d Min = FVector3d(0, 0, 0);
	FVector3d Max = FVector3d(1, 1, 1);
	double SplitError = 0.0;
	bool bSplitFailed = false;
	std::vector<int32> Overlaps;
	bool bEmpty = false;
};

// One step of a scripted MergeBest: ask the merge predicate about parts A and B (recording the answer), merge part B into
// part A (in place, so A's address now holds the merged part; B is removed and the parts after it move down, each index
// reported to the merge callback before it changes hands), or cancel the given token.
struct FMergeStep
{
	enum class EKind
	{
		Ask,
		Merge,
		Cancel
	};
	EKind Kind = EKind::Ask;
	int32 A = 0;
	int32 B = 0;
};

struct FSolidScript
{
	std::vector<FPartScript> InitialParts;
	// What each SplitWorst call returns, in order (0 once the list is used up); a return of N appends the next N parts
	// of AddedParts (or default parts when it runs out).
	std::vector<int32> SplitReturns;
	std::vector<FPartScript> AddedParts;
	// Called after each SplitWorst, with the number of calls so far.
	std::function<void(int32)> AfterSplit;
	// Uniform scale of the result transform, and its translation.
	double Scale = 1.0;
	FVector3d Translation = FVector3d(0, 0, 0);
	// Negative-space spheres (working space) reported by GetNegativeSpace.
	std::vector<std::pair<FVector3d, double>> NegativeSpace;
	// What MergeBest(FMergeSettings) does, and the token its Cancel steps cancel.
	std::vector<FMergeStep> MergeSteps;
	const FTWCancellationToken* MergeCancel = nullptr;
};

inline FSolidScript MakeSolid(std::vector<FPartScript> InitialParts, std::vector<int32> SplitReturns = {})
{
	FSolidScript Solid;
	Solid.InitialParts = MoveTemp(InitialParts);
	Solid.SplitReturns = MoveTemp(SplitReturns);
	return Solid;
}

struct FTWDecompositionScript
{
	std::vector<FSolidScript> Solids;
	std::vector<std::string> Log;
	// The predicate's answers to the Ask steps, in order.
	std::vector<bool> Answers;
	int32 NextSolid = 0;

	// The script that newly constructed decompositions read; set for the lifetime of a test by FScope.
	static FTWDecompositionScript*& Active()
	{
		static FTWDecompositionScript* Script = nullptr;
		return Script;
	}
	struct FScope
	{
		explicit FScope(FTWDecompositionScript& Script) { Active() = &Script; }
		~FScope() { Active() = nullptr; }
	};
};

inline std::string Format(double Value)
{
	char Buffer[64];
	snprintf(Buffer, sizeof(Buffer), "%g", Value);
	return Buffer;
}

inline TUniquePtr<FConvexPart> MakeScriptedPart(const FPartScript& Script)
{
	TUniquePtr<FConvexPart> Part = MakeUnique<FConvexPart>();
	if (!Script.bEmpty)
	{
		for (int32 K = 0; K < 8; ++K)
		{
			Part->InternalGeo.AppendVertex(FVector3d((K & 1) ? Script.Max.X : Script.Min.X, (K & 2) ? Script.Max.Y : Script.Min.Y,
													 (K & 4) ? Script.Max.Z : Script.Min.Z));
		}
		UE::Geometry::TConvexHull3<double> Hull;
		if (Hull.Solve(8, [&Part](int32 V) { return Part->InternalGeo.GetVertex(V); }))
		{
			Part->HullTriangles = Hull.GetTriangles();
		}
		Part->Bounds = Part->InternalGeo.GetBounds();
	}
	Part->HullError = Script.SplitError;
	Part->bSplitFailed = Script.bSplitFailed;
	for (int32 Sample : Script.Overlaps)
	{
		Part->OverlapsNegativeSpace.Add(Sample);
	}
	return Part;
}

class FTWScriptedDecomposition
{
public:
	TIndirectArray<FConvexPart> Decomposition;
	FTransform ResultTransform;

	FTWScriptedDecomposition()
	{
		FTWDecompositionScript* Script = FTWDecompositionScript::Active();
		check(Script && Script->NextSolid < int32(Script->Solids.size()));
		Id = Script->NextSolid++;
	}

	int32 NumHulls() const { return Decomposition.Num(); }
	const UE::Geometry::FSphereCovering& GetNegativeSpace() const { return Spheres; }

	void InitializeFromMesh(const UE::Geometry::FDynamicMesh3& Mesh, bool bMergeEdges)
	{
		Log("InitializeFromMesh(" + std::to_string(Mesh.VertexCount()) + "," + std::to_string(Mesh.TriangleCount()) + "," +
			(bMergeEdges ? "true" : "false") + ")");
		const FSolidScript& S = Solid();
		ResultTransform = FTransform(FQuat4d::Identity, S.Translation, FVector3d(S.Scale, S.Scale, S.Scale));
		for (const FPartScript& Part : S.InitialParts)
		{
			Decomposition.Add(MakeScriptedPart(Part));
		}
		for (const auto& Sphere : S.NegativeSpace)
		{
			Spheres.AddSphere(Sphere.first, Sphere.second);
		}
	}
	bool InitializeNegativeSpace(const UE::Geometry::FNegativeSpaceSampleSettings& Settings,
								 TArrayView<const FVector3d> RequiredSamples)
	{
		Log("InitializeNegativeSpace(" + std::to_string(Settings.TargetNumSamples) + "," + Format(Settings.ReduceRadiusMargin) +
			"," + Format(Settings.MinRadius) + ",samples=" + std::to_string(RequiredSamples.Num()) + ")");
		return Spheres.Num() > 0;
	}
	int32 SplitWorst(bool bCanSkipUnreliableGeoVolumes, double ErrorTolerance, bool bOnlySplitIfNegativeSpaceCovered,
					 double MinSplitSizeInWorldSpace)
	{
		Log(std::string("SplitWorst(") + (bCanSkipUnreliableGeoVolumes ? "true" : "false") + "," + Format(ErrorTolerance) + "," +
			(bOnlySplitIfNegativeSpaceCovered ? "true" : "false") + "," + Format(MinSplitSizeInWorldSpace) + ")");
		const FSolidScript& S = Solid();
		const int32 Added = Splits < int32(S.SplitReturns.size()) ? S.SplitReturns[Splits] : 0;
		++Splits;
		for (int32 K = 0; K < Added; ++K)
		{
			Decomposition.Add(MakeScriptedPart(NextAdded < int32(S.AddedParts.size()) ? S.AddedParts[NextAdded] : FPartScript()));
			++NextAdded;
		}
		if (S.AfterSplit)
		{
			S.AfterSplit(Splits);
		}
		return Added;
	}
	// Removes parts from the end down to the target.
	int32 MergeBest(int32 TargetNumParts, double ErrorTolerance, double MinThicknessToleranceWorldSpace, bool bAllowCompact,
					bool bRequireHullTriangles, int32 MaxOutputHulls, const UE::Geometry::FSphereCovering* OptionalNegativeSpace,
					const FTransform* OptionalTransformIntoNegativeSpace)
	{
		Log("MergeBest(" + std::to_string(TargetNumParts) + "," + Format(ErrorTolerance) + "," +
			Format(MinThicknessToleranceWorldSpace) + "," + (bAllowCompact ? "true" : "false") + "," +
			(bRequireHullTriangles ? "true" : "false") + "," + std::to_string(MaxOutputHulls) + "," +
			(OptionalNegativeSpace ? "space" : "null") + "," + (OptionalTransformIntoNegativeSpace ? "transform" : "null") + ")");
		int32 Merges = 0;
		while (Decomposition.Num() > TargetNumParts)
		{
			Decomposition.RemoveAt(Decomposition.Num() - 1);
			++Merges;
		}
		return Merges;
	}

	void InitializeFromHulls(int32 NumHulls, TFunctionRef<double(int32)> HullVolumes, TFunctionRef<int32(int32)> HullNumVertices,
							 TFunctionRef<FVector3d(int32, int32)> HullVertices,
							 TArrayView<const TTuple<int32, int32>> HullProximity)
	{
		Log("InitializeFromHulls(" + std::to_string(NumHulls) + ",proximity=" + std::to_string(HullProximity.Num()) + ")");
		for (int32 Hull = 0; Hull < NumHulls; ++Hull)
		{
			TUniquePtr<FConvexPart> Part = MakeUnique<FConvexPart>();
			for (int32 K = 0; K < HullNumVertices(Hull); ++K)
			{
				Part->InternalGeo.AppendVertex(HullVertices(Hull, K));
			}
			Part->GeoVolume = HullVolumes(Hull);
			Part->bIsCompact = true;
			Decomposition.Add(MoveTemp(Part));
			RebuildHull(Decomposition[Hull]);
		}
	}
	void InitializeProximityFromDecompositionBoundingBoxOverlaps(double MinDimFactor, double MaxDimFactor, double MinExpand)
	{
		Log("InitializeProximityFromDecompositionBoundingBoxOverlaps(" + Format(MinDimFactor) + "," + Format(MaxDimFactor) + "," +
			Format(MinExpand) + ")");
	}
	int32 MergeBest(const FMergeSettings& Settings)
	{
		Log("MergeBest(" + std::to_string(Settings.TargetNumParts) + "," + Format(Settings.ErrorTolerance) + "," +
			(Settings.bErrorToleranceOverridesNumParts ? "true" : "false") + "," + std::to_string(Settings.MaxOutputHulls) + "," +
			Format(Settings.MinThicknessTolerance) + "," + (Settings.bAllowCompact ? "true" : "false") + "," +
			(Settings.bRequireHullTriangles ? "true" : "false") + "," + (Settings.OptionalNegativeSpace ? "space" : "null") +
			"," + (Settings.OptionalTransformIntoNegativeSpace ? "transform" : "null") + "," +
			(Settings.MergeCallback ? "callback" : "none") + "," + (Settings.CustomAllowMergeParts ? "predicate" : "none") + ")");
		int32 Merges = 0;
		for (const FMergeStep& Step : Solid().MergeSteps)
		{
			if (Step.Kind == FMergeStep::EKind::Cancel)
			{
				Solid().MergeCancel->Cancel();
			}
			else if (Step.Kind == FMergeStep::EKind::Ask)
			{
				FTWDecompositionScript::Active()->Answers.push_back(
					Settings.CustomAllowMergeParts(Decomposition[Step.A], Decomposition[Step.B]));
			}
			else
			{
				for (int32 Index = Step.B; Index < Decomposition.Num(); ++Index)
				{
					Settings.MergeCallback(Index);
				}
				Settings.MergeCallback(Step.A);
				FConvexPart& Into = Decomposition[Step.A];
				const FConvexPart& From = Decomposition[Step.B];
				for (int32 V : From.InternalGeo.VertexIndicesItr())
				{
					Into.InternalGeo.AppendVertex(From.InternalGeo.GetVertex(V));
				}
				RebuildHull(Into);
				Decomposition.RemoveAt(Step.B);
				++Merges;
			}
		}
		return Merges;
	}

private:
	int32 Id = 0;
	int32 Splits = 0;
	int32 NextAdded = 0;
	UE::Geometry::FSphereCovering Spheres;

	static void RebuildHull(FConvexPart& Part)
	{
		UE::Geometry::TConvexHull3<double> Hull;
		Part.HullTriangles.Reset();
		if (Hull.Solve(Part.InternalGeo.MaxVertexID(), [&Part](int32 V) { return Part.InternalGeo.GetVertex(V); }))
		{
			Part.HullTriangles = Hull.GetTriangles();
		}
		Part.Bounds = Part.InternalGeo.GetBounds();
	}

	const FSolidScript& Solid() const { return FTWDecompositionScript::Active()->Solids[size_t(Id)]; }
	void Log(const std::string& Line) const { FTWDecompositionScript::Active()->Log.push_back(std::to_string(Id) + ":" + Line); }
};
} // namespace TWScripted
