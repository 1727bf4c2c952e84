// The box and lasso pick of the editors: the triangles of a mesh whose centroid projects inside a closed screen
// outline, optionally only those that face the viewer, and the edit of a selection of source triangle ids by them.
// Plain functions on the mesh; each editor supplies its own projection from mesh space to pixels.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

struct FTWMesh;
struct FTWPaintStrokeState;

// Where the viewer of a pick stands, in the mesh's space.
struct FTWPickViewer
{
	bool bPerspective = true;
	FVector3d Location = FVector3d::ZeroVector;		// the eye of a perspective view
	FVector3d Direction = FVector3d(1.0, 0.0, 0.0); // the unit view direction of an orthographic view

	static FTWPickViewer MakePerspective(const FVector3d& InLocation);
	static FTWPickViewer MakeOrthographic(const FVector3d& InDirection);
};

namespace TW
{
// Ascending triangle indices of Mesh whose centroid Project maps (mesh space to pixels; false for a point it cannot
// project) inside Polygon by the even-odd rule; with bFrontFacesOnly only the triangles that face the viewer
// (TW::IsTriangleFacingViewer). Empty for an outline of fewer than three points. Project is called on the engine's task
// workers at once for a mesh of many triangles, so it must only read.
TArray<int32> PickTrianglesInScreenPolygon(const FTWMesh& Mesh, TConstArrayView<FVector2D> Polygon,
										   TFunctionRef<bool(const FVector3d&, FVector2D&)> Project, const FTWPickViewer& Viewer,
										   bool bFrontFacesOnly);
// Adds the source ids of the triangles to Selection, or removes them with bErase. Weights, when not null, gets 1 for
// every added id and loses every removed one.
void ApplyPickedTriangles(const FTWMesh& Mesh, TConstArrayView<int32> Triangles, bool bErase, TSet<int32>& Selection,
						  TMap<int32, float>* Weights);
// The pick's edit of an open stroke: its selection and weights as ApplyPickedTriangles edits them, the source ids
// joined to its changed ids, and its id-weight copy and overlay log ended, since both no longer match the weights.
void ApplyPickedTrianglesToStroke(const FTWMesh& Mesh, TConstArrayView<int32> Triangles, bool bErase,
								  FTWPaintStrokeState& Stroke);
} // namespace TW
