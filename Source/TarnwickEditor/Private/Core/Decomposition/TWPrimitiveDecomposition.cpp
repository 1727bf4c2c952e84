/*
 * Runs a greedy loop over an array of region records: the worst-fitting region is cut in two, both
 * halves are fitted afresh, and they replace it only when the larger of their errors improves on
 * the parent's. A region whose cut fails or gains too little is frozen by clearing bCanSplit,
 * which lets the loop end. FitPrimitiveRegion does the fitting and supplies the error that drives
 * the choice. Shapes leave the records only after the last token check, so a stopped run returns
 * none.
 */
#include "Core/Decomposition/TWPrimitiveDecomposition.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWWalkableSlope.h"
#include "Core/Decomposition/TWDecompositionFitSettings.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "TWCancellationToken.h"

#include <algorithm>
#include <limits>

namespace
{
// Regions of fewer triangles are never split.
constexpr int32 MinSplitTriangles = 8;
// A split must bring the worse half's error below this share of the parent's.
constexpr double SplitGainRatio = 0.995;
constexpr int32 DeviationSamples = 128;

// The splittable region whose error is largest and above the threshold, lower index first on ties; -1 for none.
int32 ChooseRegionToSplit(const TArray<FTWPrimitiveRegion>& Regions, double SplitThreshold)
{
	int32 Chosen = -1;
	for (int32 Index = 0; Index < Regions.Num(); ++Index)
	{
		const FTWPrimitiveRegion& Region = Regions[Index];
		if (Region.bCanSplit && Region.Error > SplitThreshold && (Chosen < 0 || Region.Error > Regions[Chosen].Error))
		{
			Chosen = Index;
		}
	}
	return Chosen;
}

int32 ChooseSplitAxis(const FTWMesh& Mesh, const TArray<int32>& Triangles)
{
	FBox Centroids(ForceInit);
	for (const int32 Triangle : Triangles)
	{
		Centroids += TW::ComputeTriangleCentroid(Mesh, Triangle);
	}
	const FVector3d Extent = Centroids.Max - Centroids.Min;
	// Ties favour X, then Y: extents (2, 2, 1) give axis 0 and (1, 3, 3) give axis 1.
	if (Extent.X >= Extent.Y && Extent.X >= Extent.Z)
	{
		return 0;
	}
	return Extent.Y >= Extent.Z ? 1 : 2;
}
} // namespace

namespace TW
{
FVector3d ComputeTriangleCentroid(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& Corners = Mesh.Triangles[Triangle];
	return (Mesh.Vertices[Corners.X] + Mesh.Vertices[Corners.Y] + Mesh.Vertices[Corners.Z]) / 3.0;
}

bool CompareTrianglesAlongAxis(const FTWMesh& Mesh, int32 Axis, int32 A, int32 B)
{
	const double CoordinateA = ComputeTriangleCentroid(Mesh, A)[Axis];
	const double CoordinateB = ComputeTriangleCentroid(Mesh, B)[Axis];
	// The index tie-break makes the order total, so the unstable std::sort gives one result for a
	// given mesh and the cut is repeatable.
	return CoordinateA < CoordinateB || (CoordinateA == CoordinateB && A < B);
}

bool FitPrimitiveRegion(const FTWDecompositionRequest& Request, FTWPrimitiveRegion& Region, FString& OutError)
{
	const FTWDecompositionSettings& Settings = *Request.Settings;
	const FTWCancellationToken& Cancel = *Request.Cancel;
	const TFunction<bool()> ShouldCancel = [&Cancel]() { return Cancel.ShouldStop(); };
	const FTWFitSettings FitSettings = TW::MakeDecompositionFitSettings(Settings);

	FTWMesh SubMesh;
	if (!Request.Mesh->ExtractTriangles(Region.Triangles, SubMesh, OutError))
	{
		return false;
	}
	FTWShape Convex;
	// A failed hull ends the fit, whereas a failed primitive below is merely skipped: the hull is
	// both the fallback shape and the reference the primitives are measured against.
	if (!TW::FitShape(SubMesh.Vertices, ETWHullType::Convex, FitSettings, Convex, OutError, ShouldCancel))
	{
		return false;
	}
	Region.Shape = Convex;

	// The hull's own volume is not a bar: the first primitive within tolerance replaces it whatever its volume.
	double BestVolume = std::numeric_limits<double>::max();
	for (const ETWHullType Type : {ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Capsule})
	{
		if (Cancel.ShouldStop())
		{
			OutError.Empty();
			return false;
		}
		FTWShape Candidate;
		FString FitError;
		if (!TW::FitShape(SubMesh.Vertices, Type, FitSettings, Candidate, FitError, ShouldCancel))
		{
			continue;
		}
		const double Volume = TW::ComputeShapeVolume(Candidate);
		// Checked before the deviation, which has to sample surfaces. The negated form also drops
		// a NaN volume, and an equal volume keeps the earlier type.
		if (!(Volume < BestVolume))
		{
			continue;
		}
		if (TW::MeasureSurfaceDeviation(Candidate, Convex, DeviationSamples) > Settings.PrimitiveTolerance)
		{
			continue;
		}
		Region.Shape = MoveTemp(Candidate);
		BestVolume = Volume;
	}

	FTWQualitySettings Quality;
	Quality.SamplesPerShape = 64;
	Quality.WalkableSlopeDegrees = TW::DefaultWalkableSlopeDegrees;
	Quality.OverlapMargin = 1e-5;
	Quality.bFindOverlapPairs = false;
	Quality.bMeasureCollisionToMesh = true;
	Quality.ShouldCancel = ShouldCancel;
	// Measured against the region's triangles, not its hull, so a hollow region scores a large
	// error even when its hull is exact; this is what makes it a candidate for a split.
	const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(SubMesh, {Region.Shape}, Quality);
	if (!Metrics.Error.IsEmpty())
	{
		OutError = Metrics.Error;
		return false;
	}
	Region.Error = Metrics.Hausdorff;
	Region.bCanSplit = Region.Triangles.Num() >= MinSplitTriangles;
	return !Metrics.bCancelled;
}

FTWCollisionResult DecomposeIntoPrimitives(const FTWDecompositionRequest& Request)
{
	const FTWMesh& Mesh = *Request.Mesh;
	const FTWDecompositionSettings& Settings = *Request.Settings;
	const FTWCancellationToken& Cancel = *Request.Cancel;
	FTWCollisionResult Result;

	TArray<FTWPrimitiveRegion> Regions;
	FTWPrimitiveRegion& First = Regions.AddDefaulted_GetRef();
	First.Triangles.SetNum(Mesh.Triangles.Num());
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		First.Triangles[Triangle] = Triangle;
	}
	FString FitError;
	// Without a first region there is nothing to fall back on, so this failure ends the run; a
	// failure in a later split only freezes the parent.
	if (!FitPrimitiveRegion(Request, First, FitError))
	{
		Result.Error = FitError;
		Result.bCancelled = Cancel.ShouldStop();
		return Result;
	}

	const FBox Bounds(Mesh.Vertices);
	const FVector3d Extent = Bounds.Max - Bounds.Min;
	// Threshold is a share of the largest extent: 0.05 on a 200 cm mesh gives 10 cm. On a 4 cm
	// mesh it gives 0.2 cm, and a PrimitiveTolerance of 0.5 takes over.
	const double SplitThreshold =
		FMath::Max(Settings.Threshold * FMath::Max3(Extent.X, Extent.Y, Extent.Z), Settings.PrimitiveTolerance);

	while (Regions.Num() < Settings.MaxHulls)
	{
		if (Cancel.ShouldStop())
		{
			break;
		}
		const int32 Chosen = ChooseRegionToSplit(Regions, SplitThreshold);
		if (Chosen < 0)
		{
			break;
		}
		TArray<int32> Sorted = Regions[Chosen].Triangles;
		const int32 Axis = ChooseSplitAxis(Mesh, Sorted);
		std::sort(Sorted.GetData(), Sorted.GetData() + Sorted.Num(),
				  [&Mesh, Axis](int32 A, int32 B) { return CompareTrianglesAlongAxis(Mesh, Axis, A, B); });
		// An odd count puts the extra triangle in the upper half: 9 become 4 and 5. The minimum of
		// 8 keeps both halves at 4 or more.
		const int32 Half = Sorted.Num() / 2;
		FTWPrimitiveRegion Lower, Upper;
		Lower.Triangles.Append(Sorted.GetData(), Half);
		Upper.Triangles.Append(Sorted.GetData() + Half, Sorted.Num() - Half);
		FString SplitError;
		if (!FitPrimitiveRegion(Request, Lower, SplitError) || !FitPrimitiveRegion(Request, Upper, SplitError))
		{
			Regions[Chosen].bCanSplit = false;
			continue;
		}
		// A parent error of 10 needs both halves below 9.95.
		if (FMath::Max(Lower.Error, Upper.Error) >= SplitGainRatio * Regions[Chosen].Error)
		{
			Regions[Chosen].bCanSplit = false;
			continue;
		}
		// The lower half takes the parent's slot and the upper goes to the end, so an accepted
		// split adds exactly one region towards MaxHulls.
		Regions[Chosen] = MoveTemp(Lower);
		Regions.Add(MoveTemp(Upper));
		Request.ReportProgress(double(Regions.Num()) * 0.9 / double(Settings.MaxHulls), TEXT("Fitting primitive regions"));
	}

	if (Cancel.ShouldStop())
	{
		Result.bCancelled = true;
		Result.Error = TEXT("Primitive generation was cancelled or exceeded its time budget.");
		return Result;
	}
	for (FTWPrimitiveRegion& Region : Regions)
	{
		Result.Shapes.Add(MoveTemp(Region.Shape));
	}
	return Result;
}
} // namespace TW
