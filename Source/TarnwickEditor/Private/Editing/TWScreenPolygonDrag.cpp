/*
 * Collects the pixels of a drag, closes them into an outline and picks mesh triangles with it. End
 * empties the points, so the outline has to be taken from GetOutline before it. The view survives
 * End, and PickTriangles reads only that and its arguments.
 */
#include "Editing/TWScreenPolygonDrag.h"

#include "Editing/TWScreenPolygonPick.h"
#include "SceneView.h"

void FTWScreenPolygonDrag::Begin(const FVector2D& Point)
{
	bScreenPolygonActive = true;
	ScreenPolygon.Empty();
	ScreenPolygon.Add(Point);
}

void FTWScreenPolygonDrag::Extend(const FVector2D& Point, bool bBox)
{
	if (bBox && ScreenPolygon.Num() >= 2)
	{
		// Begin leaves one point, so the first box move appends the second corner and later moves
		// overwrite it.
		ScreenPolygon.Last() = Point;
	}
	else
	{
		ScreenPolygon.Add(Point);
	}
}

void FTWScreenPolygonDrag::End()
{
	bScreenPolygonActive = false;
	ScreenPolygon.Empty();
}

TArray<FVector2D> FTWScreenPolygonDrag::GetOutline(bool bBox) const
{
	if (bBox && ScreenPolygon.Num() >= 2)
	{
		const FVector2D First = ScreenPolygon[0];
		const FVector2D Last = ScreenPolygon.Last();
		// Corners (10, 20) and (50, 80) give (10, 20), (50, 20), (50, 80), (10, 80).
		return {First, FVector2D(Last.X, First.Y), Last, FVector2D(First.X, Last.Y)};
	}
	return ScreenPolygon;
}

void FTWScreenPolygonDrag::SetView(const FMatrix& ViewProjection, const FIntRect& ViewRect, const FVector& ViewOrigin,
								   bool bPerspective, const FVector& ViewDirection)
{
	LastViewProjection = ViewProjection;
	LastViewRect = ViewRect;
	LastViewOrigin = ViewOrigin;
	bLastViewPerspective = bPerspective;
	LastViewDirection = ViewDirection;
}

TArray<int32> FTWScreenPolygonDrag::PickTriangles(const FTWMesh& Mesh, const FTransform& ToWorld,
												  TConstArrayView<FVector2D> Outline, const FTWPickViewer& Viewer,
												  bool bFrontFacesOnly) const
{
	return TW::PickTrianglesInScreenPolygon(
		Mesh, Outline,
		[this, &ToWorld](const FVector3d& Point, FVector2D& OutPixel) {
			return FSceneView::ProjectWorldToScreen(ToWorld.TransformPosition(Point), LastViewRect, LastViewProjection, OutPixel);
		},
		Viewer, bFrontFacesOnly);
}
