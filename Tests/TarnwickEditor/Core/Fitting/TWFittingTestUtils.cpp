/*
 * Measures how far points lie outside a fitted shape and what volume it encloses. Convex and
 * cylinder shapes go through the engine hull of their vertices; boxes, spheres and capsules are
 * evaluated from their dimensions, for containment in the shape's local space. A negative distance
 * is the depth of the least buried point, which is how the tests check inflation.
 */
#include "TWFittingTestUtils.h"

#include "CompGeom/ConvexHull3.h"

namespace TWFittingTest
{
double MaxOutsideDistance(const FTWShape& Shape, TArrayView<const FVector3d> Points)
{
	// Starts at the lowest value so that depths below zero survive; an empty point set returns it
	// unchanged.
	double Worst = -TNumericLimits<double>::Max();
	if (Shape.Type == ETWHullType::Convex || Shape.Type == ETWHullType::Cylinder)
	{
		// Independent of the fitter's own plane code: the engine hull of the vertices, outward by its winding.
		UE::Geometry::TConvexHull3<double> Hull;
		const TArray<FVector3d> Vertices(Shape.Vertices);
		if (!Hull.Solve(Vertices))
		{
			// Without a hull containment cannot be shown, so the huge value makes an upper-limit
			// check fail.
			return TNumericLimits<double>::Max();
		}
		for (const UE::Geometry::FIndex3i& T : Hull.GetTriangles())
		{
			// Divided by its length directly: the safe normalization zeroes the normals of faces smaller than 1e-4.
			const FVector3d Cross = (Vertices[T.C] - Vertices[T.A]) ^ (Vertices[T.B] - Vertices[T.A]);
			const double Length = Cross.Size();
			if (!(Length > 0.0))
			{
				continue;
			}
			const FVector3d N = Cross / Length;
			for (const FVector3d& P : Points)
			{
				// This is the height above a face plane, not the distance to the surface: (2, 2,
				// 2) against a cube of half side 1 gives 1, not sqrt(3).
				Worst = FMath::Max(Worst, N | (P - Vertices[T.A]));
			}
		}
		return Worst;
	}
	for (const FVector3d& Point : Points)
	{
		const FVector3d L = Shape.Transform.InverseTransformPosition(Point);
		// A type without a formula below keeps this value and so counts as not containing the
		// point.
		double Distance = TNumericLimits<double>::Max();
		if (Shape.Type == ETWHullType::Box)
		{
			Distance =
				FMath::Max(FMath::Max(FMath::Abs(L.X) - Shape.Dimensions.X * 0.5, FMath::Abs(L.Y) - Shape.Dimensions.Y * 0.5),
						   FMath::Abs(L.Z) - Shape.Dimensions.Z * 0.5);
		}
		else if (Shape.Type == ETWHullType::Sphere)
		{
			Distance = L.Size() - Shape.Radius;
		}
		else if (Shape.Type == ETWHullType::Capsule)
		{
			const double Half = Shape.Length * 0.5;
			// Length spans the cap centres only, so the distance is taken from the nearest point
			// of that segment.
			Distance = (L - FVector3d(0.0, 0.0, FMath::Clamp(L.Z, -Half, Half))).Size() - Shape.Radius;
		}
		Worst = FMath::Max(Worst, Distance);
	}
	return Worst;
}

double ShapeVolume(const FTWShape& Shape)
{
	constexpr double Pi = 3.141592653589793;
	switch (Shape.Type)
	{
		case ETWHullType::Box:
			return Shape.Dimensions.X * Shape.Dimensions.Y * Shape.Dimensions.Z;
		case ETWHullType::Sphere:
			return 4.0 / 3.0 * Pi * Shape.Radius * Shape.Radius * Shape.Radius;
		case ETWHullType::Capsule:
			return Pi * Shape.Radius * Shape.Radius * (Shape.Length + 4.0 / 3.0 * Shape.Radius);
		default:
			return UE::Geometry::TConvexHull3<double>::ComputeVolume(Shape.Vertices);
	}
}
} // namespace TWFittingTest
