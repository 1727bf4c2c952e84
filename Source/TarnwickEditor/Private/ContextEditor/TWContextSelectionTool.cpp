#include "ContextEditor/TWContextSelectionTool.h"

#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "ContextEditor/TWContextViewportClient.h"
#include "Core/Decomposition/TWTriangleGeometry.h"
#include "Core/Mesh/TWTriangleSelection.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editor/TWHullDetails.h"
#include "SceneView.h"
#include "Styling/AppStyle.h"

namespace
{
// Points of a lasso closer than this to the previous one are dropped [px, squared].
constexpr double LassoPointSpacingSquared = 4.0;

bool IsSelectionShiftDown(const FViewport* Viewport)
{
	return Viewport && (Viewport->KeyState(EKeys::LeftShift) || Viewport->KeyState(EKeys::RightShift));
}

// Even-odd rule over the closed outline: every edge that crosses the pixel's row to the right of the pixel flips the
// inside state.
bool IsInsideSelectionOutline(const TArray<FVector2D>& Polygon, const FVector2D& Pixel)
{
	bool bInside = false;
	for (int32 J = 0, I = Polygon.Num() - 1; J < Polygon.Num(); I = J++)
	{
		const FVector2D& A = Polygon[J];
		const FVector2D& B = Polygon[I];
		if ((A.Y > Pixel.Y) != (B.Y > Pixel.Y) && Pixel.X < (B.X - A.X) * (Pixel.Y - A.Y) / (B.Y - A.Y) + A.X)
			bInside = !bInside;
	}
	return bInside;
}
} // namespace

bool FTWContextSelectionTool::InputKey(const FInputKeyEventArgs& EventArgs)
{
	const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin();
	FViewport* Viewport = EventArgs.Viewport;
	if (!Pinned || !Viewport)
		return false;
	if (EventArgs.Key == EKeys::Escape && EventArgs.Event == IE_Pressed && bActive)
	{
		Reset();
		return true;
	}
	if (EventArgs.Key != EKeys::LeftMouseButton)
		return false;
	if (EventArgs.Event == IE_Released && bActive)
	{
		UpdateDrag(Viewport->GetMouseX(), Viewport->GetMouseY());
		ApplyMarquee(Viewport);
		Reset();
		return true;
	}
	const UTWHullDetails* Settings = Pinned->GetHullDetails();
	if (EventArgs.Event != IE_Pressed || !Settings || !Settings->bPaintEnabled ||
		Settings->Interaction == ETWSelectionInteraction::Brush)
		return false;
	if (Viewport->KeyState(EKeys::LeftAlt) || Viewport->KeyState(EKeys::RightAlt))
		return false;
	if (!Pinned->GetSelectedRegion() || !Pinned->GetSelectedRegionTree())
		return true;
	bSubtract = Settings->bErase || IsSelectionShiftDown(Viewport);
	const FVector2D Mouse(Viewport->GetMouseX(), Viewport->GetMouseY());
	if (Settings->Interaction == ETWSelectionInteraction::Box || Settings->Interaction == ETWSelectionInteraction::Lasso)
	{
		bActive = true;
		bBox = Settings->Interaction == ETWSelectionInteraction::Box;
		Points = {Mouse, Mouse};
		return true;
	}
	SelectByAttribute(Viewport, Viewport->GetMouseX(), Viewport->GetMouseY());
	return true;
}

void FTWContextSelectionTool::SelectByAttribute(FViewport* Viewport, int32 X, int32 Y)
{
	const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin();
	const FTWContextRegion* Region = Pinned->GetSelectedRegion();
	const UTWHullDetails* Settings = Pinned->GetHullDetails();
	FVector Origin, Direction;
	if (!Client->DeprojectPixel(Viewport, X, Y, Origin, Direction))
		return;
	FVector3d LocalDirection, Hit;
	int32 Triangle = INDEX_NONE;
	if (!Region->RaycastLocal(Origin, Direction, LocalDirection, Hit, Triangle))
		return;
	FString Error;
	const TArray<int32> Picked =
		TW::SelectTrianglesByAttribute(Region->Mesh, Triangle, Settings->Interaction, Settings->FloodAngle, Error);
	if (!Error.IsEmpty())
	{
		Pinned->SetStatusText(FText::FromString(Error));
		return;
	}
	TSet<int32> Selected(Pinned->GetSelectedRegionTriangles());
	for (const int32 Id : Picked)
	{
		if (bSubtract)
			Selected.Remove(Id);
		else
			Selected.Add(Id);
	}
	Pinned->ApplyTriangleSelection(Selected.Array());
}

bool FTWContextSelectionTool::UpdateDrag(int32 X, int32 Y)
{
	if (!bActive)
		return false;
	const FVector2D Point(X, Y);
	if (bBox)
		Points.Last() = Point;
	else if (FVector2D::DistSquared(Points.Last(), Point) >= LassoPointSpacingSquared)
		Points.Add(Point);
	if (Client)
		Client->Invalidate();
	return true;
}

TArray<FVector2D> FTWContextSelectionTool::GetPolygon() const
{
	if (!bBox || Points.Num() <= 1)
		return Points;
	const FVector2D A = Points[0];
	const FVector2D B = Points.Last();
	return {A, FVector2D(B.X, A.Y), B, FVector2D(A.X, B.Y)};
}

void FTWContextSelectionTool::ApplyMarquee(FViewport* Viewport)
{
	const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin();
	const TArray<FVector2D> Polygon = GetPolygon();
	const FTWContextRegion* Region = Pinned ? Pinned->GetSelectedRegion() : nullptr;
	const UTWHullDetails* Settings = Pinned ? Pinned->GetHullDetails() : nullptr;
	if (!Region || !Settings || !Viewport || !Client || Polygon.Num() <= 2)
		return;
	FSceneViewFamilyContext ViewFamily(
		FSceneViewFamily::ConstructionValues(Viewport, Client->GetScene(), Client->EngineShowFlags));
	const FSceneView* View = Client->CalcSceneView(&ViewFamily);
	const bool bPerspective = View->IsPerspectiveProjection();
	const FVector Reference = bPerspective ? Region->Transform.InverseTransformPosition(View->ViewMatrices.GetViewOrigin())
										   : Region->Transform.InverseTransformVector(View->GetViewDirection()).GetSafeNormal();
	TSet<int32> Selected(Pinned->GetSelectedRegionTriangles());
	const FTWMesh& Mesh = Region->Mesh;
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		const FVector3d Centroid = TW::TriangleCentroid(Mesh, Index);
		// The plug-in's meshes face where (V1 - V0) x (V2 - V0) points; a triangle that faces away from the camera,
		// or is seen edge-on, is skipped.
		if (Settings->bFrontFacesOnly)
		{
			const FVector3d ToTriangle = bPerspective ? Centroid - Reference : Reference;
			if (FVector3d::DotProduct(TW::TriangleUnitNormal(Mesh, Index), ToTriangle) >= 0.0)
				continue;
		}
		FVector2D Pixel;
		if (!View->WorldToPixel(Region->Transform.TransformPosition(Centroid), Pixel) ||
			!IsInsideSelectionOutline(Polygon, Pixel))
			continue;
		const int32 Id = Mesh.GetSourceTriangleId(Index);
		if (bSubtract)
			Selected.Remove(Id);
		else
			Selected.Add(Id);
	}
	Pinned->ApplyTriangleSelection(Selected.Array());
}

void FTWContextSelectionTool::DrawCanvas(const FSceneView&, FCanvas& Canvas) const
{
	if (!bActive)
		return;
	const TArray<FVector2D> Polygon = GetPolygon();
	const FLinearColor Color = FAppStyle::GetSlateColor(TEXT("SelectionColor")).GetSpecifiedColor();
	for (int32 Index = 0; Index < Polygon.Num(); ++Index)
	{
		FCanvasLineItem Line(Polygon[Index], Polygon[(Index + 1) % Polygon.Num()]);
		Line.SetColor(Color);
		Canvas.DrawItem(Line);
	}
}

void FTWContextSelectionTool::Reset()
{
	bActive = false;
	Points.Empty();
	if (Client)
		Client->Invalidate();
}
