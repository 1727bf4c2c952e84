/*
 * Supplies the plain geometry steps of the clearance path and starts its template on the engine's
 * decomposition type. MakeNativeClearanceShapes turns merged hulls into shapes and calls
 * ThickenFlatPoints for flat ones, which in turn relies on FitPointPlane for the direction.
 */
#include "Core/Decomposition/TWNativeClearanceDecomposition.h"

#include "Core/Decomposition/TWNativeClearanceDecompositionImpl.h"

namespace TW
{
bool FitPointPlane(const TArray<FVector3d>& Points, FVector3d& OutOrigin, FVector3d& OutNormal)
{
	if (Points.Num() < 3)
	{
		return false;
	}
	const FVector3d Origin = Points[0];
	int32 Far = 0;
	double FarSq = -1.0;
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		const double DistSq = FVector3d::DistSquared(Points[Index], Origin);
		if (DistSq > FarSq)
		{
			FarSq = DistSq;
			Far = Index;
		}
	}
	const FVector3d Span = Points[Far] - Origin;
	const double Length = Span.Size();
	// The negated comparison also rejects NaN; the length is zero when all points are equal.
	if (!(Length > 0.0) || !std::isfinite(Length))
	{
		return false;
	}
	int32 Off = 0;
	double OffDistance = -1.0;
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		// Distance from the line along Span: with Origin at zero, Span (4, 0, 0) and point (1, 3,
		// 0), the cross product has size 12, and 12 / 4 gives 3.
		const double Distance = ((Points[Index] - Origin) ^ Span).Size() / Length;
		if (Distance > OffDistance)
		{
			OffDistance = Distance;
			Off = Index;
		}
	}
	if (!(OffDistance > 1e-9 * Length))
	{
		return false;
	}
	// The engine's safe normal: unchanged at exactly unit length, zero below a squared length of 1e-8 (single precision).
	FVector3d Normal = Span ^ (Points[Off] - Origin);
	const double SizeSq = Normal.SizeSquared();
	if (SizeSq != 1.0)
	{
		Normal = SizeSq >= double(1e-8f) ? Normal / std::sqrt(SizeSq) : FVector3d(0, 0, 0);
	}
	OutOrigin = Origin;
	OutNormal = Normal;
	// Points that pass the collinearity test can still fail here when they are tiny: a span of
	// 0.01 and an offset of 0.001 give a squared length of 1e-10, below the limit.
	return !Normal.IsZero();
}

bool ThickenFlatPoints(const TArray<FVector3d>& Points, double HalfThickness, TArray<FVector3d>& OutPoints)
{
	OutPoints.Reset();
	FVector3d Origin, Normal;
	if (!FitPointPlane(Points, Origin, Normal))
	{
		return false;
	}
	for (const FVector3d& Point : Points)
	{
		OutPoints.Add(Point + Normal * HalfThickness);
		OutPoints.Add(Point - Normal * HalfThickness);
	}
	return true;
}

bool MakeNativeClearanceShapes(const FTWHullList& Hulls, const FTWDecompositionSettings& Settings,
							   const FTWCancellationToken& Cancel, TArray<FTWShape>& OutShapes, FTWNativeShapeCounts& OutCounts)
{
	OutCounts = FTWNativeShapeCounts();
	// Which point sets prepare as solid convex shapes, with their boxes.
	TArray<FTWPreparedShape> Prepared;
	TArray<FBox> Boxes;
	Prepared.SetNum(Hulls.Num());
	Boxes.SetNum(Hulls.Num());
	// All hulls are prepared before any is judged, because the sliver test below compares a flat
	// hull with later ones too.
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Index % 16 == 0 && Cancel.ShouldStop())
		{
			return false;
		}
		FString Ignored;
		if (Prepared[Index].Prepare(MakeNativeConvexShape(Hulls[Index]), Ignored))
		{
			Boxes[Index] = Prepared[Index].GetBounds().ExpandBy(0.001);
		}
	}
	// The cap keeps each side's offset within half the clearance tolerance: tolerances of 1.0 and
	// 0.5 give 0.25. A PrimitiveTolerance of 0 would give no thickness, so the half tolerance is
	// used alone.
	const double HalfThickness = Settings.PrimitiveTolerance > 0.0
									 ? std::min(Settings.PrimitiveTolerance, 0.5 * Settings.WalkableClearanceTolerance)
									 : 0.5 * Settings.WalkableClearanceTolerance;
	OutCounts.HalfThickness = HalfThickness;
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Prepared[Index].bValid)
		{
			OutShapes.Add(MakeNativeConvexShape(Hulls[Index]));
			continue;
		}
		if (Cancel.ShouldStop())
		{
			return false;
		}
		bool bSliver = true;
		// Each point must lie in or on some other solid element, but different points may lie in
		// different ones. The box test spares most distance queries.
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
			++OutCounts.Slivers;
			continue;
		}
		TArray<FVector3d> Slab;
		FTWPreparedShape Check;
		FString Ignored;
		// The slab is prepared as a check before it is added, so a hull that gains no volume is
		// counted as degenerate.
		if (!ThickenFlatPoints(Hulls[Index], HalfThickness, Slab) || !Check.Prepare(MakeNativeConvexShape(Slab), Ignored))
		{
			++OutCounts.Degenerate;
			continue;
		}
		OutShapes.Add(MakeNativeConvexShape(Slab));
		++OutCounts.Thickened;
	}
	return true;
}

FTWCollisionResult DecomposeNativeAroundWalkableClearance(const FTWDecompositionRequest& Request,
														  const FTWWalkableClearance& Clearance)
{
	return DecomposeNativeAroundWalkableClearanceWith<UE::Geometry::FConvexDecomposition3, UE::Geometry::FConvexDecomposition3>(
		Request, Clearance);
}
} // namespace TW
