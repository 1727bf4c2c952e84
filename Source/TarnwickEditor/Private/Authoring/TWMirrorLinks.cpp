/*
 * Finds, cleans up and measures the link from a mirrored hull to its partner, which the hull
 * stores as the partner's id and an axis. Partners are looked up by id in the hull array, so a
 * link survives reordering. The axis comes from the stored value, else from the name, else from
 * comparing painted centroids. Axis indices are 0 to 2 for X to Z, and -1 means no result.
 */
#include "Authoring/TWMirrorLinks.h"

#include "Authoring/TWHullDef.h"

#include <limits>

namespace TW
{
namespace
{
bool HasHullWithId(TArrayView<const FTWHullDef> Hulls, const FGuid& Id)
{
	for (const FTWHullDef& Hull : Hulls)
	{
		if (Hull.Id == Id)
		{
			return true;
		}
	}
	return false;
}

struct FCentroidExtent
{
	FVector3d Min;
	FVector3d Max;
	FVector3d Mean;
};

// Needs at least one paint sample, as the first one seeds the extent; EstimateMirrorAxisIndex
// checks this. The mean counts each sample equally, whatever its triangle's size.
FCentroidExtent MeasureCentroids(const FTWHullDef& Hull)
{
	FCentroidExtent Extent{Hull.PaintSamples[0].Centroid, Hull.PaintSamples[0].Centroid, FVector3d(0.0, 0.0, 0.0)};
	for (const FTWTriangleSample& Sample : Hull.PaintSamples)
	{
		Extent.Min = Extent.Min.ComponentMin(Sample.Centroid);
		Extent.Max = Extent.Max.ComponentMax(Sample.Centroid);
		Extent.Mean += Sample.Centroid;
	}
	Extent.Mean /= double(Hull.PaintSamples.Num());
	return Extent;
}
} // namespace

int32 FindMirrorPartnerIndex(TArrayView<const FTWHullDef> Hulls, const FTWHullDef& Hull)
{
	if (!Hull.MirrorOf.IsValid() || Hull.MirrorOf == Hull.Id)
	{
		return -1;
	}
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Hulls[Index].Id == Hull.MirrorOf)
		{
			return Index;
		}
	}
	return -1;
}

// Returns how many set links were cleared. An axis left without a link is reset too, but not
// counted. One pass is enough, because clearing a link changes no hull's Id.
int32 ClearBrokenMirrorLinks(TArray<FTWHullDef>& Hulls)
{
	int32 Cleared = 0;
	for (FTWHullDef& Hull : Hulls)
	{
		const bool bLinked = Hull.MirrorOf.IsValid();
		if (!bLinked && Hull.MirrorAxis == ETWMirrorAxis::None)
		{
			continue;
		}
		if (bLinked && Hull.MirrorOf != Hull.Id && HasHullWithId(Hulls, Hull.MirrorOf))
		{
			continue;
		}
		Hull.MirrorOf.Invalidate();
		Hull.MirrorAxis = ETWMirrorAxis::None;
		Hull.MirrorUnmatchedCount = 0;
		if (bLinked)
		{
			++Cleared;
		}
	}
	return Cleared;
}

int32 ResolveMirrorAxisIndex(const FTWHullDef& Hull, const FTWHullDef& Partner)
{
	const int32 Stored = MirrorAxisToIndex(Hull.MirrorAxis);
	if (Stored != -1)
	{
		return Stored;
	}
	const FString Name = Hull.Name.ToString();
	static const TCHAR* const Suffixes[3] = {TEXT("_MirrorX"), TEXT("_MirrorY"), TEXT("_MirrorZ")};
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		// The suffix must end the name: "Door_MirrorY" gives 1, while "Door_MirrorY_2" falls
		// through to the estimate.
		if (Name.EndsWith(Suffixes[Axis], ESearchCase::IgnoreCase))
		{
			return Axis;
		}
	}
	return EstimateMirrorAxisIndex(Partner, Hull);
}

int32 EstimateMirrorAxisIndex(const FTWHullDef& ToReflect, const FTWHullDef& Compare)
{
	if (ToReflect.PaintSamples.IsEmpty() || Compare.PaintSamples.IsEmpty())
	{
		return -1;
	}
	const FCentroidExtent A = MeasureCentroids(ToReflect);
	const FCentroidExtent B = MeasureCentroids(Compare);
	double Best = std::numeric_limits<double>::max();
	int32 Result = -1;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		FCentroidExtent Reflected = A;
		// Negating a range swaps its ends: 2 to 5 becomes -5 to -2, so the new minimum is the
		// negated old maximum. The mirror plane passes through the origin of the centroids'
		// coordinates.
		Reflected.Min[Axis] = -A.Max[Axis];
		Reflected.Max[Axis] = -A.Min[Axis];
		Reflected.Mean[Axis] = -A.Mean[Axis];
		const double Cost = (B.Max - Reflected.Max).Size() + (B.Min - Reflected.Min).Size() + (B.Mean - Reflected.Mean).Size();
		// Strictly smaller only, so equal costs keep the lower axis; a NaN cost never wins.
		if (Cost < Best)
		{
			Best = Cost;
			Result = Axis;
		}
	}
	return Result;
}

ETWMirrorAxis MirrorAxisFromIndex(int32 AxisIndex)
{
	switch (AxisIndex)
	{
		case 0:
			return ETWMirrorAxis::X;
		case 1:
			return ETWMirrorAxis::Y;
		case 2:
			return ETWMirrorAxis::Z;
		default:
			return ETWMirrorAxis::None;
	}
}

int32 MirrorAxisToIndex(ETWMirrorAxis Axis)
{
	switch (Axis)
	{
		case ETWMirrorAxis::X:
			return 0;
		case ETWMirrorAxis::Y:
			return 1;
		case ETWMirrorAxis::Z:
			return 2;
		default:
			return -1;
	}
}
} // namespace TW
