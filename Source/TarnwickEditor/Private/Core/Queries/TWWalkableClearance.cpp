#include "Core/Queries/TWWalkableClearance.h"

#include "Core/Queries/TWPreparedShape.h"

#include <algorithm>

namespace
{
constexpr double IntrusionTolerance = 1e-5; // [cm] how far a shape may come into a sphere before it counts
constexpr int32 ClearanceCancelPollInterval = 64;

// Positions [Begin, End) of the sorted order whose X lies in the shape's X slab widened by the largest radius: only
// those samples can be intruded.
struct FCandidateRange
{
	int32 Begin = 0;
	int32 End = 0;
};

FCandidateRange FindCandidates(const FTWWalkableClearance& Clearance, const FBox& Bounds)
{
	const double* const First = Clearance.SortedX.GetData();
	const double* const Last = First + Clearance.SortedX.Num();
	FCandidateRange Range;
	Range.Begin = int32(std::lower_bound(First, Last, Bounds.Min.X - Clearance.MaxRadius) - First);
	Range.End = int32(std::upper_bound(First, Last, Bounds.Max.X + Clearance.MaxRadius) - First);
	return Range;
}

// Depth [cm] by which the shape enters the sphere of one sample, or a negative value when it does not intrude. The
// cheap test against the bounds grown by the sample's own radius spares most signed distances.
double GetIntrusionDepth(const FTWWalkableClearance& Clearance, const FTWPreparedShape& Shape, const FBox& Bounds, int32 Sample)
{
	const double Radius = Clearance.Radii[Sample];
	const FVector3d& Point = Clearance.Points[Sample];
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (Point[Axis] < Bounds.Min[Axis] - Radius || Point[Axis] > Bounds.Max[Axis] + Radius)
		{
			return -1.0;
		}
	}
	const double Distance = Shape.SignedDistance(Point);
	return Distance + IntrusionTolerance < Radius ? Radius - Distance : -1.0;
}
} // namespace

bool FTWWalkableClearance::CheckShape(const FTWShape& Shape, const FTWCancellationToken& Cancel, FString& OutError) const
{
	OutError.Empty();
	if (IsEmpty())
	{
		return true;
	}
	FTWPreparedShape Prepared;
	if (!Prepared.Prepare(Shape, OutError))
	{
		return false;
	}
	const FBox Bounds = Prepared.GetBounds();
	const FCandidateRange Range = FindCandidates(*this, Bounds);
	int32 Found = -1;
	double FoundDepth = 0.0;
	for (int32 Position = Range.Begin; Position < Range.End; ++Position)
	{
		if ((Position - Range.Begin) % ClearanceCancelPollInterval == 0 && Cancel.ShouldStop())
		{
			OutError = TEXT("Walkable clearance cancelled.");
			return false;
		}
		// The report names the intruded sample of lowest index whatever the X order, so once one is found only
		// lower indices can replace it.
		const int32 Sample = Order[Position];
		if (Found >= 0 && Sample > Found)
		{
			continue;
		}
		const double Depth = GetIntrusionDepth(*this, Prepared, Bounds, Sample);
		if (Depth >= 0.0)
		{
			Found = Sample;
			FoundDepth = Depth;
		}
	}
	if (Found < 0)
	{
		return true;
	}
	OutError = FString::Printf(TEXT("Collision intrudes %.4f cm into sampled walkable clearance at %s. Increase the "
									"hull/vertex budget or reduce decomposition tolerance."),
							   FoundDepth, *Points[Found].ToCompactString());
	return false;
}

bool FTWWalkableClearance::CheckShapes(const TArray<FTWShape>& Shapes, const FTWCancellationToken& Cancel,
									   FString& OutError) const
{
	OutError.Empty();
	for (const FTWShape& Shape : Shapes)
	{
		if (!CheckShape(Shape, Cancel, OutError))
		{
			return false;
		}
	}
	return true;
}

int32 FTWWalkableClearance::CountIntrusions(const FTWShape& Shape, double* OutDeepest) const
{
	if (OutDeepest)
	{
		*OutDeepest = 0.0;
	}
	if (IsEmpty())
	{
		return 0;
	}
	FTWPreparedShape Prepared;
	FString Ignored;
	if (!Prepared.Prepare(Shape, Ignored))
	{
		return -1;
	}
	const FBox Bounds = Prepared.GetBounds();
	const FCandidateRange Range = FindCandidates(*this, Bounds);
	int32 Count = 0;
	for (int32 Position = Range.Begin; Position < Range.End; ++Position)
	{
		const double Depth = GetIntrusionDepth(*this, Prepared, Bounds, Order[Position]);
		if (Depth >= 0.0)
		{
			++Count;
			if (OutDeepest)
			{
				*OutDeepest = FMath::Max(*OutDeepest, Depth);
			}
		}
	}
	return Count;
}
