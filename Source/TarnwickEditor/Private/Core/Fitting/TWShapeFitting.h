// Single-shape fitting: one collision element of a requested kind (convex, box, sphere, capsule or cylinder) around a
// point set, usually the vertices of the triangles painted for one hull. Pure functions of their inputs: they touch no
// engine object, keep no state and may run on any thread, any number at once.
//
// Every search runs on coordinates normalized to the unit half extent of the points' bounding box, so every internal
// tolerance is relative to the size of the set; results are mapped back to mesh space once, at assembly.
//
// Results: true only after the complete shape is written to OutShape (HullId and Name are left for the caller). On
// false OutShape is untouched and OutError holds one plain message, such as "Cancelled" or "Fitting requires points
// and valid finite settings."; OutError is emptied on entry. ShouldCancel may be unbound (never cancels); a bound one
// is called on the fitting thread at entry, every 4096 input points, inside the box search and once the searches are done.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Authoring/TWShape.h"

struct FTWMesh;

namespace TW
{
// Fits a shape of Type to every point (mesh-local centimetres). The fitter's own limits: MaxVertices 4..65536,
// CylinderSides 3..128, a finite Tolerance above 0 and a finite Inflate (cm, may be negative).
[[nodiscard]] bool FitShape(TArrayView<const FVector3d> Points, ETWHullType Type, const FTWFitSettings& Settings,
							FTWShape& OutShape, FString& OutError, const TFunction<bool()>& ShouldCancel = TFunction<bool()>());

// Fits to the vertices used by the selected triangles (triangle indices; empty selects every triangle). A selection the
// mesh rejects fails with the mesh's message.
[[nodiscard]] bool FitShapeToTriangles(const FTWMesh& Mesh, TArrayView<const int32> Selection, ETWHullType Type,
									   const FTWFitSettings& Settings, FTWShape& OutShape, FString& OutError,
									   const TFunction<bool()>& ShouldCancel = TFunction<bool()>());

// FitShape with an optional working subset (may be null): validation, bounds, normalization and the sphere's radius
// cover every point, while the searches enclose only the subset's points (indices into Points, in range; repeats
// allowed). Used by contained fitting, which guarantees that the other points cannot stick out.
[[nodiscard]] bool FitShapeToPoints(TArrayView<const FVector3d> Points, const TArray<int32>* Subset, ETWHullType Type,
									const FTWFitSettings& Settings, FTWShape& OutShape, FString& OutError,
									const TFunction<bool()>& ShouldCancel = TFunction<bool()>());
} // namespace TW
