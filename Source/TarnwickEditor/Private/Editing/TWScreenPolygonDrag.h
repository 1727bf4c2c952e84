// FTWScreenPolygonDrag: one box or lasso drag in a viewport and the view its pick is evaluated in. The drag keeps its
// points in pixels; a box keeps the press point and the latest point as two corners. The view is kept apart from the
// drag, since the pick runs at release, outside the frame that drew the view. Engine-free apart from the projection.
#pragma once

#include "CoreMinimal.h"
#include "Math/Matrix.h"

struct FTWMesh;
struct FTWPickViewer;

class FTWScreenPolygonDrag
{
public:
	// Starts a drag at Point.
	void Begin(const FVector2D& Point);
	// A box with both corners moves its second corner to Point; otherwise Point joins the outline.
	void Extend(const FVector2D& Point, bool bBox);
	// Ends the drag and drops its points.
	void End();
	// The closed outline: a box's four corners (from its two corners, clockwise from the first), else the points.
	TArray<FVector2D> GetOutline(bool bBox) const;
	// Keeps the view the pick is evaluated in. An orthographic view also gives its unit view direction.
	void SetView(const FMatrix& ViewProjection, const FIntRect& ViewRect, const FVector& ViewOrigin, bool bPerspective,
				 const FVector& ViewDirection);
	// Ascending triangle indices of Mesh, placed in the world by ToWorld, whose centroid projects inside Outline in
	// the kept view (TW::PickTrianglesInScreenPolygon); Viewer is the kept view's viewer in mesh space.
	TArray<int32> PickTriangles(const FTWMesh& Mesh, const FTransform& ToWorld, TConstArrayView<FVector2D> Outline,
								const FTWPickViewer& Viewer, bool bFrontFacesOnly) const;

	// A drag is open.
	bool bScreenPolygonActive = false;
	// Pixels of the drag, in the order they came.
	TArray<FVector2D> ScreenPolygon;
	// The kept view: its world-to-clip matrix, pixel rectangle, eye, projection kind and (orthographic) direction.
	FMatrix LastViewProjection = FMatrix::Identity;
	FIntRect LastViewRect;
	FVector LastViewOrigin = FVector::ZeroVector;
	bool bLastViewPerspective = true;
	FVector LastViewDirection = FVector::ForwardVector;
};
