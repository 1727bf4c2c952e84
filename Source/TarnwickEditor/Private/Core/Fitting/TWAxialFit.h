// Axis, centre, radius and length of a capsule or cylinder around a point set. For one axis the points are projected
// across it, their smallest enclosing circle gives the radius and the axial extent the length; a capsule also trades
// radius against segment length to minimise its volume. The axis is chosen among the principal and world axes and
// refined by small rotations. Everything is in normalized coordinates; inflate, tolerance and the cylinder's prism
// belong to the caller.
#pragma once

#include "CoreMinimal.h"

// One evaluated axial shape (normalized units).
struct FTWAxialFit
{
	FVector3d Axis = FVector3d(0.0, 0.0, 1.0); // unit direction of the shape's axis
	FVector3d Center = FVector3d::ZeroVector;  // middle of the capsule's segment or of the cylinder's height
	double Radius = 0.0;					   // circle radius around the axis
	double Length = 0.0;					   // capsule: segment between hemisphere centres; cylinder: full height
	double Volume = 0.0;					   // pi r^2 l, plus 4/3 pi r^3 for a capsule
};

namespace TW
{
// Best axial shape enclosing WorkingPoints; AllPoints (the whole normalized set) supplies the candidate axes.
FTWAxialFit FitAxialShape(TArrayView<const FVector3d> AllPoints, TArrayView<const FVector3d> WorkingPoints, bool bCapsule);

// The shape around the points for one unit axis.
FTWAxialFit EvaluateAxis(TArrayView<const FVector3d> Points, const FVector3d& Axis, bool bCapsule);

// The shape of radius Radius for points given as (axial coordinate t, squared distance from the circle centre across
// the axis) pairs with axial range [AxialMin, AxialMax] around the circle centre CircleCenter.
FTWAxialFit FitAxialSegment(TArrayView<const FVector2d> AxialPairs, double AxialMin, double AxialMax,
							const FVector3d& CircleCenter, const FVector3d& Axis, double Radius, bool bCapsule);
} // namespace TW
