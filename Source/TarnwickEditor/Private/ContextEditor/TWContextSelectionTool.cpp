/*
 * Turns clicks and drags in the context viewport into a changed triangle selection of the
 * toolkit's selected region. InputKey is the entry point: a press either selects at once through
 * SelectByAttribute or starts a box or lasso drag, UpdateDrag then shapes Points, and the release
 * runs ApplyMarquee followed by Reset. Both ways of selecting copy the current selection into a
 * set, add or remove the picked ids according to bSubtract, and hand the whole result to the
 * toolkit. The outline drawn on the canvas and the one used for picking both come from GetPolygon.
 */
#include "ContextEditor/TWContextSelectionTool.h"

#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "ContextEditor/TWContextViewportClient.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWScreenPolygonPick.h"
#include "Editing/TWTriangleSelection.h"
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
} // namespace

bool FTWContextSelectionTool::InputKey(const FInputKeyEventArgs& EventArgs)
{
	const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin();
	FViewport* Viewport = EventArgs.Viewport;
	if (!Pinned || !Viewport)
	{
		return false;
	}
	if (EventArgs.Key == EKeys::Escape && EventArgs.Event == IE_Pressed && bActive)
	{
		Reset();
		return true;
	}
	if (EventArgs.Key != EKeys::LeftMouseButton)
	{
		return false;
	}
	// Handled before the settings are read, so a running drag still finishes when the interaction
	// or the paint switch changed after the press. UpdateDrag comes first to bring in the release
	// position, and Reset comes last because ApplyMarquee needs Points.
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
	{
		return false;
	}
	// Alt with the left button is left to the camera controls.
	if (Viewport->KeyState(EKeys::LeftAlt) || Viewport->KeyState(EKeys::RightAlt))
	{
		return false;
	}
	// Taken although there is nothing to select in, so the viewport client does not go on to treat
	// the press as a stroke or a region pick.
	if (!Pinned->GetSelectedRegion() || !Pinned->GetSelectedRegionTree())
	{
		return true;
	}
	// Fixed at the press for the whole drag; pressing or letting go of Shift before the release
	// changes nothing.
	bSubtract = Settings->bErase || IsSelectionShiftDown(Viewport);
	const FVector2D Mouse(Viewport->GetMouseX(), Viewport->GetMouseY());
	if (Settings->Interaction == ETWSelectionInteraction::Box || Settings->Interaction == ETWSelectionInteraction::Lasso)
	{
		bActive = true;
		bBox = Settings->Interaction == ETWSelectionInteraction::Box;
		// Two entries from the start: a box keeps the first as its anchor and overwrites the last,
		// while a lasso appends after them.
		Points = {Mouse, Mouse};
		return true;
	}
	SelectByAttribute(Viewport, Viewport->GetMouseX(), Viewport->GetMouseY());
	return true;
}

// Relies on InputKey having checked the toolkit, its region and its settings. A miss or an error
// returns before ApplyTriangleSelection, so the selection stays as it was.
void FTWContextSelectionTool::SelectByAttribute(FViewport* Viewport, int32 X, int32 Y)
{
	const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin();
	const FTWContextRegion* Region = Pinned->GetSelectedRegion();
	const UTWHullDetails* Settings = Pinned->GetHullDetails();
	FVector Origin, Direction;
	if (!Client->DeprojectPixel(Viewport, X, Y, Origin, Direction))
	{
		return;
	}
	FVector3d LocalDirection, Hit;
	int32 Triangle = INDEX_NONE;
	if (!Region->RaycastLocal(Origin, Direction, LocalDirection, Hit, Triangle))
	{
		return;
	}
	FString Error;
	const TArray<int32> Picked =
		TW::SelectTrianglesByAttribute(Region->Mesh, Triangle, Settings->Interaction, Settings->FloodAngle, Error);
	if (!Error.IsEmpty())
	{
		Pinned->SetStatusText(FText::FromString(Error));
		return;
	}
	// As a set, adding an id that is already selected or removing one that is not has no effect.
	TSet<int32> Selected(Pinned->GetSelectedRegionTriangles());
	for (const int32 Id : Picked)
	{
		if (bSubtract)
		{
			Selected.Remove(Id);
		}
		else
		{
			Selected.Add(Id);
		}
	}
	Pinned->ApplyTriangleSelection(Selected.Array());
}

bool FTWContextSelectionTool::UpdateDrag(int32 X, int32 Y)
{
	if (!bActive)
	{
		return false;
	}
	const FVector2D Point(X, Y);
	if (bBox)
	{
		Points.Last() = Point;
	}
	else if (FVector2D::DistSquared(Points.Last(), Point) >= LassoPointSpacingSquared)
	{
		Points.Add(Point);
	}
	if (Client)
	{
		Client->Invalidate();
	}
	return true;
}

TArray<FVector2D> FTWContextSelectionTool::GetPolygon() const
{
	if (!bBox || Points.Num() <= 1)
	{
		return Points;
	}
	// The corners go around the rectangle so that its edges do not cross: (10, 20) and (50, 60)
	// give (10, 20), (50, 20), (50, 60), (10, 60).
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
	// A lasso that never moved far enough still has its two starting points, encloses nothing and
	// leaves the selection alone.
	if (!Region || !Settings || !Viewport || !Client || Polygon.Num() <= 2)
	{
		return;
	}
	FSceneViewFamilyContext ViewFamily(
		FSceneViewFamily::ConstructionValues(Viewport, Client->GetScene(), Client->EngineShowFlags));
	// The view belongs to ViewFamily, which must stay in scope until the picking below is done.
	const FSceneView* View = Client->CalcSceneView(&ViewFamily);
	// The viewer is given in the region's local space, where the mesh vertices are. Perspective
	// needs the eye position, since the line of sight differs per triangle; an orthographic view
	// has one direction for all of them.
	const FTWPickViewer Viewer =
		View->IsPerspectiveProjection()
			? FTWPickViewer::MakePerspective(Region->Transform.InverseTransformPosition(View->ViewMatrices.GetViewOrigin()))
			: FTWPickViewer::MakeOrthographic(Region->Transform.InverseTransformVector(View->GetViewDirection()).GetSafeNormal());
	const FTransform& ToWorld = Region->Transform;
	const TArray<int32> Picked = TW::PickTrianglesInScreenPolygon(
		Region->Mesh, Polygon,
		[View, &ToWorld](const FVector3d& Point, FVector2D& OutPixel)
		{ return View->WorldToPixel(ToWorld.TransformPosition(Point), OutPixel); },
		Viewer, Settings->bFrontFacesOnly);
	TSet<int32> Selected(Pinned->GetSelectedRegionTriangles());
	TW::ApplyPickedTriangles(Region->Mesh, Picked, bSubtract, Selected, nullptr);
	Pinned->ApplyTriangleSelection(Selected.Array());
}

void FTWContextSelectionTool::DrawCanvas(const FSceneView&, FCanvas& Canvas) const
{
	if (!bActive)
	{
		return;
	}
	const TArray<FVector2D> Polygon = GetPolygon();
	const FLinearColor Color = FAppStyle::GetSlateColor(TEXT("SelectionColor")).GetSpecifiedColor();
	for (int32 Index = 0; Index < Polygon.Num(); ++Index)
	{
		// The modulo joins the last point to the first; for a box, index 3 connects back to 0.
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
	{
		Client->Invalidate();
	}
}
