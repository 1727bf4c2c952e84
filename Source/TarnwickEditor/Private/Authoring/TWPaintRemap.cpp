// UTWAuthoringData::RemapPaint: re-targets painted triangles after the source mesh changed. Stored samples are matched to
// the new mesh's triangles on a uniform grid whose cell edge is the distance tolerance, so each sample only looks at the
// 27 cells around its own and the work grows with samples plus triangles, not with their product.
#include "Authoring/TWAuthoringData.h"

#include "Containers/Set.h"
#include "CoreGlobals.h"
#include "Core/Geometry/TWMesh.h"
#include "Math/IntVector.h"
#include "ScopedTransaction.h"

#include <cmath>

namespace
{
using FCellMap = TMap<FIntVector3, TArray<int32>>;

int32 CellCoordinate(double Coordinate, double InverseTolerance)
{
	double Scaled = Coordinate * InverseTolerance;
	if (std::isnan(Scaled))
		return 0; // a non-finite sample can land anywhere: the NaN-safe tests below never match it
	Scaled = FMath::Min(Scaled, 2147483645.0);
	Scaled = FMath::Max(Scaled, -2147483646.0);
	return int32(std::floor(Scaled));
}

FIntVector3 CellKey(const FVector3d& Centroid, double InverseTolerance)
{
	return FIntVector3(CellCoordinate(Centroid.X, InverseTolerance), CellCoordinate(Centroid.Y, InverseTolerance),
					   CellCoordinate(Centroid.Z, InverseTolerance));
}

struct FSampleMatcher
{
	const TArray<FTWTriangleSample>& NewSamples;
	FCellMap Cells;
	double Tolerance = 0.0;
	double InverseTolerance = 0.0;
	double MinNormalDot = 0.0;

	FSampleMatcher(const TArray<FTWTriangleSample>& InNewSamples, double InTolerance, double MaxAngleDegrees)
		: NewSamples(InNewSamples), Tolerance(InTolerance), InverseTolerance(1.0 / InTolerance),
		  MinNormalDot(std::cos(FMath::Clamp(MaxAngleDegrees, 0.0, 180.0) * 0.017453292519943295))
	{
		for (int32 Index = 0; Index < NewSamples.Num(); ++Index)
			Cells.FindOrAdd(CellKey(NewSamples[Index].Centroid, InverseTolerance)).Add(Index);
	}

	// The nearest new sample within the tolerance (inclusive) whose normal is close enough; equal distances go to the
	// smaller source triangle id. Null when none.
	const FTWTriangleSample* FindBest(const FTWTriangleSample& Stored) const
	{
		const FIntVector3 Key = CellKey(Stored.Centroid, InverseTolerance);
		const FTWTriangleSample* Best = nullptr;
		double BestDistance = Tolerance * Tolerance;
		for (int32 DX = -1; DX <= 1; ++DX)
			for (int32 DY = -1; DY <= 1; ++DY)
				for (int32 DZ = -1; DZ <= 1; ++DZ)
				{
					const TArray<int32>* Cell = Cells.Find(FIntVector3(Key.X + DX, Key.Y + DY, Key.Z + DZ));
					if (!Cell)
						continue;
					for (int32 Index : *Cell)
					{
						const FTWTriangleSample& Candidate = NewSamples[Index];
						const double Distance = FVector3d::DistSquared(Candidate.Centroid, Stored.Centroid);
						// Written as "not within" so NaN distances and normals are refused too.
						if (!(Distance <= BestDistance) ||
							!(FVector3d::DotProduct(Stored.Normal, Candidate.Normal) >= MinNormalDot))
							continue;
						if (!Best || Distance < BestDistance || Candidate.SourceTriangleId < Best->SourceTriangleId)
						{
							Best = &Candidate;
							BestDistance = Distance;
						}
					}
				}
		return Best;
	}
};

void RemapHullBySamples(FTWHullDef& Hull, const FSampleMatcher& Matcher)
{
	TArray<FTWTriangleSample> Stored = Hull.PaintSamples;
	Stored.Append(Hull.UnmappedPaintSamples);
	if (Stored.IsEmpty())
	{
		if (!Hull.Triangles.IsEmpty())
			Hull.bStale = true;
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
			Painted.Add(Id);
		if (const int32* Existing = NewSampleIndex.Find(Id))
			NewSamples[*Existing].PaintWeight = Weight;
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
		return; // keep the last good paint until the user remaps again or accepts the loss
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
		if (Distinct == 0 || Ids[Index] != Ids[Distinct - 1])
			Ids[Distinct++] = Ids[Index];
	Ids.SetNum(Distinct);
	if (Ids.Num() == Hull.Triangles.Num())
		return;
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
		return false;
	if (!std::isfinite(DistanceTolerance) || DistanceTolerance <= 0.0 || !std::isfinite(MaxNormalAngleDegrees))
	{
		OutError = TEXT("Reimport remap tolerance must be positive and finite.");
		return false;
	}

	const FTWMeshFingerprint Fingerprint = TW::MakeMeshFingerprint(Mesh);
	if (bHasSourceFingerprint && Fingerprint == SourceFingerprint)
		return true;

	TArray<FTWHullDef> Remapped = Hulls;
	if (bHasSourceFingerprint)
	{
		const TArray<FTWTriangleSample> NewSamples = TW::BuildTriangleSamples(Mesh);
		const FSampleMatcher Matcher(NewSamples, DistanceTolerance, MaxNormalAngleDegrees);
		for (FTWHullDef& Hull : Remapped)
			RemapHullBySamples(Hull, Matcher);
	}
	else
	{
		const TMap<int32, FTWTriangleSample> SampleMap = TW::BuildTriangleSampleMap(Mesh);
		for (FTWHullDef& Hull : Remapped)
			RemapHullByIds(Hull, SampleMap);
	}

	bool bChanged = false;
	for (int32 Index = 0; Index < Hulls.Num() && !bChanged; ++Index)
		bChanged = !Remapped[Index].HasSamePaintState(Hulls[Index]);
	if (!bChanged)
	{
		// Only the record of what was matched changes: no undo step and no dirty package for a no-op.
		SourceFingerprint = Fingerprint;
		bHasSourceFingerprint = true;
		return true;
	}

	const FScopedTransaction Transaction(NSLOCTEXT("Tarnwick", "RemapPaint", "Remap Collision Paint"));
	Modify();
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
		Hulls[Index] = MoveTemp(Remapped[Index]);
	SourceFingerprint = Fingerprint;
	bHasSourceFingerprint = true;
	MarkPackageDirty();
	return true;
}
