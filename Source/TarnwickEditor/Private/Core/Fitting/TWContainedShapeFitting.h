// Contained fitting: the same shapes as single-shape fitting, faster on large point sets. Points strictly inside the
// hull of a few extreme (support) points cannot change a shape that must enclose everything, so the searches see only
// the remaining boundary points; the shape is then verified against the points that matter and, when the check fails or
// the reduction does not apply, fitted to every point as usual. Results and messages are those of TW::FitShapeToPoints.
// Reentrant; the only shared state is a read-only table of directions built on first use.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Authoring/TWShape.h"

struct FTWMesh;

namespace TW
{
// Contained fit to the vertices of the selected triangles (empty selection = every triangle).
[[nodiscard]] bool FitContainedShapeToTriangles(const FTWMesh& Mesh, TArrayView<const int32> Selection, ETWHullType Type,
												const FTWFitSettings& Settings, FTWShape& OutShape, FString& OutError,
												const TFunction<bool()>& ShouldCancel = TFunction<bool()>());

// Contained fit to the points (mesh-local centimetres). The check tolerance is max(-Inflate, 0) + Tolerance [cm].
[[nodiscard]] bool FitContainedShapeToPoints(TArrayView<const FVector3d> Points, ETWHullType Type, const FTWFitSettings& Settings,
											 FTWShape& OutShape, FString& OutError,
											 const TFunction<bool()>& ShouldCancel = TFunction<bool()>());

// OutSupport: ascending unique indices of the extreme points along 26 fixed directions. OutBoundary: ascending indices of
// the points not strictly inside the support points' hull (by a margin of 1e-7 of the largest half extent). True when
// the reduction applies: at least 1024 points, a solid support hull and at least one point strictly inside it.
bool SelectBoundaryPoints(TArrayView<const FVector3d> Points, TArray<int32>& OutBoundary, TArray<int32>& OutSupport);

// Convex and cylinder shapes: every support point lies within Tolerance [cm] of the hull of the shape's vertices.
// Other shapes: every boundary point lies within Tolerance of the shape (TW::ShapeContainsPoint).
bool ShapeContainsPoints(const FTWShape& Shape, TArrayView<const FVector3d> Points, TArrayView<const int32> Boundary,
						 TArrayView<const int32> Support, double Tolerance);

// The point lies within Tolerance [cm] of a box, sphere or capsule; false for the other kinds.
bool ShapeContainsPoint(const FTWShape& Shape, const FVector3d& Point, double Tolerance);
} // namespace TW
