/*
 * Routes the input of the context viewport between three users: the selection tool, the toolkit's
 * paint strokes and region picks, and the engine's camera control. The selection tool is asked
 * first for keys and moves, and what it declines goes on to painting or picking and then to the
 * engine. bPainting ties a stroke together: it is set when the toolkit opens a stroke on a left
 * press, turns moves into further dabs, and is cleared on release or Escape, each of which also
 * ends the stroke. Presses and dabs share HandleClick, which turns the pixel into a world ray for
 * the toolkit.
 */
#include "ContextEditor/TWContextViewportClient.h"

#include "AdvancedPreviewScene.h"
#include "ContextEditor/STWContextViewport.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "ContextEditor/TWContextSelectionTool.h"
#include "Editor/TWHullDetails.h"
#include "SceneView.h"

namespace
{
bool IsContextModifierDown(const FViewport* Viewport, const FKey& Left, const FKey& Right)
{
	return Viewport && (Viewport->KeyState(Left) || Viewport->KeyState(Right));
}
} // namespace

FTWContextViewportClient::FTWContextViewportClient(FAdvancedPreviewScene* InPreviewScene,
												   const TWeakPtr<FTWContextEditorToolkit>& InToolkit,
												   const TWeakPtr<STWContextViewport>& InViewport)
	: FEditorViewportClient(nullptr, InPreviewScene, StaticCastWeakPtr<SEditorViewport>(InViewport)), Toolkit(InToolkit),
	  SelectionTool(MakeUnique<FTWContextSelectionTool>(this, InToolkit))
{
	SetViewMode(VMI_Lit);
	SetRealtime(true);
	// The regions' own outlines mark the bones and pieces; bounds boxes would only hide them.
	EngineShowFlags.SetBounds(false);
	SetViewRotation(FRotator(-15.0, 45.0, 0.0));
}

// Defined here, where FTWContextSelectionTool is a complete type, as TUniquePtr needs that to
// delete it; the header only declares the class.
FTWContextViewportClient::~FTWContextViewportClient() = default;

bool FTWContextViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	if (SelectionTool->InputKey(EventArgs))
	{
		return true;
	}
	const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin();
	if (!Pinned)
	{
		return FEditorViewportClient::InputKey(EventArgs);
	}
	FViewport* Target = EventArgs.Viewport ? EventArgs.Viewport : Viewport;
	const bool bLeft = EventArgs.Key == EKeys::LeftMouseButton;
	// Checked without looking at modifiers or settings, so a stroke that was opened is closed
	// whatever changed meanwhile.
	if (bLeft && EventArgs.Event == IE_Released && bPainting)
	{
		bPainting = false;
		Pinned->EndPaintStroke();
		return true;
	}
	if (bLeft && EventArgs.Event == IE_Pressed && !IsContextModifierDown(Target, EKeys::LeftAlt, EKeys::RightAlt))
	{
		const UTWHullDetails* Settings = Pinned->GetHullDetails();
		// The order of the conditions matters: a stroke is opened only when painting is enabled.
		// If the toolkit declines, bPainting stays false and the press becomes a region pick
		// below, except while a job is pending.
		bPainting = Settings && Settings->bPaintEnabled && Pinned->BeginPaintStroke();
		// A paint press refused while a job runs stays a refusal (the status says why), never a region pick.
		if (!bPainting && Settings && Settings->bPaintEnabled && Pinned->IsJobPending())
		{
			return true;
		}
		if (Target)
		{
			// The press itself already paints the first dab, so a click without movement leaves a
			// mark.
			HandleClick(Target, Target->GetMouseX(), Target->GetMouseY(), bPainting);
		}
		return true;
	}
	// Ends the stroke with the same call as a release; later moves then go to the engine again.
	if (EventArgs.Key == EKeys::Escape && bPainting)
	{
		bPainting = false;
		Pinned->EndPaintStroke();
		return true;
	}
	return FEditorViewportClient::InputKey(EventArgs);
}

void FTWContextViewportClient::MouseMove(FViewport* InViewport, int32 X, int32 Y)
{
	HandleMove(InViewport, X, Y, false);
}

void FTWContextViewportClient::CapturedMouseMove(FViewport* InViewport, int32 InMouseX, int32 InMouseY)
{
	HandleMove(InViewport, InMouseX, InMouseY, true);
}

void FTWContextViewportClient::HandleMove(FViewport* InViewport, int32 X, int32 Y, bool bCaptured)
{
	// A selection drag takes the move whether or not the mouse is captured, which keeps the camera
	// still while the outline grows.
	if (SelectionTool->UpdateDrag(X, Y))
	{
		return;
	}
	if (bPainting)
	{
		HandleClick(InViewport, X, Y, true);
	}
	else if (bCaptured)
	{
		FEditorViewportClient::CapturedMouseMove(InViewport, X, Y);
	}
	else
	{
		FEditorViewportClient::MouseMove(InViewport, X, Y);
	}
}

bool FTWContextViewportClient::DeprojectPixel(FViewport* InViewport, int32 X, int32 Y, FVector& OutOrigin, FVector& OutDirection)
{
	if (!InViewport)
	{
		return false;
	}
	// The family context owns the view that CalcSceneView adds to it, so the view is only used
	// inside this function.
	FSceneViewFamilyContext ViewFamily(FSceneViewFamily::ConstructionValues(InViewport, GetScene(), EngineShowFlags));
	const FSceneView* View = CalcSceneView(&ViewFamily);
	View->DeprojectFVector2D(FVector2D(X, Y), OutOrigin, OutDirection);
	return true;
}

void FTWContextViewportClient::HandleClick(FViewport* InViewport, int32 X, int32 Y, bool bPaint)
{
	const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin();
	FVector Origin, Direction;
	if (!Pinned || !DeprojectPixel(InViewport, X, Y, Origin, Direction))
	{
		return;
	}
	if (bPaint)
	{
		// Read again for each dab, so Shift and Ctrl can be pressed or released in the middle of a
		// stroke.
		const bool bErase = IsContextModifierDown(InViewport, EKeys::LeftShift, EKeys::RightShift);
		const bool bFlood = IsContextModifierDown(InViewport, EKeys::LeftControl, EKeys::RightControl);
		Pinned->PaintAlongRay(Origin, Direction, bErase, bFlood);
	}
	else
	{
		Pinned->PickRegionAlongRay(Origin, Direction);
	}
	Invalidate(true, true);
}

void FTWContextViewportClient::Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	FEditorViewportClient::Draw(View, PDI);
	if (const TSharedPtr<FTWContextEditorToolkit> Pinned = Toolkit.Pin())
	{
		Pinned->DrawRegionOverlays(PDI);
	}
}

void FTWContextViewportClient::DrawCanvas(FViewport& InViewport, FSceneView& View, FCanvas& Canvas)
{
	FEditorViewportClient::DrawCanvas(InViewport, View, Canvas);
	// Drawn after the engine's canvas items so that the outline lies on top of them.
	SelectionTool->DrawCanvas(View, Canvas);
}
