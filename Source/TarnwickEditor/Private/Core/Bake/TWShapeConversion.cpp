/*
 * Converts Tarnwick shapes to the engine's aggregate collision geometry and back. On the way out,
 * a shape's transform and sizes are checked in double precision, its scale is folded into the
 * sizes or vertices, and its element joins a local aggregate that replaces the caller's once the
 * whole list has passed. On the way back, each element becomes one shape, except convexes with
 * fewer than four vertices. Name, collision mode and mass flag travel both ways, but a cylinder
 * goes out as a convex element and so returns as Convex.
 */
#include "Core/Bake/TWShapeConversion.h"

#include "Authoring/TWShape.h"
#include "CompGeom/ConvexHull3.h"
#include "PhysicsEngine/AggregateGeom.h"

namespace
{
// Engine elements store sizes and positions as single-precision floats for the physics solver.
constexpr double MaxFloat = 3.4028234663852886e38;
// The engine's tolerance for a normalised rotation (UE_THRESH_QUAT_NORMALIZED, a float) and for a zero scale.
constexpr double RotationTolerance = double(0.01f);
constexpr double MinScale = double(1e-8f);

// A size must be above zero. The upper bound is tested on the double, before the cast to float
// could overflow.
bool IsFloatSize(double Value)
{
	return FMath::IsFinite(Value) && Value > 0.0 && Value <= MaxFloat;
}

// Unlike IsFloatSize this admits zero, which a capsule's segment may have: the capsule is then a
// sphere.
bool IsFloatLength(double Value)
{
	return FMath::IsFinite(Value) && Value >= 0.0 && Value <= MaxFloat;
}

bool IsFloatPoint(const FVector& P)
{
	// ContainsNaN reports infinities as well as NaN, so the range comparison sees finite
	// coordinates only.
	return !P.ContainsNaN() && FMath::Max3(FMath::Abs(P.X), FMath::Abs(P.Y), FMath::Abs(P.Z)) <= MaxFloat;
}

void CopyElementSettings(const FTWShape& Shape, FKShapeElem& Elem)
{
	Elem.SetName(Shape.Name);
	Elem.SetCollisionEnabled(static_cast<ECollisionEnabled::Type>(Shape.CollisionEnabled));
	Elem.SetContributeToMass(Shape.bContributeToMass);
}

// Bakes the whole transform into the vertices and solves the hull on the results, so the triangle
// winding also suits a mirroring scale. Geom is untouched until the points and the hull have
// passed.
bool AppendConvex(const FTWShape& Shape, FKAggregateGeom& Geom, FString& OutError)
{
	TArray<FVector> Points;
	Points.Reserve(Shape.Vertices.Num());
	for (const FVector& Vertex : Shape.Vertices)
	{
		const FVector Point = Shape.Transform.TransformPosition(Vertex);
		if (!IsFloatPoint(Point))
		{
			OutError = TEXT("Convex shape contains a non-finite vertex or exceeds Chaos float coordinate range.");
			return false;
		}
		Points.Add(Point);
	}
	UE::Geometry::TConvexHull3<double> Hull;
	// The order of the tests matters: the hull is solved only for four or more points, and its
	// dimension is read only after a successful solve. A dimension below 3 means the points lie on
	// a plane, a line or a single spot.
	if (Points.Num() < 4 || !Hull.Solve(TArrayView<const FVector>(Points)) || Hull.GetDimension() != 3)
	{
		OutError = TEXT("Convex shape requires at least four non-coplanar vertices.");
		return false;
	}
	FKConvexElem& Convex = Geom.ConvexElems.AddDefaulted_GetRef();
	// The hull's triangles refer to positions in Points, so the full array is stored in its order,
	// interior points included. Removing or reordering entries would break IndexData.
	Convex.VertexData = MoveTemp(Points);
	Convex.IndexData.Reserve(Hull.GetTriangles().Num() * 3);
	for (const UE::Geometry::FIndex3i& Triangle : Hull.GetTriangles())
	{
		Convex.IndexData.Add(Triangle.A);
		Convex.IndexData.Add(Triangle.B);
		Convex.IndexData.Add(Triangle.C);
	}
	// The bounding box is computed from VertexData, so this must follow the assignment of the
	// vertices.
	Convex.UpdateElemBox();
	CopyElementSettings(Shape, Convex);
	return true;
}

bool AppendShape(const FTWShape& Shape, FKAggregateGeom& Geom, FString& OutError)
{
	const FTransform& Transform = Shape.Transform;
	const FQuat& Rotation = Transform.GetRotation();
	// The test uses the squared length: a quaternion of length 1.01 gives 1.0201 and is rejected,
	// while 1.004 gives about 1.008 and passes.
	if (Transform.ContainsNaN() || FMath::Abs(1.0 - Rotation.SizeSquared()) > RotationTolerance)
	{
		OutError = TEXT("Collision shape has an invalid transform.");
		return false;
	}
	// The sign of a mirroring scale is dropped because box, sphere and capsule are symmetric;
	// AppendConvex applies the signed transform itself.
	const FVector Scale = Transform.GetScale3D().GetAbs();
	if (FMath::Min3(Scale.X, Scale.Y, Scale.Z) <= MinScale)
	{
		OutError = TEXT("Collision shape scale must be nonzero on every axis.");
		return false;
	}
	const double MaxScale = FMath::Max3(Scale.X, Scale.Y, Scale.Z);

	switch (Shape.Type)
	{
		case ETWHullType::Box:
		{
			// Dimensions are full edge lengths: 10 x 20 x 30 under scale (2, 1, 0.5) becomes 20 x
			// 20 x 15.
			const FVector Size = Shape.Dimensions * Scale;
			if (!IsFloatSize(Size.X) || !IsFloatSize(Size.Y) || !IsFloatSize(Size.Z))
			{
				OutError = TEXT("Box dimensions must be finite and positive.");
				return false;
			}
			FKBoxElem& Box = Geom.BoxElems.AddDefaulted_GetRef();
			Box.Center = Transform.GetTranslation();
			Box.Rotation = Rotation.Rotator();
			Box.X = static_cast<float>(Size.X);
			Box.Y = static_cast<float>(Size.Y);
			Box.Z = static_cast<float>(Size.Z);
			CopyElementSettings(Shape, Box);
			return true;
		}
		case ETWHullType::Sphere:
		{
			// A sphere cannot stretch unevenly, so the largest axis scale is used and the result
			// encloses the scaled shape: radius 5 under scale (1, 2, 3) becomes 15.
			const double Radius = Shape.Radius * MaxScale;
			if (!IsFloatSize(Radius))
			{
				OutError = TEXT("Sphere radius must be finite and positive.");
				return false;
			}
			FKSphereElem& Sphere = Geom.SphereElems.AddDefaulted_GetRef();
			Sphere.Center = Transform.GetTranslation();
			Sphere.Radius = static_cast<float>(Radius);
			CopyElementSettings(Shape, Sphere);
			return true;
		}
		case ETWHullType::Capsule:
		{
			// The capsule's axis is its local Z, so only the Z scale stretches the segment.
			const double Radius = Shape.Radius * MaxScale;
			const double Length = Shape.Length * Scale.Z;
			if (!IsFloatSize(Radius) || !IsFloatLength(Length))
			{
				OutError = TEXT("Capsule radius must be positive and its segment length nonnegative.");
				return false;
			}
			FKSphylElem& Capsule = Geom.SphylElems.AddDefaulted_GetRef();
			Capsule.Center = Transform.GetTranslation();
			Capsule.Rotation = Rotation.Rotator();
			Capsule.Radius = static_cast<float>(Radius);
			Capsule.Length = static_cast<float>(Length);
			CopyElementSettings(Shape, Capsule);
			return true;
		}
		case ETWHullType::Convex:
		case ETWHullType::Cylinder:
			return AppendConvex(Shape, Geom, OutError);
		default:
			OutError = TEXT("Only fitted collision shapes can be converted to native collision.");
			return false;
	}
}

void CopyShapeSettings(const FKShapeElem& Elem, FTWShape& Shape)
{
	Shape.Name = Elem.GetName();
	Shape.CollisionEnabled = Elem.GetCollisionEnabled();
	Shape.bContributeToMass = Elem.GetContributeToMass();
}
} // namespace

// All or nothing: the first shape that fails ends the conversion with its message and leaves
// OutGeom as it was. An empty list succeeds and replaces OutGeom with an empty aggregate.
bool TW::ConvertShapesToAggregateGeom(const TArray<FTWShape>& Shapes, FKAggregateGeom& OutGeom, FString& OutError)
{
	OutError.Empty();
	FKAggregateGeom Converted;
	for (const FTWShape& Shape : Shapes)
	{
		if (!AppendShape(Shape, Converted, OutError))
		{
			return false;
		}
	}
	OutGeom = MoveTemp(Converted);
	return true;
}

// Appends after the existing entries, grouped as boxes, spheres, capsules and convexes, so the
// order of a mixed list is not kept over a round trip. HullId is not restored.
int32 TW::AppendShapesFromAggregateGeom(const FKAggregateGeom& Geom, TArray<FTWShape>& OutShapes)
{
	const int32 Before = OutShapes.Num();
	for (const FKBoxElem& Box : Geom.BoxElems)
	{
		FTWShape& Shape = OutShapes.AddDefaulted_GetRef();
		Shape.Type = ETWHullType::Box;
		Shape.Transform = FTransform(Box.Rotation.Quaternion(), Box.Center);
		Shape.Dimensions = FVector(Box.X, Box.Y, Box.Z);
		CopyShapeSettings(Box, Shape);
	}
	for (const FKSphereElem& Sphere : Geom.SphereElems)
	{
		FTWShape& Shape = OutShapes.AddDefaulted_GetRef();
		Shape.Type = ETWHullType::Sphere;
		Shape.Transform = FTransform(Sphere.Center);
		Shape.Radius = Sphere.Radius;
		CopyShapeSettings(Sphere, Shape);
	}
	for (const FKSphylElem& Capsule : Geom.SphylElems)
	{
		FTWShape& Shape = OutShapes.AddDefaulted_GetRef();
		Shape.Type = ETWHullType::Capsule;
		Shape.Transform = FTransform(Capsule.Rotation.Quaternion(), Capsule.Center);
		Shape.Radius = Capsule.Radius;
		Shape.Length = Capsule.Length;
		CopyShapeSettings(Capsule, Shape);
	}
	for (const FKConvexElem& Convex : Geom.ConvexElems)
	{
		// Fewer than four points cannot enclose a volume. Skipped elements are absent from the
		// returned count.
		if (Convex.VertexData.Num() < 4)
		{
			continue;
		}
		FTWShape& Shape = OutShapes.AddDefaulted_GetRef();
		Shape.Type = ETWHullType::Convex;
		Shape.Vertices = Convex.VertexData;
		CopyShapeSettings(Convex, Shape);
	}
	return OutShapes.Num() - Before;
}
