// Input, drawing and ticking of the Static Mesh editor's viewport client; its scripted strokes are in
// TWStaticMeshViewportScriptedStroke.cpp.
#include "StaticMeshEditor/TWStaticMeshViewportClient.h"

#include "AdvancedPreviewScene.h"
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Editor/TWHullDetails.h"
#include "ProfilingDebugging/CsvProfiler.h"
#include "ProfilingDebugging/MiscTrace.h"
#include "SceneView.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

namespace
{
// [px] between brush samples along the pointer path, and the most samples one mouse event takes.
constexpr double ViewportClientSampleSpacing = 4.0;
// At 4 px spacing this covers a move of 256 px. A longer move still takes 64 samples, set further
// apart: 512 px gives one every 8 px.
constexpr int32 ViewportClientMaxSamplesPerMove = 64;
// [px] moves shorter than this after the first sample are ignored.
constexpr double ViewportClientMinMove = 0.1;

// These two interactions collect screen points during the drag and select triangles once on
// release; the others paint as the pointer moves.
bool IsScreenSelectionInteraction(ETWSelectionInteraction Interaction)
{
	return Interaction == ETWSelectionInteraction::Box || Interaction == ETWSelectionInteraction::Lasso;
}
} // namespace

// Held weakly, so this static does not keep a closed viewport's client alive.
TWeakPtr<FTWStaticMeshViewportClient> FTWStaticMeshViewportClient::MostRecentClient;

FTWStaticMeshViewportClient::FTWStaticMeshViewportClient(FAdvancedPreviewScene* InPreviewScene,
														 const TSharedRef<STWStaticMeshViewport>& InViewport,
														 const TWeakPtr<FTWStaticMeshEditorToolkit>& InToolkit)
	: FEditorViewportClient(nullptr, InPreviewScene, StaticCastSharedRef<SEditorViewport>(InViewport)), Toolkit(InToolkit)
{
	SetViewMode(VMI_Lit);
	SetViewRotation(FRotator(-20.0, 35.0, 0.0));
	// Realtime keeps the viewport redrawing without waiting for an invalidation.
	SetRealtime(true);
}

// The returned view belongs to Family and is destroyed with it, so callers must keep the family
// context in scope for as long as they use the view.
FSceneView* FTWStaticMeshViewportClient::CalcOwnSceneView(FSceneViewFamilyContext& Family)
{
	return CalcSceneView(&Family, INDEX_NONE);
}

// True if either key of a left and right pair is down, and false without a viewport.
bool FTWStaticMeshViewportClient::IsKeyHeld(const FKey& Left, const FKey& Right) const
{
	return Viewport && (Viewport->KeyState(Left) || Viewport->KeyState(Right));
}

bool FTWStaticMeshViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	const FKey Key = EventArgs.Key;
	// A scripted stroke swallows all keys but Escape, so user input cannot mix with its samples.
	if (bScriptedStrokeActive && Key != EKeys::Escape)
	{
		return true;
	}
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	if (!Pinned)
	{
		return FEditorViewportClient::InputKey(EventArgs);
	}
	FViewport* Target = EventArgs.Viewport ? EventArgs.Viewport : Viewport;
	const int32 X = Target ? Target->GetMouseX() : 0;
	const int32 Y = Target ? Target->GetMouseY() : 0;
	const bool bPressed = EventArgs.Event == IE_Pressed;
	// Tested before the modifier and paint checks, so a stroke ends on release even if Alt went
	// down or painting was switched off during the drag.
	if (Key == EKeys::LeftMouseButton && EventArgs.Event == IE_Released && bStrokeActive)
	{
		EndStroke(Target, X, Y);
		return true;
	}
	const UTWHullDetails* Details = Pinned->GetHullDetails();
	// Alt with the left button is left to the base class for camera control. If BeginStroke
	// refuses, the press also falls through to it.
	if (Key == EKeys::LeftMouseButton && bPressed && !IsKeyHeld(EKeys::LeftAlt, EKeys::RightAlt) && Details &&
		Details->bPaintEnabled && BeginStroke(Target, X, Y, false))
	{
		return true;
	}
	if (Key == EKeys::Escape && bStrokeActive)
	{
		if (bScriptedStrokeActive)
		{
			CSV_EVENT_GLOBAL(TEXT("TWPaintReplayCancelled"));
			TRACE_BOOKMARK(TEXT("TWPaintReplayCancelled"));
		}
		// Cancelling skips the last sample and the polygon selection that EndStroke makes. The
		// collected points may stay behind: Draw ignores them once the selection flag is off, and
		// BeginStroke resets them.
		bStrokeActive = false;
		bScreenSelectionStroke = false;
		bHasLastStrokePoint = false;
		bScriptedStrokeActive = false;
		RestoreScriptedErase();
		Pinned->CancelPaintStroke();
		return true;
	}
	const bool bCtrl = IsKeyHeld(EKeys::LeftControl, EKeys::RightControl);
	if (bCtrl && bPressed && (Key == EKeys::MouseScrollUp || Key == EKeys::MouseScrollDown))
	{
		// The two factors are reciprocal, so a notch up and a notch down multiply to 1; a step of
		// 1.25 would pair with 0.8.
		Pinned->ScaleBrushRadius(Key == EKeys::MouseScrollUp ? TW::BrushRadiusStep : 1.0 / TW::BrushRadiusStep);
		return true;
	}
	return FEditorViewportClient::InputKey(EventArgs);
}

void FTWStaticMeshViewportClient::MouseMove(FViewport* InViewport, int32 X, int32 Y)
{
	// Moves during a stroke do not reach the base class, so they feed the brush or selection
	// instead of the camera.
	if (bStrokeActive)
	{
		ApplyStrokeAtScreenPoint(InViewport, X, Y);
		return;
	}
	FEditorViewportClient::MouseMove(InViewport, X, Y);
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	if (!Pinned || !Pinned->GetHullDetails() || !Pinned->GetHullDetails()->bPaintEnabled || !Viewport)
	{
		return;
	}
	FSceneViewFamilyContext Family(FSceneViewFamily::ConstructionValues(Viewport, GetScene(), EngineShowFlags));
	FVector Origin, Direction;
	CalcOwnSceneView(Family)->DeprojectFVector2D(FVector2D(X, Y), Origin, Direction);
	Pinned->UpdateBrushHover(Origin, Direction);
	Invalidate(true, true);
}

void FTWStaticMeshViewportClient::CapturedMouseMove(FViewport* InViewport, int32 InMouseX, int32 InMouseY)
{
	if (bStrokeActive)
	{
		ApplyStrokeAtScreenPoint(InViewport, InMouseX, InMouseY);
		return;
	}
	FEditorViewportClient::CapturedMouseMove(InViewport, InMouseX, InMouseY);
}

// The editor must accept the stroke before the client changes its own state, so a false return
// leaves no half-open stroke here.
bool FTWStaticMeshViewportClient::BeginStroke(FViewport* InViewport, int32 X, int32 Y, bool bForceProfile)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	if (!Pinned || !(InViewport ? InViewport : Viewport) || !Pinned->BeginPaintStroke(bForceProfile))
	{
		return false;
	}
	bStrokeActive = true;
	// Without this the first sample would be joined by a line to the end of the previous stroke.
	bHasLastStrokePoint = false;
	const UTWHullDetails* Details = Pinned->GetHullDetails();
	bScreenSelectionStroke = Details && IsScreenSelectionInteraction(Details->Interaction);
	SelectionPoints.Reset();
	SelectionPoints.Emplace(X, Y);
	if (!bScreenSelectionStroke)
	{
		// Makes a click without movement paint once. A box or lasso has so far just stored its
		// first corner or point.
		ApplyStrokeAtScreenPoint(InViewport, X, Y);
	}
	return true;
}

void FTWStaticMeshViewportClient::ApplyStrokeAtScreenPoint(FViewport* InViewport, int32 X, int32 Y)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	if (!Pinned || !(InViewport ? InViewport : Viewport))
	{
		return;
	}
	const FVector2D Current(X, Y);
	if (bScreenSelectionStroke)
	{
		const UTWHullDetails* Details = Pinned->GetHullDetails();
		const bool bBox = Details && Details->Interaction == ETWSelectionInteraction::Box;
		// A box keeps its anchor and the current corner, so a drag from (10, 10) through (50, 40)
		// to (90, 80) ends with two points. A lasso keeps the whole path.
		if (bBox && SelectionPoints.Num() >= 2)
		{
			SelectionPoints.Last() = Current;
		}
		else
		{
			SelectionPoints.Add(Current);
		}
		Invalidate(true, true);
		return;
	}
	const FVector2D Previous = bHasLastStrokePoint ? LastStrokePoint : Current;
	const double Distance = FVector2D::Distance(Previous, Current);
	// With whole-pixel coordinates this drops repeats of the same position, such as a release
	// where the last move ended. The last point is not updated, so skipped distance is not lost.
	if (bHasLastStrokePoint && Distance < ViewportClientMinMove)
	{
		return;
	}
	FSceneViewFamilyContext Family(FSceneViewFamily::ConstructionValues(Viewport, GetScene(), EngineShowFlags));
	const FSceneView* View = CalcOwnSceneView(Family);
	// A 10 px move gives ceil(10 / 4) = 3 samples. The first sample of a stroke has distance 0 and
	// is raised to 1.
	const int32 Samples =
		FMath::Clamp(int32(FMath::CeilToDouble(Distance / ViewportClientSampleSpacing)), 1, ViewportClientMaxSamplesPerMove);
	// Modifiers are read once per call, so one segment is painted in one mode, though the mode can
	// change during a stroke.
	const bool bErase = IsKeyHeld(EKeys::LeftShift, EKeys::RightShift);
	const bool bFlood = IsKeyHeld(EKeys::LeftControl, EKeys::RightControl);
	// Starts at 1 because the segment's start was already sampled by the previous call; three
	// samples fall at 1/3, 2/3 and the end.
	for (int32 Sample = 1; Sample <= Samples; ++Sample)
	{
		FVector Origin, Direction;
		View->DeprojectFVector2D(Previous + (Current - Previous) * (double(Sample) / Samples), Origin, Direction);
		Pinned->ApplyBrushAtRay(Origin, Direction, bErase, bFlood);
	}
	LastStrokePoint = Current;
	bHasLastStrokePoint = true;
	Invalidate(true, true);
}

void FTWStaticMeshViewportClient::EndStroke(FViewport* InViewport, int32 X, int32 Y)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	if (!Pinned || !(InViewport ? InViewport : Viewport) || !bStrokeActive)
	{
		return;
	}
	// The release position has to be taken in first, as the last brush sample or as the final
	// point of the polygon built below.
	ApplyStrokeAtScreenPoint(InViewport, X, Y);
	if (bScreenSelectionStroke)
	{
		FSceneViewFamilyContext Family(FSceneViewFamily::ConstructionValues(Viewport, GetScene(), EngineShowFlags));
		const FSceneView* View = CalcOwnSceneView(Family);
		const UTWHullDetails* Details = Pinned->GetHullDetails();
		const TArray<FVector2D> Polygon = BuildSelectionPolygon(Details ? Details->Interaction : ETWSelectionInteraction::Brush);
		// Shift at the moment of release decides whether the whole selection erases; its state
		// during the drag does not count.
		Pinned->PaintTrianglesInScreenPolygon(*View, Polygon, IsKeyHeld(EKeys::LeftShift, EKeys::RightShift));
	}
	bStrokeActive = false;
	bScreenSelectionStroke = false;
	bHasLastStrokePoint = false;
	Pinned->EndPaintStroke();
}

// Turns the two box points into four corners in drawing order: (10, 20) and (110, 70) give (10,
// 20), (110, 20), (110, 70), (10, 70). Other interactions return the points as collected, without
// repeating the first to close the shape.
TArray<FVector2D> FTWStaticMeshViewportClient::BuildSelectionPolygon(ETWSelectionInteraction Interaction) const
{
	if (Interaction == ETWSelectionInteraction::Box && SelectionPoints.Num() > 1)
	{
		const FVector2D A = SelectionPoints[0], B = SelectionPoints.Last();
		return {A, FVector2D(B.X, A.Y), B, FVector2D(A.X, B.Y)};
	}
	return SelectionPoints;
}

void FTWStaticMeshViewportClient::Draw(FViewport* InViewport, FCanvas* Canvas)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	// The mesh's own simple collision is drawn through the engine's Collision show flag, beside the hull previews,
	// when the editor's Collision toggle shows collision.
	const UTWHullDetails* ShownDetails = Pinned ? Pinned->GetHullDetails() : nullptr;
	// Set before the base class draws, since that call renders with these flags. It also switches
	// collision off when the editor is gone.
	EngineShowFlags.SetCollision(ShownDetails && ShownDetails->bShowCollision);
	FEditorViewportClient::Draw(InViewport, Canvas);
	if (!Canvas || !bScreenSelectionStroke || SelectionPoints.Num() < 2 || !Pinned)
	{
		return;
	}
	const UTWHullDetails* Details = Pinned->GetHullDetails();
	TArray<FVector2D> Outline = BuildSelectionPolygon(Details ? Details->Interaction : ETWSelectionInteraction::Lasso);
	for (FVector2D& Point : Outline)
	{
		// Points are in viewport pixels but the canvas applies its own DPI scale, so at 1.5 pixel
		// 300 becomes 200. Outline is a copy, which leaves SelectionPoints in pixels for
		// EndStroke.
		Point = TW::DivideByDPIScale(Point, Canvas->GetDPIScale());
	}
	const FLinearColor Color = Pinned->GetActiveHullColor();
	for (int32 Index = 0; Index < Outline.Num(); ++Index)
	{
		// The modulo joins the last point back to the first, closing the outline.
		FCanvasLineItem Line(Outline[Index], Outline[(Index + 1) % Outline.Num()]);
		Line.SetColor(Color);
		Line.LineThickness = 0.0f;
		Canvas->DrawItem(Line);
	}
}

// World-space counterpart of the canvas overload: the collision preview goes through PDI, after
// the base class has drawn.
void FTWStaticMeshViewportClient::Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	FEditorViewportClient::Draw(View, PDI);
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
	{
		Pinned->DrawCollisionPreview(View, PDI);
	}
}

void FTWStaticMeshViewportClient::Tick(float DeltaSeconds)
{
	FEditorViewportClient::Tick(DeltaSeconds);
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
	{
		// Recorded before the scripted stroke takes its next step, so the sample precedes the work
		// of that step.
		Pinned->RecordStrokeFrameSample();
	}
	StepScriptedStroke();
}

namespace TW
{
// A scale of zero or less returns the point unchanged, which avoids a division by zero.
FVector2D DivideByDPIScale(const FVector2D& Point, float DPIScale)
{
	return DPIScale > 0.0f ? Point / double(DPIScale) : Point;
}
} // namespace TW
