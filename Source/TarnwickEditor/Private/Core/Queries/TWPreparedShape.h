// FTWPreparedShape: one collision shape validated once and brought into a form that is cheap to query, for signed
// distance, containment, support points, bounds, surface samples, volume and the overlap test of two shapes. Shapes are
// in the local space of their mesh, in centimetres.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"

// A plain value type, default-constructed empty and invalid. Immutable after Prepare: every query is const and keeps
// its working state local, so any number of threads may query one prepared shape.
//
// Kinds: Box (full edge lengths Dimensions along the local axes, centred on the transform's origin), Sphere (Radius
// around the origin), Capsule (axis along local Z, sphere centres at +-Length / 2, Radius), Convex and Cylinder (the
// hull of Vertices after the full transform). AutoDecompose and unknown types never prepare.
struct FTWPreparedShape
{
	// The source shape with the transform's scale set to one and its absolute value folded into Dimensions (per
	// axis), Radius (largest axis) and Length (Z).
	FTWShape Shape;
	// Convex and Cylinder only: the transformed source vertices, exact duplicates removed, in order of first
	// appearance.
	TArray<FVector3d> UniqueVertices;
	// Convex and Cylinder only: hull triangles into UniqueVertices, wound so their normals point outward.
	TArray<FIntVector3> Triangles;
	// Convex and Cylinder only: per triangle, the unit outward normal N and W = N . first corner; the plane distance
	// of P is N . P - W.
	TArray<FPlane> Planes;
	bool bValid = false;

	// Validates and prepares the shape. OutError is emptied first and holds the reason on failure.
	bool Prepare(const FTWShape& InShape, FString& OutError);

	// Negative inside, positive outside [cm]; the largest finite double for an invalid shape or a non-finite point.
	double SignedDistance(const FVector3d& Point) const;
	// True when the point lies inside or within Tolerance [cm] of the shape; false for an invalid shape.
	bool ContainsPoint(const FVector3d& Point, double Tolerance) const;
	// The farthest point of the shape in Direction (need not be unit).
	FVector3d GetSupportPoint(const FVector3d& Direction) const;
	// Exact axis-aligned bounds in mesh space; an empty (invalid) box when the shape is invalid.
	FBox GetBounds() const;
	// Deterministic low-discrepancy samples of the surface. Count is clamped to [6, 1000000]; nothing for Count < 1.
	// Boxes add their 8 corners and convex shapes their unique vertices that lie on the surface (not strictly inside
	// the hull), both with zero normals; spheres and capsules their 6 axis extremes. OutNormals may be null. Both arrays are
	// emptied first.
	void SampleSurface(int32 Count, TArray<FVector3d>& OutPoints, TArray<FVector3d>* OutNormals = nullptr) const;
	// [cm^3]; 0 when invalid.
	double GetVolume() const;

private:
	// The hull of the source vertices placed by the source transform (its signed scale included).
	bool PrepareConvex(const FTransform& SourceTransform, FString& OutError);
};

namespace TW
{
// True when the two shapes come within Margin [cm] of each other (GJK on their Minkowski difference grown by a sphere
// of radius Margin, after a bounds filter). False when either shape is invalid.
bool ShapesOverlap(const FTWPreparedShape& A, const FTWPreparedShape& B, double Margin);

// Prepares the shape and samples it; on failure both arrays stay empty.
void SampleShapeSurface(const FTWShape& Shape, int32 Count, TArray<FVector3d>& OutPoints,
						TArray<FVector3d>* OutNormals = nullptr);

// The prepared shape's volume [cm^3]; 0 when preparation fails.
double ComputeShapeVolume(const FTWShape& Shape);

// The largest absolute signed distance to B over Count surface samples of A [cm]; 0 when A yields no samples; the
// largest finite double when either shape fails preparation.
double MeasureSurfaceDeviation(const FTWShape& A, const FTWShape& B, int32 Count);
} // namespace TW
