/*
 * Fits one enclosing shape to a point set while letting the fitter search over fewer points.
 * SelectBoundaryPoints builds a hull from extreme points and drops what lies well inside it.
 * FitContainedShapeToPoints passes the surviving indices to FitShapeToPoints and keeps the result
 * only if ShapeContainsPoints confirms it. When the reduction, the reduced fit or the check fails,
 * the fit runs again over all points, unless it was cancelled. The triangle version gathers the
 * selection's vertices and takes the same path.
 */
#include "Core/Fitting/TWContainedShapeFitting.h"

#include "Core/Fitting/TWFittingKernels.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Geometry/TWMesh.h"

namespace
{
// Below this many points the extra passes cost more than the reduction saves.
constexpr int32 MinPointsForReduction = 1024;

// The six axis, twelve edge and eight corner directions of the unit cube.
const TArray<FVector3d>& GetSupportDirections()
{
	static const TArray<FVector3d> Directions = []
	{
		TArray<FVector3d> Result;
		Result.Reserve(26);
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			for (const double Sign : {1.0, -1.0})
			{
				FVector3d D = FVector3d::ZeroVector;
				D[Axis] = Sign;
				Result.Add(D);
			}
		}
		// The skipped axis stays zero and the other two take every sign pair: Skipped = 2 gives A
		// = 0 and B = 1, hence four directions in the XY plane, and twelve over the three passes.
		for (int32 Skipped = 2; Skipped >= 0; --Skipped)
		{
			const int32 A = Skipped == 0 ? 1 : 0;
			const int32 B = Skipped == 2 ? 1 : 2;
			for (const double SA : {1.0, -1.0})
			{
				for (const double SB : {1.0, -1.0})
				{
					FVector3d D = FVector3d::ZeroVector;
					D[A] = SA;
					D[B] = SB;
					Result.Add(D.GetSafeNormal());
				}
			}
		}
		for (const double SX : {1.0, -1.0})
		{
			for (const double SY : {1.0, -1.0})
			{
				for (const double SZ : {1.0, -1.0})
				{
					Result.Add(FVector3d(SX, SY, SZ).GetSafeNormal());
				}
			}
		}
		return Result;
	}();
	return Directions;
}

// ContainsNaN also reports infinities, so one non-finite coordinate sends the whole set to the
// unreduced fit.
bool AllFinite(TArrayView<const FVector3d> Points)
{
	for (const FVector3d& P : Points)
	{
		if (P.ContainsNaN())
		{
			return false;
		}
	}
	return true;
}

// Signed distance along the plane's normal: positive outside a hull face, negative inside.
double PlaneHeight(const FPlane& Plane, const FVector3d& P)
{
	return (Plane.GetNormal() | P) - Plane.W;
}
} // namespace

namespace TW
{
// On a false return OutSupport may still hold indices, so the lists may be used only when the
// result is true.
bool SelectBoundaryPoints(TArrayView<const FVector3d> Points, TArray<int32>& OutBoundary, TArray<int32>& OutSupport)
{
	OutBoundary.Reset();
	OutSupport.Reset();
	if (Points.Num() < MinPointsForReduction)
	{
		return false;
	}
	const TArray<FVector3d>& Directions = GetSupportDirections();
	TArray<double> BestDot;
	TArray<int32> BestIndex;
	BestDot.Init(-TNumericLimits<double>::Max(), Directions.Num());
	BestIndex.Init(0, Directions.Num());
	FBox3d Bounds;
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		const FVector3d& P = Points[Index];
		Bounds += P;
		for (int32 D = 0; D < Directions.Num(); ++D)
		{
			const double Dot = P | Directions[D];
			// The strict comparison keeps the lowest index among equal or duplicate points.
			if (Dot > BestDot[D])
			{
				BestDot[D] = Dot;
				BestIndex[D] = Index;
			}
		}
	}
	for (const int32 Index : BestIndex)
	{
		// One point can be extreme in several directions, so the list may be shorter than the
		// direction table.
		OutSupport.AddUnique(Index);
	}
	OutSupport.Sort();
	if (OutSupport.Num() <= 3)
	{
		return false;
	}

	TArray<FVector3d> SupportPoints;
	FVector3d Mean = FVector3d::ZeroVector;
	for (const int32 Index : OutSupport)
	{
		SupportPoints.Add(Points[Index]);
		Mean += Points[Index];
	}
	Mean *= 1.0 / double(SupportPoints.Num());
	TArray<FPlane> Planes;
	if (!ComputeHullPlanes(SupportPoints, Planes))
	{
		return false;
	}
	// Points within this margin of a support face count as boundary points, so rounding never discards one.
	const double Margin = -1e-7 * FMath::Max(Bounds.GetExtent().GetMax(), 1e-12);
	// The mean of the support points must lie deeper than the margin below every face. A hull too
	// thin for that could not tell inside from outside reliably, so the reduction is refused.
	for (const FPlane& Plane : Planes)
	{
		if (PlaneHeight(Plane, Mean) > Margin)
		{
			return false;
		}
	}
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		for (const FPlane& Plane : Planes)
		{
			// One face is enough to keep a point; it is dropped only when it lies at least the
			// margin below all of them. With a largest half extent of 50 the margin is -5e-6, so a
			// point 1e-6 below a face stays.
			if (PlaneHeight(Plane, Points[Index]) > Margin)
			{
				OutBoundary.Add(Index);
				break;
			}
		}
	}
	// Nothing was dropped, so a reduced fit would only repeat the full one.
	if (OutBoundary.Num() == Points.Num())
	{
		OutBoundary.Reset();
		return false;
	}
	return true;
}

bool ShapeContainsPoint(const FTWShape& Shape, const FVector3d& Point, double Tolerance)
{
	const FVector3d L = Shape.Transform.InverseTransformPosition(Point);
	const double Radius = Shape.Radius + Tolerance;
	switch (Shape.Type)
	{
		case ETWHullType::Box:
			return FMath::Abs(L.X) <= Shape.Dimensions.X * 0.5 + Tolerance &&
				   FMath::Abs(L.Y) <= Shape.Dimensions.Y * 0.5 + Tolerance &&
				   FMath::Abs(L.Z) <= Shape.Dimensions.Z * 0.5 + Tolerance;
		case ETWHullType::Sphere:
			return L.SizeSquared() <= Radius * Radius;
		case ETWHullType::Capsule:
		{
			const double HalfLength = Shape.Length * 0.5;
			// Distance past the end of the core segment, zero alongside it: with Length 10, L.Z =
			// 7 gives 2 and L.Z = 3 gives 0.
			const double Z = L.Z - FMath::Clamp(L.Z, -HalfLength, HalfLength);
			return L.X * L.X + L.Y * L.Y + Z * Z <= Radius * Radius;
		}
		default:
			return false;
	}
}

bool ShapeContainsPoints(const FTWShape& Shape, TArrayView<const FVector3d> Points, TArrayView<const int32> Boundary,
						 TArrayView<const int32> Support, double Tolerance)
{
	// Boxes, spheres and capsules have a direct distance test; the vertex-based kinds need face
	// planes first.
	if (Shape.Type != ETWHullType::Convex && Shape.Type != ETWHullType::Cylinder)
	{
		for (const int32 Index : Boundary)
		{
			if (!ShapeContainsPoint(Shape, Points[Index], Tolerance))
			{
				return false;
			}
		}
		return true;
	}
	// A convex shape that holds the support points holds their hull, and with it every discarded interior point.
	TArray<FVector3d> Vertices;
	Vertices.Reserve(Shape.Vertices.Num());
	for (const FVector3d& Vertex : Shape.Vertices)
	{
		// Vertices are stored in the shape's frame, while the points and the tolerance are in the
		// caller's.
		const FVector3d Placed = Shape.Transform.TransformPosition(Vertex);
		if (Placed.ContainsNaN())
		{
			return false;
		}
		Vertices.Add(Placed);
	}
	TArray<FPlane> Planes;
	if (!ComputeHullPlanes(Vertices, Planes))
	{
		return false;
	}
	for (const FPlane& Plane : Planes)
	{
		for (const int32 Index : Support)
		{
			if (PlaneHeight(Plane, Points[Index]) > Tolerance)
			{
				return false;
			}
		}
	}
	return true;
}

bool FitContainedShapeToPoints(TArrayView<const FVector3d> Points, ETWHullType Type, const FTWFitSettings& Settings,
							   FTWShape& OutShape, FString& OutError, const TFunction<bool()>& ShouldCancel)
{
	TArray<int32> Boundary;
	TArray<int32> Support;
	// AutoDecompose is excluded because the containment check has no test for it.
	if (AllFinite(Points) && Type != ETWHullType::AutoDecompose && SelectBoundaryPoints(Points, Boundary, Support))
	{
		FTWShape Candidate;
		if (FitShapeToPoints(Points, &Boundary, Type, Settings, Candidate, OutError, ShouldCancel))
		{
			// A negative inflate shrinks the shape, so points may stick out by its magnitude.
			const double CheckTolerance = FMath::Max(-Settings.Inflate, 0.0) + Settings.Tolerance;
			// Inflate -0.5 with Tolerance 0.1 allows 0.6, while any positive inflate allows only
			// the 0.1.
			if (ShapeContainsPoints(Candidate, Points, Boundary, Support, CheckTolerance))
			{
				OutShape = MoveTemp(Candidate);
				return true;
			}
		}
		else if (ShouldCancel && ShouldCancel())
		{
			// Stops here so that a cancelled request does not start the slower full fit; any other
			// failure falls through to it.
			return false;
		}
	}
	return FitShapeToPoints(Points, nullptr, Type, Settings, OutShape, OutError, ShouldCancel);
}

bool FitContainedShapeToTriangles(const FTWMesh& Mesh, TArrayView<const int32> Selection, ETWHullType Type,
								  const FTWFitSettings& Settings, FTWShape& OutShape, FString& OutError,
								  const TFunction<bool()>& ShouldCancel)
{
	TArray<FVector3d> Positions;
	if (!Mesh.GatherSelectionVertices(Selection, Positions, OutError))
	{
		return false;
	}
	return FitContainedShapeToPoints(Positions, Type, Settings, OutShape, OutError, ShouldCancel);
}
} // namespace TW
