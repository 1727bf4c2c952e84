/*
 * Builds a mesh of the hull faces of collision shapes that are flat enough to stand on and not
 * covered by another shape. All shapes are prepared first, because the cover test of one shape
 * asks the signed distance to the others. Then each shape is turned into points, the points into a
 * convex hull, and the hull triangles are filtered by slope and cover before they are added to the
 * result.
 */
#include "Core/Queries/TWWalkableFacesMesh.h"

#include "CompGeom/ConvexHull3.h"
#include "Core/Queries/TWPreparedShape.h"

#include <cmath>

namespace
{
constexpr int32 RoundShapeSamples = 256;
constexpr double HiddenProbeOffset = 0.02; // [cm] above a face, to ask whether another shape covers it

// The points whose hull is drawn: box corners and convex vertices through the shape's full transform, surface samples
// (already in mesh space) for round shapes.
TArray<FVector3d> GatherHullPoints(const FTWShape& Shape, const FTWPreparedShape& Prepared)
{
	TArray<FVector3d> Points;
	switch (Shape.Type)
	{
		case ETWHullType::Box:
		{
			const FVector3d Half = Shape.Dimensions * 0.5;
			for (int32 Corner = 0; Corner < 8; ++Corner)
			{
				// Each bit of the index picks the sign of one axis: corner 5 (binary 101) is +X,
				// -Y, +Z.
				const FVector3d Local((Corner & 1) ? Half.X : -Half.X, (Corner & 2) ? Half.Y : -Half.Y,
									  (Corner & 4) ? Half.Z : -Half.Z);
				Points.Add(Shape.Transform.TransformPosition(Local));
			}
			break;
		}
		case ETWHullType::Convex:
		case ETWHullType::Cylinder:
			for (const FVector3d& Vertex : Shape.Vertices)
			{
				Points.Add(Shape.Transform.TransformPosition(Vertex));
			}
			break;
		default:
			Prepared.SampleSurface(RoundShapeSamples, Points);
			break;
	}
	return Points;
}

bool IsCoveredByAnotherShape(const TArray<FTWPreparedShape>& Prepared, int32 ShapeIndex, const FVector3d& Probe)
{
	for (int32 Other = 0; Other < Prepared.Num(); ++Other)
	{
		// The shape itself is left out, and a probe exactly on another shape's surface does not
		// count as covered.
		if (Other != ShapeIndex && Prepared[Other].SignedDistance(Probe) < 0.0)
		{
			return true;
		}
	}
	return false;
}
} // namespace

namespace TW
{
FTWMesh BuildWalkableFacesMesh(const TArray<FTWShape>& Shapes, double SlopeDegrees, const FTWCancellationToken& Cancel)
{
	TArray<FTWPreparedShape> Prepared;
	Prepared.SetNum(Shapes.Num());
	for (int32 Index = 0; Index < Shapes.Num(); ++Index)
	{
		FString Ignored;
		if (Cancel.ShouldStop() || !Prepared[Index].Prepare(Shapes[Index], Ignored))
		{
			return FTWMesh();
		}
	}
	const double SlopeLimit = std::cos(FMath::Clamp(SlopeDegrees, 0.0, 90.0) * 0.017453292519943295);

	FTWMesh Faces;
	for (int32 ShapeIndex = 0; ShapeIndex < Shapes.Num(); ++ShapeIndex)
	{
		if (Cancel.ShouldStop())
		{
			return FTWMesh();
		}
		const TArray<FVector3d> Points = GatherHullPoints(Shapes[ShapeIndex], Prepared[ShapeIndex]);
		const FBox Box(Points);
		const FVector3d Centre = Box.GetCenter();
		const double HalfExtent = Box.IsValid ? Box.GetExtent().GetMax() : 0.0;
		// Three points or fewer span no volume, and a zero extent would divide by zero below. An
		// empty point list gives an invalid box and so an extent of 0.
		if (Points.Num() <= 3 || !(HalfExtent > double(UE_SMALL_NUMBER)))
		{
			continue;
		}
		// Solved at unit size so the hull's tolerances do not depend on the shape's size or place.
		UE::Geometry::TConvexHull3<double> Hull;
		const bool bSolved = Hull.Solve(
			Points.Num(), [&Points, &Centre, HalfExtent](int32 Index) { return (Points[Index] - Centre) / HalfExtent; },
			[](int32) { return true; });
		if (!bSolved)
		{
			continue;
		}
		for (const UE::Geometry::FIndex3i& Triangle : Hull.GetTriangles())
		{
			if (Cancel.ShouldStop())
			{
				return FTWMesh();
			}
			// The hull's indices refer to Points, so the faces take the unscaled positions
			// although the hull was solved at unit size.
			const FVector3d& A = Points[Triangle.A];
			FVector3d B = Points[Triangle.B];
			FVector3d C = Points[Triangle.C];
			FVector3d Normal = ((B - A) ^ (C - A)).GetSafeNormal(UE_SMALL_NUMBER);
			const FVector3d Centroid = (A + B + C) / 3.0;
			if (((Centroid - Centre) | Normal) < 0.0)
			{
				Swap(B, C);
				Normal = -Normal;
			}
			// A degenerate triangle has a zero normal and is dropped. The cover test comes last
			// because it may visit every shape, and it probes only above the centroid, so a partly
			// covered face is kept or dropped whole.
			if (Normal.IsNearlyZero() || Normal.Z < SlopeLimit ||
				IsCoveredByAnotherShape(Prepared, ShapeIndex, Centroid + Normal * HiddenProbeOffset))
			{
				continue;
			}
			const int32 First = Faces.Vertices.Num();
			Faces.Vertices.Append({A, B, C});
			Faces.Triangles.Add(FIntVector3(First, First + 1, First + 2));
			Faces.MaterialSlots.Add(ShapeIndex);
		}
	}
	return Faces;
}
} // namespace TW
