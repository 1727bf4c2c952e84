/*
 * Manages a hull definition's content and identity, with helpers for hull colors and triangle id
 * lists. Triangles, samples and weights form one paint state: AssignPaint rebuilds them together,
 * ClearPaint empties them together and HasSamePaintState compares them together with the unmapped
 * paint and the stale flag. After AssignPaint, Triangles and PaintSamples run in parallel,
 * ascending by id.
 */
#include "Authoring/TWHullDef.h"

#include "Containers/Set.h"
#include "Core/Geometry/TWMesh.h"

#include <bit>
#include <cmath>

FTWHullDef::FTWHullDef() : Id(FGuid::NewGuid()) {}

// Paint takes precedence: a hull with both triangles and imported shapes counts as Painted.
ETWHullContent FTWHullDef::GetContentKind() const
{
	if (!Triangles.IsEmpty())
	{
		return ETWHullContent::Painted;
	}
	return ImportedShapes.IsEmpty() ? ETWHullContent::Empty : ETWHullContent::Imported;
}

// Keeps the original Id in place of the fresh one from the constructor. Paint samples, weights and
// mirror fields stay at their defaults, so the copy cannot stand in for the stored hull where
// those matter.
FTWHullDef FTWHullDef::MakeWorkingCopy() const
{
	FTWHullDef Copy;
	Copy.Id = Id;
	Copy.Name = Name;
	Copy.Color = Color;
	Copy.Type = Type;
	Copy.Triangles = Triangles;
	Copy.Fit = Fit;
	Copy.Decomposition = Decomposition;
	Copy.CollisionEnabled = CollisionEnabled;
	Copy.bContributeToMass = bContributeToMass;
	Copy.bStale = bStale;
	Copy.ImportedShapes = ImportedShapes;
	return Copy;
}

void FTWHullDef::AssignPaint(const TMap<int32, FTWTriangleSample>& SampleMap, TArrayView<const int32> SourceTriangleIds)
{
	TArray<int32> Ids(SourceTriangleIds.GetData(), SourceTriangleIds.Num());
	Ids.Sort();
	Triangles.Reset();
	PaintSamples.Reset();
	PaintWeights.Reset();
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		// Sorting made duplicates adjacent: 7, 3, 7 becomes 3, 7, 7 and the second 7 is skipped.
		if (Index > 0 && Ids[Index] == Ids[Index - 1])
		{
			continue;
		}
		// An id without a sample is left out of all three containers, so they keep describing the
		// same triangles.
		const FTWTriangleSample* Sample = SampleMap.Find(Ids[Index]);
		if (!Sample)
		{
			continue;
		}
		Triangles.Add(Ids[Index]);
		PaintSamples.Add(*Sample);
		PaintWeights.Add(Ids[Index], 1.0f);
	}
	UnmappedPaintSamples.Reset();
	UnmappedTriangleCount = 0;
	bStale = false;
}

void FTWHullDef::SetPaintedTriangles(const FTWMesh& Mesh, TArrayView<const int32> SourceTriangleIds)
{
	AssignPaint(TW::BuildTriangleSampleMap(Mesh), SourceTriangleIds);
}

void FTWHullDef::ClearPaint()
{
	Triangles.Reset();
	PaintWeights.Reset();
	PaintSamples.Reset();
	UnmappedPaintSamples.Reset();
	UnmappedTriangleCount = 0;
	bStale = false;
}

bool FTWHullDef::HasSamePaintState(const FTWHullDef& Other) const
{
	if (bStale != Other.bStale || UnmappedTriangleCount != Other.UnmappedTriangleCount || Triangles != Other.Triangles)
	{
		return false;
	}
	if (!TW::AreTriangleSamplesEqual(PaintSamples, Other.PaintSamples) ||
		!TW::AreTriangleSamplesEqual(UnmappedPaintSamples, Other.UnmappedPaintSamples))
	{
		return false;
	}
	if (PaintWeights.Num() != Other.PaintWeights.Num())
	{
		return false;
	}
	// With equal counts, finding every key with an equal weight proves the maps equal, whatever
	// their iteration order.
	for (const TPair<int32, float>& Entry : PaintWeights)
	{
		const float* OtherWeight = Other.PaintWeights.Find(Entry.Key);
		if (!OtherWeight || *OtherWeight != Entry.Value)
		{
			return false;
		}
	}
	return true;
}

namespace TW
{
FLinearColor GetHullColor(int32 HullIndex)
{
	// Negative indices share color 0. The factor 0.888... squeezes the circle to 320 degrees, so
	// hues run from 55 up through 360 to 15. Index 0 gives about 188, index 1 about 311.
	const int32 N = FMath::Max(HullIndex, 0);
	// Golden-angle steps keep neighbouring hulls far apart in hue; the range skips the reds near selection orange.
	const double Hue = std::fmod(std::fmod(double(N) * 137.50776405003785 + 150.0, 360.0) * 0.8888888888888888 + 55.0, 360.0);
	const double Value = N % 2 == 1 ? 0.62 : 0.72;
	return FLinearColor(float(Hue), 0.45f, float(Value), 1.0f).HSVToLinearRGB();
}

void SortUniqueTriangleIds(TArray<int32>& Ids)
{
	if (Ids.Num() < 2)
	{
		return;
	}
	int32 MinId = Ids[0], MaxId = Ids[0];
	bool bSorted = true;
	for (int32 Index = 1; Index < Ids.Num(); ++Index)
	{
		MinId = FMath::Min(MinId, Ids[Index]);
		MaxId = FMath::Max(MaxId, Ids[Index]);
		bSorted &= Ids[Index - 1] <= Ids[Index];
	}
	// Ids spread over a range not much longer than their count (a stroke's changed ids of a dense mesh) come out in
	// order from a bit per id of the range, without a comparison sort.
	const int64 Span = int64(MaxId) - int64(MinId) + 1;
	// For 100 ids the limit is 1600 + 4096 = 5696 values, at most 89 words of bits. Span is 64-bit
	// because the distance between two int32 ids can overflow int32.
	if (!bSorted && Span <= 16 * int64(Ids.Num()) + 4096)
	{
		TArray<uint64> Bits;
		Bits.SetNumZeroed(int32((Span + 63) / 64));
		for (const int32 Id : Ids)
		{
			const int64 Offset = int64(Id) - MinId;
			Bits[int32(Offset >> 6)] |= uint64(1) << (Offset & 63);
		}
		int32 Kept = 0;
		for (int32 Word = 0; Word < Bits.Num(); ++Word)
		{
			// Each pass emits the lowest set bit and then clears it. Ids 9, 5, 9 have offsets 4,
			// 0, 4 from the minimum 5, set bits 0 and 4, and come out as 5, 9; duplicates merge
			// because they set the same bit.
			for (uint64 Rest = Bits[Word]; Rest != 0; Rest &= Rest - 1)
			{
				Ids[Kept++] = int32(int64(MinId) + int64(Word) * 64 + std::countr_zero(Rest));
			}
		}
		Ids.SetNum(Kept);
		return;
	}
	if (!bSorted)
	{
		Ids.Sort();
	}
	// Compacts in place: Kept never passes Index, so no unread id is overwritten. Already sorted
	// input comes straight here and only loses its duplicates.
	int32 Kept = 0;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		if (Kept == 0 || Ids[Index] != Ids[Kept - 1])
		{
			Ids[Kept++] = Ids[Index];
		}
	}
	Ids.SetNum(Kept);
}
} // namespace TW

// The hull's values win: whatever name, hull id and collision settings the shapes carried are
// overwritten, while their other fields stay untouched.
void FTWHullDef::ApplyIdentityToShapes(TArray<FTWShape>& Shapes) const
{
	for (FTWShape& Shape : Shapes)
	{
		Shape.HullId = Id;
		Shape.Name = Name;
		Shape.CollisionEnabled = CollisionEnabled;
		Shape.bContributeToMass = bContributeToMass;
	}
}
