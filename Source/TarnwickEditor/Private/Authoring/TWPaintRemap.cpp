// UTWAuthoringData::RemapPaint: re-targets painted triangles after the source mesh changed. Stored samples are matched to
// the new mesh's triangles on a uniform grid whose cell edge is the distance tolerance, so each sample only looks at the
// 27 cells around its own and the work grows with samples plus triangles, not with their product.
#include "Authoring/TWAuthoringData.h"

#include "Authoring/TWSampleMatcher.h"
#include "Containers/Set.h"
#include "CoreGlobals.h"
#include "Core/Geometry/TWMesh.h"
#include "Math/IntVector.h"
#include "ScopedTransaction.h"

#include <cmath>

namespace
{
void RemapHullBySamples(FTWHullDef& Hull, const TW::FTWSampleMatcher& Matcher)
{
	TArray<FTWTriangleSample> Stored = Hull.PaintSamples;
	Stored.Append(Hull.UnmappedPaintSamples);
	if (Stored.IsEmpty())
	{
		if (!Hull.Triangles.IsEmpty())
		{
			Hull.bStale = true;
		}
		return;
	}

	TMap<int32, float> Weights;
	TSet<int32> Painted;
	TArray<FTWTriangleSample> NewSamples;
	TMap<int32, int32> NewSampleIndex;
	TArray<FTWTriangleSample> Unmatched;
	for (const FTWTriangleSample& Sample : Stored)
	{
		const FTWTriangleSample* Best = Matcher.FindBest(Sample);
		if (!Best)
		{
			Unmatched.Add(Sample);
			continue;
		}
		const int32 Id = Best->SourceTriangleId;
		float& Weight = Weights.FindOrAdd(Id, 0.0f);
		Weight = FMath::Max(Weight, Sample.PaintWeight);
		// Soft strokes accumulate: a triangle only counts as painted once some sample reaches half weight.
		if (Weight >= 0.5f)
		{
			Painted.Add(Id);
		}
		if (const int32* Existing = NewSampleIndex.Find(Id))
		{
			NewSamples[*Existing].PaintWeight = Weight;
		}
		else
		{
			NewSampleIndex.Add(Id, NewSamples.Num());
			FTWTriangleSample& Added = NewSamples.Add_GetRef(*Best);
			Added.PaintWeight = Weight;
		}
	}

	Hull.UnmappedTriangleCount = Unmatched.Num();
	Hull.bStale = 10 * Unmatched.Num() > Stored.Num();
	if (Hull.bStale)
	{
		return; // keep the last good paint until the user remaps again or accepts the loss
	}
	Hull.Triangles = Painted.Array();
	Hull.Triangles.Sort();
	Hull.PaintSamples = MoveTemp(NewSamples);
	Hull.PaintWeights = MoveTemp(Weights);
	Hull.UnmappedPaintSamples = MoveTemp(Unmatched);
}

void RemapHullByIds(FTWHullDef& Hull, const TMap<int32, FTWTriangleSample>& SampleMap)
{
	TArray<int32> Ids = Hull.Triangles;
	Hull.AssignPaint(SampleMap, Ids);
	Ids.Sort();
	int32 Distinct = 0;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		if (Distinct == 0 || Ids[Index] != Ids[Distinct - 1])
		{
			Ids[Distinct++] = Ids[Index];
		}
	}
	Ids.SetNum(Distinct);
	if (Ids.Num() == Hull.Triangles.Num())
	{
		return;
	}
	// Ids that vanished stay listed, so accepting or repainting is the user's decision; the hull is stale until then.
	Hull.UnmappedTriangleCount = Ids.Num() - Hull.Triangles.Num();
	Hull.Triangles = MoveTemp(Ids);
	Hull.bStale = true;
}
} // namespace

bool UTWAuthoringData::RemapPaint(const FTWMesh& Mesh, FString& OutError, double DistanceTolerance, double MaxNormalAngleDegrees)
{
	ensure(IsInGameThread());
	OutError.Empty();
	if (IsFromNewerSchema())
	{
		OutError = TEXT("Authoring data was saved by a newer plugin schema.");
		return false;
	}
	if (!Mesh.Validate(OutError))
	{
		return false;
	}
	if (!std::isfinite(DistanceTolerance) || DistanceTolerance <= 0.0 || !std::isfinite(MaxNormalAngleDegrees))
	{
		OutError = TEXT("Reimport remap tolerance must be positive and finite.");
		return false;
	}

	const FTWMeshFingerprint Fingerprint = TW::MakeMeshFingerprint(Mesh);
	if (bHasSourceFingerprint && Fingerprint == SourceFingerprint)
	{
		return true;
	}

	TArray<FTWHullDef> Remapped = Hulls;
	if (bHasSourceFingerprint)
	{
		const TArray<FTWTriangleSample> NewSamples = TW::BuildTriangleSamples(Mesh);
		const TW::FTWSampleMatcher Matcher(NewSamples, DistanceTolerance, MaxNormalAngleDegrees);
		for (FTWHullDef& Hull : Remapped)
		{
			RemapHullBySamples(Hull, Matcher);
		}
	}
	else
	{
		const TMap<int32, FTWTriangleSample> SampleMap = TW::BuildTriangleSampleMap(Mesh);
		for (FTWHullDef& Hull : Remapped)
		{
			RemapHullByIds(Hull, SampleMap);
		}
	}

	bool bChanged = false;
	for (int32 Index = 0; Index < Hulls.Num() && !bChanged; ++Index)
	{
		bChanged = !Remapped[Index].HasSamePaintState(Hulls[Index]);
	}
	if (!bChanged)
	{
		// Only the record of what was matched changes: no undo step and no dirty package for a no-op.
		SourceFingerprint = Fingerprint;
		bHasSourceFingerprint = true;
		return true;
	}

	// A non-transactional copy (a tool's working copy) is remapped without an undo step.
	const FScopedTransaction Transaction(NSLOCTEXT("Tarnwick", "RemapPaint", "Remap Collision Paint"),
										 HasAnyFlags(RF_Transactional));
	Modify();
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		Hulls[Index] = MoveTemp(Remapped[Index]);
	}
	SourceFingerprint = Fingerprint;
	bHasSourceFingerprint = true;
	MarkPackageDirty();
	return true;
}
